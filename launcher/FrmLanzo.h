#pragma once

#include <QDialog>
#include <QPixmap>

#include <functional>

class QPushButton;

// Lanzo's only window: a borderless picture of the instrument that welcomes
// the user, with a button that starts the disc's installer and one that ends
// Lanzo. Enter starts the installer, Esc ends; either way the window is done
// and Lanzo ends.
class FrmLanzo : public QDialog
{
    Q_OBJECT

public:
    // Shows a warning with the given text; tests record it instead.
    using Warning = std::function<void(QWidget *parent, const QString &text)>;

    explicit FrmLanzo(Warning warning = showWarning, QWidget *parent = nullptr);

    // The message box with the exclamation icon and an OK button.
    static void showWarning(QWidget *parent, const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void install();

    Warning m_warning;
    QPixmap m_picture;
    QPushButton *m_installButton;
    QPushButton *m_exitButton;
};
