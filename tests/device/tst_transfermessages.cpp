/*
 * Pins the exact user-facing texts of TransferMessages with data-driven rows. The rows cover
 * time-left estimates, program and reagent labels, and the report on a whole-instrument read or
 * send by how it ended. They also cover what Quenor.ini holds after a save failed, and the report
 * on sending only changed items. Counts passed in are items fully done; the texts derive from them
 * the item at which the work stopped and the ranges done.
 */
#include "device/TransferMessages.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace TransferMessages;

// Registers the three enums with the meta-type system so they can be QTest columns and be fetched
// with QFETCH.
Q_DECLARE_METATYPE(TransferMessages::Direction)
Q_DECLARE_METATYPE(TransferMessages::Ending)
Q_DECLARE_METATYPE(TransferMessages::Cause)

// The texts of the whole-instrument operation that no window test reaches.
class TestTransferMessages : public QObject
{
    Q_OBJECT

private slots:
    void timeLeft_data();
    void timeLeft();
    void items();
    void report_data();
    void report();
    void whatWasSaved_data();
    void whatWasSaved();
    void sendChangedReport_data();
    void sendChangedReport();
};

void TestTransferMessages::timeLeft_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");

    // Zero seconds is still shown as one second, so the estimate never reads zero while work goes
    // on.
    QTest::newRow("nothing left still says a second") << qint64(0) << u"About 1 s left"_s;
    QTest::newRow("under a minute") << qint64(59) << u"About 59 s left"_s;
    // From 60 seconds the text switches to minutes, and the seconds are shown even when they are
    // 0.
    QTest::newRow("one minute") << qint64(60) << u"About 1 min 0 s left"_s;
    // 440 s = 7 × 60 + 20, giving "7 min 20 s".
    QTest::newRow("a whole send") << qint64(440) << u"About 7 min 20 s left"_s;
}

void TestTransferMessages::timeLeft()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(TimeLeft(seconds), text);
}

void TestTransferMessages::items()
{
    // Program numbers are padded to two digits and reagent numbers to three. This label has a
    // space, while the reports below write ProgramNN without one.
    QCOMPARE(ProgramItem(5), u"Program 05"_s);
    QCOMPARE(ProgramItem(99), u"Program 99"_s);
    QCOMPARE(ReagentItem(7), u"Reagent 007"_s);
}

void TestTransferMessages::report_data()
{
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("reagents");
    QTest::addColumn<int>("programs");
    QTest::addColumn<Cause>("cause");
    QTest::addColumn<QString>("text");

    // The "before" item is the one after the last done: 0 names gives Reagent 001, 1 gives Reagent
    // 002, and all 200 names with no program gives Program01.
    QTest::newRow("cancelled at once")
        << Direction::Read << Ending::Cancelled << 0 << 0 << Cause::NoAnswer
        << u"Cancelled before Reagent 001. Nothing has been read."_s;
    QTest::newRow("cancelled after one name")
        << Direction::Send << Ending::Cancelled << 1 << 0 << Cause::NoAnswer
        << u"Cancelled before Reagent 002. Reagent name 001 has been sent."_s;
    QTest::newRow("cancelled between names and programs")
        << Direction::Read << Ending::Cancelled << 200 << 0 << Cause::NoAnswer
        << u"Cancelled before Program01. All 200 reagent names have been read."_s;
    // Failed names the item in progress (98 done, so Program99). The cause follows the colon, then
    // a blank line (CR LF twice), then a warning that the instrument may hold a partly sent item.
    // The cause text appears only in Failed rows.
    QTest::newRow("lost in the last program")
        << Direction::Send << Ending::Failed << 200 << 98 << Cause::ConnectionLost
        << u"Sending stopped at Program99: the connection to the Quenor was lost.\r\n\r\n"
           "All 200 reagent names and programs 01 to 98 have been sent. The Quenor may now hold "
           "a partly sent program."_s;
    // When failing in a name, the warning says "name" instead of "program".
    QTest::newRow("a name sent half")
        << Direction::Send << Ending::Failed << 0 << 0 << Cause::NoAnswer
        << u"Sending stopped at Reagent 001: the Quenor did not answer correctly.\r\n\r\n"
           "Nothing has been sent. The Quenor may now hold a partly sent name."_s;
    // NotSaved says "stopped after" the last finished item, because the transfer itself succeeded
    // up to there.
    QTest::newRow("names read, not saved")
        << Direction::Read << Ending::NotSaved << 200 << 0 << Cause::NoAnswer
        << u"Reading stopped after Reagent 200. All 200 reagent names have been read."_s;
    QTest::newRow("program sent, not saved")
        << Direction::Send << Ending::NotSaved << 200 << 4 << Cause::NoAnswer
        << u"Sending stopped after Program04. All 200 reagent names and programs 01 to 04 have "
           "been sent."_s;
}

void TestTransferMessages::report()
{
    QFETCH(Direction, direction);
    QFETCH(Ending, ending);
    QFETCH(int, reagents);
    QFETCH(int, programs);
    QFETCH(Cause, cause);
    QFETCH(QString, text);
    QCOMPARE(WholeTransferReport(direction, ending, reagents, programs, cause), text);
}

void TestTransferMessages::whatWasSaved_data()
{
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<int>("reagents");
    QTest::addColumn<bool>("namesSaved");
    QTest::addColumn<int>("programs");
    QTest::addColumn<int>("programsSaved");
    QTest::addColumn<QString>("text");

    // The columns are names done, whether the names' save succeeded, programs done, and programs
    // saved. The programs from one past the saved count up to the done count are the ones not
    // saved.
    QTest::newRow("read: the names' save failed")
        << Direction::Read << 200 << false << 0 << 0
        << u"Quenor.ini has not been changed: the reagent names are only in this PC's memory."_s;
    // With fewer than 200 names done, the text names the range 001 to 057 instead of "the reagent
    // names".
    QTest::newRow("read: some names, their save failed")
        << Direction::Read << 57 << false << 0 << 0
        << u"Quenor.ini has not been changed: reagent names 001 to 057 are only in this PC's "
           "memory."_s;
    // Programs 5 done and 3 saved gives 01 to 03 saved and 04 to 05 left unsaved.
    QTest::newRow("read: program 4's save failed, found after program 5")
        << Direction::Read << 200 << true << 5 << 3
        << u"Quenor.ini holds the reagent names and programs 01 to 03 as read; programs 04 to 05 "
           "are only in this PC's memory."_s;
    // A single unsaved program is written as "program 01", not as a range.
    QTest::newRow("read: program 1's save failed at the end of a cancel")
        << Direction::Read << 200 << true << 1 << 0
        << u"Quenor.ini holds the reagent names as read; program 01 is only in this PC's "
           "memory."_s;
    // For a send, unsaved items are already on the instrument, so the text says the file still
    // holds the old version.
    QTest::newRow("send: program 3's save failed, found after program 4")
        << Direction::Send << 200 << true << 4 << 2
        << u"Quenor.ini holds the reagent names and programs 01 to 02 as sent; programs 03 to 04 "
           "are on the Quenor, but Quenor.ini still holds them as before."_s;
    // One unsaved program switches "them" to "it".
    QTest::newRow("send: the last program's save failed")
        << Direction::Send << 200 << true << 99 << 98
        << u"Quenor.ini holds the reagent names and programs 01 to 98 as sent; program 99 is on "
           "the Quenor, but Quenor.ini still holds it as before."_s;
    QTest::newRow("send: name 1, its save failed")
        << Direction::Send << 1 << false << 0 << 0
        << u"Quenor.ini has not been changed: reagent name 001 is on the Quenor, but Quenor.ini "
           "still holds it as before."_s;
}

void TestTransferMessages::whatWasSaved()
{
    QFETCH(Direction, direction);
    QFETCH(int, reagents);
    QFETCH(bool, namesSaved);
    QFETCH(int, programs);
    QFETCH(int, programsSaved);
    QFETCH(QString, text);
    QCOMPARE(WhatWasSaved(direction, reagents, namesSaved, programs, programsSaved), text);
}

void TestTransferMessages::sendChangedReport_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QList<int>>("reagents");
    QTest::addColumn<QList<int>>("programs");
    QTest::addColumn<QString>("at");
    QTest::addColumn<int>("programsSaved");
    QTest::addColumn<QString>("text");

    // Here reagents and programs are the item numbers sent, at is the label where the work
    // stopped, and programsSaved counts saved items from the front of the programs list.
    QTest::newRow("one program") << Ending::Complete << QList<int>{} << QList<int>{5} << QString()
                                 << 1 << u"Program05 has been sent."_s;
    QTest::newRow("cancelled at once")
        << Ending::Cancelled << QList<int>{} << QList<int>{} << u"Reagent 007"_s << 0
        << u"Cancelled before Reagent 007. Nothing has been sent."_s;
    QTest::newRow("stopped in a program")
        << Ending::Failed << QList<int>{7} << QList<int>{2} << u"Program40"_s << 1
        << u"Sending stopped at Program40: the Quenor did not answer correctly.\r\n\r\n"
           "Reagent 007, Program02 have been sent. The Quenor may now hold a partly sent "
           "program."_s;
    QTest::newRow("stopped in a name")
        << Ending::Failed << QList<int>{} << QList<int>{} << u"Reagent 007"_s << 0
        << u"Sending stopped at Reagent 007: the Quenor did not answer correctly.\r\n\r\n"
           "Nothing has been sent. The Quenor may now hold a partly sent name."_s;
    // With programsSaved 0, Program02 and Program40 stay unsaved, while the reagent is listed as
    // saved. The save part follows a blank line.
    QTest::newRow("a program's save failed")
        << Ending::NotSaved << QList<int>{7} << QList<int>{2, 40} << u"Program40"_s << 0
        << u"Sending stopped after Program40. Reagent 007, Program02, Program40 have been "
           "sent.\r\n\r\nQuenor.ini holds Reagent 007 as sent; Program02, Program40 are on the "
           "Quenor, but Quenor.ini still holds them as before."_s;
}

void TestTransferMessages::sendChangedReport()
{
    QFETCH(Ending, ending);
    QFETCH(QList<int>, reagents);
    QFETCH(QList<int>, programs);
    QFETCH(QString, at);
    QFETCH(int, programsSaved);
    QFETCH(QString, text);
    // Every row uses Cause::NoAnswer and true for the boolean, so each Failed row reads "did not
    // answer correctly".
    QCOMPARE(
        SendChangedReport(ending, reagents, programs, at, Cause::NoAnswer, true, programsSaved),
        text);
}

QTEST_GUILESS_MAIN(TestTransferMessages)
#include "tst_transfermessages.moc"
