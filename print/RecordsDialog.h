#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// The "Records" dialog: whether printed programs are fit to file, each page
// carrying the program's digest, its page number and a signature block. The
// choice is the user's setting "Records/FitToFile", off until it is turned
// on; OK stores it, Cancel and the close box leave it as it was.
class RecordsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RecordsDialog(QWidget *parent);
    ~RecordsDialog() override;

    // The stored choice: on only when the setting holds "true"; missing or
    // any other value is off, so that pages print as they always did.
    static bool fitToFile();

    void accept() override;

private:
    QCheckBox *m_fitToFileBox;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};
