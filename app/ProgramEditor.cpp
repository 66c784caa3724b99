/*
 * Builds the Programs tab and keeps its controls and the program store in step. The transfer
 * frame's number picks a program, and showCurrentProgram fills caption, name, type, duration and
 * vial lines from the store. Each edit handler writes into m_store.Programs, recomputes the
 * duration where steps change and shows the program again. Line i of the vial list stands for vial
 * i+1, and handlers that rebuild the list select their line again afterwards, since
 * showCurrentProgram selects the first line. Copy records only numbers, so a paste takes the
 * source as it stands at paste time.
 */
#include "app/ProgramEditor.h"

#include "app/EditorTexts.h"
#include "app/KeepLineSelected.h"
#include "app/LineMenu.h"
#include "app/TransferFrame.h"
#include "app/VialStepEditor.h"
#include "store/Win1252.h"
#include "ui/AppFonts.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/ProgressDisplay.h"
#include "ui/Twips.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QSignalBlocker>

ProgramEditor::~ProgramEditor() = default;

ProgramEditor::ProgramEditor(ProgramStore &store, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("tabPrograms"));
    setFont(SansFont(8.25));

    m_transferFrame = new TransferFrame(
        {"Frame2", "Label7", "txtReadProgram", "VScroll2", "pbPrograms", "lblPercent2"},
        QStringLiteral("Program:"), ProgramCount, this);
    m_readButton =
        MakeTransferButton("cmdReadProgram", QStringLiteral("Read from Quenor"), m_transferFrame);
    m_sendButton =
        MakeTransferButton("cmdSendProgram", QStringLiteral("Send to Quenor"), m_transferFrame);
    m_transferFrame->addButtons(m_readButton, m_sendButton, TransferFrame::Buttons::Equal);
    m_transferFrame->progressBar()->setValue(0);

    m_programFrame = buildProgramFrame();
    buildVialList();
    m_stepEditor = new VialStepEditor(this);
    connectHandlers();
}

QGroupBox *ProgramEditor::buildProgramFrame()
{
    const QFont regular = SansFont(8.25);
    const QFont bold = SansFont(8.25, true);
    // The frame's caption is bold 9.75 pt; its controls keep fonts of their own.
    QGroupBox *frame = MakeFrame("frameProgram", QString::fromLatin1(ProgramCaption(1)), this);
    frame->setFont(SansFont(9.75, true));
    QLabel *nameLabel = MakeLabel("Label2", QStringLiteral("Program Name"), frame);
    m_nameBox = MakeControl<QLineEdit>("txtProgramName", frame);
    m_nameBox->setMaxLength(NameWidth);
    LabelFor(nameLabel, m_nameBox);
    QLabel *typeLabel = MakeLabel("Label1", QStringLiteral("Program Type"), frame);
    m_typeList = MakeControl<QComboBox>("cbType", frame);
    LabelFor(typeLabel, m_typeList);
    m_durationLabel = MakeLabel("lblDuration", QString::fromLatin1(DurationText(0)), frame);
    for (QWidget *w : std::initializer_list<QWidget *>{nameLabel, m_nameBox, typeLabel, m_typeList,
                                                       m_durationLabel})
        w->setFont(bold);
    m_copyButton = MakeButton("cmdCopy", QStringLiteral("&Copy"), frame);
    m_pasteButton = MakeButton("cmdPaste", QStringLiteral("&Paste"), frame);
    m_deleteButton = MakeButton("cmdDelete", QStringLiteral("&Delete"), frame);
    // Paste has nothing to paste until Copy has recorded a program.
    m_pasteButton->setEnabled(false);
    for (QPushButton *button : {m_copyButton, m_pasteButton, m_deleteButton}) {
        button->setFont(regular);
        FitWidth(button, 7, u'e');
    }
    auto *nameRow = MakeRow();
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_nameBox, 1);
    nameRow->addSpacing(4);
    nameRow->addWidget(typeLabel);
    nameRow->addWidget(m_typeList);
    auto *timeRow = MakeRow();
    timeRow->addWidget(m_durationLabel, 1);
    timeRow->addWidget(m_copyButton);
    timeRow->addWidget(m_pasteButton);
    timeRow->addWidget(m_deleteButton);
    auto *rows = MakeRows(frame);
    rows->addLayout(nameRow);
    rows->addLayout(timeRow);
    return frame;
}

void ProgramEditor::buildVialList()
{
    m_vialList = MakeControl<QListWidget>("lsVials", this);
    m_vialList->setFont(FixedFont(9.75));
    m_vialList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_vialList->setAccessibleName(QStringLiteral("Vials"));
    // The list's own context menu is off; LineMenu below opens mnVial on a right-button release
    // instead.
    m_vialList->setContextMenuPolicy(Qt::PreventContextMenu);
    m_vialList->setUniformItemSizes(true);
    KeepLineSelected(*m_vialList);

    auto *vialMenu = MakeControl<QMenu>("mnVial", this);
    vialMenu->setTitle(QStringLiteral("VialPopup"));
    m_copyVialAction = MakeAction("mnCopy", QStringLiteral("&Copy"), vialMenu);
    m_pasteVialAction = MakeAction("mnPaste", QStringLiteral("&Paste"), vialMenu);
    m_pasteVialAction->setEnabled(false);
    m_deleteVialAction = MakeAction("mnDelete", QStringLiteral("&Delete"), vialMenu);
    // LineMenu is parented to the list, so the list owns it.
    new LineMenu(*m_vialList, *vialMenu);
}

void ProgramEditor::placeControls(QPoint origin)
{
    // Positions within the tabbed panel, which includes the tab strip.
    const auto inPanel = [origin](int left, int top, int width, int height) {
        // The rectangle from TwipsRect is moved by -origin, since the numbers count from the
        // panel's corner, tab strip included, not from this page.
        return TwipsRect(left, top, width, height).translated(-origin);
    };
    m_transferFrame->setGeometry(inPanel(120, 420, 5655, 1335));
    m_programFrame->setGeometry(inPanel(120, 1800, 5655, 1155));
    m_vialList->setGeometry(inPanel(120, 3045, 5655, 1740));
    m_stepEditor->setGeometry(inPanel(120, 4860, 5655, 1335));
    // The step editor lays out its own controls after its own geometry is set.
    m_stepEditor->placeControls();
}

void ProgramEditor::connectHandlers()
{
    connect(m_transferFrame, &TransferFrame::numberChanged, this,
            &ProgramEditor::showCurrentProgram);
    connect(m_nameBox, &QLineEdit::textChanged, this, &ProgramEditor::renameProgram);
    // activated: the user picked an entry (code sets the list with its signals blocked).
    connect(m_typeList, &QComboBox::activated, this, &ProgramEditor::typeChosen);
    connect(m_vialList, &QListWidget::currentRowChanged, this, &ProgramEditor::vialLineChosen);
    connect(m_readButton, &QPushButton::clicked, this, &ProgramEditor::readProgramClicked);
    connect(m_sendButton, &QPushButton::clicked, this, &ProgramEditor::sendProgramClicked);
    connect(m_stepEditor, &VialStepEditor::okClicked, this, &ProgramEditor::applyVialStep);
    connect(m_copyButton, &QPushButton::clicked, this, &ProgramEditor::copyProgram);
    connect(m_pasteButton, &QPushButton::clicked, this, &ProgramEditor::pasteProgram);
    connect(m_deleteButton, &QPushButton::clicked, this, &ProgramEditor::deleteProgram);
    connect(m_copyVialAction, &QAction::triggered, this, &ProgramEditor::copyVial);
    connect(m_pasteVialAction, &QAction::triggered, this, &ProgramEditor::pasteVial);
    connect(m_deleteVialAction, &QAction::triggered, this, &ProgramEditor::deleteVial);
}

void ProgramEditor::fillAgitationList()
{
    m_stepEditor->fillAgitationList();
}

void ProgramEditor::fillReagentChoices()
{
    m_stepEditor->fillReagentChoices(m_store.Reagents);
}

void ProgramEditor::fillTypeList()
{
    // A filled list selects nothing until a program is shown.
    const QSignalBlocker blocker(m_typeList);
    // Adding to an empty combo box makes entry 0 current. Resetting to -1 means the first
    // showCurrentProgram always finds the type changed and runs typeChosen.
    m_typeList->addItems({QStringLiteral("LM"), QStringLiteral("EM")});
    m_typeList->setCurrentIndex(-1);
}

int ProgramEditor::CurrentProgramNumber() const
{
    return m_transferFrame->number();
}

void ProgramEditor::showCurrentProgram()
{
    const int p = CurrentProgramNumber();
    const ProgramRecord &program = m_store.Programs[p];
    m_programFrame->setTitle(QString::fromLatin1(ProgramCaption(p)));
    m_nameBox->setText(FromWin1252(FitName(program.Name, true)));
    showDuration(p);

    // The type change runs only when the selection changes, as the list's own
    // change step would: a total as read from the instrument or the store file
    // stays as it is while the program is merely shown.
    const int typeEntry = program.Type == 0 ? 0 : 1;
    const bool typeChanges = m_typeList->currentIndex() != typeEntry;
    {
        const QSignalBlocker blocker(m_typeList);
        m_typeList->setCurrentIndex(typeEntry);
    }
    if (typeChanges)
        typeChosen();

    {
        const QSignalBlocker blocker(m_vialList);
        m_vialList->setCurrentRow(-1);
        // With signals blocked and painting off, the rebuild neither reloads the step editor nor
        // repaints for each line.
        m_vialList->setUpdatesEnabled(false);
        m_vialList->clear();
        for (int v = 1; v <= VialCount; ++v) {
            if (m_store.Programs[p].usesVial(v))
                AddVialLine(p);
        }
        m_vialList->setUpdatesEnabled(true);
    }
    // Selects vial 1 and loads it into the step editor; with an empty list nothing is selected and
    // the editor keeps its contents.
    selectVialLine(0);
}

void ProgramEditor::renameProgram()
{
    // Each keystroke stores the name in the current program.
    m_store.Programs[CurrentProgramNumber()].Name = FitName(ToWin1252(m_nameBox->text()), false);
}

void ProgramEditor::typeChosen()
{
    const int type = m_typeList->currentIndex();
    // -1 means the list has no selection yet, so there is no type to apply.
    if (type < 0)
        return;
    const int p = CurrentProgramNumber();
    if (type != 0) {
        const QSignalBlocker blocker(m_vialList);
        // A type other than 0 gets all VialCount lines; lines are only appended, so the selection
        // stays.
        while (m_vialList->count() < VialCount)
            AddVialLine(p);
    } else {
        // qMin keeps -1 as -1 and moves a selection past the lines that stay onto the last of
        // them.
        const int line = qMin(selectedVialLine(), LmVialCount - 1);
        {
            const QSignalBlocker blocker(m_vialList);
            m_vialList->setUpdatesEnabled(false);
            while (m_vialList->count() > LmVialCount)
                delete m_vialList->takeItem(m_vialList->count() - 1);
            m_vialList->setUpdatesEnabled(true);
        }
        selectVialLine(line);
    }
    // The store keeps the list index as the type: 0 or 1.
    m_store.Programs[p].Type = type;
    RecomputeDuration(m_store.Programs[p]);
    showDuration(p);
}

void ProgramEditor::vialLineChosen()
{
    const int line = selectedVialLine();
    // Line i shows vial i+1; Vials is indexed from 1.
    if (line >= 0)
        m_stepEditor->showStep(m_store.Programs[CurrentProgramNumber()].Vials[line + 1]);
}

void ProgramEditor::applyVialStep()
{
    const int line = selectedVialLine();
    if (line < 0)
        return;
    const int p = CurrentProgramNumber();
    m_stepEditor->applyTo(m_store.Programs[p].Vials[line + 1]);
    RecomputeDuration(m_store.Programs[p]);
    showCurrentProgram();
    selectVialLine(line);
}

void ProgramEditor::copyProgram()
{
    // Only the number is recorded; the paste copies whatever that program holds at paste time.
    m_copiedProgram = CurrentProgramNumber();
    if (!m_pasteButton->isEnabled())
        m_pasteButton->setEnabled(true);
}

void ProgramEditor::pasteProgram()
{
    // 0 means nothing has been copied yet.
    if (m_copiedProgram < 1)
        return;
    const int p = CurrentProgramNumber();
    if (!confirm(QStringLiteral("Paste Program"),
                 ProgramQuestion(p, m_store.Programs[p].Name, false)))
        return;
    // The whole record is copied, name and duration included; pasting a program onto itself
    // changes nothing.
    m_store.Programs[p] = m_store.Programs[m_copiedProgram];
    showCurrentProgram();
}

void ProgramEditor::deleteProgram()
{
    const int p = CurrentProgramNumber();
    if (!confirm(QStringLiteral("Delete Program"),
                 ProgramQuestion(p, m_store.Programs[p].Name, true)))
        return;
    m_store.Programs[p] = ProgramRecord::empty();
    showCurrentProgram();
}

void ProgramEditor::copyVial()
{
    const int line = selectedVialLine();
    if (line < 0)
        return;
    m_copiedVialProgram = CurrentProgramNumber();
    // Program and vial are kept by number, so a paste may draw from another program.
    m_copiedVial = line + 1;
    m_pasteVialAction->setEnabled(true);
}

void ProgramEditor::pasteVial()
{
    const int line = selectedVialLine();
    if (line < 0 || m_copiedVial < 1)
        return;
    const int p = CurrentProgramNumber();
    const int v = line + 1;
    // The question names the reagent of the vial about to be overwritten.
    const QByteArray reagent = ReagentName(m_store.Reagents, m_store.Programs[p].Vials[v].Reagent);
    if (!confirm(QStringLiteral("Paste Vial"), VialQuestion(v, reagent, false)))
        return;
    // The vial is copied as it stands in the store now.
    m_store.Programs[p].Vials[v] = m_store.Programs[m_copiedVialProgram].Vials[m_copiedVial];
    RecomputeDuration(m_store.Programs[p]);
    showCurrentProgram();
    selectVialLine(line);
}

void ProgramEditor::deleteVial()
{
    const int line = selectedVialLine();
    if (line < 0)
        return;
    const int p = CurrentProgramNumber();
    const int v = line + 1;
    const QByteArray reagent = ReagentName(m_store.Reagents, m_store.Programs[p].Vials[v].Reagent);
    if (!confirm(QStringLiteral("Delete Vial"), VialQuestion(v, reagent, true)))
        return;
    m_store.Programs[p].Vials[v] = VialStep::empty();
    RecomputeDuration(m_store.Programs[p]);
    showCurrentProgram();
    selectVialLine(line);
}

void ProgramEditor::showReagentNamesAgain()
{
    const int line = selectedVialLine();
    // The reagent choices are rebuilt before the lines are rebuilt.
    fillReagentChoices();
    showCurrentProgram();
    selectVialLine(line);
}

void ProgramEditor::setTransferButtonsEnabled(bool enabled)
{
    m_readButton->setEnabled(enabled);
    m_sendButton->setEnabled(enabled);
}

void ProgramEditor::setProgramNumber(int p)
{
    m_transferFrame->setNumber(p);
}

void ProgramEditor::showProgress(int done, int total)
{
    m_transferFrame->progress().show(done, total, PercentText(done, total));
}

void ProgramEditor::EnableEditing(bool enabled)
{
    m_transferFrame->setNumberEnabled(enabled);
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_sendButton, m_readButton, m_copyButton, m_deleteButton,
                                          m_vialList, m_nameBox, m_typeList})
        w->setEnabled(enabled);
    m_stepEditor->setOkEnabled(enabled);
    // With nothing copied, the button stays disabled whatever enabled says.
    if (m_copiedProgram > 0)
        m_pasteButton->setEnabled(enabled);
}

void ProgramEditor::AddVialLine(int p)
{
    // Vials are numbered from 1, so the new line shows vial count+1.
    const int v = m_vialList->count() + 1;
    m_vialList->addItem(FromWin1252(VialLine(m_store, p, v)));
}

int ProgramEditor::selectedVialLine() const
{
    return m_vialList->currentRow();
}

void ProgramEditor::selectVialLine(int line)
{
    {
        const QSignalBlocker blocker(m_vialList);
        // A line at or past the end selects nothing. The handler runs explicitly, so the step
        // editor reloads even when the row is unchanged.
        m_vialList->setCurrentRow(line < m_vialList->count() ? line : -1);
    }
    vialLineChosen();
}

void ProgramEditor::showDuration(int p)
{
    m_durationLabel->setText(QString::fromLatin1(DurationText(m_store.Programs[p].Duration)));
}

bool ProgramEditor::confirm(const QString &title, const QByteArray &question)
{
    // The question is held in Windows-1252 like the store's names and is converted for display;
    // window() parents the dialog to the top-level window.
    return m_dialogs.ask(window(), title, FromWin1252(question));
}
