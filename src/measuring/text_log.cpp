#include "measuring/text_log.h"

#include "foundation/settings/program_folder.h"
#include "foundation/util/ansi.h"

#include <QDir>
#include <QFile>

namespace measuring {

TextLogFile::TextLogFile(const QString& folder)
    : path_(QDir(folder.isEmpty() ? foundation::settings::programmPfad() : folder)
                .filePath(QStringLiteral("Logfile.txt"))) {}

void TextLogFile::LogfileAdd(const QString& line) {
    QString error;
    {
        std::lock_guard guard(lock_);
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            error = file.errorString();
        } else {
            const QByteArray bytes = foundation::util::toAnsi(line) + "\r\n";
            if (file.write(bytes) != bytes.size() || !file.flush()) {
                error = file.errorString();
            }
            file.close();
        }
    }
    if (!error.isEmpty()) {
        foundation::util::LogDevice().WriteLn(path_ + QStringLiteral(": ") + error);
    }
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
