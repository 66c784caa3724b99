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
    , lblItem(new QLabel)
    , pbAll(new QProgressBar)
    , lblTimeLeft(new QLabel)
    , cmdCancel(new QPushButton(QStringLiteral("Cancel")))
{
    setObjectName(QStringLiteral("frmTransferAll"));
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    lblItem->setObjectName(QStringLiteral("lblItem"));
    pbAll->setObjectName(QStringLiteral("pbAll"));
    pbAll->setRange(0, BarSteps);
    pbAll->setValue(0);
    pbAll->setAccessibleName(title);
    m_progress = std::make_unique<ProgressDisplay>(*pbAll, nullptr);
    lblTimeLeft->setObjectName(QStringLiteral("lblTimeLeft"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdCancel, &QPushButton::clicked, this, &TransferAllDialog::requestCancel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblItem);
    layout->addWidget(pbAll);
    layout->addWidget(lblTimeLeft);
    layout->addLayout(buttons);
    setMinimumWidth(360);
    m_clock.start();
}

void TransferAllDialog::showItem(const QString &item)
{
    m_item = item;
    lblItem->setText(item);
}

void TransferAllDialog::showProgress(qint64 done, qint64 total)
{
    if (total <= 0)
        return;
    m_progress->show(int(done * BarSteps / total), 0, QString());
    if (m_cancelRequested)
        return;
    const qint64 elapsed = m_clock.elapsed();
    if (done > 0 && elapsed >= EstimateAfterMs) {
        const qint64 leftMs = elapsed * (total - done) / done;
        lblTimeLeft->setText(TransferMessages::TimeLeft((leftMs + 999) / 1000));
    }
}

void TransferAllDialog::requestCancel()
{
    if (m_cancelRequested)
        return;
    m_cancelRequested = true;
    cmdCancel->setEnabled(false);
    lblTimeLeft->setText(QStringLiteral("Stopping after ") + m_item + QStringLiteral("..."));
}

void TransferAllDialog::reject()
{
    requestCancel();
}

void TransferAllDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
    requestCancel();
}
