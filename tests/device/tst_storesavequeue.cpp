/*
 * Checks that StoreSaveQueue writes each queued save into the store file as the ProgramStore stood
 * when save was called, and that finish reports the outcome. It also checks that once a save
 * fails, finish keeps failing and later saves are dropped. StoreIn gives a blank store whose
 * AppPath is a temporary folder, so every save lands there. Loaded reads the file back through
 * LoadStore so it can be compared.
 */
#include "FileBytes.h"
#include "ReadOnlyFolder.h"
#include "device/StoreSaveQueue.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every program is empty and every reagent name is NameWidth spaces, so any text read back later
// must have come from a save.
ProgramStore StoreIn(const QTemporaryDir &folder)
{
    ProgramStore store;
    for (ProgramRecord &program : store.Programs)
        program = ProgramRecord::empty();
    for (QByteArray &name : store.Reagents)
        name = QByteArray(NameWidth, ' ');
    store.AppPath = folder.path() + u'/';
    return store;
}

// Reads the store file in the folder back into a fresh store, independently of the queue.
ProgramStore Loaded(const QTemporaryDir &folder)
{
    ProgramStore store;
    LoadStore(store, folder.path());
    return store;
}

} // namespace

// Saves of the store file on a thread of their own, in the order asked.
class TestStoreSaveQueue : public QObject
{
    Q_OBJECT

private slots:
    void saves_inOrder_asTheStoreWasWhenAsked();
    void failedSave_dropsTheRestAndTellsWhy();
};

void TestStoreSaveQueue::saves_inOrder_asTheStoreWasWhenAsked()
{
    QTemporaryDir folder;
    ProgramStore store = StoreIn(folder);
    StoreSaveQueue saves;

    // The check below reads this value back as Reagents[7], so a save writes SettledReagents as
    // the reagent names.
    store.SettledReagents[7] = FitName("Xylene", false);
    saves.save(store, 0);
    // Twenty saves, each asked with the number of the program just named. Program 21 is never
    // asked for and must read back as spaces.
    for (int p = 1; p <= 20; ++p) {
        store.Programs[p].Name = FitName("Program " + QByteArray::number(p), false);
        saves.save(store, p);
    }
    // Changed after the save was asked for: not what is saved.
    store.Programs[20].Name = FitName("Later", false);
    store.SettledReagents[7] = FitName("Later", false);
    QString error;
    // finish returns true with the error text left empty only after the queued saves have all been
    // written.
    QVERIFY(saves.finish(&error));
    QVERIFY(error.isEmpty());

    const ProgramStore loaded = Loaded(folder);
    // "Xylene" padded to the name width, and not "Later", shows that the store was taken at the
    // time of the save call.
    QCOMPARE(loaded.Reagents[7], QByteArray("Xylene       "));
    for (int p = 1; p <= 20; ++p)
        QCOMPARE(loaded.Programs[p].Name, FitName("Program " + QByteArray::number(p), false));
    QCOMPARE(loaded.Programs[21].Name, QByteArray(NameWidth, ' '));

    // The queue goes on after a finish.
    saves.save(store, 20);
    QVERIFY(saves.finish());
    // The save asked after finish copies the store as it is now, so program 20 now reads "Later".
    QCOMPARE(Loaded(folder).Programs[20].Name, QByteArray("Later        "));
}

void TestStoreSaveQueue::failedSave_dropsTheRestAndTellsWhy()
{
    QTemporaryDir folder;
    ProgramStore store = StoreIn(folder);
    store.Programs[1].Name = FitName("Before", false);
    // A direct SaveStore writes a known file first; its bytes are the baseline that the failing
    // saves must not change.
    QVERIFY(SaveStore(store, 1));
    const QString path = QDir(folder.path()).filePath(u"Quenor.ini"_s);
    const QByteArray before = FileBytes(path);
    StoreSaveQueue saves;
    {
        // The folder is read-only only inside this block. The test is skipped where the user can
        // write into it anyway.
        ReadOnlyFolder readOnly(folder.path());
        if (!readOnly.isReadOnly())
            QSKIP("this file system lets this user write into any folder");
        store.Programs[2].Name = FitName("Refused", false);
        saves.save(store, 2);
        QString error;
        // With no folder to write to, finish returns false and fills the error text.
        QVERIFY(!saves.finish(&error));
        QVERIFY(!error.isEmpty());
    }
    // Writable again, but the saves after a failure are dropped.
    store.Programs[3].Name = FitName("Dropped", false);
    saves.save(store, 3);
    QVERIFY(!saves.finish());
    // The file still holds exactly the bytes from before the failure.
    QCOMPARE(FileBytes(path), before);
}

QTEST_GUILESS_MAIN(TestStoreSaveQueue)
#include "tst_storesavequeue.moc"
