#include "plugins/sms/sms_log.h"

#include "foundation/settings/program_folder.h"

#include <QDir>

namespace plugins::sms {

SmsLog::SmsLog(QString folder) : folder_(std::move(folder)) {}

QString SmsLog::ProtokollName() const {
    const QString folder = folder_.isEmpty() ? foundation::settings::programmPfad() : folder_;
    return QDir(folder).filePath(QLatin1String(kLogName));
}

bool SmsLog::OpenProtFile() {
    std::lock_guard l(lock_);
    if (file_.isOpen()) {
        return true;
    }
    file_.setFileName(ProtokollName());
    // Unbuffered: each line reaches the file at once, so a line that does not fit is known at once.
    return file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
}

void SmsLog::CloseProtFile() {
    std::lock_guard l(lock_);
    if (file_.isOpen()) {
        file_.close();
    }
}

void SmsLog::WriteInProtFile(const QString& line) {
    std::lock_guard l(lock_);
    if (!file_.isOpen()) {
        return;
    }
    // A line that does not fit (a full disk) is cut back whole: the next line never continues it.
    const qint64 before = file_.size();
    const QByteArray bytes = line.toUtf8() + '\n';
    if (file_.write(bytes) != bytes.size()) {
        file_.resize(before);
    }
}

void SmsLog::EraseProtFile() {
    CloseProtFile();
    QFile::remove(ProtokollName());
    QFile empty(ProtokollName());
    if (empty.open(QIODevice::WriteOnly)) {
        empty.close();
    }
}

QString SmsLog::GetProtFileForView() {
    CloseProtFile();
    return ProtokollName();
}

}  // namespace plugins::sms
