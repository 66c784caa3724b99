#pragma once

#include "store/ProgramStore.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The "Edit Vial" frame below the vial list: shows one vial step in its
// fields and, when "Ok" is clicked, gives the step those fields describe. It
// keeps no record of which vial it shows: the vial list's selection says so.
class VialStepEditor : public QGroupBox
{
    Q_OBJECT

public:
    explicit VialStepEditor(QWidget *parent = nullptr);

    // Places the fields within the frame.
    void placeControls();

    // The agitation levels and the 200 reagents the lists offer.
    void fillAgitationList();
    void fillReagentChoices(const ReagentTable &reagents);

    // Loads step into the fields. A value outside the editor's ranges (from a
    // hand-edited store file) selects no entry, and the boxes show what Ok
    // would store.
    void showStep(const VialStep &step);
    // Stores the fields into step: the boxes limited to their ranges, a list
    // with no entry selected leaving its field as it was.
    void applyTo(VialStep &step) const;

    // Locks or unlocks "Ok" for a transfer; the fields stay as they are.
    void setOkEnabled(bool enabled);

signals:
    // "Ok" was clicked.
    void okClicked();

private:
    void heaterChosen(bool on);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QComboBox *m_reagentList;
    QWidget *m_timeRow; // the hours and minutes between the two lists
    QLineEdit *m_hoursBox;
    QLineEdit *m_minutesBox;
    QComboBox *m_agitationList;
    QGroupBox *m_heaterFrame;
    QRadioButton *m_heaterOff;
    QRadioButton *m_heaterOn;
    QLineEdit *m_degreesBox;
    QCheckBox *m_pauseBox;
    QPushButton *m_okButton;
};
