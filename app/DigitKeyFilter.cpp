/*
 * Keeps a line edit to digits. Key presses are turned into character codes, and codes other than
 * digits and a few editing codes are discarded. Input-method composition is switched off and its
 * committed text checked.
 */
#include "app/DigitKeyFilter.h"

#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

// -1 marks a key that types nothing; DiscardsDigitKey lets those through untouched.
int KeyAscii(const QKeyEvent &event)
{
    if (event.matches(QKeySequence::Copy))
        return 3;
    if (event.matches(QKeySequence::Paste))
        return 22;
    if (event.matches(QKeySequence::Cut))
        return 24;

    switch (event.key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return -1; // focus moves and Delete edits; neither types a character
    default:
        break;
    }

    const QString text = event.text();
    if (text.isEmpty())
        return -1;
    const char16_t c = text.at(0).unicode();
    if (event.modifiers().testFlag(Qt::ControlModifier)) {
        // Some platforms report Ctrl+letter as the letter itself.
        if (c >= u'a' && c <= u'z')
            return c - u'a' + 1;
        if (c >= u'A' && c <= u'Z')
            return c - u'A' + 1;
    }
    // DEL (0x7f) types nothing, so it is treated like the keys above.
    return c == 0x7f ? -1 : int(c);
}

void DigitKeyFilter(int &key)
{
    const bool digit = key >= '0' && key <= '9';
    // Kept: digits, 3 (Copy), 8 (Backspace), 22 (Paste) and 24 (Cut). Return (13), Escape (27) and
    // every other character become 0 and are discarded.
    if (!digit && key != 3 && key != 8 && key != 22 && key != 24)
        key = 0;
}

bool DiscardsDigitKey(const QKeyEvent &event)
{
    int key = KeyAscii(event);
    if (key < 0)
        return false;
    DigitKeyFilter(key);
    return key == 0;
}

namespace {

bool IsDigits(const QString &text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

bool FilterDigitBoxEvent(QObject &box, QEvent &event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
        return DiscardsDigitKey(static_cast<const QKeyEvent &>(event));
    case QEvent::InputMethodQuery: {
        // The box answers the query; only its answer on input methods is replaced.
        box.event(&event);
        auto &query = static_cast<QInputMethodQueryEvent &>(event);
        if (query.queries().testFlag(Qt::ImEnabled))
            query.setValue(Qt::ImEnabled, false);
        return true;
    }
    case QEvent::InputMethod: {
        const auto &input = static_cast<const QInputMethodEvent &>(event);
        // Any composition in progress is refused; an empty commit passes, as IsDigits finds
        // nothing to reject.
        return !input.preeditString().isEmpty() || !IsDigits(input.commitString());
    }
    default:
        return false;
    }
}

namespace {

class DigitBoxFilter final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return FilterDigitBoxEvent(*watched, *event);
    }
};

} // namespace

void MakeDigitBox(QLineEdit &box)
{
    box.installEventFilter(new DigitBoxFilter(&box));
    // The key filter sees key presses only; composed text would pass it.
    box.setAttribute(Qt::WA_InputMethodEnabled, false);
}
