#pragma once

#include "ui/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <functional>

// Answers the program's dialogs from a script and records what each showed,
// so that tests assert titles, texts, icons and buttons word for word.
class ScriptedDialogs final : public Dialogs
{
public:
    enum class Kind { Message, Input, OpenFile, SaveFile, PrinterSetup, PrintPreview };

    struct Shown
    {
        Kind kind = Kind::Message;
        QString title;
        QString text; // the message, or the input box's prompt
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        QString defaultText; // input boxes
        QString start;       // file dialogs: the folder or file they open on
        QString filter;      // file dialogs
    };

    // Queue the answer to the next message box, input box or dialog.
    void answer(Answer answer) { m_answers.enqueue(answer); }
    void answerText(const QString &text) { m_texts.enqueue(text); }
    // choose, when given, sets the printer up as the user would in the dialog
    // (a test picks PDF output to a file of its own there).
    void answerPrinterSetup(bool accept, std::function<void(QPrinter &)> choose = {})
    {
        m_printerAnswers.enqueue({accept, std::move(choose)});
    }

    // Called when a dialog is shown, after it is recorded and before it is
    // answered: lets a test look at the window while the dialog is "open".
    std::function<void(const Shown &)> onShown;

    const QList<Shown> &shown() const { return m_shown; }
    const Shown &last() const { return m_shown.last(); }
    void clear() { m_shown.clear(); }
    // True when every queued answer was used and no dialog went unanswered.
    bool scriptFinished() const
    {
        return m_answers.isEmpty() && m_texts.isEmpty() && m_printerAnswers.isEmpty() &&
               !m_unanswered;
    }
    bool unanswered() const { return m_unanswered; }

    Answer message(QWidget *parent, const QString &title, const QString &text, Icon icon,
                   Buttons buttons) override;
    QString input(QWidget *parent, const QString &title, const QString &prompt,
                  const QString &defaultText) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &start,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &start,
                         const QString &filter) override;
    bool printerSetup(QWidget *parent, QPrinter &printer) override;
    // Records the preview and asks paint for the pages once, on printer, as
    // the preview does when it opens.
    void printPreview(QWidget *parent, QPrinter &printer,
                      const std::function<void(QPrinter &)> &paint) override;

private:
    void record(const Shown &shown);
    QString fileName(Kind kind, const QString &title, const QString &start, const QString &filter);

    QQueue<Answer> m_answers;
    QQueue<QString> m_texts;
    QQueue<std::pair<bool, std::function<void(QPrinter &)>>> m_printerAnswers;
    QList<Shown> m_shown;
    bool m_unanswered = false;
};
