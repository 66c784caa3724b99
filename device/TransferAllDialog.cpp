/*
 * Builds the window-modal progress window. It turns done and total into a bar of BarSteps steps
 * and a time-left label extrapolated from m_clock, which starts when the dialog is built. Cancel,
 * Esc (reject) and the close box all go to requestCancel. requestCancel only sets the flag the
 * transfer polls, disables Cancel and replaces the time left with a stopping note.
 */
#include "TransferAllDialog.h"

#include "TransferMessages.h"

#include "ui/ProgressDisplay.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The bar's steps: fine enough for a smooth bar, independent of the units.
constexpr int BarSteps = 1000;
// Before this much time has passed the time left would be a guess.
constexpr qint64 EstimateAfterMs = 2000;

} // namespace

TransferAllDialog::~TransferAllDialog() = default;

TransferAllDialog::TransferAllDialog(const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_itemLabel(new QLabel)
    , m_progressBar(new QProgressBar)
    , m_timeLeftLabel(new QLabel)
    , m_cancelButton(new QPushButton(QStringLiteral("Cancel")))
{
    setObjectName(QStringLiteral("frmTransferAll"));
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    m_itemLabel->setObjectName(QStringLiteral("lblItem"));
    m_progressBar->setObjectName(QStringLiteral("pbAll"));
    m_progressBar->setRange(0, BarSteps);
    m_progressBar->setValue(0);
    m_progressBar->setAccessibleName(title);
    m_progress = std::make_unique<ProgressDisplay>(*m_progressBar, nullptr);
    m_timeLeftLabel->setObjectName(QStringLiteral("lblTimeLeft"));
    m_cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_cancelButton, &QPushButton::clicked, this, &TransferAllDialog::requestCancel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_itemLabel);
    layout->addWidget(m_progressBar);
    layout->addWidget(m_timeLeftLabel);
    layout->addLayout(buttons);
    setMinimumWidth(360);
    m_clock.start();
}

void TransferAllDialog::showItem(const QString &item)
{
    m_item = item;
    m_itemLabel->setText(item);
}

void TransferAllDialog::showProgress(qint64 done, qint64 total)
{
    // A zero or negative total would divide by zero, so such a call changes nothing.
    if (total <= 0)
        return;
    // Scales to the bar: 3 of 8 done gives 3 * 1000 / 8 = 375.
    m_progress->show(int(done * BarSteps / total), 0, QString());
    // Once cancel is requested, the label keeps the stopping note and is no longer overwritten
    // with a time.
    if (m_cancelRequested)
        return;
    const qint64 elapsed = m_clock.elapsed();
    if (done > 0 && elapsed >= EstimateAfterMs) {
        // Assumes the rest goes at the rate so far: 30 s for 3 of 8 gives 30000 * 5 / 3 = 50000
        // ms.
        const qint64 leftMs = elapsed * (total - done) / done;
        // Rounds up to whole seconds, so 1200 ms shows as 2 s.
        m_timeLeftLabel->setText(TransferMessages::TimeLeft((leftMs + 999) / 1000));
    }
}

void TransferAllDialog::requestCancel()
{
    // Further clicks or Esc presses change nothing once cancel is requested.
    if (m_cancelRequested)
        return;
    m_cancelRequested = true;
    m_cancelButton->setEnabled(false);
    m_timeLeftLabel->setText(QStringLiteral("Stopping after ") + m_item + QStringLiteral("..."));
}

void TransferAllDialog::reject()
{
    requestCancel();
}

void TransferAllDialog::closeEvent(QCloseEvent *event)
{
    // Ignoring the close keeps the window open until the transfer ends and closes it.
    event->ignore();
    requestCancel();
}
