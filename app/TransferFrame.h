#pragma once

#include <QGroupBox>

#include <memory>

class ProgressDisplay;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class SpinArrows;

// The "Connection to Quenor" frame of a tab: the number of the program or
// reagent to transfer, in a box with spin arrows beside it that wrap around
// at either end; the tab's two transfer buttons; and a transfer's progress
// bar with its percentage below them.
//
// Writing the box keeps the spin arrows in step at once (which may rewrite
// the box in plain decimal, nested in the change), then tells numberChanged.
class TransferFrame : public QGroupBox
{
    Q_OBJECT

public:
    // The objectNames of the frame's controls, under which tests and screen
    // readers find them.
    struct Names
    {
        const char *frame;
        const char *label;
        const char *numberBox;
        const char *spin;
        const char *progressBar;
        const char *percent;
    };
    // How the two buttons share the row: equally, or the second as wide as
    // its caption and the first the rest.
    enum class Buttons { Equal, SecondFitsCaption };

    // Numbers run from 1 to count; the box holds as many digits as count has.
    TransferFrame(const Names &names, const QString &labelText, int count, QWidget *parent);
    ~TransferFrame() override;

    // Puts the tab's two buttons into the first row, after the number box.
    void addButtons(QPushButton *first, QPushButton *second, Buttons widths);

    // The box's text clamped to 1 to count.
    int number() const;
    // Writes n into the box.
    void setNumber(int n);
    // Locks or unlocks the box and its spin arrows.
    void setNumberEnabled(bool enabled);

    QProgressBar *progressBar() const { return m_progressBar; }
    // The bar and its percentage, painted as a transfer allows.
    ProgressDisplay &progress() { return *m_progress; }

signals:
    // The box's text changed; n is the number it now means.
    void numberChanged(int n);

private:
    void numberBoxChanged();

    int m_count;
    QLabel *m_label;
    QLineEdit *m_numberBox;
    SpinArrows *m_spin;
    QProgressBar *m_progressBar;
    QLabel *m_percent;
    std::unique_ptr<ProgressDisplay> m_progress;
};
