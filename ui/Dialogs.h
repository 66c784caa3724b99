#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// Every message box, question, input box, file dialog and printer dialog of
// the program goes through this interface. The program shows real Qt dialogs
// (QtDialogs); tests answer from a script and read back what was asked.
class Dialogs
{
public:
    enum class Icon { None, Question, Exclamation, Information, Critical };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Dialogs() = default;

    // A modal message box; returns the button the user pressed.
    virtual Answer message(QWidget *parent, const QString &title, const QString &text, Icon icon,
                           Buttons buttons) = 0;
    // An input box with OK and Cancel; Cancel returns the empty text.
    virtual QString input(QWidget *parent, const QString &title, const QString &prompt,
                          const QString &defaultText) = 0;
    // File dialogs; the empty text when the user cancels. start is the folder
    // to open in, or a file to offer again; filter is in QFileDialog's form
    // ("Text (*.txt)"). The open dialog accepts only a file that exists; the
    // save dialog asks before it lets the user replace one.
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &start,
                                 const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &start,
                                 const QString &filter) = 0;
    // The printer set-up dialog for printer: the printer (a PDF file among
    // them) and its page settings; false when the user cancels.
    virtual bool printerSetup(QWidget *parent, QPrinter &printer) = 0;
    // A print preview of the pages paint draws on the printer it is given,
    // from which the user can print them on printer; returns when it closes.
    virtual void printPreview(QWidget *parent, QPrinter &printer,
                              const std::function<void(QPrinter &)> &paint) = 0;

    // The message boxes most of the program shows, through message():
    // a failure, with the exclamation icon and OK;
    void warn(QWidget *parent, const QString &title, const QString &text)
    {
        message(parent, title, text, Icon::Exclamation, Buttons::Ok);
    }
    // a completion, with the information icon and OK;
    void inform(QWidget *parent, const QString &title, const QString &text)
    {
        message(parent, title, text, Icon::Information, Buttons::Ok);
    }
    // a question with Yes and No, true for Yes.
    bool ask(QWidget *parent, const QString &title, const QString &text, Icon icon = Icon::Question)
    {
        return message(parent, title, text, icon, Buttons::YesNo) == Answer::Yes;
    }
};
