/*
 * Shows a CompareResult as a tree with one top-level line per item compared and a child line per
 * field that differs. fill rebuilds the tree and the summary from m_result when the filter box
 * toggles or the items are compared again. chosen maps the selected lines back to item numbers,
 * which take and send pass to CompareCommands. After either action the same items are compared
 * again against m_result.other. Before that, send brings m_result.other up to date for what
 * reached the instrument.
 */
#include "app/CompareWindow.h"

#include "device/TransferMessages.h"
#include "print/PrintCommands.h"
#include "print/TableReport.h"
#include "store/Win1252.h"
#include "ui/AppFonts.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item number and kind are kept on column 0 of each top-level line, so chosen can turn selected
// lines back into numbers.
constexpr int NumberRole = Qt::UserRole;
constexpr int KindRole = Qt::UserRole + 1;

QString ChangedText(const ItemComparison &item, const QString &other)
{
    // Same items show no change text. When this PC's side is Unknown, that wins over any answer
    // for the other side. An item that differs while neither side changed shows neither.
    if (item.same())
        return {};
    const bool here = item.changedHere == ChangedSince::Yes;
    const bool there = item.changedThere == ChangedSince::Yes;
    if (item.changedHere == ChangedSince::Unknown)
        return QStringLiteral("unknown: never read or sent");
    if (here && there)
        return QStringLiteral("on both");
    if (here)
        return QStringLiteral("on this PC");
    if (there)
        return QStringLiteral("on the ") + other;
    return QStringLiteral("neither");
}

} // namespace

CompareWindow::CompareWindow(CompareResult result, CompareCommands &commands,
                             const ProgramStore &store, PrintCommands &printing, QWidget *parent)
    : QDialog(parent)
    , m_result(std::move(result))
    , m_commands(commands)
    , m_store(store)
    , m_printing(printing)
{
    const bool quenor = m_result.source == CompareResult::Source::Quenor;
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(quenor ? QStringLiteral("Compare with Quenor")
                          : QStringLiteral("Compare with File"));
    setFont(SansFont(8.25));

    m_summary = MakeLabel("lblSummary", QString(), this);
    m_summary->setWordWrap(true);
    m_summary->setTextFormat(Qt::PlainText);
    m_differencesOnly = MakeControl<QCheckBox>("chkDifferencesOnly", this);
    m_differencesOnly->setText(QStringLiteral("Show only what differs"));
    // Checked from the start, so the first fill hides the items that are the same.
    m_differencesOnly->setChecked(true);
    m_items = MakeControl<QTreeWidget>("twItems", this);
    m_items->setAccessibleName(QStringLiteral("Items compared"));
    m_items->setColumnCount(5);
    const QString other = quenor ? QStringLiteral("On the Quenor") : QStringLiteral("In the file");
    m_items->setHeaderLabels({QStringLiteral("Item"), QStringLiteral("Compared"),
                              QStringLiteral("On this PC"), other,
                              QStringLiteral("Changed since they last agreed")});
    m_items->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_items->setUniformRowHeights(true);
    m_items->header()->setStretchLastSection(true);

    m_takeButton = MakeButton(
        "cmdTake", quenor ? QStringLiteral("&Take from Quenor") : QStringLiteral("&Take from File"),
        this);
    m_sendButton = MakeButton("cmdSendChosen", QStringLiteral("&Send to Quenor"), this);
    // Sending is offered only when the other copy came from the instrument.
    m_sendButton->setVisible(quenor);
    m_printButton = MakeButton("cmdPrint", QStringLiteral("&Print..."), this);
    m_closeButton = MakeButton("cmdClose", QStringLiteral("Close"), this);
    auto *buttons = MakeRow(6);
    buttons->addWidget(m_takeButton);
    buttons->addWidget(m_sendButton);
    buttons->addStretch(1);
    buttons->addWidget(m_printButton);
    buttons->addWidget(m_closeButton);
    auto *rows = new QVBoxLayout(this);
    rows->addWidget(m_summary);
    rows->addWidget(m_differencesOnly);
    rows->addWidget(m_items, 1);
    rows->addLayout(buttons);
    resize(720, 480);

    connect(m_differencesOnly, &QCheckBox::toggled, this, &CompareWindow::fill);
    connect(m_items, &QTreeWidget::itemSelectionChanged, this, &CompareWindow::selectionChanged);
    connect(m_takeButton, &QPushButton::clicked, this, &CompareWindow::take);
    connect(m_sendButton, &QPushButton::clicked, this, &CompareWindow::send);
    connect(m_printButton, &QPushButton::clicked, this, &CompareWindow::print);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    // Fills only after the signals are connected; the selectionChanged at the end of fill needs
    // the buttons made above.
    fill();
}

CompareWindow::~CompareWindow() = default;

void CompareWindow::fill()
{
    const QString other = m_result.source == CompareResult::Source::Quenor
                              ? QStringLiteral("Quenor")
                              : QStringLiteral("file");
    // Clearing also drops the selection, which is why fill ends by recomputing the buttons.
    m_items->clear();
    int programs = 0;
    int names = 0;
    QList<int> differingPrograms;
    QList<int> differingNames;
    for (const ItemComparison &item : std::as_const(m_result.items)) {
        const bool program = item.kind == HistoryItemKind::Program;
        (program ? programs : names) += 1;
        if (!item.same())
            (program ? differingPrograms : differingNames).append(item.number);
        if (item.same() && m_differencesOnly->isChecked())
            continue;
        const QByteArray name =
            program ? m_store.Programs[item.number].Name : m_store.Reagents[item.number];
        const QString label = (program ? TransferMessages::ProgramItem(item.number)
                                       : TransferMessages::ReagentItem(item.number)) +
                              QStringLiteral("  ") + FromWin1252(FitName(name, true));
        auto *line = new QTreeWidgetItem(
            m_items, {label, item.same() ? QStringLiteral("same") : QStringLiteral("different"),
                      QString(), QString(), ChangedText(item, other)});
        line->setData(0, NumberRole, item.number);
        line->setData(0, KindRole, int(item.kind));
        // Each difference becomes a child line with the field in the first column, before under
        // this PC and after under the other copy; the Compared and Changed columns stay empty.
        for (const FieldDifference &difference : item.differences)
            new QTreeWidgetItem(line,
                                {difference.field, QString(), difference.before, difference.after});
        line->setExpanded(true);
    }
    // Only the first four columns are fitted; the fifth stretches to the window's edge.
    for (int column = 0; column < 4; ++column)
        m_items->resizeColumnToContents(column);

    const QString differing = TransferMessages::UnsentChanges(differingPrograms, differingNames);
    QString summary =
        QStringLiteral("%1 programs and %2 reagent names compared with the %3. ")
            .arg(programs)
            .arg(names)
            .arg(m_result.source == CompareResult::Source::Quenor ? QStringLiteral("Quenor")
                                                                  : m_result.otherName);
    summary += differing.isEmpty() ? QStringLiteral("They are all the same.")
                                   : QStringLiteral("Different: ") + differing + u'.';
    if (!m_result.stopped.isEmpty())
        summary += QStringLiteral("\n") + m_result.stopped +
                   QStringLiteral(" What was not read is not compared.");
    m_summary->setText(summary);
    selectionChanged();
}

std::pair<QList<int>, QList<int>> CompareWindow::chosen() const
{
    QList<int> programs;
    QList<int> reagents;
    for (QTreeWidgetItem *line : m_items->selectedItems()) {
        // A selected field line stands for its item, and each number is kept once, so choosing an
        // item and one of its fields gives it once. Both lists end sorted ascending.
        QTreeWidgetItem *item = line->parent() ? line->parent() : line;
        const int number = item->data(0, NumberRole).toInt();
        QList<int> &list =
            item->data(0, KindRole).toInt() == int(HistoryItemKind::Program) ? programs : reagents;
        if (!list.contains(number))
            list.append(number);
    }
    std::sort(programs.begin(), programs.end());
    std::sort(reagents.begin(), reagents.end());
    return {programs, reagents};
}

void CompareWindow::selectionChanged()
{
    const auto [programs, reagents] = chosen();
    const bool any = !programs.isEmpty() || !reagents.isEmpty();
    m_takeButton->setEnabled(any);
    // Send also needs canSend to allow a transfer at this moment.
    m_sendButton->setEnabled(any && m_commands.canSend());
}

void CompareWindow::take()
{
    const auto [programs, reagents] = chosen();
    m_commands.takeFromOther(m_result, programs, reagents);
    // The other copy is left as it was; only this PC's side can have changed.
    compareAgain();
}

void CompareWindow::send()
{
    const auto [programs, reagents] = chosen();
    m_commands.sendToQuenor(programs, reagents);
    // What reached the instrument whole is what it now holds.
    for (const int p : programs) {
        if (!m_store.PartlySentPrograms[p] && !IsChanged(m_store, p))
            m_result.other.Programs[p] = m_store.Programs[p];
    }
    for (const int n : reagents) {
        if (!m_store.PartlySentReagents[n] && m_store.Reagents[n] == m_store.SettledReagents[n])
            m_result.other.Reagents[n] = m_store.Reagents[n];
    }
    compareAgain();
}

void CompareWindow::compareAgain()
{
    ComparedItems items;
    // The same items are compared again, none added or dropped; any kind other than Program goes
    // to reagents.
    for (const ItemComparison &item : std::as_const(m_result.items))
        (item.kind == HistoryItemKind::Program ? items.programs : items.reagents)
            .append(item.number);
    m_result.items = m_commands.compareAgain(m_result.other, items);
    fill();
}

void CompareWindow::print()
{
    TableReport report;
    report.title = windowTitle();
    // The summary's stop text is on its own line, so it becomes a separate note.
    report.notes = m_summary->text().split(u'\n');
    for (int c = 0; c < m_items->columnCount(); ++c)
        report.columns.append({m_items->headerItem()->text(c), 0});
    // Only the lines on screen are printed, so the filter box decides whether same items appear;
    // field lines are indented by four spaces.
    for (int i = 0; i < m_items->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_items->topLevelItem(i);
        report.rows.append(
            {item->text(0), item->text(1), item->text(2), item->text(3), item->text(4)});
        for (int c = 0; c < item->childCount(); ++c) {
            const QTreeWidgetItem *field = item->child(c);
            report.rows.append({QStringLiteral("    ") + field->text(0), QString(), field->text(2),
                                field->text(3), QString()});
        }
    }
    m_printing.printTable(report);
}
