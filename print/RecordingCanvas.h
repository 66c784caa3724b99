#pragma once

#include "print/ReportCanvas.h"

#include <QImage>
#include <QList>

// A canvas that keeps every call in order: tests read the calls back, and the
// preview draws a recorded report again on each page request.
class RecordingCanvas final : public ReportCanvas
{
public:
    struct Call
    {
        enum class Kind { Text, Line, Picture, NewPage };
        Kind kind = Kind::Text;
        int page = 1;    // pages count from 1
        QPoint at;       // texts: top-left corner; lines: start
        QPoint to;       // lines: end
        QString text;    // texts
        TextStyle style; // texts
        QRectF box;      // pictures
        QImage image;    // pictures
    };

    void text(QPoint at, const QString &text, const TextStyle &style) override;
    void line(QPoint from, QPoint to) override;
    bool picture(const QImage &image, const QRectF &box) override;
    bool newPage() override;

    const QList<Call> &calls() const { return m_calls; }
    int pageCount() const { return m_page; }

    // Draws the recorded calls on canvas in order; false when canvas refused
    // a picture or a new page, which ends the replay.
    bool replay(ReportCanvas &canvas) const;

private:
    QList<Call> m_calls;
    int m_page = 1;
};
