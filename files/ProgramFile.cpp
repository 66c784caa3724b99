#include "files/ProgramFile.h"

#include "store/IniFile.h"
#include "store/StoreFile.h"

#include <QFileInfo>

namespace {

const QByteArray ProgramSection = QByteArrayLiteral("Program");

// The value of key, or nothing when the file, the section or the key is missing.
std::optional<QByteArray> Value(const IniFile &ini, const QByteArray &key)
{
    QByteArray value;
    if (ini.ReadString(key, value) != IniFile::ReadOk)
        return std::nullopt;
    return value;
}

bool ReadNumber(const IniFile &ini, const QByteArray &key, qint32 &field)
{
    const std::optional<QByteArray> text = Value(ini, key);
    return text && ParseWholeNumber(*text, field);
}

// The disk, with every file taken as new: what a file holds already is not
// read, and is replaced as a whole.
class NewFiles final : public FileAccess
{
public:
    ReadResult read(const QString &, QByteArray &, QString *) const override
    {
        return ReadResult::Missing;
    }
};

} // namespace

std::optional<ProgramRecord> ReadProgramFile(const QString &fileName)
{
    // A program file is about 3 KB; anything much larger is not one, and is
    // not read at all rather than held in memory whole.
    if (QFileInfo(fileName).size() > MaxProgramFileSize)
        return std::nullopt;
    const IniFile ini(fileName, ProgramSection);
    ProgramRecord program;
    const std::optional<QByteArray> name = Value(ini, "Name");
    const std::optional<QByteArray> type = Value(ini, "Type");
    if (!name || !type || !ReadNumber(ini, "Duration", program.Duration))
        return std::nullopt;
    program.Name = FitName(*name, false);
    program.Type = *type == "LM" ? 0 : 1;
    for (int v = 1; v <= VialCount; ++v) {
        const auto fields = StepFields(program.Vials[v]);
        for (std::size_t f = 0; f < StepKeys.size(); ++f) {
            if (!ReadNumber(ini, StepKey(v, f), *fields[f]))
                return std::nullopt;
        }
    }
    return program;
}

std::optional<ProgramFileError> WriteProgramFile(const ProgramStore &store, int p,
                                                 const QString &fileName)
{
    QString reason;
    if (!WriteProgramSection(store, p, fileName, false, &reason, NewFiles()))
        return ProgramFileError{reason};
    return std::nullopt;
}
