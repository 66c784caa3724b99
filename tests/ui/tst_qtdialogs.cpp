/*
 * Opens a real message box through QtDialogs and checks that text which looks like markup is shown
 * unchanged as plain text. A zero-delay timer is queued before the blocking call, so it fires
 * inside the box's modal loop, reads the label, and clicks No to close the box.
 */
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The message boxes the user sees, opened for real and answered from a timer.
class TestQtDialogs : public QObject
{
    Q_OBJECT

private slots:
    void message_showsTextAsPlainText_data();
    void message_showsTextAsPlainText();
};

void TestQtDialogs::message_showsTextAsPlainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("tags in a program name")
        << u"Program05 (\"<i>Fix</i>\") will be deleted. Are you sure?"_s;
    QTest::newRow("entity in a reply") << u"Response: ?1F1,a&amp;b"_s;
    QTest::newRow("line breaks and a tag") << u"<b>IMPORTANT</b>\r\n\r\nline"_s;
}

void TestQtDialogs::message_showsTextAsPlainText()
{
    QFETCH(QString, text);
    QtDialogs dialogs;
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    // The single shot is queued before message() blocks, so it runs from the box's own event loop
    // while the box is the active modal widget.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        const auto *label = box->findChild<QLabel *>(u"qt_msgbox_label"_s);
        QVERIFY(label);
        shown = label->text();
        format = label->textFormat();
        // Clicking No ends the modal loop, which lets message() return and the comparisons below
        // run.
        box->button(QMessageBox::No)->click();
    });
    const auto answer = dialogs.message(nullptr, u"Delete Program"_s, text, Dialogs::Icon::Question,
                                        Dialogs::Buttons::YesNo);
    QCOMPARE(answer, Dialogs::Answer::No);
    QCOMPARE(shown, text);
    QCOMPARE(format, Qt::PlainText);
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
