/*
 * A test double for the dialogs interface that answers every dialog from queued script entries
 * instead of the user. Each call first records a Shown entry through record, which also calls
 * onShown, and only then takes its answer from the queue for its kind. Message boxes read the
 * answer queue, input boxes and both file dialogs share the text queue, and printer setup has a
 * queue of its own. When a queue is empty the call returns a declining default and updates the
 * unanswered flag that scriptFinished reads.
 */
#include "ScriptedDialogs.h"

// The entry is appended before onShown runs, so a callback that calls last() sees the dialog that
// is opening now.
void ScriptedDialogs::record(const Shown &shown)
{
    m_shown.append(shown);
    if (onShown)
        onShown(shown);
}

Dialogs::Answer ScriptedDialogs::message(QWidget *, const QString &title, const QString &text,
                                         Icon icon, Buttons buttons)
{
    record({Kind::Message, title, text, icon, buttons, {}, {}, {}});
    if (m_answers.isEmpty()) {
        // With no scripted answer, each button set gets the answer that declines: Yes/No gives No,
        // and OK/Cancel or Yes/No/Cancel gives Cancel.
        m_unanswered = buttons != Buttons::Ok; // a lone OK needs no script
        switch (buttons) {
        case Buttons::YesNo:
            return Answer::No;
        case Buttons::OkCancel:
        case Buttons::YesNoCancel:
            return Answer::Cancel;
        case Buttons::Ok:
            break;
        }
        return Answer::Ok;
    }
    // Answers are taken strictly in queue order and are not checked against the buttons shown.
    return m_answers.dequeue();
}

QString ScriptedDialogs::input(QWidget *, const QString &title, const QString &prompt,
                               const QString &defaultText)
{
    record({Kind::Input, title, prompt, Icon::None, Buttons::OkCancel, defaultText, {}, {}});
    if (m_texts.isEmpty()) {
        m_unanswered = true;
        return {};
    }
    // Input boxes and file dialogs take from one shared queue, so a script must queue texts in the
    // order those dialogs appear.
    return m_texts.dequeue();
}

QString ScriptedDialogs::fileName(Kind kind, const QString &title, const QString &start,
                                  const QString &filter)
{
    Shown shown{kind, title, {}, Icon::None, Buttons::OkCancel, {}, start, filter};
    record(shown);
    if (m_texts.isEmpty()) {
        m_unanswered = true;
        return {};
    }
    return m_texts.dequeue();
}

QString ScriptedDialogs::openFileName(QWidget *, const QString &title, const QString &start,
                                      const QString &filter)
{
    return fileName(Kind::OpenFile, title, start, filter);
}

QString ScriptedDialogs::saveFileName(QWidget *, const QString &title, const QString &start,
                                      const QString &filter)
{
    return fileName(Kind::SaveFile, title, start, filter);
}

bool ScriptedDialogs::printerSetup(QWidget *, QPrinter &printer)
{
    record({Kind::PrinterSetup, {}, {}, Icon::None, Buttons::OkCancel, {}, {}, {}});
    if (m_printerAnswers.isEmpty()) {
        m_unanswered = true;
        return false;
    }
    const auto [accept, choose] = m_printerAnswers.dequeue();
    // choose runs only for an accepted setup, so a declined one leaves the printer exactly as the
    // caller passed it.
    if (accept && choose)
        choose(printer);
    return accept;
}

void ScriptedDialogs::printPreview(QWidget *, QPrinter &printer,
                                   const std::function<void(QPrinter &)> &paint)
{
    record({Kind::PrintPreview, {}, {}, Icon::None, Buttons::Ok, {}, {}, {}});
    // The preview takes nothing from any queue and never touches the unanswered flag; paint runs
    // exactly once, synchronously.
    paint(printer);
}
