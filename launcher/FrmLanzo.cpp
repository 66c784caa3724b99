#include "launcher/FrmLanzo.h"

#include "launcher/InstallerStart.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

// Positions are given in twips, 15 to the pixel.
QRect Twips(int left, int top, int width, int height)
{
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

QFont Arial(int pointSize, bool boldItalic)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    font.setBold(boldItalic);
    font.setItalic(boldItalic);
    return font;
}

// A label drawn without a background, so the picture shows through.
QLabel *Caption(QWidget *parent, const QString &text, const QRect &box, const QColor &colour,
                const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(box);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QPushButton *PictureButton(QWidget *parent, const char *name, const QString &picture,
                           const QString &label, const QRect &box)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(100, 25));
    // The picture carries the label; screen readers get it as the name.
    button->setAccessibleName(label);
    button->setGeometry(box);
    return button;
}

} // namespace

FrmLanzo::FrmLanzo(Warning warning, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_warning(std::move(warning))
    , m_picture(QStringLiteral(":/lanzo/instrument.jpg"))
{
    setObjectName(QStringLiteral("frmLanzo"));
    setWindowTitle(QStringLiteral("Form1"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/lanzo/lanzo-16.png"));
    icon.addFile(QStringLiteral(":/lanzo/lanzo-32.png"));
    setWindowIcon(icon);
    setFixedSize(Twips(0, 0, 7305, 5190).size());

    Caption(this, QStringLiteral("Welcome"), Twips(240, 360, 6795, 855), QColor(255, 255, 255),
            Arial(36, false));
    // The light copy of the title, up and to the right, is its shadow.
    const QString title = QStringLiteral("Quenor - Installation");
    Caption(this, title, Twips(300, 1260, 6795, 735), QColor(192, 192, 255), Arial(24, true));
    Caption(this, title, Twips(240, 1320, 6795, 735), QColor(0, 0, 128), Arial(24, true));

    m_installButton = PictureButton(this, "cmdInstall", QStringLiteral(":/lanzo/install.png"),
                                    QStringLiteral("Install"), Twips(5580, 4620, 1575, 435));
    m_exitButton = PictureButton(this, "cmdExit", QStringLiteral(":/lanzo/exit.png"),
                                 QStringLiteral("Exit"), Twips(120, 4620, 1575, 435));
    m_installButton->setDefault(true);
    setTabOrder(m_installButton, m_exitButton);
    m_installButton->setFocus();
    connect(m_installButton, &QPushButton::clicked, this, &FrmLanzo::install);
    // Esc rejects the window as m_exitButton does.
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void FrmLanzo::showWarning(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quenor - Installation"), text,
                    QMessageBox::Ok, parent);
    // A path is shown as it stands, never taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void FrmLanzo::paintEvent(QPaintEvent *event)
{
    // White where the picture does not reach; the window cuts off its right
    // and bottom edges.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawPixmap(0, 0, m_picture);
    QDialog::paintEvent(event);
}

void FrmLanzo::install()
{
    const QString installer = InstallerPath();
    if (!StartDetached(installer)) {
        m_warning(this, QStringLiteral("The installer could not be started:\n%1")
                            .arg(QDir::toNativeSeparators(installer)));
    }
    accept();
}
