/*
 * Builds and runs the History window: a Records page whose filter controls drive a
 * HistoryTableModel shown in a table above a RecordView, and a Not sent page listing the store's
 * unsent programs and reagent names. The history file is read in reload, which runs when the
 * program shows the window and after a restore. refresh runs whenever the window becomes active
 * and only rebuilds what depends on memory and the link. Each change to the model's records or
 * filter goes through keepChoice, which chooses the earlier record again by its sequence number
 * and updates the record view and buttons. Restore, Send Changed, export and print hand their work
 * to HistoryActions, Dialogs, QSaveFile and PrintCommands.
 */
#include "app/HistoryWindow.h"

#include "app/DigitKeyFilter.h"
#include "app/HistoryActions.h"
#include "app/HistoryTableModel.h"
#include "app/RecordView.h"
#include "history/HistoryContent.h"
#include "history/HistoryCsv.h"
#include "print/PrintCommands.h"
#include "print/TableReport.h"
#include "store/ProgramStore.h"
#include "store/Win1252.h"
#include "ui/AppFonts.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QSaveFile>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

namespace {

using namespace Qt::StringLiterals;

// Counts the operations as the values 0 through Take; the operation list's entry op + 1 holds
// HistoryOperation(op).
constexpr int OperationCount = int(HistoryOperation::Take) + 1;

QString Plural(qsizetype count, const QString &one, const QString &many)
{
    // Plural(1, ...) gives "1 item differs" and Plural(3, ...) gives "3 items differ".
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

QString NameText(QByteArrayView name)
{
    // Names are held as Windows-1252 bytes; each is passed through FitName and then decoded for
    // display.
    return FromWin1252(FitName(name, true));
}

// A line of the "Not sent" list: the item, its name in memory, and why.
QTreeWidgetItem *NotSentLine(const QString &item, QByteArrayView name, bool partlySent)
{
    // The third column gives the reason: a partly sent item is flagged as unknown on the
    // instrument, not merely changed.
    return new QTreeWidgetItem(QStringList{item, NameText(name),
                                           partlySent ? u"on the instrument: unknown, partly sent"_s
                                                      : u"changed on this PC"_s});
}

} // namespace

HistoryWindow::~HistoryWindow() = default;

HistoryWindow::HistoryWindow(const ProgramStore &store, const QString &historyPath,
                             HistoryActions &actions, Dialogs &dialogs, PrintCommands &printing,
                             QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_store(store)
    , m_historyPath(historyPath)
    , m_actions(actions)
    , m_dialogs(dialogs)
    , m_printing(printing)
    , m_model(new HistoryTableModel(this))
{
    setObjectName(u"frmHistory"_s);
    setWindowTitle(u"History"_s);
    setFont(SansFont(8.25));

    m_tabs = MakeControl<QTabWidget>("tabHistory", this);
    m_tabs->addTab(buildRecordsPage(), u"Records"_s);
    m_tabs->addTab(buildNotSentPage(), u"Not sent"_s);
    QPushButton *closeButton = MakeButton("cmdClose", u"Close"_s, this);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = MakeRow();
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    const QFontMetrics metrics = fontMetrics();
    // The size is set in character widths and line heights, 150 average characters by 62 lines, so
    // it follows the window's font.
    resize(metrics.averageCharWidth() * 150, metrics.height() * 62);
    // Run once against the still-empty model so Restore, Export and Print start disabled until the
    // first reload fills the table.
    recordChosen();
}

QWidget *HistoryWindow::buildRecordsPage()
{
    auto *page = MakeControl<QWidget>("tabRecords", this);
    QLabel *kindLabel = MakeLabel("lblItem", u"Item:"_s, page);
    m_kindList = MakeControl<QComboBox>("cbItem", page);
    m_kindList->addItems({u"All items"_s, u"Programs"_s, u"Reagent names"_s});
    LabelFor(kindLabel, m_kindList);
    QLabel *numberLabel = MakeLabel("lblItemNumber", u"Number:"_s, page);
    m_numberBox = MakeControl<QLineEdit>("txtItemNumber", page);
    // At most three digits; the box stays disabled while "All items" is chosen, and applyFilter
    // enables it.
    m_numberBox->setMaxLength(3);
    FitWidth(m_numberBox, 3);
    MakeDigitBox(*m_numberBox);
    m_numberBox->setEnabled(false);
    LabelFor(numberLabel, m_numberBox);
    QLabel *operationLabel = MakeLabel("lblOperation", u"Operation:"_s, page);
    m_operationList = MakeControl<QComboBox>("cbOperation", page);
    m_operationList->addItem(u"All operations"_s);
    // Entries follow the enum order after the "All operations" entry, so applyFilter maps index op
    // back to HistoryOperation(op - 1).
    for (int op = 0; op < OperationCount; ++op)
        m_operationList->addItem(OperationText(HistoryOperation(op)));
    LabelFor(operationLabel, m_operationList);
    QLabel *textLabel = MakeLabel("lblFilterText", u"Text:"_s, page);
    m_textBox = MakeControl<QLineEdit>("txtFilterText", page);
    m_textBox->setClearButtonEnabled(true);
    LabelFor(textLabel, m_textBox);

    m_checkLabel = MakeLabel("lblChain", QString(), page);
    // Plain text, so a file path or an error text that holds markup characters is shown as
    // written.
    m_checkLabel->setTextFormat(Qt::PlainText);
    m_checkLabel->setWordWrap(true);
    m_checkLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_recordTable = MakeControl<QTableView>("lsRecords", page);
    m_recordTable->setAccessibleName(u"Records"_s);
    m_recordTable->setModel(m_model);
    m_recordTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_recordTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_recordTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_recordTable->setWordWrap(false);
    m_recordTable->setAlternatingRowColors(true);
    m_recordTable->verticalHeader()->hide();
    m_recordTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    QHeaderView *header = m_recordTable->horizontalHeader();
    header->setHighlightSections(false);
    // Outcome stretches to take whatever width is left; the other columns get the fixed widths set
    // below.
    header->setSectionResizeMode(HistoryTableModel::Outcome, QHeaderView::Stretch);
    // Widths for the texts the columns hold, measured once: fitting them to
    // the contents would measure every row of a long history.
    const QFontMetrics metrics = fontMetrics();
    const QList<std::pair<int, QString>> samples = {
        {HistoryTableModel::Time, u"2025-03-14 10:26:53"_s},
        {HistoryTableModel::User, u"laboratory"_s},
        {HistoryTableModel::Operation, u"send changed"_s},
        {HistoryTableModel::Item, u"Reagent 007"_s},
        {HistoryTableModel::Name, u"Ethanol 100% X"_s},
        {HistoryTableModel::Digest, u"0123456789abcdef"_s},
    };
    for (const auto &[column, sample] : samples)
        m_recordTable->setColumnWidth(column, metrics.horizontalAdvance(sample) + 20);

    m_recordView = new RecordView(m_store, page);
    auto *splitter = MakeControl<QSplitter>("splitRecord", page);
    splitter->setOrientation(Qt::Vertical);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(m_recordTable);
    splitter->addWidget(m_recordView);
    // The content below gets the larger part: a program's 24 vials.
    splitter->setSizes({2000, 3000});

    m_restoreButton = MakeButton("cmdRestore", u"Restore"_s, page);
    m_exportButton = MakeButton("cmdExportCsv", u"Export CSV..."_s, page);
    m_printButton = MakeButton("cmdPrint", u"Print..."_s, page);

    auto *filterRow = MakeRow(6);
    filterRow->addWidget(kindLabel);
    filterRow->addWidget(m_kindList);
    filterRow->addWidget(numberLabel);
    filterRow->addWidget(m_numberBox);
    filterRow->addSpacing(8);
    filterRow->addWidget(operationLabel);
    filterRow->addWidget(m_operationList);
    filterRow->addSpacing(8);
    filterRow->addWidget(textLabel);
    filterRow->addWidget(m_textBox, 1);
    auto *buttonRow = MakeRow(6);
    buttonRow->addWidget(m_restoreButton);
    buttonRow->addStretch();
    buttonRow->addWidget(m_exportButton);
    buttonRow->addWidget(m_printButton);
    auto *rows = new QVBoxLayout(page);
    rows->addLayout(filterRow);
    rows->addWidget(m_checkLabel);
    rows->addWidget(splitter, 1);
    rows->addLayout(buttonRow);

    // Each control rebuilds the whole filter from every control, so the order in which they change
    // does not matter.
    connect(m_kindList, &QComboBox::currentIndexChanged, this, &HistoryWindow::applyFilter);
    connect(m_numberBox, &QLineEdit::textChanged, this, &HistoryWindow::applyFilter);
    connect(m_operationList, &QComboBox::currentIndexChanged, this, &HistoryWindow::applyFilter);
    connect(m_textBox, &QLineEdit::textChanged, this, &HistoryWindow::applyFilter);
    // Moving the current row, by mouse, keys or selectRow, shows that record and updates the
    // buttons.
    connect(m_recordTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &HistoryWindow::recordChosen);
    connect(m_restoreButton, &QPushButton::clicked, this, &HistoryWindow::restore);
    connect(m_exportButton, &QPushButton::clicked, this, &HistoryWindow::exportCsv);
    connect(m_printButton, &QPushButton::clicked, this, &HistoryWindow::print);
    return page;
}

QWidget *HistoryWindow::buildNotSentPage()
{
    auto *page = MakeControl<QWidget>("tabNotSent", this);
    m_notSentLabel = MakeLabel("lblNotSent", QString(), page);
    m_notSentLabel->setWordWrap(true);
    m_notSentList = MakeControl<QTreeWidget>("lsNotSent", page);
    m_notSentList->setAccessibleName(u"Not sent"_s);
    m_notSentList->setRootIsDecorated(false);
    m_notSentList->setHeaderLabels({u"Item"_s, u"Name"_s, u"Why"_s});
    const QFontMetrics metrics = fontMetrics();
    m_notSentList->setColumnWidth(0, metrics.horizontalAdvance(u"Reagent 007"_s) + 24);
    m_notSentList->setColumnWidth(1, metrics.horizontalAdvance(u"Ethanol 100% X"_s) + 24);
    m_sendChangedButton = MakeButton("cmdSendChanged", u"Send Changed to Quenor..."_s, page);
    // The transfer reloads an open History window once it has ended.
    connect(m_sendChangedButton, &QPushButton::clicked, this, [this] { m_actions.sendChanged(); });

    auto *buttonRow = MakeRow();
    buttonRow->addStretch();
    buttonRow->addWidget(m_sendChangedButton);
    auto *rows = new QVBoxLayout(page);
    rows->addWidget(m_notSentLabel);
    rows->addWidget(m_notSentList, 1);
    rows->addLayout(buttonRow);
    return page;
}

void HistoryWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only shows made by the program read the file again; a spontaneous show from the window
    // system, such as restoring from minimised, keeps the records already loaded.
    if (!event->spontaneous())
        reload();
}

void HistoryWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Memory and the link change while the main window has the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refresh();
}

void HistoryWindow::reload()
{
    HistoryContents history;
    QString error;
    // Whether or not the read succeeds, history.records replaces the table's records below; on
    // failure m_checkText records that, for the printout.
    if (ReadHistory(m_historyPath, history, &error)) {
        m_checkText = CheckSummary(history.check);
        m_checkLabel->setText(u"Chain check: "_s + m_checkText);
        // An intact chain is drawn in the default colour and a broken one in the same dark red the
        // table uses for failed outcomes.
        m_checkLabel->setStyleSheet(history.check.intact() ? QString() : u"color: #a00000"_s);
    } else {
        m_checkText = u"the history could not be read"_s;
        m_checkLabel->setText(QDir::toNativeSeparators(m_historyPath) + u" could not be read: "_s +
                              error);
        m_checkLabel->setStyleSheet(u"color: #a00000"_s);
    }
    // The lambda moves the records out of history and runs before keepChoice returns, while
    // history still exists.
    keepChoice([this, &history] { m_model->setRecords(std::move(history.records)); });
    fillNotSent();
}

void HistoryWindow::refresh()
{
    fillNotSent();
    m_recordView->refresh();
}

void HistoryWindow::applyFilter()
{
    HistoryFilter filter;
    const int kind = m_kindList->currentIndex();
    // An empty or non-numeric box makes toInt() give 0, which lets every item of the chosen kind
    // through.
    m_numberBox->setEnabled(kind != 0);
    if (kind != 0) {
        // Index 1 is "Programs" and index 2 is "Reagent names", in the order buildRecordsPage
        // added them.
        filter.kind = kind == 1 ? HistoryItemKind::Program : HistoryItemKind::Reagent;
        filter.number = m_numberBox->text().toInt();
    }
    if (const int op = m_operationList->currentIndex(); op > 0)
        filter.operation = HistoryOperation(op - 1);
    filter.text = m_textBox->text();

    // setFilter ignores a filter equal to the current one, so an unchanged filter causes no model
    // reset, though keepChoice still updates the view and buttons.
    keepChoice([this, &filter] { m_model->setFilter(filter); });
}

void HistoryWindow::keepChoice(const std::function<void()> &change)
{
    // The choice is kept by sequence number, not by row, because a reset renumbers the rows: the
    // record in row 3 may be in row 0 once a filter hides newer records. With no choice the
    // sequence is -1.
    const HistoryRecord *chosen = chosenRecord();
    const qint64 sequence = chosen ? chosen->sequence : -1;
    change();
    const int row = m_model->rowOfSequence(sequence);
    // Choosing another row shows the record through currentRowChanged.
    const bool rowChanges =
        row >= 0 && m_recordTable->selectionModel()->currentIndex().row() != row;
    if (row >= 0)
        m_recordTable->selectRow(row);
    // When the row stays the same, or the record is no longer shown (row -1), no currentRowChanged
    // arrives, so the view and buttons are updated here directly.
    if (!rowChanges)
        recordChosen();
}

qsizetype HistoryWindow::chosenIndex() const
{
    const QModelIndex current = m_recordTable->selectionModel()->currentIndex();
    // The current index, not the selection, defines the choice; its row is mapped to a record
    // through the model's shown indices.
    return current.isValid() ? m_model->recordIndex(current.row()) : -1;
}

const HistoryRecord *HistoryWindow::chosenRecord() const
{
    const qsizetype index = chosenIndex();
    // The pointer points into the model's record list and is valid only until the next setRecords.
    return index >= 0 ? &m_model->records()[index] : nullptr;
}

void HistoryWindow::recordChosen()
{
    m_recordView->showRecord(m_model->records(), chosenIndex());
    const HistoryRecord *record = chosenRecord();
    m_restoreButton->setEnabled(record && CanRestore(*record));
    // Export and Print act only on the shown rows, so they are disabled when the filter shows
    // none, even if the file has records.
    const qsizetype shown = m_model->rowCount();
    m_exportButton->setEnabled(shown > 0);
    m_printButton->setEnabled(shown > 0);
}

void HistoryWindow::fillNotSent()
{
    m_notSentList->clear();
    // Both lists come from the store as it is now, which is why refresh runs this again each time
    // the window becomes active.
    const QList<int> programs = UnsentPrograms(m_store);
    const QList<int> names = UnsentReagents(m_store);
    // p and n index the store's paired lists: Programs with PartlySentPrograms, and Reagents with
    // PartlySentReagents.
    for (int p : programs)
        m_notSentList->addTopLevelItem(NotSentLine(ItemText(HistoryItemKind::Program, p),
                                                   m_store.Programs[p].Name,
                                                   m_store.PartlySentPrograms[p]));
    for (int n : names)
        m_notSentList->addTopLevelItem(NotSentLine(ItemText(HistoryItemKind::Reagent, n),
                                                   m_store.Reagents[n],
                                                   m_store.PartlySentReagents[n]));
    const qsizetype count = programs.size() + names.size();
    m_notSentLabel->setText(
        count == 0
            ? u"Every program and reagent name is as the instrument was last seen to hold it."_s
            : Plural(count, u"item differs"_s, u"items differ"_s) +
                  u" from what the instrument was last seen to hold."_s);
    // The button also needs the main window's answer, a link and no running transfer, which is
    // asked again on every refresh.
    m_sendChangedButton->setEnabled(count > 0 && m_actions.canSendChanged());
}

void HistoryWindow::restore()
{
    const HistoryRecord *chosen = chosenRecord();
    // Without a chosen record that CanRestore accepts, nothing happens; the button is disabled in
    // that case too.
    if (!chosen || !CanRestore(*chosen))
        return;
    // A copy, because reload() at the end replaces the model's records, which chosen points into.
    const HistoryRecord record = *chosen;
    const QString item = RecordItemText(record) +
                         (record.name.isEmpty() ? QString() : u" (\""_s + record.name + u"\")"_s);
    const QString question =
        u"%1 as recorded at %2 will replace what memory holds of it, as a change not yet "
        "sent to Quenor. Are you sure?"_s.arg(item, RecordTimeText(record));
    if (!m_dialogs.ask(this, u"Restore"_s, question))
        return;
    // The main window puts the item into memory as an unsent change and records the restore; the
    // reload below then shows that new record.
    if (record.kind == HistoryItemKind::Program)
        m_actions.restoreProgram(record.number, *ProgramFromContent(record.content));
    else
        m_actions.restoreName(record.number, *NameFromContent(record.content));
    reload();
}

void HistoryWindow::exportCsv()
{
    // The suggested file sits in the same folder as the history file.
    const QString start = QFileInfo(m_historyPath).absoluteDir().filePath(u"Quenor history.csv"_s);
    const QString file = m_dialogs.saveFileName(this, u"Export CSV"_s, start, u"CSV (*.csv)"_s);
    if (file.isEmpty())
        return;
    QSaveFile out(file);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was; a write that returns -1 skips the commit.
    if (out.open(QIODevice::WriteOnly) && out.write(HistoryCsv(m_model->shownRecords())) >= 0 &&
        out.commit())
        return;
    m_dialogs.warn(this, u"Export CSV"_s,
                   u"The records could not be written to %1:\n%2"_s.arg(
                       QDir::toNativeSeparators(file), out.errorString()));
}

QStringList HistoryWindow::shownNotes() const
{
    // The notes give the file, the chain check, and how many records are shown under which
    // filters, e.g. "12 of 40 records, newest first: programs, text "ethanol"."
    const qsizetype all = m_model->records().size();
    const qsizetype shown = m_model->rowCount();
    QStringList filters;
    const HistoryFilter &filter = m_model->filter();
    if (filter.kind) {
        const bool program = *filter.kind == HistoryItemKind::Program;
        filters.append(filter.number == 0 ? (program ? u"programs"_s : u"reagent names"_s)
                                          : ItemText(*filter.kind, filter.number));
    }
    if (filter.operation)
        filters.append(u"operation "_s + OperationText(*filter.operation));
    if (!filter.text.isEmpty())
        filters.append(u"text \""_s + filter.text + u'"');
    // When every record is shown the filters are left out, even if some are set that happen to
    // exclude nothing.
    QString records =
        shown == all ? u"All %1, newest first."_s.arg(Plural(all, u"record"_s, u"records"_s))
                     : u"%1 of %2, newest first: %3."_s.arg(QString::number(shown),
                                                            Plural(all, u"record"_s, u"records"_s),
                                                            filters.join(u", "_s));
    return {QDir::toNativeSeparators(m_historyPath), u"Chain check: "_s + m_checkText, records};
}

void HistoryWindow::print()
{
    TableReport report;
    report.title = u"History"_s;
    report.notes = shownNotes();
    for (const QString &heading : HistoryColumns())
        report.columns.append({heading, 0});
    report.rows = m_model->shownTexts();
    m_printing.printTable(report);
}
