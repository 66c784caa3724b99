/*
 * Edits one vial step through a reagent list, hours and minutes boxes, an agitation list, heater
 * off/on with degrees, a pause box and Ok. showStep writes a step into the fields, and applyTo
 * reads the fields back into a step, limiting each box to its range. Ok only emits okClicked; the
 * owner then calls applyTo on the step it chose. Both lists must be filled before showStep, since
 * a list index stands for the reagent number minus one or for the agitation level itself. Choosing
 * Off blanks and locks the degrees box, and a left click in any of the three number boxes empties
 * it.
 */
#include "app/VialStepEditor.h"

#include "app/DigitKeyFilter.h"
#include "app/EditorTexts.h"
#include "store/Win1252.h"
#include "ui/Controls.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// The box text as Win1252 bytes, the form ClampText reads.
QByteArray Bytes(const QLineEdit *box)
{
    return ToWin1252(box->text());
}

} // namespace

VialStepEditor::VialStepEditor(QWidget *parent)
    : QGroupBox(QStringLiteral("Edit Vial"), parent)
{
    setObjectName(QStringLiteral("Frame4"));
    m_reagentList = MakeControl<QComboBox>("cbReagents", this);
    m_reagentList->setAccessibleName(QStringLiteral("Reagent"));

    m_timeRow = new QWidget(this);
    QLabel *timeLabel = MakeLabel("Label5", QStringLiteral("Time:"), m_timeRow);
    m_hoursBox = MakeControl<QLineEdit>("txtHrs", m_timeRow);
    m_hoursBox->setMaxLength(2);
    m_hoursBox->setText(QStringLiteral("00"));
    FitWidth(m_hoursBox, 2);
    LabelFor(timeLabel, m_hoursBox);
    m_hoursBox->setAccessibleName(QStringLiteral("Time: h"));
    QLabel *hoursUnit = MakeLabel("Label3", QStringLiteral("h"), m_timeRow);
    m_minutesBox = MakeControl<QLineEdit>("txtMin", m_timeRow);
    m_minutesBox->setMaxLength(2);
    m_minutesBox->setText(QStringLiteral("00"));
    FitWidth(m_minutesBox, 2);
    QLabel *minutesUnit = MakeLabel("Label4", QStringLiteral("min"), m_timeRow);
    LabelFor(minutesUnit, m_minutesBox);
    {
        auto *row = MakeRow(3);
        row->addStretch(1);
        for (QWidget *w : std::initializer_list<QWidget *>{timeLabel, m_hoursBox, hoursUnit,
                                                           m_minutesBox, minutesUnit})
            row->addWidget(w);
        row->addStretch(1);
        m_timeRow->setLayout(row);
    }

    m_agitationList = MakeControl<QComboBox>("cbAgit", this);
    m_agitationList->setAccessibleName(QStringLiteral("Agitation"));

    m_heaterFrame = MakeFrame("Frame3", QStringLiteral("Heater/Cooler"), this);
    m_heaterFrame->setFlat(true);
    m_heaterOff = MakeControl<QRadioButton>("optOff", m_heaterFrame);
    m_heaterOff->setText(QStringLiteral("Off"));
    // Starts with the heater off and the degrees box showing "--" and locked, the same state
    // heaterChosen(false) sets.
    m_heaterOff->setChecked(true);
    m_heaterOn = MakeControl<QRadioButton>("optOn", m_heaterFrame);
    m_heaterOn->setText(QStringLiteral("On"));
    m_degreesBox = MakeControl<QLineEdit>("txtDeg", m_heaterFrame);
    m_degreesBox->setMaxLength(2);
    m_degreesBox->setText(QStringLiteral("--"));
    m_degreesBox->setEnabled(false);
    FitWidth(m_degreesBox, 2);
    QLabel *degreesUnit = MakeLabel("Label6", QStringLiteral("\u00B0C"), m_heaterFrame);
    LabelFor(degreesUnit, m_degreesBox);
    {
        auto *row = MakeRow(6);
        row->setContentsMargins(4, 0, 4, 0);
        row->addWidget(m_heaterOff);
        row->addWidget(m_heaterOn);
        row->addStretch(1);
        auto *degrees = MakeRow(3);
        degrees->addWidget(m_degreesBox);
        degrees->addWidget(degreesUnit);
        row->addLayout(degrees);
        m_heaterFrame->setLayout(row);
    }

    m_pauseBox = MakeControl<QCheckBox>("chkPause", this);
    m_pauseBox->setText(QStringLiteral("Pause"));
    m_okButton = MakeButton("cmdOK", QStringLiteral("&Ok"), this);

    // The three number boxes take only digits and pass their mouse events through eventFilter.
    for (QLineEdit *box : {m_hoursBox, m_minutesBox, m_degreesBox}) {
        MakeDigitBox(*box);
        box->installEventFilter(this);
    }
    connect(m_heaterOff, &QRadioButton::toggled, this, [this](bool on) {
        // toggled fires both for the button losing the check and for the one gaining it; only the
        // one gaining it acts, so heaterChosen runs once per switch.
        if (on)
            heaterChosen(false);
    });
    connect(m_heaterOn, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            heaterChosen(true);
    });
    connect(m_okButton, &QPushButton::clicked, this, &VialStepEditor::okClicked);
}

void VialStepEditor::placeControls()
{
    m_reagentList->setGeometry(TwipsRect(120, 300, 1935, 315));
    m_agitationList->setGeometry(TwipsRect(4080, 300, 1455, 315));
    // The time row spans the gap between the two lists, one pixel in from each, at the reagent
    // list's height.
    m_timeRow->setGeometry(
        QRect(QPoint(m_reagentList->geometry().right() + 1, m_reagentList->y()),
              QPoint(m_agitationList->x() - 1, m_reagentList->geometry().bottom())));
    m_heaterFrame->setGeometry(TwipsRect(120, 660, 2475, 555));
    const QRect ok = TwipsRect(3720, 780, 1815, 375);
    m_okButton->setGeometry(ok);
    const QRect heater = m_heaterFrame->geometry();
    // The pause box sits between the heater frame and Ok, 10 pixels right of the frame and 6
    // pixels left of Ok, and as tall as Ok.
    m_pauseBox->setGeometry(
        QRect(QPoint(heater.right() + 10, ok.top()), QPoint(ok.left() - 6, ok.bottom())));
}

void VialStepEditor::fillAgitationList()
{
    // Blocked so that filling emits no index change; -1 leaves no level selected until showStep
    // picks one.
    const QSignalBlocker blocker(m_agitationList);
    m_agitationList->addItems(AgitationTexts());
    m_agitationList->setCurrentIndex(-1);
}

void VialStepEditor::fillReagentChoices(const ReagentTable &reagents)
{
    const QSignalBlocker blocker(m_reagentList);
    // Cleared first so that a refill after the names change replaces the entries instead of adding
    // 200 more; entry r-1 stands for reagent r.
    m_reagentList->clear();
    QStringList choices;
    for (int r = 1; r <= ReagentCount; ++r)
        choices.append(FromWin1252(ReagentChoice(reagents, r)));
    m_reagentList->addItems(choices);
    m_reagentList->setCurrentIndex(-1);
}

void VialStepEditor::showStep(const VialStep &step)
{
    const bool knownReagent = step.Reagent >= 1 && step.Reagent <= ReagentCount;
    // Reagent 1 selects entry 0. A number outside 1 to ReagentCount selects none, and applyTo then
    // keeps the step's reagent.
    m_reagentList->setCurrentIndex(knownReagent ? step.Reagent - 1 : -1);
    m_hoursBox->setText(QString::number(qBound(0, step.Hrs, 99)));
    // Minutes are padded to two digits, so 5 shows as "05"; hours show unpadded, so 7 shows as
    // "7".
    m_minutesBox->setText(QString::fromLatin1(PadNumber(qBound(0, step.Min, 59), 2)));
    const bool knownAgit = step.Agit >= 0 && step.Agit < AgitationLevels;
    m_agitationList->setCurrentIndex(knownAgit ? step.Agit : -1);
    m_pauseBox->setChecked(step.Pause == 1);
    if (step.Temp != 0) {
        // Checking On runs heaterChosen(true) through the toggled signal, which unlocks the box. A
        // stored 2 degrees shows as 4, the lowest value the editor stores.
        m_heaterOn->setChecked(true);
        m_degreesBox->setText(QString::number(qBound(4, step.Temp, 60)));
    } else {
        // When the heater was on before, checking Off runs heaterChosen(false), which puts "--"
        // back and locks the box.
        m_heaterOff->setChecked(true);
    }
}

void VialStepEditor::applyTo(VialStep &step) const
{
    if (m_reagentList->currentIndex() >= 0)
        step.Reagent = m_reagentList->currentIndex() + 1;
    // Limited like the minutes: a pasted "-5" or "1e9" must not reach the store.
    step.Hrs = ClampText(Bytes(m_hoursBox), 0, 99);
    step.Min = ClampText(Bytes(m_minutesBox), 0, 59);
    if (m_agitationList->currentIndex() >= 0)
        step.Agit = m_agitationList->currentIndex();
    step.Pause = m_pauseBox->isChecked() ? 1 : 0;
    // Off stores 0, which the printout reads as heater/cooler off; On stores the box's value
    // limited to 4 to 60.
    step.Temp = m_heaterOff->isChecked() ? 0 : ClampText(Bytes(m_degreesBox), 4, 60);
}

void VialStepEditor::setOkEnabled(bool enabled)
{
    m_okButton->setEnabled(enabled);
}

void VialStepEditor::heaterChosen(bool on)
{
    if (on) {
        m_degreesBox->setEnabled(true);
    } else {
        m_degreesBox->setText(QStringLiteral("--"));
        m_degreesBox->setEnabled(false);
    }
}

bool VialStepEditor::eventFilter(QObject *watched, QEvent *event)
{
    // A click into the hours, minutes or temperature box empties it for a new value.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        static_cast<QLineEdit *>(watched)->clear();
    // The filter is installed only on the three line edits, so watched is one of them; returning
    // false lets the box still handle the release after it has been emptied.
    return false;
}
