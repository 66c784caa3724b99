/*
 * A group box for choosing which numbered item a transfer handles: a labelled number box with
 * wrapping spin arrows, then a progress bar with its percentage. The constructor only makes the
 * controls; addButtons builds the frame's layout, so it must be called before the frame shows
 * anything in place. Typing in the box clamps the number, moves the spin arrows to it and emits
 * numberChanged. Moving the arrows hands off to WrapSpinValue with the box and the count.
 */
#include "app/TransferFrame.h"

#include "app/DigitKeyFilter.h"
#include "app/SpinArrows.h"
#include "store/StoreHelpers.h"
#include "store/Win1252.h"
#include "ui/Controls.h"
#include "ui/ProgressDisplay.h"

#include <QLineEdit>
#include <QProgressBar>

TransferFrame::TransferFrame(const Names &names, const QString &labelText, int count,
                             QWidget *parent)
    : QGroupBox(QStringLiteral("Connection to Quenor"), parent)
    , m_count(count)
{
    setObjectName(QLatin1StringView(names.frame));
    m_label = MakeLabel(names.label, labelText, this);
    m_numberBox = MakeControl<QLineEdit>(names.numberBox, this);
    // The box fits the decimal digits of count: a count of 200 gives 3, so its maximum length and
    // its width allow three digits.
    const int digits = int(QString::number(count).size());
    m_numberBox->setMaxLength(digits);
    m_numberBox->setText(QStringLiteral("1"));
    FitWidth(m_numberBox, digits);
    LabelFor(m_label, m_numberBox);
    MakeDigitBox(*m_numberBox);
    m_spin = MakeControl<SpinArrows>(names.spin, this);
    m_spin->setRange(0, count + 1); // one past either end, to wrap around
    m_spin->setValue(1);
    m_spin->setAccessibleName(labelText);
    m_progressBar = MakeControl<QProgressBar>(names.progressBar, this);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(14);
    m_percent = MakePercentLabel(names.percent, this);
    // The display works on the bar and the percentage label made just above it.
    m_progress = std::make_unique<ProgressDisplay>(*m_progressBar, m_percent);

    connect(m_numberBox, &QLineEdit::textChanged, this, &TransferFrame::numberBoxChanged);
    connect(m_spin, &QAbstractSlider::valueChanged, this,
            [this] { WrapSpinValue(*m_spin, *m_numberBox, m_count); });
}

// Defined here, where ProgressDisplay is a complete type, because the header only forward-declares
// it and the unique_ptr's deleter needs the full type.
TransferFrame::~TransferFrame() = default;

void TransferFrame::addButtons(QPushButton *first, QPushButton *second, Buttons widths)
{
    auto *numberRow = MakeRow(0);
    numberRow->addWidget(m_numberBox);
    numberRow->addWidget(m_spin);
    auto *row = MakeRow();
    row->addWidget(m_label);
    row->addLayout(numberRow);
    if (widths == Buttons::Equal) {
        row->addSpacing(4);
        row->addWidget(first, 1);
        row->addWidget(second, 1);
    } else {
        // The longer caption gets the whole width it asks for; the other
        // button, whose caption is shorter, takes the rest.
        const auto captionWidth = [](QPushButton *button) {
            return button->fontMetrics().horizontalAdvance(button->text()) + 20;
        };
        second->setMinimumWidth(captionWidth(second));
        first->setMinimumWidth(captionWidth(first));
        // Ignored lets the layout hand the first button whatever width remains, down to its
        // caption's minimum.
        first->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        row->addWidget(first, 1);
        row->addWidget(second);
    }
    auto *rows = MakeRows(this);
    rows->addLayout(row);
    rows->addWidget(m_progressBar);
    rows->addWidget(m_percent, 0, Qt::AlignHCenter);
}

int TransferFrame::number() const
{
    // With a count of 200, a box reading "250" yields 200.
    return ClampText(ToWin1252(m_numberBox->text()), 1, m_count);
}

void TransferFrame::setNumber(int n)
{
    // When the text changes, numberBoxChanged runs, so numberChanged is emitted just as for
    // typing.
    m_numberBox->setText(QString::number(n));
}

void TransferFrame::setNumberEnabled(bool enabled)
{
    m_numberBox->setEnabled(enabled);
    m_spin->setEnabled(enabled);
}

void TransferFrame::numberBoxChanged()
{
    const int n = number();
    // May rewrite the box, which tells its own number first; this change then
    // goes on with the same n.
    m_spin->setValue(n);
    emit numberChanged(n);
}
