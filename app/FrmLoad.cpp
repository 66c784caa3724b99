/*
 * Shows a small frameless start window with a label and a progress bar that the start advances one
 * step at a time. showPainted blocks until the first paint has happened or 500 ms have passed. It
 * uses a local event loop that paintEvent quits through the shared m_waiting pointer and the
 * m_painted flag.
 */
#include "app/FrmLoad.h"

#include "app/KeepOnScreen.h"
#include "ui/AppFonts.h"
#include "ui/Twips.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>

FrmLoad::FrmLoad(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_label(new QLabel(QStringLiteral("Loading..."), this))
    , m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmLoad"));
    setWindowTitle(QStringLiteral("Quenor"));
    setFont(SansFont(8.25));
    setAttribute(Qt::WA_StyledBackground);
    // Uses a fixed size derived from twips, so the label and bar geometry below can rely on
    // width().
    setFixedSize(TwipsRect(0, 0, 3750, 945).size());

    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setGeometry(12, 8, width() - 24, 18);
    m_bar->setObjectName(QStringLiteral("pbLoad"));
    m_bar->setAccessibleName(QStringLiteral("Loading..."));
    // Uses a range of 0 to 5, one unit for each progressStep call the main window's load makes.
    m_bar->setRange(0, 5);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setGeometry(12, 32, width() - 24, 18);

    CentreOnScreen(*this);
}

void FrmLoad::progressStep()
{
    m_bar->setValue(m_bar->value() + 1);
}

void FrmLoad::showPainted()
{
    show();
    QCoreApplication::processEvents();
    if (m_painted)
        return;
    // Some window systems expose a new window only after a round trip.
    QEventLoop loop;
    m_waiting = &loop;
    // The timer ends the wait after 500 ms if no paint arrives; otherwise paintEvent quits the
    // loop first.
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
    // Clears the pointer before the stack loop goes away, so a later paintEvent never quits a dead
    // loop.
    m_waiting = nullptr;
}

void FrmLoad::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Records the first paint so that a later showPainted returns without waiting.
    m_painted = true;
    if (m_waiting)
        m_waiting->quit();
    // A thin border, since the window has no frame of its own.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // Shrinks the rect by one pixel on the right and bottom so the outline lies inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
