// A stand-in for the disc's installer in Lanzo's tests on Windows: notes its
// process id in the file "started" beside itself, then runs until it is ended
// (a minute at most). Win32 only, so that it starts without Qt's DLLs beside it.

#include <windows.h>

#include <string>

int main()
{
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self, length);
    folder.erase(folder.find_last_of(L"\\/") + 1);

    // Written under another name and renamed, so the test never reads half of it.
    const std::wstring written = folder + L"started.tmp";
    const std::string id = std::to_string(GetCurrentProcessId());
    HANDLE file = CreateFileW(written.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD done = 0;
    WriteFile(file, id.data(), DWORD(id.size()), &done, nullptr);
    CloseHandle(file);
    MoveFileExW(written.c_str(), (folder + L"started").c_str(), MOVEFILE_REPLACE_EXISTING);
    Sleep(60000);
    return 0;
}
