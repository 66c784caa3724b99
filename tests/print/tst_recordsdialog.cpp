/*
 * Checks RecordsDialog and the FitToFile setting behind it. Each test starts with cleared settings
 * in QStandardPaths test mode. run() opens the dialog under a plain parent window, toggles
 * chkFitToFile with real mouse clicks, presses OK or Cancel and returns the result. The tests then
 * read the raw stored value, the static RecordsDialog::fitToFile() and the box of a freshly opened
 * dialog: OK must store "true" or "false", Cancel must leave the setting as it was, and only a
 * boolean true or the text "true" counts as on.
 */
#include "print/RecordsDialog.h"
#include "ui/AppSettings.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Compared with the ampersands removed, so a mnemonic in the box's text does not change the check.
const QString Caption = u"Print programs fit to file: digest, page numbers and a signature block"_s;

// The stored setting as text; "(none)" when there is none.
QString Stored()
{
    // The default marks a missing setting, so "no setting" and a stored false can be told apart.
    return AppSettings::Open().value(AppSettings::FitToFile, u"(none)"_s).toString();
}

} // namespace

// The "Records" dialog: its one check box, and the setting that OK stores,
// Cancel leaves, and the print jobs read.
class TestRecordsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void layout_namesCaptionsAndAccessibleName();
    void firstUse_off();
    void ok_storesTheChoice_data();
    void ok_storesTheChoice();
    void cancel_keepsTheSetting_data();
    void cancel_keepsTheSetting();
    void fitToFile_onlyTrueTurnsItOn_data();
    void fitToFile_onlyTrueTurnsItOn();

private:
    template<typename T = QWidget> T *find(const RecordsDialog &dialog, const char *name) const
    {
        T *found = dialog.findChild<T *>(QLatin1StringView(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // Opens the dialog as the File menu does, clicks the box toggles times,
    // then the button; returns the dialog's result.
    int run(int toggles, const char *button);
};

void TestRecordsDialog::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestRecordsDialog::init()
{
    AppSettings::Open().clear();
}

int TestRecordsDialog::run(int toggles, const char *button)
{
    // A parent window as the File menu supplies; the layout test checks that the dialog keeps it
    // as parentWidget.
    QWidget window;
    RecordsDialog dialog(&window);
    dialog.show();
    // Clicks reach the controls only once the dialog is shown on screen.
    if (!QTest::qWaitForWindowExposed(&dialog))
        qFatal("records dialog not exposed");
    auto *box = find<QCheckBox>(dialog, "chkFitToFile");
    for (int i = 0; i < toggles; ++i)
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QTest::mouseClick(find(dialog, button), Qt::LeftButton);
    // -1 means the button left the dialog open; otherwise it is the dialog's result, Accepted or
    // Rejected.
    return dialog.isVisible() ? -1 : dialog.result();
}

void TestRecordsDialog::layout_namesCaptionsAndAccessibleName()
{
    QWidget window;
    RecordsDialog dialog(&window);
    QCOMPARE(dialog.objectName(), u"frmRecords"_s);
    QCOMPARE(dialog.windowTitle(), u"Records"_s);
    QCOMPARE(dialog.parentWidget(), &window);
    const QList<QCheckBox *> boxes = dialog.findChildren<QCheckBox *>();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->objectName(), u"chkFitToFile"_s);
    QCOMPARE(boxes.first()->text().remove(u'&'), Caption);
    QCOMPARE(boxes.first()->accessibleName(), Caption);
    QCOMPARE(find<QPushButton>(dialog, "cmdOK")->text().remove(u'&'), u"OK"_s);
    QCOMPARE(find<QPushButton>(dialog, "cmdCancel")->text().remove(u'&'), u"Cancel"_s);
}

void TestRecordsDialog::firstUse_off()
{
    QWidget window;
    RecordsDialog dialog(&window);
    QVERIFY(!find<QCheckBox>(dialog, "chkFitToFile")->isChecked());
    QVERIFY(!RecordsDialog::fitToFile());
    // Constructing the dialog and reading the default must store nothing.
    QCOMPARE(Stored(), u"(none)"_s); // opening it stores nothing
}

void TestRecordsDialog::ok_storesTheChoice_data()
{
    QTest::addColumn<QString>("before"); // empty: no setting
    QTest::addColumn<int>("toggles");
    QTest::addColumn<bool>("after");
    QTest::newRow("turned on") << QString() << 1 << true;
    QTest::newRow("turned off") << u"true"_s << 1 << false;
    QTest::newRow("on, unchanged") << u"true"_s << 0 << true;
    // Two toggles end where they began, off, yet OK still writes "false".
    QTest::newRow("on and off again") << QString() << 2 << false;
}

void TestRecordsDialog::ok_storesTheChoice()
{
    QFETCH(QString, before);
    QFETCH(int, toggles);
    QFETCH(bool, after);
    if (!before.isEmpty())
        AppSettings::Open().setValue(AppSettings::FitToFile, before);
    QCOMPARE(run(toggles, "cmdOK"), int(QDialog::Accepted));
    QCOMPARE(RecordsDialog::fitToFile(), after);
    // OK stores the choice as the text "true" or "false", whatever was stored before.
    QCOMPARE(Stored(), after ? u"true"_s : u"false"_s);

    // Opened again, it shows what was stored.
    QWidget window;
    RecordsDialog again(&window);
    QCOMPARE(find<QCheckBox>(again, "chkFitToFile")->isChecked(), after);
}

void TestRecordsDialog::cancel_keepsTheSetting_data()
{
    QTest::addColumn<QString>("before"); // empty: no setting
    QTest::newRow("none") << QString();
    QTest::newRow("on") << u"true"_s;
    QTest::newRow("off") << u"false"_s;
}

void TestRecordsDialog::cancel_keepsTheSetting()
{
    QFETCH(QString, before);
    if (!before.isEmpty())
        AppSettings::Open().setValue(AppSettings::FitToFile, before);
    QCOMPARE(run(1, "cmdCancel"), int(QDialog::Rejected));
    // A toggle followed by Cancel leaves no setting, "true" and "false" each as they were.
    QCOMPARE(Stored(), before.isEmpty() ? u"(none)"_s : before);
}

// Only a boolean true or the text "true" turns the option on; "1", empty text and other text all
// read as off, both through fitToFile() and in the box.
void TestRecordsDialog::fitToFile_onlyTrueTurnsItOn_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("on");
    QTest::newRow("true") << QVariant(true) << true;
    QTest::newRow("\"true\"") << QVariant(u"true"_s) << true;
    QTest::newRow("false") << QVariant(false) << false;
    QTest::newRow("empty") << QVariant(QString()) << false;
    QTest::newRow("1") << QVariant(u"1"_s) << false;
    QTest::newRow("other text") << QVariant(u"yes please"_s) << false;
}

void TestRecordsDialog::fitToFile_onlyTrueTurnsItOn()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, on);
    AppSettings::Open().setValue(AppSettings::FitToFile, stored);
    QCOMPARE(RecordsDialog::fitToFile(), on);
    QWidget window;
    RecordsDialog dialog(&window);
    QCOMPARE(find<QCheckBox>(dialog, "chkFitToFile")->isChecked(), on);
}

QTEST_MAIN(TestRecordsDialog)
#include "tst_recordsdialog.moc"
