/*
 * Builds the Records dialog with a single check box that is bound to the FitToFile setting. It
 * opens showing the stored value and writes the check box back only on OK.
 */
#include "print/RecordsDialog.h"

#include "ui/AppSettings.h"
#include "ui/Controls.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

RecordsDialog::RecordsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRecords"));
    setWindowTitle(QStringLiteral("Records"));

    m_fitToFileBox = MakeControl<QCheckBox>("chkFitToFile", this);
    m_fitToFileBox->setText(
        QStringLiteral("&Print programs fit to file: digest, page numbers and a signature block"));
    m_fitToFileBox->setAccessibleName(
        QStringLiteral("Print programs fit to file: digest, page numbers and a signature block"));
    // The box opens showing the stored choice, read through the same rule the print job uses.
    m_fitToFileBox->setChecked(fitToFile());

    auto *buttons = new QDialogButtonBox(this);
    m_okButton = buttons->addButton(QDialogButtonBox::Ok);
    m_okButton->setObjectName(QStringLiteral("cmdOK"));
    m_cancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    m_cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fitToFileBox);
    layout->addWidget(buttons);
    // The fixed size constraint keeps the dialog at the size of its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

RecordsDialog::~RecordsDialog() = default;

bool RecordsDialog::fitToFile()
{
    // A bool stored by accept reads back as the text "true" or "false", so only a stored true
    // turns this on.
    return AppSettings::Open().value(AppSettings::FitToFile).toString() ==
           QLatin1StringView("true");
}

void RecordsDialog::accept()
{
    // The value is written here only, so leaving through Cancel or the close box keeps the
    // previous setting.
    AppSettings::Open().setValue(AppSettings::FitToFile, m_fitToFileBox->isChecked());
    QDialog::accept();
}
