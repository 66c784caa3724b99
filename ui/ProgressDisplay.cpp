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
    // Held updates are repainted as a whole once painting is on again.
    setPainting(edge || due);
    if (maximum > 0)
        m_bar.setMaximum(maximum);
    if (m_percent)
        m_percent->setText(percentText);
    m_bar.setValue(value);
    if (m_painting)
        m_lastPaint.start();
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
