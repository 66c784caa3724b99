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
    buildControls();
    Form_Load(currentProgram);
}

FrmPrint::~FrmPrint() = default;

QString FrmPrint::LogoFilter()
{
    return QStringLiteral("All Picture Files (*.bmp *.jpg *.png *.wmf *.emf *.gif);;"
                          "Bitmap File (*.bmp);;JPEG File (*.jpg);;PNG File (*.png);;"
                          "Windows Meta File (*.wmf);;Enhanced Meta File (*.emf);;"
                          "GIF File (*.gif)");
}

void FrmPrint::buildControls()
{
    m_printWhat = MakeFrame("framePrintWhat", QStringLiteral("Print What"), this);
    m_printWhat->setGeometry(TwipsRect(120, 120, 3735, 3195));

    chk[0] = Captioned<QCheckBox>("chk0", QStringLiteral("Logo"), m_printWhat,
                                  TwipsRect(240, 360, 1455, 315));
    chk[1] = Captioned<QCheckBox>("chk1", QStringLiteral("Current Date"), m_printWhat,
                                  TwipsRect(240, 720, 1455, 315));
    chk[2] = Captioned<QCheckBox>("chk2", QStringLiteral("Current Time"), m_printWhat,
                                  TwipsRect(240, 1020, 1395, 315));
    opt[1] = Captioned<QRadioButton>("opt1", QStringLiteral("Program(s):"), m_printWhat,
                                     TwipsRect(240, 1440, 1155, 315));
    // Created before the number boxes, so that they lie above it where they overlap.
    m_toLabel = MakeLabel("lblTo", QStringLiteral("to"), m_printWhat);
    m_toLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_toLabel->setGeometry(TwipsRect(1740, 1500, 435, 255));
    const auto numberBox = [this](const char *name, QRect at) {
        auto *box = MakeControl<QLineEdit>(name, m_printWhat);
        box->setMaxLength(2);
        box->setGeometry(at);
        box->setTextMargins(0, 0, 0, 0);
        return box;
    };
    txtProgramID[0] = numberBox("txtProgramID0", TwipsRect(1500, 1455, 315, 315));
    txtProgramID[1] = numberBox("txtProgramID1", TwipsRect(2100, 1455, 315, 315));
    txtProgramID[0]->setAccessibleName(opt[1]->text());
    LabelFor(m_toLabel, txtProgramID[1]);
    opt[0] = Captioned<QRadioButton>("opt0", QStringLiteral("Reagent List"), m_printWhat,
                                     TwipsRect(240, 1740, 1335, 315));
    opt[1]->setChecked(true);

    m_commentLabel =
        MakeLabel("lblComment", QStringLiteral("Additional Text (Optional):"), m_printWhat);
    m_commentLabel->setGeometry(TwipsRect(480, 2205, 1935, 315));
    txtComment = MakeControl<QPlainTextEdit>("txtComment", m_printWhat);
    txtComment->setGeometry(TwipsRect(180, 2460, 3375, 555));
    txtComment->setTabChangesFocus(true);
    LabelFor(m_commentLabel, txtComment);

    const int frameRight = m_printWhat->width() - Pixels(120);
    for (QWidget *caption :
         std::initializer_list<QWidget *>{chk[0], chk[1], chk[2], opt[0], m_commentLabel})
        WidenToText(caption, frameRight);
    WidenToText(opt[1], txtProgramID[0]->x());

    m_logoFrame = MakeFrame("frameLogoPreview", QStringLiteral("Logo Preview"), this);
    m_logoFrame->setGeometry(TwipsRect(3960, 120, 3075, 3195));
    LogoPicture = MakeControl<QLabel>("LogoPicture", m_logoFrame);
    LogoPicture->setScaledContents(true);
    LogoPicture->setFrameStyle(QFrame::Box | QFrame::Plain);
    LogoPicture->setGeometry(TwipsRect(LogoPreviewLeft, LogoPreviewTop, 2715, 2715));

    cmdPrint =
        MakeDialogButton("cmdPrint", QStringLiteral("&OK"), this, TwipsRect(120, 3420, 1695, 375));
    cmdCancel = MakeDialogButton("cmdCancel", QStringLiteral("&Cancel"), this,
                                 TwipsRect(1920, 3420, 1635, 375));
    cmdSetup = MakeDialogButton("cmdSetup", QStringLiteral("&Print Setup..."), this,
                                TwipsRect(3660, 3420, 1635, 375));
    cmdOpenPic = MakeDialogButton("cmdOpenPic", QStringLiteral("Open &Logo..."), this,
                                  TwipsRect(5400, 3420, 1635, 375));

    const QList<QWidget *> tabOrder = {chk[0],          chk[1],          chk[2],     opt[1],
                                       txtProgramID[0], txtProgramID[1], opt[0],     cmdSetup,
                                       cmdCancel,       cmdPrint,        cmdOpenPic, txtComment};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    for (int index = 0; index < int(chk.size()); ++index)
        connect(chk[index], &QCheckBox::toggled, this, [this, index] { chk_Click(index); });
    for (int index = 0; index < int(opt.size()); ++index) {
        connect(opt[index], &QRadioButton::toggled, this, [this, index](bool on) {
            if (on)
                opt_Click(index);
        });
    }
    connect(cmdOpenPic, &QPushButton::clicked, this, &FrmPrint::cmdOpenPic_Click);
    connect(cmdSetup, &QPushButton::clicked, this, &FrmPrint::cmdSetup_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &FrmPrint::cmdPrint_Click);
    // Cancel, Esc and the close box all unload the dialog.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmPrint::Form_Load(int currentProgram)
{
    const QSettings settings = AppSettings::Open();
    m_logoFile = settings.value(AppSettings::LogoPicture).toString();
    const QImage picture = LoadLogo(m_logoFile);
    setLogoPicture(picture);
    if (!picture.isNull() && FitLogoPreview()) {
        chk[0]->setChecked(true);
    } else {
        // A remembered logo that is gone is dropped silently; the setting stays.
        m_logoFile.clear();
        setLogoPicture({});
    }
    chk[1]->setChecked(true);
    chk[2]->setChecked(true);

    const QString number = QString::number(currentProgram);
    txtProgramID[0]->setText(number);
    txtProgramID[1]->setText(number);
    txtComment->setPlainText(settings.value(AppSettings::Comment).toString());
}

ReportOptions FrmPrint::options() const
{
    ReportOptions options;
    options.programs = opt[1]->isChecked();
    options.firstProgram = ToWin1252(txtProgramID[0]->text());
    options.lastProgram = ToWin1252(txtProgramID[1]->text());
    options.logo = chk[0]->isChecked();
    options.logoPicture = m_logo;
    options.date = chk[1]->isChecked();
    options.time = chk[2]->isChecked();
    options.comment = txtComment->toPlainText();
    return options;
}

void FrmPrint::chk_Click(int index)
{
    // The Logo guard: no logo without a picture file.
    if (index != 0 || !chk[0]->isChecked() || !m_logoFile.isEmpty())
        return;
    chk[0]->setChecked(false);
    m_dialogs.inform(
        this, QStringLiteral("Logo"),
        QStringLiteral("If you want to print a Logo, you have to load a Picture File first."));
}

void FrmPrint::opt_Click(int index)
{
    const bool programs = index == 1;
    for (QLineEdit *box : txtProgramID)
        box->setEnabled(programs);
}

void FrmPrint::cmdOpenPic_Click()
{
    const QString path =
        m_dialogs.openFileName(this, QStringLiteral("Open Logo..."), QString(), LogoFilter());
    // Cancelled, the path is empty: the preview is emptied and the logo dropped.
    const QImage picture = LoadLogo(path);
    const bool unreadable = !path.isEmpty() && picture.isNull();
    bool loaded = false;
    if (!unreadable) {
        setLogoPicture(picture);
        loaded = FitLogoPreview();
        if (loaded) {
            m_logoFile = path; // before the box, so that the Logo guard lets it stay checked
            chk[0]->setChecked(true);
        }
    }
    if (!loaded)
        chk[0]->setChecked(false);
    m_logoFile = path;
    AppSettings::Open().setValue(AppSettings::LogoPicture, path);
}

void FrmPrint::setLogoPicture(const QImage &image)
{
    m_logo = image;
    if (image.isNull())
        LogoPicture->clear();
    else
        LogoPicture->setPixmap(QPixmap::fromImage(image));
}

bool FrmPrint::FitLogoPreview()
{
    const std::optional<QSizeF> twips = LogoPreviewSize(m_logo.size());
    if (!twips)
        return false;
    LogoPicture->resize(int(std::lround(twips->width() / TwipsPerPixel)),
                        int(std::lround(twips->height() / TwipsPerPixel)));
    return true;
}

void FrmPrint::cmdSetup_Click()
{
    m_dialogs.printerSetup(this, m_printer);
}

void FrmPrint::cmdPrint_Click()
{
    // Gone from the screen before the job starts.
    hide();
    QCoreApplication::processEvents();
    AppSettings::Open().setValue(AppSettings::Comment, txtComment->toPlainText());
    if (m_job(options()))
        accept();
    else
        done(PrintFailed);
}
