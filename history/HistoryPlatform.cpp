#include "HistoryPlatform.h"

#include <iterator>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

QString CurrentUserName()
{
#ifdef Q_OS_WIN
    wchar_t name[256 + 1] = {};
    DWORD size = DWORD(std::size(name));
    if (GetUserNameW(name, &size) && size > 0)
        return QString::fromWCharArray(name, int(size) - 1); // size counts the terminating NUL
    return qEnvironmentVariable("USERNAME");
#else
    // The account of the effective user id, which a changed USER cannot hide.
    if (const passwd *account = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(account->pw_name);
    return qEnvironmentVariable("USER");
#endif
}

bool FlushToDisk(QFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle);
#else
    return ::fsync(file.handle()) == 0;
#endif
}
