#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <memory>

class ProgressDisplay;
class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of a transfer of the whole instrument: the overall bar,
// what is being transferred, the time left, and Cancel. Cancel, Esc and the
// close box only ask the transfer to stop after the current program or name;
// the transfer closes the window when it has ended.
class TransferAllDialog : public QDialog
{
    Q_OBJECT
public:
    TransferAllDialog(const QString &title, QWidget *parent = nullptr);
    ~TransferAllDialog() override;

    // "Program 05" is being transferred.
    void showItem(const QString &item);
    // done units of total; the time left follows from the time taken so far.
    void showProgress(qint64 done, qint64 total);

    void requestCancel();
    bool cancelRequested() const { return m_cancelRequested; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_itemLabel;
    QProgressBar *m_progressBar;
    QLabel *m_timeLeftLabel;
    QPushButton *m_cancelButton;
    std::unique_ptr<ProgressDisplay> m_progress;
    QElapsedTimer m_clock;
    QString m_item;
    bool m_cancelRequested = false;
};
