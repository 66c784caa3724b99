/*
 * Formats two versions of a program or reagent name field by field and keeps the labelled pairs
 * whose texts differ. Each value goes through the same formatting helpers on both sides, so two
 * stored values that format to the same text count as equal. VialFields fixes the labels and the
 * order that ProgramDifferences pairs up by index.
 */
#include "Differences.h"
#include "HistoryContent.h"

#include "store/Win1252.h"

#include <array>

namespace {

using namespace Qt::StringLiterals;

QString Padded(qint64 value, int width)
{
    return QString::fromLatin1(PadNumber(value, width));
}

// Hours and minutes of a number of minutes: "02:15", "-00:05".
QString MinutesText(qint64 minutes)
{
    // The magnitude is split rather than minutes itself, since % of a negative number is negative
    // in C++: -5 gives the sign, then 0 and 5, so "-00:05"; 605 gives "10:05".
    const QString sign = minutes < 0 ? u"-"_s : QString();
    const qint64 magnitude = minutes < 0 ? -minutes : minutes;
    return sign + Padded(magnitude / 60, 2) + u':' + Padded(magnitude % 60, 2);
}

QString ReagentText(qint32 reagent, const ReagentTable *names)
{
    QString text = Padded(reagent, 3);
    // Without a table, or for a number outside 1 to ReagentCount such as 0, only the three-digit
    // number shows.
    if (names && reagent >= 1 && reagent <= ReagentCount)
        text += u": "_s + ShownName((*names)[reagent]);
    return text;
}

// Pause 1 and 0 as the printout shows them; any other stored value as it stands.
QString PauseText(qint32 pause)
{
    if (pause == 1)
        return u"Pause"_s;
    return pause == 0 ? u"Cont."_s : QString::number(pause);
}

QString TemperatureText(qint32 temp)
{
    return temp == 0 ? u"H/C off"_s : Padded(temp, 2) + u"\u00B0C"_s;
}

// The five fields of a vial, with their labels, in the order they are listed.
std::array<std::pair<QString, QString>, 5> VialFields(const VialStep &step,
                                                      const ReagentTable *names)
{
    return {{
        {u"reagent"_s, ReagentText(step.Reagent, names)},
        {u"time"_s, Padded(step.Hrs, 2) + u':' + Padded(step.Min, 2)},
        {u"agitation"_s, u"AG"_s + QString::number(step.Agit)},
        {u"pause"_s, PauseText(step.Pause)},
        {u"temperature"_s, TemperatureText(step.Temp)},
    }};
}

void Compare(QList<FieldDifference> &differences, const QString &field, const QString &before,
             const QString &after)
{
    if (before != after)
        differences.append({field, before, after});
}

} // namespace

QList<FieldDifference> ProgramDifferences(const ProgramRecord &before, const ProgramRecord &after,
                                          const ReagentTable *reagentNames)
{
    QList<FieldDifference> differences;
    Compare(differences, u"Name"_s, ShownName(before.Name), ShownName(after.Name));
    Compare(differences, u"Type"_s, QString::fromLatin1(TypeText(before.Type)),
            QString::fromLatin1(TypeText(after.Type)));
    Compare(differences, u"Total time"_s, MinutesText(before.Duration),
            MinutesText(after.Duration));
    for (int v = 1; v <= VialCount; ++v) {
        // An unused vial compares as the empty step, so a vial used on one side only is listed
        // against the empty step's values.
        const VialStep stepBefore = before.usesVial(v) ? before.Vials[v] : VialStep::empty();
        const VialStep stepAfter = after.usesVial(v) ? after.Vials[v] : VialStep::empty();
        // Equal steps are skipped before any text is formatted.
        if (stepBefore == stepAfter)
            continue;
        const auto fieldsBefore = VialFields(stepBefore, reagentNames);
        const auto fieldsAfter = VialFields(stepAfter, reagentNames);
        const QString vial = u"Vial "_s + Padded(v, 2) + u": "_s;
        // Only fields whose texts differ are appended, labelled like "Vial 07: agitation".
        for (std::size_t f = 0; f < fieldsBefore.size(); ++f)
            Compare(differences, vial + fieldsBefore[f].first, fieldsBefore[f].second,
                    fieldsAfter[f].second);
    }
    return differences;
}

QList<FieldDifference> NameDifferences(QByteArrayView before, QByteArrayView after)
{
    QList<FieldDifference> differences;
    // Both names are fitted the same way before comparing, so they differ only where the fitted
    // bytes do; the texts shown come from ShownName.
    if (FitName(before, false) != FitName(after, false))
        differences.append({u"Name"_s, ShownName(before), ShownName(after)});
    return differences;
}
