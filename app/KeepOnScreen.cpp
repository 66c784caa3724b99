/*
 * Fits rectangles onto a screen and places top-level widgets by their frame on the primary screen.
 * The QRect functions only compute. The QWidget functions read frameGeometry and apply the result.
 * WhenFramed defers a placement until the frame is known, using an event filter on the native
 * window that acts once and then deletes itself.
 */
#include "app/KeepOnScreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// Waits for the first exposure of a native window, runs its action and goes.
class ExposureWatch : public QObject
{
public:
    ExposureWatch(QWindow &window, std::function<void()> action)
        : QObject(&window)
        , m_action(std::move(action))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWindow *>(watched);
        if (event->type() == QEvent::Expose && window->isExposed()) {
            // The filter is removed before the action runs, so an expose caused by the placement
            // finds no filter. deleteLater is used because this object is still inside its own
            // eventFilter call.
            window->removeEventFilter(this);
            m_action();
            deleteLater();
        }
        // Returning false lets the window handle the expose event as usual.
        return false;
    }

private:
    std::function<void()> m_action;
};

} // namespace

QRect KeepOnScreen(QRect window, const QRect &screen)
{
    // Shrinking first keeps lowestTop and rightmostLeft at or past the screen's top and left edge,
    // so the two moves below cannot contradict each other.
    if (window.height() > screen.height())
        window.setHeight(screen.height());
    if (window.width() > screen.width())
        window.setWidth(screen.width());

    const int lowestTop = screen.top() + screen.height() - window.height();
    if (window.top() < screen.top())
        window.moveTop(screen.top());
    // Screen 0,0 1920x1080, window top 900 and height 300: lowestTop = 780, so the window moves up
    // and ends on the screen's last row.
    if (window.top() >= lowestTop)
        window.moveTop(lowestTop);

    const int rightmostLeft = screen.left() + screen.width() - window.width();
    if (window.left() < screen.left())
        window.moveLeft(screen.left());
    if (window.left() >= rightmostLeft)
        window.moveLeft(rightmostLeft);
    return window;
}

void KeepOnScreen(QWidget &window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect frame = window.frameGeometry();
    const QRect kept = KeepOnScreen(frame, screen->geometry());
    if (kept.size() != frame.size()) {
        // The frame's decorations keep their size; the client area gives way.
        const QSize client = window.size() - (frame.size() - kept.size());
        // QWidget::resize keeps within the minimum and maximum size, so a window whose minimum
        // equals its maximum needs its fixed size changed instead.
        if (window.minimumSize() == window.maximumSize())
            window.setFixedSize(client);
        else
            window.resize(client);
    }
    window.move(kept.topLeft());
}

QPoint CentredOnScreen(QSize frame, const QRect &screen)
{
    return QPoint(screen.left() + (screen.width() - frame.width()) / 2,
                  screen.top() + (screen.height() - frame.height()) / 2);
}

void CentreOnScreen(QWidget &window)
{
    const auto centre = [&window] {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            window.move(CentredOnScreen(window.frameGeometry().size(), screen->geometry()));
    };
    centre();
    WhenFramed(window, centre);
}

void WhenFramed(QWidget &window, std::function<void()> place)
{
    // winId creates the native window, so windowHandle is not null below.
    window.winId();
    if (window.frameGeometry() != window.geometry())
        place();
    else
        new ExposureWatch(*window.windowHandle(), std::move(place));
}
