#include "measuring/text_log.h"

#include "foundation/settings/program_folder.h"
#include "foundation/util/ansi.h"
#include "foundation/util/whole_file.h"

#include <QDir>

namespace measuring {

TextLogFile::TextLogFile(const QString& folder)
    : path_(QDir(folder.isEmpty() ? foundation::settings::programmPfad() : folder)
                .filePath(QStringLiteral("Logfile.txt"))) {}

void TextLogFile::LogfileAdd(const QString& line) {
    QString error;
    {
        std::lock_guard guard(lock_);
        // A line that does not fit is left out whole: the next one starts a line of its own. Each line
        // is on the disk when this returns (the start's lines, the faults before a power cut): lines
        // are few, and the engine writes them only after a time-out or a checksum error.
        foundation::util::appendWhole(path_, foundation::util::toAnsi(line) + "\r\n", &error,
                                      foundation::util::AppendSync::Now);
    }
    if (!error.isEmpty()) {
        foundation::util::LogDevice().WriteLn(path_ + QStringLiteral(": ") + error);
    }
}

void TextLogFile::cutTornEnd() {
    std::lock_guard guard(lock_);
    foundation::util::cutTornEnd(path_);
}

foundation::util::TLogDevice& LogFile() {
    static foundation::util::TLogDevice channel;
    return channel;
}

void LogAssign(TextLogFile& file) {
    LogFile().Assign([&file](const QString& line) { file.LogfileAdd(line); });
}

void LogClose() {
    LogFile().Close();
}

}  // namespace measuring
