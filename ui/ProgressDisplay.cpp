#include "ProgressDisplay.h"

#include <QLabel>
#include <QProgressBar>

ProgressDisplay::ProgressDisplay(QProgressBar &bar, QLabel *percent)
    : m_bar(bar)
    , m_percent(percent)
{
    // Opaque, so that a repaint of the bar stays within it and its frame is
    // not painted again behind it. (The label keeps the frame's own shade.)
    m_bar.setAutoFillBackground(true);
}

void ProgressDisplay::show(int value, int maximum, const QString &percentText)
{
    const int top = maximum > 0 ? maximum : m_bar.maximum();
    const bool edge = value <= m_bar.minimum() || value >= top;
    const bool due = !m_lastPaint.isValid() || m_lastPaint.elapsed() >= MinPaintGapMs;
    // The values change with painting held: painted at once, they would hold
    // back the transfer's next request.
    setPainting(false);
    if (maximum > 0)
        m_bar.setMaximum(maximum);
    if (m_percent)
        m_percent->setText(percentText);
    m_bar.setValue(value);
    if (!edge && !due)
        return;
    // Painting on again repaints what was held as a whole when the event loop
    // next turns, which is while the next reply is awaited. The first and the
    // last step are painted at once: no request waits behind them.
    setPainting(true);
    m_lastPaint.start();
    if (edge) {
        m_bar.repaint();
        if (m_percent)
            m_percent->repaint();
    }
}

void ProgressDisplay::setPainting(bool painting)
{
    if (painting == m_painting)
        return;
    m_painting = painting;
    m_bar.setUpdatesEnabled(painting);
    if (m_percent)
        m_percent->setUpdatesEnabled(painting);
}
