/*
 * Tests how the store picks its folder and how folders are probed for writing. StoreFolder takes
 * the program's folder, the user's folder and a writability check. Here a lambda replaces the real
 * probe, so results do not depend on running as root or on Windows permissions. The tests then
 * load and save through the chosen folder to see which file changes. FolderWritable is tried on
 * real folders, and UserStoreFolder against the platform's data location.
 */
#include "FileBytes.h"
#include "store/StoreFile.h"
#include "store/StoreLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A store file whose program 1 is named name.
void WriteStoreWithProgramOne(const QString &folder, const QByteArray &name)
{
    // The user folder nests several levels that do not exist yet in a fresh temporary folder, so
    // the whole path is created first.
    QDir().mkpath(folder);
    QFile file(folder + u"/Quenor.ini"_s);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A minimal CRLF store holding only program 1, whose Name shows which file was loaded.
    file.write("[Program01]\r\nName=" + name + "\r\nDuration=0\r\nType=EM\r\n");
}

} // namespace

class TestStoreLocation : public QObject
{
    Q_OBJECT

private slots:
    void storeFolder_data();
    void storeFolder();
    void storeFolder_installedUnderUsr_data();
    void storeFolder_installedUnderUsr();
    void folderWritable_data();
    void folderWritable();
    void folderWritable_leavesNothingBehind();
    void folderWritable_readOnlyFolder_false();
    void userStoreFolder_theUsersDataFolderOfQuenor();
};

// A writable program folder is chosen whatever files exist, and a read-only one gives the user
// folder. A file in the folder not chosen is never read, so loadedName is then empty.
void TestStoreLocation::storeFolder_data()
{
    QTest::addColumn<bool>("programFolderWritable");
    QTest::addColumn<bool>("fileBesideProgram"); // program 1 named "Beside"
    QTest::addColumn<bool>("fileInUserFolder");  // program 1 named "Own"
    QTest::addColumn<QString>("chosen");         // "program" or "user"
    QTest::addColumn<QByteArray>("loadedName");

    QTest::newRow("writable, no file") << true << false << false << u"program"_s << QByteArray();
    QTest::newRow("writable, file beside")
        << true << true << false << u"program"_s << QByteArray("Beside");
    QTest::newRow("writable, file in user folder only")
        << true << false << true << u"program"_s << QByteArray();
    QTest::newRow("read-only, no file") << false << false << false << u"user"_s << QByteArray();
    QTest::newRow("read-only, file in user folder")
        << false << false << true << u"user"_s << QByteArray("Own");
    QTest::newRow("read-only, file beside only")
        << false << true << false << u"user"_s << QByteArray();
    QTest::newRow("writable, a file in each")
        << true << true << true << u"program"_s << QByteArray("Beside");
    QTest::newRow("read-only, a file in each")
        << false << true << true << u"user"_s << QByteArray("Own");
}

// The folder is chosen at start, the store loads from it and the first save
// writes there; the other folder is left as it was.
void TestStoreLocation::storeFolder()
{
    QFETCH(bool, programFolderWritable);
    QFETCH(bool, fileBesideProgram);
    QFETCH(bool, fileInUserFolder);
    QFETCH(QString, chosen);
    QFETCH(QByteArray, loadedName);

    QTemporaryDir root;
    const QString programFolder = root.filePath(u"bin"_s);
    const QString userFolder = root.filePath(u"home/.local/share/Quenor"_s);
    QDir().mkpath(programFolder);
    if (fileBesideProgram)
        WriteStoreWithProgramOne(programFolder, "Beside");
    if (fileInUserFolder)
        WriteStoreWithProgramOne(userFolder, "Own");
    // Snapshots taken before the save, so that the folder not chosen can be checked byte for byte
    // afterwards.
    const QByteArray besideBefore = FileBytes(programFolder + u"/Quenor.ini"_s);
    const QByteArray userBefore = FileBytes(userFolder + u"/Quenor.ini"_s);

    // The tests run as root, to whom a read-only folder is still writable, and
    // a folder's permissions on Windows are no mode bits: the row says what the
    // probe would find.
    const auto writable = [&](const QString &folder) {
        // Only the program folder's answer varies by row; every other folder counts as writable.
        return folder != programFolder || programFolderWritable;
    };
    const QString folder = StoreFolder(programFolder, userFolder, writable);
    QCOMPARE(folder, chosen == u"program" ? programFolder : userFolder);

    ProgramStore store;
    LoadStore(store, folder);
    QCOMPARE(store.Programs[1].Name.trimmed(), loadedName);
    // FitName pads "Saved" to 13 bytes, so the check below expects eight trailing spaces.
    store.Programs[2].Name = FitName("Saved", false);
    QVERIFY(SaveStore(store, 2));

    const QString saved = folder + u"/Quenor.ini"_s;
    const QString other = (chosen == u"program" ? userFolder : programFolder) + u"/Quenor.ini"_s;
    QVERIFY(FileBytes(saved).contains("[Program02]\r\nName=Saved        \r\n"));
    QCOMPARE(FileBytes(other), chosen == u"program" ? userBefore : besideBefore);
    // When the user folder held no file, choosing the program folder must not even create the user
    // folder.
    if (chosen == u"program" && !fileInUserFolder)
        QVERIFY(!QFileInfo::exists(userFolder)); // nothing made in the user's folder
}

// InstalledUnderUsr holds for /usr itself and anything below it, with or without a trailing slash.
// A path that leaves /usr through "..", a name merely beginning with usr, or a usr folder
// elsewhere does not count.
void TestStoreLocation::storeFolder_installedUnderUsr_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<bool>("installed");

    QTest::newRow("/usr/bin") << u"/usr/bin"_s << true;
    QTest::newRow("/usr/local/bin") << u"/usr/local/bin"_s << true;
    QTest::newRow("/usr/lib/quenor") << u"/usr/lib/quenor"_s << true;
    QTest::newRow("/usr itself") << u"/usr"_s << true;
    QTest::newRow("/usr/ with a slash") << u"/usr/bin/"_s << true;
    QTest::newRow("leaving /usr") << u"/usr/../home/lab/quenor"_s << false;
    QTest::newRow("/opt") << u"/opt/quenor"_s << false;
    QTest::newRow("a name beginning with usr") << u"/usrlocal/bin"_s << false;
    QTest::newRow("a usr folder in the home") << u"/home/lab/usr/bin"_s << false;
    QTest::newRow("the build tree") << u"/work/quenor/build/release/app"_s << false;
    QTest::newRow("a Windows folder") << u"C:/Program Files/Quenor"_s << false;
}

// An installed program uses the user's folder even where it may write beside
// itself, as root may under /usr; and nothing probes a folder under /usr.
void TestStoreLocation::storeFolder_installedUnderUsr()
{
    QFETCH(QString, programFolder);
    QFETCH(bool, installed);
    const QString userFolder = u"/home/lab/.local/share/Quenor"_s;
    QStringList probed;
    // Records every folder passed to the check and always answers writable, so the rows show the
    // /usr rule overriding writability.
    const auto writable = [&probed](const QString &folder) {
        probed.append(folder);
        return true;
    };
    QCOMPARE(InstalledUnderUsr(programFolder), installed);
    QCOMPARE(StoreFolder(programFolder, userFolder, writable),
             installed ? userFolder : programFolder);
    // An installed program probes nothing. Otherwise only the program folder is probed, never the
    // user folder.
    QCOMPARE(probed, installed ? QStringList() : QStringList{programFolder});
}

void TestStoreLocation::folderWritable_data()
{
    QTest::addColumn<QString>("folder"); // "temp", "missing", "file" or an absolute path
    QTest::addColumn<bool>("writable");

    QTest::newRow("existing folder") << u"temp"_s << true;
    QTest::newRow("missing folder") << u"missing"_s << false;
    QTest::newRow("a file, not a folder") << u"file"_s << false;
#ifdef Q_OS_LINUX
    // Not writable even for root.
    QTest::newRow("read-only file system") << u"/proc"_s << false;
#endif
}

void TestStoreLocation::folderWritable()
{
    QFETCH(QString, folder);
    QFETCH(bool, writable);

    // "temp", "missing" and "file" map to paths inside a fresh temporary folder; any other value,
    // such as /proc, is used as given.
    QTemporaryDir root;
    QString path = folder;
    if (folder == u"temp") {
        path = root.path();
    } else if (folder == u"missing") {
        path = root.filePath(u"missing"_s);
    } else if (folder == u"file") {
        path = root.filePath(u"file"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(FolderWritable(path), writable);
}

void TestStoreLocation::folderWritable_leavesNothingBehind()
{
    QTemporaryDir root;
    // Probing by writing must remove whatever it creates, so the folder stays empty.
    QVERIFY(FolderWritable(root.path()));
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestStoreLocation::folderWritable_readOnlyFolder_false()
{
    QTemporaryDir root;
    QVERIFY(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::ExeOwner));
    QFile probe(root.filePath(u"probe"_s));
    // A process that can still create a file here, as root can, could not test a false result. So
    // write permission is restored and the test is skipped.
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSKIP("this user writes into read-only folders (root)");
    }
    QVERIFY(!FolderWritable(root.path()));
    // Write permission is restored so that QTemporaryDir can remove the folder.
    QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Where an installed Quenor keeps its store: %APPDATA%\Quenor on Windows, the
// user's data folder elsewhere. Nothing is made there.
void TestStoreLocation::userStoreFolder_theUsersDataFolderOfQuenor()
{
    // UserStoreFolder depends on the application name, so the name is set to Quenor for the call
    // and the test's own name is put back right after.
    const QString testName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(u"Quenor"_s);
    const QString folder = UserStoreFolder();
    QCoreApplication::setApplicationName(testName);
#ifdef Q_OS_WIN
    const QString data = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
#else
    // XDG_DATA_HOME is used when set; otherwise ~/.local/share.
    const QString data =
        qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + u"/.local/share"_s);
#endif
    QVERIFY(!data.isEmpty());
    QCOMPARE(folder, data + u"/Quenor"_s);
}

QTEST_GUILESS_MAIN(TestStoreLocation)
#include "tst_storelocation.moc"
