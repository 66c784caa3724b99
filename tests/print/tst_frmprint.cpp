/*
 * Tests the print dialog FrmPrint on its own. ScriptedDialogs answers its message, file and
 * printer-setup dialogs, and a lambda stands in for the print job: it records each ReportOptions
 * it gets and whether the dialog was still visible, then returns m_jobSucceeds. Each test calls
 * load to build and show a fresh dialog. init clears the app settings, makes a new temporary
 * folder and resets the script and the jobs. cleanup destroys the dialog and then checks that
 * every scripted answer was used. Expected geometry is given in twips and converted with
 * TwipsRect.
 */
#include "ScriptedDialogs.h"
#include "print/FrmPrint.h"
#include "ui/AppSettings.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

// The print dialog on its own: layout, the remembered logo and comment, the
// Logo guard, the open-logo outcomes, the program range boxes and OK.
class TestFrmPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layout_controlsAtTheirTwipsPositions_data();
    void layout_controlsAtTheirTwipsPositions();
    void layout_captionsAndWindow();
    void layout_tabOrder();
    void layout_accessibleNames();
    void keys_enterDoesNotPrint();
    void keys_escapeCancels();
    void load_firstUse();
    void load_rememberedLogoAndComment();
    void load_rememberedLogoGone_droppedSilently_data();
    void load_rememberedLogoGone_droppedSilently();
    void logoGuard_noPicture_uncheckedWithMessageEachClick();
    void openLogo_outcomes_data();
    void openLogo_outcomes();
    void openLogo_previewFitsThePicture_data();
    void openLogo_previewFitsThePicture();
    void range_reagentListGreysTheBoxesKeepingTheirText();
    void range_boxesTakeTwoCharactersOfAnyText();
    void ok_hidesThenRunsTheJobWithTheChoice();
    void ok_failedJob_keepsTheDialogWithItsResult();
    void cancel_remembersNothing();
    void printSetup_showsThePrinterDialog();

private:
    FrmPrint &load(int currentProgram = 7);
    QString picture(const QString &name, QSize size);
    // Fatal rather than a failed check, since every caller goes on to use the pointer.
    template<typename T = QWidget> T *find(const char *name) const
    {
        T *found = m_dialog->findChild<T *>(QLatin1StringView(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // A left click near the left edge, where a check box's box is.
    void click(const char *name)
    {
        QWidget *control = find(name);
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(8, control->height() / 2));
    }

    // Recreated by init, so each test writes its pictures into a folder of its own.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Kept for the whole run; init clears it, and cleanup requires every queued answer to have
    // been taken.
    ScriptedDialogs m_dialogs;
    // One printer for the whole run, passed by reference, so a test can see what the Print Setup
    // dialog changed on it.
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<FrmPrint> m_dialog;
    // Each ReportOptions the job lambda received, in order.
    QList<ReportOptions> m_jobs;
    // What the job lambda returns; init resets it to success.
    bool m_jobSucceeds = true;
    // Set by the job lambda at the moment the job runs; only meaningful after a job has run.
    bool m_visibleDuringJob = false;
};

void TestFrmPrint::initTestCase()
{
    // Turned on before any dialog or printer exists.
    QStandardPaths::setTestModeEnabled(true);
    m_printer = std::make_unique<QPrinter>();
}

void TestFrmPrint::init()
{
    // Without this, a logo or comment remembered by one test would load into the next one's
    // dialog.
    AppSettings::Open().clear();
    m_dir = std::make_unique<QTemporaryDir>();
    m_dialogs.clear();
    m_jobs.clear();
    m_jobSucceeds = true;
}

void TestFrmPrint::cleanup()
{
    // The dialog goes first, so the script is checked only once the dialog can no longer ask
    // anything.
    m_dialog.reset();
    QVERIFY(m_dialogs.scriptFinished());
}

FrmPrint &TestFrmPrint::load(int currentProgram)
{
    // The lambda reads m_dialog when the job runs, which is how the tests prove the dialog was
    // hidden before printing began.
    m_dialog = std::make_unique<FrmPrint>(m_dialogs, *m_printer, currentProgram,
                                          [this](const ReportOptions &options) {
                                              m_visibleDuringJob = m_dialog->isVisible();
                                              m_jobs.append(options);
                                              return m_jobSucceeds;
                                          });
    m_dialog->show();
    // A dialog that is never exposed would make the clicks and key presses below meaningless.
    if (!QTest::qWaitForWindowExposed(m_dialog.get()))
        qFatal("print dialog not exposed");
    return *m_dialog;
}

// A solid picture of the given size saved under the test's folder; the name's suffix chooses the
// file format.
QString TestFrmPrint::picture(const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString file = m_dir->filePath(name);
    if (!image.save(file))
        qFatal("cannot write %s", qPrintable(file));
    return file;
}

void TestFrmPrint::layout_controlsAtTheirTwipsPositions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("twips");

    // Each row gives a control, the container it must sit in, and its rectangle in twips relative
    // to that container.
    const QString what = u"framePrintWhat"_s;
    const QString logo = u"frameLogoPreview"_s;
    const QString form = u"frmPrint"_s;
    QTest::newRow("Print What") << what << form << QRect(120, 120, 3735, 3195);
    QTest::newRow("Logo") << u"chk0"_s << what << QRect(240, 360, 1455, 315);
    QTest::newRow("Current Date") << u"chk1"_s << what << QRect(240, 720, 1455, 315);
    QTest::newRow("Current Time") << u"chk2"_s << what << QRect(240, 1020, 1395, 315);
    QTest::newRow("Program(s):") << u"opt1"_s << what << QRect(240, 1440, 1155, 315);
    QTest::newRow("first program") << u"txtProgramID0"_s << what << QRect(1500, 1455, 315, 315);
    QTest::newRow("to") << u"lblTo"_s << what << QRect(1740, 1500, 435, 255);
    QTest::newRow("last program") << u"txtProgramID1"_s << what << QRect(2100, 1455, 315, 315);
    QTest::newRow("Reagent List") << u"opt0"_s << what << QRect(240, 1740, 1335, 315);
    QTest::newRow("comment label") << u"lblComment"_s << what << QRect(480, 2205, 1935, 315);
    QTest::newRow("comment") << u"txtComment"_s << what << QRect(180, 2460, 3375, 555);
    QTest::newRow("Logo Preview") << logo << form << QRect(3960, 120, 3075, 3195);
    QTest::newRow("preview") << u"LogoPicture"_s << logo << QRect(180, 300, 2715, 2715);
    QTest::newRow("OK") << u"cmdPrint"_s << form << QRect(120, 3420, 1695, 375);
    QTest::newRow("Cancel") << u"cmdCancel"_s << form << QRect(1920, 3420, 1635, 375);
    QTest::newRow("Print Setup") << u"cmdSetup"_s << form << QRect(3660, 3420, 1635, 375);
    QTest::newRow("Open Logo") << u"cmdOpenPic"_s << form << QRect(5400, 3420, 1635, 375);
}

void TestFrmPrint::layout_controlsAtTheirTwipsPositions()
{
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, twips);
    load();
    auto *control = find(name.toLatin1().constData());
    QCOMPARE(control->parentWidget()->objectName(), container);
    const QRect expected = TwipsRect(twips.x(), twips.y(), twips.width(), twips.height());
    // Check boxes, radio buttons and the comment label count as captions: only their width may
    // grow, and they must still end inside their container.
    const bool caption = qobject_cast<QCheckBox *>(control) ||
                         qobject_cast<QRadioButton *>(control) || name == u"lblComment"_s;
    if (caption) {
        // Captions may be wider, where their font needs it.
        QCOMPARE(control->geometry().topLeft(), expected.topLeft());
        QCOMPARE(control->height(), expected.height());
        QVERIFY(control->width() >= expected.width());
        QVERIFY(control->geometry().right() < control->parentWidget()->width());
    } else {
        QCOMPARE(control->geometry(), expected);
    }
    QVERIFY(control->isVisible());
}

void TestFrmPrint::layout_captionsAndWindow()
{
    FrmPrint &dialog = load();
    QCOMPARE(dialog.windowTitle(), u"Print Program..."_s);
    // 7125 by 3885 twips at 15 twips a pixel is 475 by 259 pixels, and equal minimum and maximum
    // sizes keep it fixed.
    QCOMPARE(dialog.size(), QSize(7125 / 15, 3885 / 15));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(dialog.parentWidget() == nullptr);
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);

    QCOMPARE(find<QGroupBox>("framePrintWhat")->title(), u"Print What"_s);
    QCOMPARE(find<QGroupBox>("frameLogoPreview")->title(), u"Logo Preview"_s);
    QCOMPARE(find<QCheckBox>("chk0")->text(), u"Logo"_s);
    QCOMPARE(find<QCheckBox>("chk1")->text(), u"Current Date"_s);
    QCOMPARE(find<QCheckBox>("chk2")->text(), u"Current Time"_s);
    QCOMPARE(find<QRadioButton>("opt1")->text(), u"Program(s):"_s);
    QCOMPARE(find<QRadioButton>("opt0")->text(), u"Reagent List"_s);
    QCOMPARE(find<QLabel>("lblTo")->text(), u"to"_s);
    QVERIFY(find<QLabel>("lblTo")->alignment().testFlag(Qt::AlignHCenter));
    QCOMPARE(find<QLabel>("lblComment")->text(), u"Additional Text (Optional):"_s);
    // "Program(s):" keeps clear of the first number box.
    QVERIFY(find("opt1")->geometry().right() < find("txtProgramID0")->x());
    QCOMPARE(find<QPushButton>("cmdPrint")->text(), u"&OK"_s);
    QCOMPARE(find<QPushButton>("cmdCancel")->text(), u"&Cancel"_s);
    QCOMPARE(find<QPushButton>("cmdSetup")->text(), u"&Print Setup..."_s);
    QCOMPARE(find<QPushButton>("cmdOpenPic")->text(), u"Open &Logo..."_s);
    for (const char *name : {"cmdPrint", "cmdCancel", "cmdSetup", "cmdOpenPic"}) {
        // With no default button, Return cannot press OK from any control, which
        // keys_enterDoesNotPrint relies on.
        QVERIFY(!find<QPushButton>(name)->isDefault());
        QVERIFY(!find<QPushButton>(name)->autoDefault());
    }
}

void TestFrmPrint::layout_tabOrder()
{
    load();
    QStringList order;
    QWidget *w = find("chk0");
    // Walks 12 stops of the focus chain, skipping controls that take no focus or are hidden; the
    // check after the loop proves the cycle is exactly those 12.
    for (int i = 0; i < 12; ++i) {
        order.append(w->objectName());
        do
            w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisible());
    }
    QCOMPARE(order, (QStringList{u"chk0"_s, u"chk1"_s, u"chk2"_s, u"opt1"_s, u"txtProgramID0"_s,
                                 u"txtProgramID1"_s, u"opt0"_s, u"cmdSetup"_s, u"cmdCancel"_s,
                                 u"cmdPrint"_s, u"cmdOpenPic"_s, u"txtComment"_s}));
    QCOMPARE(w->objectName(), u"chk0"_s); // and round again
    // Tab in the comment moves focus on instead of typing a tab character.
    QVERIFY(find<QPlainTextEdit>("txtComment")->tabChangesFocus());
}

void TestFrmPrint::layout_accessibleNames()
{
    load();
    // The number boxes have no labels of their own, so they take the captions of the controls
    // beside them.
    QCOMPARE(find("txtProgramID0")->accessibleName(), u"Program(s):"_s);
    QCOMPARE(find("txtProgramID1")->accessibleName(), u"to"_s);
    QCOMPARE(find("txtComment")->accessibleName(), u"Additional Text (Optional):"_s);
    QCOMPARE(find<QLabel>("lblComment")->buddy(), find("txtComment"));
}

void TestFrmPrint::keys_enterDoesNotPrint()
{
    FrmPrint &dialog = load();
    // Return and Enter on a check box, a number box, a radio button and OK itself must all leave
    // the dialog open and print nothing.
    for (const char *name : {"chk1", "txtProgramID0", "opt1", "cmdPrint"}) {
        find(name)->setFocus();
        QTest::keyClick(find(name), Qt::Key_Return);
        QTest::keyClick(find(name), Qt::Key_Enter);
    }
    QVERIFY(m_jobs.isEmpty());
    QVERIFY(dialog.isVisible());
}

void TestFrmPrint::keys_escapeCancels()
{
    FrmPrint &dialog = load();
    find<QPlainTextEdit>("txtComment")->setPlainText(u"typed"_s);
    // Escape rejects the dialog, and the comment typed before it is not remembered.
    QTest::keyClick(find("chk1"), Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(m_jobs.isEmpty());
    QVERIFY(!AppSettings::Open().contains(AppSettings::Comment));
}

void TestFrmPrint::load_firstUse()
{
    // Defaults on first use: logo off, date and time on, programs chosen, and both boxes holding
    // the current program.
    FrmPrint &dialog = load(7);
    QVERIFY(!find<QCheckBox>("chk0")->isChecked());
    QVERIFY(find<QCheckBox>("chk1")->isChecked());
    QVERIFY(find<QCheckBox>("chk2")->isChecked());
    QVERIFY(find<QRadioButton>("opt1")->isChecked());
    QVERIFY(!find<QRadioButton>("opt0")->isChecked());
    QCOMPARE(find<QLineEdit>("txtProgramID0")->text(), u"7"_s);
    QCOMPARE(find<QLineEdit>("txtProgramID1")->text(), u"7"_s);
    QVERIFY(find<QLineEdit>("txtProgramID0")->isEnabled());
    QCOMPARE(find<QPlainTextEdit>("txtComment")->toPlainText(), QString());
    QVERIFY(find<QLabel>("LogoPicture")->pixmap().isNull());
    QCOMPARE(dialog.logoFile(), QString());
    QCOMPARE(m_dialogs.shown().size(), 0);
}

void TestFrmPrint::load_rememberedLogoAndComment()
{
    const QString logo = picture(u"logo.png"_s, QSize(300, 150));
    AppSettings::Open().setValue(AppSettings::LogoPicture, logo);
    AppSettings::Open().setValue(AppSettings::Comment, u"Lab 2\nRoom 4"_s);
    FrmPrint &dialog = load(12);
    QVERIFY(find<QCheckBox>("chk0")->isChecked());
    QCOMPARE(dialog.logoFile(), logo);
    QVERIFY(!find<QLabel>("LogoPicture")->pixmap().isNull());
    // A 300 by 150 picture is twice as wide as high, so the preview keeps the full width and half
    // the height.
    QCOMPARE(find("LogoPicture")->size(), QSize(181, 91)); // 2715 by 1357.5 twips
    QCOMPARE(find<QPlainTextEdit>("txtComment")->toPlainText(), u"Lab 2\nRoom 4"_s);
    QCOMPARE(find<QLineEdit>("txtProgramID0")->text(), u"12"_s);
    QCOMPARE(m_dialogs.shown().size(), 0);
}

void TestFrmPrint::load_rememberedLogoGone_droppedSilently_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("missing") << u"missing"_s;
    QTest::newRow("a folder") << u"folder"_s;
#ifdef Q_OS_UNIX
    // Opened, a FIFO would wait for a writer: the dialog would never open.
    QTest::newRow("a FIFO") << u"fifo"_s;
#endif
}

void TestFrmPrint::load_rememberedLogoGone_droppedSilently()
{
    QFETCH(QString, what);
    const QString gone = m_dir->filePath(u"gone.bmp"_s);
    // The remembered path names a missing file, a folder or a FIFO; in each case the logo is
    // dropped without a message.
    if (what == u"folder"_s)
        QVERIFY(QDir().mkdir(gone));
#ifdef Q_OS_UNIX
    if (what == u"fifo"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(gone).constData(), 0600), 0);
#endif
    AppSettings::Open().setValue(AppSettings::LogoPicture, gone);
    FrmPrint &dialog = load();
    QVERIFY(!find<QCheckBox>("chk0")->isChecked());
    QVERIFY(find<QLabel>("LogoPicture")->pixmap().isNull());
    QCOMPARE(dialog.logoFile(), QString());
    QCOMPARE(m_dialogs.shown().size(), 0);
    // The remembered path itself is left as it was.
    QCOMPARE(AppSettings::Open().value(AppSettings::LogoPicture).toString(), gone);
}

void TestFrmPrint::logoGuard_noPicture_uncheckedWithMessageEachClick()
{
    load();
    // Two clicks prove the message comes back on every click, not just the first.
    for (int n = 1; n <= 2; ++n) {
        click("chk0");
        QVERIFY(!find<QCheckBox>("chk0")->isChecked());
        QCOMPARE(m_dialogs.shown().size(), n);
        const ScriptedDialogs::Shown &shown = m_dialogs.last();
        QCOMPARE(shown.title, u"Logo"_s);
        QCOMPARE(shown.text,
                 u"If you want to print a Logo, you have to load a Picture File first."_s);
        QCOMPARE(shown.icon, Dialogs::Icon::Information);
        QCOMPARE(shown.buttons, Dialogs::Buttons::Ok);
    }
    // Date and time go on and off freely.
    click("chk1");
    click("chk2");
    QVERIFY(!find<QCheckBox>("chk1")->isChecked());
    QVERIFY(!find<QCheckBox>("chk2")->isChecked());
    QCOMPARE(m_dialogs.shown().size(), 2);
}

void TestFrmPrint::openLogo_outcomes_data()
{
    QTest::addColumn<QString>("chosen"); // "new", "cancel" or "unreadable"
    QTest::newRow("a loadable picture") << u"new"_s;
    QTest::newRow("cancelled") << u"cancel"_s;
    QTest::newRow("not a picture") << u"unreadable"_s;
    QTest::newRow("a metafile Qt cannot read") << u"wmf"_s;
}

void TestFrmPrint::openLogo_outcomes()
{
    QFETCH(QString, chosen);
    // An old logo is loaded first, so that each outcome can be compared with a working preview.
    const QString old = picture(u"old.png"_s, QSize(100, 100));
    AppSettings::Open().setValue(AppSettings::LogoPicture, old);
    FrmPrint &dialog = load();
    QVERIFY(find<QCheckBox>("chk0")->isChecked());
    const QImage oldPreview = find<QLabel>("LogoPicture")->pixmap().toImage();

    QString path;
    if (chosen == u"new"_s) {
        path = picture(u"new.bmp"_s, QSize(40, 80));
    } else if (chosen != u"cancel"_s) {
        // Files whose suffix names a picture format but whose content Qt cannot load: a .wmf with
        // a few header bytes and a .jpg holding plain text.
        path = m_dir->filePath(chosen == u"wmf"_s ? u"logo.wmf"_s : u"notes.jpg"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(chosen == u"wmf"_s ? QByteArray::fromHex("d7cdc69a0000") : "notes");
    }
    // The path becomes the file dialog's answer; an empty path stands for Cancel.
    m_dialogs.answerText(path);
    click("cmdOpenPic");

    // An unreadable file also shows only the file dialog, with no error message.
    QCOMPARE(m_dialogs.shown().size(), 1); // the file dialog, and no message
    const ScriptedDialogs::Shown &open = m_dialogs.last();
    QCOMPARE(open.kind, ScriptedDialogs::Kind::OpenFile);
    QCOMPARE(open.title, u"Open Logo..."_s);
    QCOMPARE(open.start, QString());
    QCOMPARE(open.filter,
             u"All Picture Files (*.bmp *.jpg *.png *.wmf *.emf *.gif);;Bitmap File (*.bmp);;"
             "JPEG File (*.jpg);;PNG File (*.png);;Windows Meta File (*.wmf);;"
             "Enhanced Meta File (*.emf);;GIF File (*.gif)"_s);

    const QPixmap preview = find<QLabel>("LogoPicture")->pixmap();
    if (chosen == u"new"_s) {
        QCOMPARE(preview.size(), QSize(40, 80));
        QCOMPARE(find("LogoPicture")->size(), QSize(91, 181));
        QVERIFY(find<QCheckBox>("chk0")->isChecked());
    } else if (chosen == u"cancel"_s) {
        QVERIFY(preview.isNull());
        QVERIFY(!find<QCheckBox>("chk0")->isChecked());
    } else {
        QCOMPARE(preview.toImage(), oldPreview);
        QVERIFY(!find<QCheckBox>("chk0")->isChecked());
    }
    QCOMPARE(dialog.logoFile(), path);
    QCOMPARE(AppSettings::Open().value(AppSettings::LogoPicture).toString(), path);
}

void TestFrmPrint::openLogo_previewFitsThePicture_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("pixels");
    // The preview fits a 2715-twip square and keeps the aspect ratio: 200 by 100 gives 181 by 91
    // pixels, and a small square picture is scaled up to 181 by 181.
    QTest::newRow("twice as wide") << QSize(200, 100) << QSize(181, 91);
    QTest::newRow("twice as high") << QSize(100, 200) << QSize(91, 181);
    QTest::newRow("square") << QSize(50, 50) << QSize(181, 181);
}

void TestFrmPrint::openLogo_previewFitsThePicture()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, pixels);
    load();
    m_dialogs.answerText(this->picture(u"p.png"_s, picture));
    click("cmdOpenPic");
    QCOMPARE(find("LogoPicture")->size(), pixels);
    // Only the size changes; the top-left corner stays at 180, 300 twips.
    QCOMPARE(find("LogoPicture")->pos(), TwipsRect(180, 300, 0, 0).topLeft()); // corner stays
    QVERIFY(find<QLabel>("LogoPicture")->hasScaledContents());
}

void TestFrmPrint::range_reagentListGreysTheBoxesKeepingTheirText()
{
    load(4);
    // Choosing the reagent list greys both boxes but keeps their text for when Program(s) is
    // chosen again.
    click("opt0");
    QVERIFY(!find("txtProgramID0")->isEnabled());
    QVERIFY(!find("txtProgramID1")->isEnabled());
    QCOMPARE(find<QLineEdit>("txtProgramID0")->text(), u"4"_s);
    click("opt1");
    QVERIFY(find("txtProgramID0")->isEnabled());
    QVERIFY(find("txtProgramID1")->isEnabled());
    QCOMPARE(find<QLineEdit>("txtProgramID1")->text(), u"4"_s);
}

void TestFrmPrint::range_boxesTakeTwoCharactersOfAnyText()
{
    load();
    auto *box = find<QLineEdit>("txtProgramID1");
    box->selectAll();
    // Three characters are typed, but the box keeps only the first two, letters and signs
    // included.
    QTest::keyClicks(box, u"x-5"_s);
    QCOMPARE(box->text(), u"x-"_s);
}

void TestFrmPrint::ok_hidesThenRunsTheJobWithTheChoice()
{
    const QString logo = picture(u"logo.png"_s, QSize(20, 10));
    AppSettings::Open().setValue(AppSettings::LogoPicture, logo);
    FrmPrint &dialog = load(3);
    find<QLineEdit>("txtProgramID0")->setText(u"2"_s);
    // The typed a-umlaut must reach the job as the single byte E4.
    find<QLineEdit>("txtProgramID1")->setText(u"\u00E45"_s); // typed, not a number
    click("chk2");
    find<QPlainTextEdit>("txtComment")->setPlainText(u"Histology \u00B5 lab"_s);
    click("cmdPrint");

    QCOMPARE(m_jobs.size(), 1);
    // The job ran only after the dialog was hidden.
    QVERIFY(!m_visibleDuringJob);
    const ReportOptions &job = m_jobs[0];
    QVERIFY(job.programs);
    QCOMPARE(job.firstProgram, QByteArray("2"));
    QCOMPARE(job.lastProgram, QByteArray("\xE4"
                                         "5")); // Windows-1252
    QVERIFY(job.logo);
    QCOMPARE(job.logoPicture.size(), QSize(20, 10));
    QVERIFY(job.date);
    // The click on chk2 earlier turned the time off.
    QVERIFY(!job.time);
    QCOMPARE(job.comment, u"Histology \u00B5 lab"_s);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // OK remembers the comment.
    QCOMPARE(AppSettings::Open().value(AppSettings::Comment).toString(), u"Histology \u00B5 lab"_s);
}

void TestFrmPrint::ok_failedJob_keepsTheDialogWithItsResult()
{
    FrmPrint &dialog = load();
    // Choosing the reagent list makes the job's programs flag false.
    click("opt0");
    find<QPlainTextEdit>("txtComment")->setPlainText(u"kept"_s);
    m_jobSucceeds = false;
    click("cmdPrint");
    QCOMPARE(m_jobs.size(), 1);
    QVERIFY(!m_jobs[0].programs);
    QVERIFY(!dialog.isVisible());
    // A failed job still hides the dialog, but its result is FrmPrint::PrintFailed instead of
    // Accepted.
    QCOMPARE(dialog.result(), FrmPrint::PrintFailed);
    // The comment was remembered before the job began.
    QCOMPARE(AppSettings::Open().value(AppSettings::Comment).toString(), u"kept"_s);
}

void TestFrmPrint::cancel_remembersNothing()
{
    FrmPrint &dialog = load();
    find<QPlainTextEdit>("txtComment")->setPlainText(u"not kept"_s);
    click("cmdCancel");
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(m_jobs.isEmpty());
    QVERIFY(!AppSettings::Open().contains(AppSettings::Comment));

    // The close box does the same.
    FrmPrint &again = load();
    again.close();
    QCOMPARE(again.result(), int(QDialog::Rejected));
    QVERIFY(m_jobs.isEmpty());
}

void TestFrmPrint::printSetup_showsThePrinterDialog()
{
    load();
    const QString pdf = m_dir->filePath(u"out.pdf"_s);
    // An accepted setup whose callback edits the printer; the check below proves the dialog shows
    // the very printer the job prints on.
    m_dialogs.answerPrinterSetup(true, [&pdf](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    click("cmdSetup");
    QCOMPARE(m_dialogs.last().kind, ScriptedDialogs::Kind::PrinterSetup);
    QCOMPARE(m_printer->outputFileName(), pdf); // the printer the job prints on
    // A refused setup also counts as a shown dialog and starts no job.
    m_dialogs.answerPrinterSetup(false);
    click("cmdSetup");
    QCOMPARE(m_dialogs.shown().size(), 2);
    QVERIFY(m_jobs.isEmpty());
}

QTEST_MAIN(TestFrmPrint)
#include "tst_frmprint.moc"
