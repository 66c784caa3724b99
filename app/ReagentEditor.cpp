/*
 * Builds the Reagents tab: a transfer frame with Read, Read ALL and a progress bar, the list of
 * all reagent lines, and a name row with Send. Choosing a line loads that reagent's caption and
 * name into the row. Public methods let the owner read the number and name, mark a read-all, and
 * show each transferred line and the progress. m_sendEnabled follows the transfer buttons and
 * gates the menu's Paste and Delete, which fill the name box and emit sendClicked, taking the same
 * path as the Send button.
 */
#include "app/ReagentEditor.h"

#include "app/EditorTexts.h"
#include "app/KeepLineSelected.h"
#include "app/LineMenu.h"
#include "app/TransferFrame.h"
#include "store/Win1252.h"
#include "ui/AppFonts.h"
#include "ui/Controls.h"
#include "ui/ProgressDisplay.h"
#include "ui/Twips.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// This caption also marks the state: isReadingAll compares the button's caption with this text.
const QString ReadAllCaption = QStringLiteral("Read ALL from Quenor");

} // namespace

ReagentEditor::ReagentEditor(ProgramStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("tabReagents"));
    setFont(SansFont(8.25));
    const QFont bold = SansFont(8.25, true);

    m_transferFrame =
        new TransferFrame({"Frame1", "Label8", "txtRead", "VScroll1", "pbReagents", "lblPercent"},
                          QStringLiteral("Reagent:"), ReagentCount, this);
    m_readButton =
        MakeTransferButton("cmdReadReagents", QStringLiteral("Read from Quenor"), m_transferFrame);
    m_readAllButton = MakeTransferButton("cmdReadAllReagents", ReadAllCaption, m_transferFrame);
    m_transferFrame->addButtons(m_readButton, m_readAllButton,
                                TransferFrame::Buttons::SecondFitsCaption);
    // The bar starts at 1, so showProgress keeps its value at 1 or above.
    m_transferFrame->progressBar()->setRange(1, ReagentCount);
    m_transferFrame->progressBar()->setValue(1);

    m_reagentList = MakeControl<QListWidget>("lsReagents", this);
    m_reagentList->setFont(FixedFont(9.75));
    m_reagentList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_reagentList->setAccessibleName(QStringLiteral("Reagents"));
    m_reagentList->setContextMenuPolicy(Qt::PreventContextMenu);
    m_reagentList->setUniformItemSizes(true);
    KeepLineSelected(*m_reagentList);

    m_nameRow = new QWidget(this);
    m_nameCaption = MakeLabel("lblReagents", QString::fromLatin1(ReagentCaption(1)), m_nameRow);
    m_nameCaption->setFont(bold);
    m_nameBox = MakeControl<QLineEdit>("txtReagent", m_nameRow);
    m_nameBox->setMaxLength(NameWidth);
    m_nameBox->setFont(bold);
    FitWidth(m_nameBox, NameWidth, u'x');
    m_nameCaption->setBuddy(m_nameBox);
    m_sendButton = MakeTransferButton("cmdSend", QStringLiteral("&Send reagent"), m_nameRow);
    {
        auto *row = MakeRow(6);
        row->addWidget(m_nameCaption);
        row->addWidget(m_nameBox);
        row->addStretch(1);
        row->addWidget(m_sendButton);
        m_nameRow->setLayout(row);
    }

    auto *reagentMenu = MakeControl<QMenu>("mnReagent", this);
    reagentMenu->setTitle(QStringLiteral("ReagentPopup"));
    m_copyAction = MakeAction("mnReagentCopy", QStringLiteral("&Copy"), reagentMenu);
    m_pasteAction = MakeAction("mnReagentPaste", QStringLiteral("&Paste"), reagentMenu);
    m_pasteAction->setEnabled(false);
    m_deleteAction = MakeAction("mnReagentDelete", QStringLiteral("&Delete"), reagentMenu);
    new LineMenu(*m_reagentList, *reagentMenu);

    connect(m_reagentList, &QListWidget::currentRowChanged, this,
            &ReagentEditor::reagentLineChosen);
    connect(m_readButton, &QPushButton::clicked, this, &ReagentEditor::readReagentClicked);
    connect(m_readAllButton, &QPushButton::clicked, this, &ReagentEditor::readAllClicked);
    connect(m_sendButton, &QPushButton::clicked, this, &ReagentEditor::sendClicked);
    connect(m_copyAction, &QAction::triggered, this, &ReagentEditor::copyReagent);
    connect(m_pasteAction, &QAction::triggered, this, &ReagentEditor::pasteReagent);
    connect(m_deleteAction, &QAction::triggered, this, &ReagentEditor::deleteReagent);
    updateLineMenu();
}

void ReagentEditor::placeControls(QPoint origin)
{
    const auto inPanel = [origin](int left, int top, int width, int height) {
        return TwipsRect(left, top, width, height).translated(-origin);
    };
    m_transferFrame->setGeometry(inPanel(120, 420, 5655, 1335));
    // Positions are in twips counted from the tabbed panel's corner and moved by -origin onto this
    // page.
    m_reagentList->setGeometry(inPanel(120, 1860, 5655, 3900));
    m_nameRow->setGeometry(inPanel(120, 5880, 5655, 360));
}

void ReagentEditor::fillReagentList()
{
    // Signals are blocked so clearing and refilling do not run reagentLineChosen; the lines are
    // collected first and added in one call.
    const QSignalBlocker blocker(m_reagentList);
    m_reagentList->clear();
    QStringList lines;
    for (int r = 1; r <= ReagentCount; ++r)
        lines.append(FromWin1252(ReagentLine(m_store.Reagents, r)));
    m_reagentList->addItems(lines);
}

void ReagentEditor::showReagentNames()
{
    // The row is taken before the refill, which clears the selection, and selected again
    // afterwards.
    const int line = m_reagentList->currentRow();
    fillReagentList();
    selectReagentLine(line);
}

void ReagentEditor::selectReagentLine(int line)
{
    {
        const QSignalBlocker blocker(m_reagentList);
        // A line past the end becomes -1, no selection. The handler is then called explicitly, so
        // it runs even when the row did not change.
        m_reagentList->setCurrentRow(line < m_reagentList->count() ? line : -1);
    }
    reagentLineChosen();
}

void ReagentEditor::reagentLineChosen()
{
    const int r = m_reagentList->currentRow() + 1;
    // Row -1 gives r = 0: with nothing selected, the name row keeps its text.
    if (r < 1)
        return;
    m_nameCaption->setText(QString::fromLatin1(ReagentCaption(r)));
    m_nameBox->setText(FromWin1252(FitName(m_store.Reagents[r], true)));
    // Before the window is shown (during the load) the focus stays where it is.
    if (m_nameBox->isVisible())
        m_nameBox->setFocus();
}

void ReagentEditor::EnableEditing(bool enabled)
{
    setTransferButtonsEnabled(enabled);
}

void ReagentEditor::setTransferButtonsEnabled(bool enabled)
{
    m_readAllButton->setEnabled(enabled);
    m_readButton->setEnabled(enabled);
    m_sendButton->setEnabled(enabled);
    // Paste and Delete both send, so they follow the same switch as the Send button.
    m_sendEnabled = enabled;
    updateLineMenu();
}

void ReagentEditor::updateLineMenu()
{
    // Copy stays enabled because it only records a number.
    m_pasteAction->setEnabled(m_sendEnabled && m_copiedReagent > 0);
    m_deleteAction->setEnabled(m_sendEnabled);
}

int ReagentEditor::takeReagentNumber()
{
    // The number is written back so the box shows exactly the number returned.
    const int n = m_transferFrame->number();
    m_transferFrame->setNumber(n);
    return n;
}

int ReagentEditor::selectedReagent() const
{
    return m_reagentList->currentRow() + 1;
}

QByteArray ReagentEditor::nameText() const
{
    return ToWin1252(m_nameBox->text());
}

bool ReagentEditor::isReadingAll() const
{
    // Any caption other than ReadAllCaption, that is "Stop", means a read-all is running.
    return m_readAllButton->text() != ReadAllCaption;
}

void ReagentEditor::setReadingAll(bool reading)
{
    m_readAllButton->setText(reading ? QStringLiteral("Stop") : ReadAllCaption);
    // Kept enabled while reading so Stop can be pressed even when the other transfer buttons are
    // off.
    if (reading)
        m_readAllButton->setEnabled(true);
}

void ReagentEditor::showReagentLine(int n)
{
    {
        const QSignalBlocker blocker(m_reagentList);
        // Line n-1 is reagent n. Its item is replaced in place with the stored name and then
        // selected, which reloads the name box.
        delete m_reagentList->takeItem(n - 1);
        m_reagentList->insertItem(n - 1, FromWin1252(ReagentLine(m_store.Reagents, n)));
    }
    selectReagentLine(n - 1);
}

void ReagentEditor::showProgress(int n)
{
    // A count of 0 shows the bar at its minimum of 1, while the percentage is still worked out
    // from 0.
    m_transferFrame->progress().show(qMax(n, 1), ReagentCount, PercentText(n, ReagentCount));
}

void ReagentEditor::copyReagent()
{
    // Only the number is kept; with no line selected it is 0 and Paste stays disabled.
    m_copiedReagent = selectedReagent();
    updateLineMenu();
}

void ReagentEditor::pasteReagent()
{
    if (m_copiedReagent < 1 || !m_sendEnabled)
        return;
    // The copied reagent's name as stored now goes into the box, and the send takes the Send
    // button's path.
    m_nameBox->setText(FromWin1252(m_store.Reagents[m_copiedReagent]));
    emit sendClicked();
}

void ReagentEditor::deleteReagent()
{
    if (!m_sendEnabled)
        return;
    // Deleting sends an empty name through the same path.
    m_nameBox->clear();
    emit sendClicked();
}
