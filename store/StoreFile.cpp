/*
 * Maps the program store to and from Quenor.ini through IniFile, with a Reagents section and one
 * section per program. LoadStore reads the reagent names and then every program; a program whose
 * name is empty keeps no other key, and a named one is read through LoadProgramKeys. Both copies
 * are then settled. Saving goes one section at a time. SaveStore writes either the reagent names
 * or one program, the latter through WriteProgramSection. StepKeys, StepKey, ProgramSectionName
 * and ReagentKeyName give reading and writing the same key spellings.
 */
#include "StoreFile.h"

#include "IniFile.h"

#include <QDir>

#include <array>

namespace {

const QByteArray ReagentsSection = QByteArrayLiteral("Reagents");

// Same order as StepKeys and StepFields, so values[f] is written under the key of field f.
std::array<qint32, 6> StepValues(const VialStep &step)
{
    return {step.Reagent, step.Agit, step.Pause, step.Hrs, step.Min, step.Temp};
}

// Reads a whole number into field; a missing key or any other value leaves it.
void ReadNumber(const IniFile &ini, const QByteArray &key, qint32 &field)
{
    QByteArray text;
    if (ini.ReadString(key, text) == IniFile::ReadOk)
        ParseWholeNumber(text, field);
}

} // namespace

const std::array<QByteArray, 6> StepKeys = {
    QByteArrayLiteral("Reagent"), QByteArrayLiteral("Agit"), QByteArrayLiteral("Pause"),
    QByteArrayLiteral("Hrs"),     QByteArrayLiteral("Min"),  QByteArrayLiteral("Temp"),
};

std::array<qint32 *, 6> StepFields(VialStep &step)
{
    return {&step.Reagent, &step.Agit, &step.Pause, &step.Hrs, &step.Min, &step.Temp};
}

// Built on the first call and kept. For vial 7 and field 5 the entry is 'V' + "07" + "Temp",
// giving "V07Temp". The vial is 1-based and the field 0-based, hence keys[vial - 1].
const QByteArray &StepKey(int vial, std::size_t field)
{
    static const auto keys = [] {
        std::array<std::array<QByteArray, 6>, VialCount> table;
        for (int v = 1; v <= VialCount; ++v) {
            for (std::size_t f = 0; f < StepKeys.size(); ++f)
                table[v - 1][f] = 'V' + PadNumber(v, 2) + StepKeys[f];
        }
        return table;
    }();
    return keys[vial - 1][field];
}

QString StoreFileName(const QString &appPath)
{
    return appPath + QStringLiteral("Quenor.ini");
}

// Either separator counts, so "C:\app\" stays as it is and "/opt/q" becomes "/opt/q/".
QString WithTrailingSeparator(const QString &appFolder)
{
    if (appFolder.endsWith(u'/') || appFolder.endsWith(u'\\'))
        return appFolder;
    return appFolder + u'/';
}

QByteArray ProgramSectionName(int programNumber)
{
    return "Program" + PadNumber(programNumber, 2);
}

QByteArray ReagentKeyName(int reagentNumber)
{
    return 'R' + PadNumber(reagentNumber, 3);
}

void LoadReagents(ReagentTable &reagents, IniFile &ini)
{
    // The section must be set before the reads, which go to whichever section ini is set to.
    ini.setSectionName(ReagentsSection);
    for (int n = 1; n <= ReagentCount; ++n) {
        ini.ReadString(ReagentKeyName(n), reagents[n]);
        // Whatever ReadString left in the entry is padded or cut to NameWidth bytes, so a blank
        // name becomes NameWidth spaces.
        reagents[n] = FitName(reagents[n], false);
    }
}

void LoadProgram(ProgramRecord &program, IniFile &ini, const QByteArray &sectionName)
{
    ini.setSectionName(sectionName);
    ini.ReadString("Name", program.Name);
    // The test runs on the raw text, before FitName, so a name made only of spaces counts as
    // named.
    if (program.Name.isEmpty()) {
        // Unnamed: none of the section's other keys is read.
        program.Type = 1;
        for (VialStep &step : program.Vials)
            step.Reagent = EmptyVialReagent;
    } else {
        LoadProgramKeys(program, ini);
    }
    // Fitting comes last, so an unnamed program also ends with a name of NameWidth spaces.
    program.Name = FitName(program.Name, false);
}

void LoadProgramKeys(ProgramRecord &program, const IniFile &ini)
{
    ReadNumber(ini, "Duration", program.Duration);
    QByteArray type;
    ini.ReadString("Type", type);
    // Only the exact text "LM" gives type 0. Anything else, a missing key included, gives 1, which
    // matches what TypeText writes on save.
    program.Type = type == "LM" ? 0 : 1;
    for (int v = 1; v <= VialCount; ++v) {
        // Pointers into this vial's fields in StepKeys order, so field f is read from key
        // StepKey(v, f).
        const auto fields = StepFields(program.Vials[v]);
        for (std::size_t f = 0; f < StepKeys.size(); ++f)
            ReadNumber(ini, StepKey(v, f), *fields[f]);
    }
}

void LoadStore(ProgramStore &store, const QString &appFolder,
               const std::function<void(LoadStage)> &onStage)
{
    // Reporting is optional: an empty onStage is skipped.
    const auto stage = [&onStage](LoadStage s) {
        if (onStage)
            onStage(s);
    };
    // AppPath must end in a separator before StoreFileName appends the file name to it.
    store.AppPath = WithTrailingSeparator(appFolder);
    IniFile ini(StoreFileName(store.AppPath));

    stage(LoadStage::ReagentsNext);
    LoadReagents(store.Reagents, ini);
    stage(LoadStage::ReagentsLoaded);
    for (int p = 1; p <= ProgramCount; ++p)
        LoadProgram(store.Programs[p], ini, ProgramSectionName(p));
    // The settled copies start equal to what was read. SaveStore takes the reagent names it writes
    // from SettledReagents.
    store.SettledPrograms = store.Programs;
    store.SettledReagents = store.Reagents;
    stage(LoadStage::ProgramsLoaded);
}

namespace {

// error is set only when the flush fails and a place for it was given; on success it is left as it
// was.
bool Flushed(IniFile &ini, QString *error)
{
    const bool written = ini.flush();
    if (!written && error)
        *error = ini.errorString();
    return written;
}

} // namespace

bool SaveStore(const ProgramStore &store, int number, QString *error)
{
    // The per-user folder may not exist before the first save.
    if (!QDir().mkpath(store.AppPath)) {
        if (error)
            *error = QStringLiteral("its folder cannot be created");
        return false;
    }
    // Any non-zero number writes one program to its numbered section of the same file; 0 falls
    // through to the reagent names.
    if (number != 0)
        return WriteProgramSection(store, number, StoreFileName(store.AppPath), true, error);

    IniFile ini(StoreFileName(store.AppPath), ReagentsSection);
    for (int n = 1; n <= ReagentCount; ++n)
        ini.WriteString(ReagentKeyName(n), store.SettledReagents[n]);
    return Flushed(ini, error);
}

bool WriteProgramSection(const ProgramStore &store, int programNumber, const QString &fileName,
                         bool numbered, QString *error, const FileAccess &access)
{
    // The program is written from Programs, not SettledPrograms.
    const ProgramRecord &program = store.Programs[programNumber];
    IniFile ini(fileName, numbered ? ProgramSectionName(programNumber) : QByteArray("Program"),
                access);
    ini.WriteString("Name", program.Name);
    ini.WriteString("Duration", QByteArray::number(program.Duration));
    // Type 0 is written "LM" and every other value "EM", which LoadProgramKeys reads back as 1.
    ini.WriteString("Type", TypeText(program.Type));
    for (int v = 1; v <= VialCount; ++v) {
        const auto values = StepValues(program.Vials[v]);
        for (std::size_t f = 0; f < StepKeys.size(); ++f)
            ini.WriteString(StepKey(v, f), QByteArray::number(values[f]));
    }
    return Flushed(ini, error);
}
