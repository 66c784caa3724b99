#include "FileBytes.h"
#include "store/FileAccess.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

#ifdef Q_OS_WIN
// Another program holding a file open, with the sharing it grants others.
class HeldFile
{
public:
    HeldFile(const QString &path, DWORD sharing)
        : m_handle(CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ,
                               sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {}
    ~HeldFile()
    {
        if (isOpen())
            CloseHandle(m_handle);
    }
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    // What this program reads through its handle, from the start.
    QByteArray contents() const
    {
        SetFilePointer(m_handle, 0, nullptr, FILE_BEGIN);
        char buffer[256];
        DWORD read = 0;
        if (!ReadFile(m_handle, buffer, sizeof buffer, &read, nullptr))
            return {};
        return QByteArray(buffer, int(read));
    }

private:
    HANDLE m_handle;
};

QStringList FolderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Quenor.ini in dir, holding contents.
QString WriteStoreFile(const QTemporaryDir &dir, const QByteArray &contents)
{
    const QString path = dir.filePath(u"Quenor.ini"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}
#endif

} // namespace

// The disk operations of the store on this system: the whole file replaced in
// one step (QSaveFile's rename: MoveFileEx on Windows, rename elsewhere), the
// folder flushed after it (fsync elsewhere; on Windows there is no folder to
// flush), and what another program holding the file open does to both.
class TestFileAccess : public QObject
{
    Q_OBJECT

private slots:
    void replace_whileAnotherProgramHoldsTheFile_data();
    void replace_whileAnotherProgramHoldsTheFile();
    void read_whileAnotherProgramDeniesReading();
    void syncFolder_data();
    void syncFolder();
};

void TestFileAccess::replace_whileAnotherProgramHoldsTheFile_data()
{
    QTest::addColumn<bool>("sharesDeletion");
    QTest::newRow("a reader that lets the file be replaced") << true;
    QTest::newRow("a reader that does not") << false;
}

void TestFileAccess::replace_whileAnotherProgramHoldsTheFile()
{
#ifndef Q_OS_WIN
    QSKIP("the sharing modes of open files are Windows's");
#else
    QFETCH(bool, sharesDeletion);
    QTemporaryDir dir;
    const QString path = WriteStoreFile(dir, "[a]\r\nk=old\r\n");
    const HeldFile reader(path, FILE_SHARE_READ | FILE_SHARE_WRITE |
                                    (sharesDeletion ? FILE_SHARE_DELETE : 0));
    QVERIFY(reader.isOpen());

    QString error;
    const bool replaced = FileAccess::disk().replace(path, "[a]\r\nk=new\r\n", &error);

    // Not without the reader's leave; with it, whether the file may be replaced
    // under an open handle depends on the Windows version (and Wine refuses).
    if (!sharesDeletion)
        QVERIFY(!replaced);
    // The file is the whole new one or the whole old one, nothing is left beside
    // it, and a failure says why.
    QCOMPARE(FileBytes(path), QByteArray(replaced ? "[a]\r\nk=new\r\n" : "[a]\r\nk=old\r\n"));
    QCOMPARE(FolderEntries(dir.path()), QStringList{u"Quenor.ini"_s});
    QCOMPARE(error.isEmpty(), replaced);
    // The reader goes on reading what it opened.
    QCOMPARE(reader.contents(), QByteArray("[a]\r\nk=old\r\n"));
#endif
}

void TestFileAccess::read_whileAnotherProgramDeniesReading()
{
#ifndef Q_OS_WIN
    QSKIP("the sharing modes of open files are Windows's");
#else
    QTemporaryDir dir;
    const QString path = WriteStoreFile(dir, "[a]\r\nk=1\r\n");
    const HeldFile holder(path, 0);
    QVERIFY(holder.isOpen());

    QByteArray data = "<untouched>";
    QString error;
    QCOMPARE(FileAccess::disk().read(path, data, &error), FileAccess::ReadResult::Unreadable);
    QVERIFY(!error.isEmpty());
    QCOMPARE(data, QByteArray("<untouched>"));
#endif
}

void TestFileAccess::syncFolder_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("synced");
    QTest::newRow("the file's folder") << true << true;
#ifdef Q_OS_WIN
    // The rename itself is journalled; there is no folder to flush.
    QTest::newRow("a folder that is gone") << false << true;
#else
    QTest::newRow("a folder that is gone") << false << false;
#endif
}

void TestFileAccess::syncFolder()
{
    QFETCH(bool, folderExists);
    QFETCH(bool, synced);
    QTemporaryDir dir;
    const QString folder = folderExists ? dir.path() : dir.filePath(u"gone"_s);
    QCOMPARE(FileAccess::disk().syncFolder(folder + u"/Quenor.ini"_s), synced);
}

QTEST_GUILESS_MAIN(TestFileAccess)
#include "tst_fileaccess.moc"
