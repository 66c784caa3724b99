#pragma once

#include <QRect>

#include <functional>

class QWidget;

// The window rectangle shrunk to fit the screen and moved back onto it: a
// window taller or wider than the screen takes the screen's height or width,
// an edge above or left of the screen moves to it, and a window reaching past
// the bottom or right moves up or left until it ends there.
QRect KeepOnScreen(QRect window, const QRect &screen);

// Applies the above to a top-level window on the primary screen, frame and
// title bar included as far as the window system has told their size.
void KeepOnScreen(QWidget &window);

// The top left corner of a frame of that size in the middle of the screen.
QPoint CentredOnScreen(QSize frame, const QRect &screen);

// Puts a top-level window in the middle of the primary screen by its frame,
// title bar included, as far as the window system has told its size: at once,
// and again once the window system has framed the window (WhenFramed).
void CentreOnScreen(QWidget &window);

// Creates the native window of a top-level window and runs place as soon as
// the frame the window system gives it (title bar and borders) is known: at
// once where the window system tells its size on creation, otherwise when the
// window is first shown on the screen, as X11 window managers frame a window
// only once it is mapped.
void WhenFramed(QWidget &window, std::function<void()> place);
