/*
 * Builds and runs the print dialog: every control is placed in twips converted to pixels, the
 * remembered logo and comment are loaded from the user's settings, and OK hands the chosen options
 * to the print job. The constructor builds the controls and their connections before load() fills
 * them, so ticking Logo there passes through the Logo guard. m_logoFile and m_logo move together:
 * the guard reads the file name, while the preview's size and the report's picture come from
 * m_logo. The comment is saved on OK, and the logo path whenever Open Logo ends, even when it was
 * cancelled.
 */
#include "print/FrmPrint.h"

#include "print/LogoPicture.h"
#include "store/Win1252.h"
#include "ui/AppFonts.h"
#include "ui/AppSettings.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

// The preview's top-left corner inside its frame, in twips; FitLogoPreview only resizes the
// preview, so this corner stays put whatever the picture's shape.
constexpr int LogoPreviewLeft = 180;
constexpr int LogoPreviewTop = 300;

QPushButton *MakeDialogButton(const char *name, const QString &text, QWidget *parent, QRect at)
{
    QPushButton *button = MakeButton(name, text, parent);
    // No default button: Enter does not print.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(at);
    return button;
}

// A check box or option button with its caption, at its place.
template<typename T> T *Captioned(const char *name, const QString &text, QWidget *parent, QRect at)
{
    T *button = MakeControl<T>(name, parent);
    button->setText(text);
    button->setGeometry(at);
    return button;
}

// Widens a caption that its font makes longer than its place, as far as
// right (in its parent's pixels) allows; the layout's widths were made for
// "MS Sans Serif".
void WidenToText(QWidget *control, int right)
{
    const int needed = control->sizeHint().width();
    // qMax keeps a caption from ever shrinking, even when right lies left of its current edge;
    // e.g. x 16, width 97, hint 110 and right 240 give min(110, 224) = 110 pixels.
    if (needed > control->width())
        control->resize(qMax(control->width(), qMin(needed, right - control->x())),
                        control->height());
}

} // namespace

FrmPrint::FrmPrint(Dialogs &dialogs, QPrinter &printer, int currentProgram, PrintJob job)
    : QDialog(nullptr)
    , m_dialogs(dialogs)
    , m_printer(printer)
    , m_job(std::move(job))
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Print Program..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setFont(SansFont(8.25));
    setFixedSize(Pixels(7125), Pixels(3885));
    // The controls come first: load() writes into the boxes that buildControls creates and relies
    // on its connections.
    buildControls();
    load(currentProgram);
}

FrmPrint::~FrmPrint() = default;

QString FrmPrint::logoFilter()
{
    // Each filter is separated from the next by ";;", as Qt's file dialogs expect.
    return QStringLiteral("All Picture Files (*.bmp *.jpg *.png *.wmf *.emf *.gif);;"
                          "Bitmap File (*.bmp);;JPEG File (*.jpg);;PNG File (*.png);;"
                          "Windows Meta File (*.wmf);;Enhanced Meta File (*.emf);;"
                          "GIF File (*.gif)");
}

void FrmPrint::buildControls()
{
    m_printWhat = MakeFrame("framePrintWhat", QStringLiteral("Print What"), this);
    m_printWhat->setGeometry(TwipsRect(120, 120, 3735, 3195));

    m_logoBox = Captioned<QCheckBox>("chk0", QStringLiteral("Logo"), m_printWhat,
                                     TwipsRect(240, 360, 1455, 315));
    m_dateBox = Captioned<QCheckBox>("chk1", QStringLiteral("Current Date"), m_printWhat,
                                     TwipsRect(240, 720, 1455, 315));
    m_timeBox = Captioned<QCheckBox>("chk2", QStringLiteral("Current Time"), m_printWhat,
                                     TwipsRect(240, 1020, 1395, 315));
    m_programsOption = Captioned<QRadioButton>("opt1", QStringLiteral("Program(s):"), m_printWhat,
                                               TwipsRect(240, 1440, 1155, 315));
    // Created before the number boxes, so that they lie above it where they overlap.
    m_toLabel = MakeLabel("lblTo", QStringLiteral("to"), m_printWhat);
    m_toLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_toLabel->setGeometry(TwipsRect(1740, 1500, 435, 255));
    const auto numberBox = [this](const char *name, QRect at) {
        auto *box = MakeControl<QLineEdit>(name, m_printWhat);
        // At most two characters; with the margins cleared, two digits fit the 315-twip square
        // box.
        box->setMaxLength(2);
        box->setGeometry(at);
        box->setTextMargins(0, 0, 0, 0);
        return box;
    };
    m_firstProgramBox = numberBox("txtProgramID0", TwipsRect(1500, 1455, 315, 315));
    m_lastProgramBox = numberBox("txtProgramID1", TwipsRect(2100, 1455, 315, 315));
    // The first number box has no label of its own, so it takes the option's caption as its
    // accessible name.
    m_firstProgramBox->setAccessibleName(m_programsOption->text());
    LabelFor(m_toLabel, m_lastProgramBox);
    m_reagentListOption = Captioned<QRadioButton>("opt0", QStringLiteral("Reagent List"),
                                                  m_printWhat, TwipsRect(240, 1740, 1335, 315));
    // This is checked before the connections below exist, so programsChosen does not run now; the
    // number boxes start enabled, which matches this choice.
    m_programsOption->setChecked(true);

    m_commentLabel =
        MakeLabel("lblComment", QStringLiteral("Additional Text (Optional):"), m_printWhat);
    m_commentLabel->setGeometry(TwipsRect(480, 2205, 1935, 315));
    m_commentBox = MakeControl<QPlainTextEdit>("txtComment", m_printWhat);
    m_commentBox->setGeometry(TwipsRect(180, 2460, 3375, 555));
    m_commentBox->setTabChangesFocus(true);
    LabelFor(m_commentLabel, m_commentBox);

    // Widened captions stop 120 twips inside the frame; "Program(s):" may grow only as far as the
    // first number box, so it never runs beneath it.
    const int frameRight = m_printWhat->width() - Pixels(120);
    for (QWidget *caption : std::initializer_list<QWidget *>{m_logoBox, m_dateBox, m_timeBox,
                                                             m_reagentListOption, m_commentLabel})
        WidenToText(caption, frameRight);
    WidenToText(m_programsOption, m_firstProgramBox->x());

    m_logoFrame = MakeFrame("frameLogoPreview", QStringLiteral("Logo Preview"), this);
    m_logoFrame->setGeometry(TwipsRect(3960, 120, 3075, 3195));
    m_logoPreview = MakeControl<QLabel>("LogoPicture", m_logoFrame);
    m_logoPreview->setScaledContents(true);
    m_logoPreview->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_logoPreview->setGeometry(TwipsRect(LogoPreviewLeft, LogoPreviewTop, 2715, 2715));

    m_okButton =
        MakeDialogButton("cmdPrint", QStringLiteral("&OK"), this, TwipsRect(120, 3420, 1695, 375));
    m_cancelButton = MakeDialogButton("cmdCancel", QStringLiteral("&Cancel"), this,
                                      TwipsRect(1920, 3420, 1635, 375));
    m_setupButton = MakeDialogButton("cmdSetup", QStringLiteral("&Print Setup..."), this,
                                     TwipsRect(3660, 3420, 1635, 375));
    m_openLogoButton = MakeDialogButton("cmdOpenPic", QStringLiteral("Open &Logo..."), this,
                                        TwipsRect(5400, 3420, 1635, 375));

    // Each control is chained to the one before it, so Tab walks this list from the Logo box to
    // the comment box.
    const QList<QWidget *> tabOrder = {m_logoBox,           m_dateBox,         m_timeBox,
                                       m_programsOption,    m_firstProgramBox, m_lastProgramBox,
                                       m_reagentListOption, m_setupButton,     m_cancelButton,
                                       m_okButton,          m_openLogoButton,  m_commentBox};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connect(m_logoBox, &QCheckBox::toggled, this, &FrmPrint::logoChosen);
    // toggled fires for both states, because choosing Reagent List unchecks this option, so one
    // connection serves both options.
    connect(m_programsOption, &QRadioButton::toggled, this, &FrmPrint::programsChosen);
    connect(m_openLogoButton, &QPushButton::clicked, this, &FrmPrint::openLogo);
    connect(m_setupButton, &QPushButton::clicked, this, &FrmPrint::setUpPrinter);
    connect(m_okButton, &QPushButton::clicked, this, &FrmPrint::print);
    // Cancel, Esc and the close box all unload the dialog.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmPrint::load(int currentProgram)
{
    const QSettings settings = AppSettings::Open();
    m_logoFile = settings.value(AppSettings::LogoPicture).toString();
    const QImage picture = LoadLogo(m_logoFile);
    setLogoPicture(picture);
    // Ticking Logo here runs logoChosen, which lets the tick stay because m_logoFile was set
    // above.
    if (!picture.isNull() && FitLogoPreview()) {
        m_logoBox->setChecked(true);
    } else {
        // A remembered logo that is gone is dropped silently; the setting stays.
        m_logoFile.clear();
        setLogoPicture({});
    }
    // Date and time are ticked on every load; only the logo and the comment are remembered.
    m_dateBox->setChecked(true);
    m_timeBox->setChecked(true);

    // e.g. currentProgram 5 shows "5" in both boxes, a run of one program.
    const QString number = QString::number(currentProgram);
    m_firstProgramBox->setText(number);
    m_lastProgramBox->setText(number);
    m_commentBox->setPlainText(settings.value(AppSettings::Comment).toString());
}

ReportOptions FrmPrint::options() const
{
    ReportOptions options;
    options.programs = m_programsOption->isChecked();
    // The boxes' text goes to the report as typed, converted to Windows-1252, without any check
    // that it is a number.
    options.firstProgram = ToWin1252(m_firstProgramBox->text());
    options.lastProgram = ToWin1252(m_lastProgramBox->text());
    options.logo = m_logoBox->isChecked();
    options.logoPicture = m_logo;
    options.date = m_dateBox->isChecked();
    options.time = m_timeBox->isChecked();
    options.comment = m_commentBox->toPlainText();
    return options;
}

void FrmPrint::logoChosen()
{
    // The Logo guard: no logo without a picture file.
    if (!m_logoBox->isChecked() || !m_logoFile.isEmpty())
        return;
    m_logoBox->setChecked(false);
    m_dialogs.inform(
        this, QStringLiteral("Logo"),
        QStringLiteral("If you want to print a Logo, you have to load a Picture File first."));
}

void FrmPrint::programsChosen(bool programs)
{
    // The program boxes count only while "Program(s):" is chosen.
    m_firstProgramBox->setEnabled(programs);
    m_lastProgramBox->setEnabled(programs);
}

void FrmPrint::openLogo()
{
    const QString path =
        m_dialogs.openFileName(this, QStringLiteral("Open Logo..."), QString(), logoFilter());
    // Cancelled, the path is empty: the preview is emptied and the logo dropped.
    const QImage picture = LoadLogo(path);
    // An unreadable file skips the block below, so the preview keeps its earlier picture and only
    // the box is cleared.
    const bool unreadable = !path.isEmpty() && picture.isNull();
    bool loaded = false;
    if (!unreadable) {
        setLogoPicture(picture);
        loaded = FitLogoPreview();
        if (loaded) {
            m_logoFile = path; // before the box, so that the Logo guard lets it stay checked
            m_logoBox->setChecked(true);
        }
    }
    if (!loaded)
        m_logoBox->setChecked(false);
    // The path is kept and saved whatever happened, empty or unreadable included; the next load()
    // then finds no picture and starts with Logo clear.
    m_logoFile = path;
    AppSettings::Open().setValue(AppSettings::LogoPicture, path);
}

void FrmPrint::setLogoPicture(const QImage &image)
{
    // m_logo must be set before FitLogoPreview, which sizes the preview from it; options() also
    // hands it to the report.
    m_logo = image;
    if (image.isNull())
        m_logoPreview->clear();
    else
        m_logoPreview->setPixmap(QPixmap::fromImage(image));
}

bool FrmPrint::FitLogoPreview()
{
    // e.g. a 400 x 200 picture has the ratio 0.5, giving 2715 x 1357.5 twips, which are divided by
    // TwipsPerPixel and rounded to whole pixels.
    const std::optional<QSizeF> twips = LogoPreviewSize(m_logo.size());
    if (!twips)
        return false;
    m_logoPreview->resize(int(std::lround(twips->width() / TwipsPerPixel)),
                          int(std::lround(twips->height() / TwipsPerPixel)));
    return true;
}

void FrmPrint::setUpPrinter()
{
    // The dialog holds only a reference to the printer, so the caller's printer must outlive the
    // dialog.
    m_dialogs.printerSetup(this, m_printer);
}

void FrmPrint::print()
{
    // Gone from the screen before the job starts.
    hide();
    // Lets the hide reach the screen before the job runs, inside this same call.
    QCoreApplication::processEvents();
    // The comment is saved before the job, so it is remembered even when printing fails.
    AppSettings::Open().setValue(AppSettings::Comment, m_commentBox->toPlainText());
    // done() ends exec() with PrintFailed rather than Accepted, so the caller can tell a failed
    // job from Cancel, which gives Rejected.
    if (m_job(options()))
        accept();
    else
        done(PrintFailed);
}
