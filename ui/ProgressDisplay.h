#pragma once

#include <QElapsedTimer>
#include <QString>

class QLabel;
class QProgressBar;

// A progress bar, and the label that tells its percentage, moved step by step
// during a transfer. The values follow every step at once; the screen follows
// at most every MinPaintGapMs, and always at the first and the last step:
// every repaint costs the event loop a turn that the serial line could use,
// and a bar that moves 10 times a second looks as smooth as one that moves
// 40 times. Between the first and the last step the screen is painted when
// the event loop next turns, while the transfer awaits its next reply, never
// between a reply and the request after it.
class ProgressDisplay
{
public:
    static constexpr int MinPaintGapMs = 100;

    // percent may be null.
    ProgressDisplay(QProgressBar &bar, QLabel *percent);

    // value of maximum done, with percentText in the label. A maximum of 0
    // keeps the bar's maximum.
    void show(int value, int maximum, const QString &percentText);

private:
    void setPainting(bool painting);

    QProgressBar &m_bar;
    QLabel *m_percent;
    QElapsedTimer m_lastPaint;
    bool m_painting = true;
};
