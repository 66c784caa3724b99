/*
 * Records each drawing call, together with the page it falls on, into a list. A replay later feeds
 * that list to another canvas in the same order.
 */
#include "print/RecordingCanvas.h"

void RecordingCanvas::text(QPoint at, const QString &text, const TextStyle &style)
{
    m_calls.append(Call{Call::Kind::Text, m_page, at, {}, text, style, {}, {}});
}

void RecordingCanvas::line(QPoint from, QPoint to)
{
    m_calls.append(Call{Call::Kind::Line, m_page, from, to, {}, {}, {}, {}});
}

bool RecordingCanvas::picture(const QImage &image, const QRectF &box)
{
    m_calls.append(Call{Call::Kind::Picture, m_page, {}, {}, {}, {}, box, image});
    return true;
}

bool RecordingCanvas::newPage()
{
    // The counter rises before the call is stored, so a NewPage entry carries the number of the
    // page it starts.
    ++m_page;
    m_calls.append(Call{Call::Kind::NewPage, m_page, {}, {}, {}, {}, {}, {}});
    return true;
}

bool RecordingCanvas::replay(ReportCanvas &canvas) const
{
    for (const Call &call : m_calls) {
        switch (call.kind) {
        case Call::Kind::Text:
            canvas.text(call.at, call.text, call.style);
            break;
        case Call::Kind::Line:
            canvas.line(call.at, call.to);
            break;
        case Call::Kind::Picture:
            // Only pictures and new pages return a result, so text and line calls cannot end a
            // replay early.
            if (!canvas.picture(call.image, call.box))
                return false;
            break;
        case Call::Kind::NewPage:
            if (!canvas.newPage())
                return false;
            break;
        }
    }
    return true;
}
