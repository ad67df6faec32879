#include "foundation/app/watchdog_stamp.h"

#include "foundation/settings/program_folder.h"
#include "foundation/time/rlm.h"
#include "foundation/util/ansi.h"
#include "foundation/util/whole_file.h"

#include <QFile>

namespace foundation::app {

WatchDogWriteError::WatchDogWriteError(const QString& file, const QString& reason)
    : std::runtime_error(QStringLiteral("%1: %2").arg(file, reason).toStdString()), reason_(reason) {}

QString watchDogFile() {
    return settings::programmPfad() + QLatin1String(kWatchDogFileName);
}

bool WriteWatchDogStamp(const QString& text) {
    foundation::util::WholeFile file(watchDogFile());
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The new stamp replaces the old one only whole: on a full disk the old stamp stays.
    const QByteArray line = util::toAnsi(text) + QByteArrayLiteral("\r\n");
    if (file.write(line) != line.size() || !file.commit()) {
        throw WatchDogWriteError(file.fileName(), file.failure());
    }
    return true;
}

bool MarkWatchDogFile() {
    // An empty file takes no room on the disk, only a name in the folder.
    QFile file(watchDogFile());
    if (file.exists())
        return true;
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

QString GetWatchDogStampString() {
    QFile file(watchDogFile());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // A line ends at a carriage return or a line feed, whichever comes first.
    QByteArray line = file.read(4096);
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '\r' || line[i] == '\n') {
            line.truncate(i);
            break;
        }
    }
    return util::fromAnsi(line);
}

std::int32_t GetWatchDogStamp() {
    const QString line = GetWatchDogStampString().trimmed();
    if (line.isEmpty()) {
        return time::kInvalidTime;
    }
    return time::rlm().MAkeLongFromString(line);
}

void EraseWatchDogFile() {
    QFile file(watchDogFile());
    if (file.exists() && file.open(QIODevice::ReadOnly)) {
        file.close();
        file.remove();
    }
}

}  // namespace foundation::app
