#include "foundation/settings/ini_file.h"

#include "foundation/settings/ini_read_cache.h"
#include "foundation/settings/settings_draft.h"
#include "foundation/settings/settings_hold.h"

#include "foundation/util/file_lookup.h"
#include "foundation/util/whole_file.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace foundation::settings {

FileRefusedWrite::FileRefusedWrite(const QString& path, const QString& why)
    : IniWriteError(QStringLiteral("cannot write %1: %2").arg(path, why).toStdString()),
      path(path),
      reason(why) {}

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void fail(const QString& path, const QString& why) {
    throw FileRefusedWrite(path, why);
}

// Exclusive lock on the lock file beside the INI file, held for the lifetime of the object. The name
// is lower-cased so that callers spelling the INI file differently still share one lock.
class WriteLock {
public:
    explicit WriteLock(const QString& iniPath) {
        const QFileInfo info(iniPath);
        const QString lockPath =
            info.path() + QStringLiteral("/.") + info.fileName().toLower() + QStringLiteral(".lock");
        const QByteArray native = QFile::encodeName(lockPath);
        fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        // The lock file is the first file a write makes: its refusal is the folder's (read-only, no
        // permission), said in the system's words like every other refusal.
        if (fd_ < 0)
            fail(iniPath, systemReason(errno));
        int rc = 0;
        do {
            rc = ::flock(fd_, LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            const int err = errno;
            ::close(fd_);
            fail(iniPath, systemReason(err));
        }
    }
    ~WriteLock() { ::close(fd_); }  // closing releases the lock
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    int fd_ = -1;
};

// A read-only settings file stays as it is (a rename would otherwise replace it). A file without any
// write permission counts as read-only also for root, as the read-only attribute does.
bool readOnlyFile(const QFileInfo& info) {
    constexpr auto kWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !info.isWritable() || !(info.permissions() & kWrite);
}

}  // namespace

bool IniFile::writable() const {
    const QFileInfo info(resolvedPath());
    if (info.exists() && (info.isDir() || readOnlyFile(info)))
        return false;
    return QFileInfo(info.path()).isWritable();
}

QString IniFile::resolvedPath() const {
    const QFileInfo info(path_);
    if (info.exists()) {
        return path_;
    }
    return foundation::util::findFileNoCase(info.path(), info.fileName());
}

std::shared_ptr<const IniDocument> IniFile::snapshot() const {
    const QString target = resolvedPath();
    if (std::optional<IniDocument> draft = detail::draftSettings(target))
        return std::make_shared<const IniDocument>(*std::move(draft));
    if (std::optional<IniDocument> kept = detail::keptSettings(target))
        return std::make_shared<const IniDocument>(*std::move(kept));
    return detail::readIniFile(target);
}

IniDocument IniFile::load() const {
    return *snapshot();
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    return snapshot()->value(section, key);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    return value(section, key).value_or(def);
}

bool IniFile::sectionExists(const QString& section) const {
    return snapshot()->hasSection(section);
}

QStringList IniFile::sections() const {
    return snapshot()->sections();
}

QStringList IniFile::keys(const QString& section) const {
    return snapshot()->keys(section);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    update([&](IniDocument& doc) { doc.setValue(section, key, value); });
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    update([&](IniDocument& doc) { doc.removeKey(section, key); });
}

void IniFile::eraseSection(const QString& section) {
    update([&](IniDocument& doc) { doc.eraseSection(section); });
}

void IniFile::update(const std::function<void(IniDocument&)>& change) {
    const QString target = resolvedPath();
    if (detail::changeDraftSettings(target, change) || detail::changeKeptSettings(target, change))
        return;
    try {
        writeToFile(target, change);
    } catch (const IniWriteError& refused) {
        // The program's settings file keeps a refused change in memory (settings_hold.h).
        const auto* byTheFile = dynamic_cast<const FileRefusedWrite*>(&refused);
        if (!detail::keepRefusedWrite(target, load(), change, byTheFile ? byTheFile->reason : QString()))
            throw;
    }
}

void IniFile::writeToFile(const QString& target, const std::function<void(IniDocument&)>& change) {
    const WriteLock lock(target);

    QByteArray before;
    QFile current(target);
    if (current.exists()) {
        if (readOnlyFile(QFileInfo(target))) {
            // A file system mounted read-only says so; a file without write permission is refused.
            const bool refusedBySystem = ::access(QFile::encodeName(target).constData(), W_OK) != 0;
            fail(target, systemReason(refusedBySystem ? errno : EACCES));
        }
        if (!current.open(QIODevice::ReadOnly)) {
            fail(target, current.errorString());
        }
        before = current.readAll();
        current.close();
    }

    IniDocument doc = IniDocument::parse(before);
    change(doc);
    const QByteArray after = doc.serialize();
    // A write that changes nothing (a value written again as it stands) leaves the file, its syncs and
    // its readers' kept readings alone.
    if (after == before && current.exists())
        return;

    foundation::util::WholeFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        fail(target, out.failure());
    }
    if (out.write(after) != after.size()) {
        const QString why = out.errorString();
        out.cancelWriting();
        fail(target, why);
    }
    if (!out.commit()) {
        fail(target, out.failure());
    }
}

}  // namespace foundation::settings
