#include "foundation/settings/settings_hold.h"

#include <QFileInfo>

#include <mutex>
#include <utility>

namespace foundation::settings {
namespace {

struct Hold {
    std::mutex mutex;
    QString file;  // absolute; empty while nothing is held
    std::optional<IniDocument> kept;
    RefusedSettingsNotice notice;
    bool told = false;
};

Hold& hold() {
    static Hold instance;
    return instance;
}

// The file's spelling of case may differ from the program's (the program finds it either way).
bool isHeldFile(const Hold& h, const QString& path) {
    return !h.file.isEmpty() && QFileInfo(path).absoluteFilePath().compare(h.file, Qt::CaseInsensitive) == 0;
}

// The notice, taken out under the lock and called outside it (it may read the settings).
RefusedSettingsNotice takeNotice(Hold& h) {
    if (h.told || h.file.isEmpty())
        return {};
    h.told = true;
    return h.notice;
}

void tell(RefusedSettingsNotice notice, const QString& file, const QString& reason) {
    if (notice)
        notice(file, reason);
}

}  // namespace

void holdRefusedSettings(const QString& file, RefusedSettingsNotice notice) {
    Hold& h = hold();
    const std::lock_guard lock(h.mutex);
    h.file = QFileInfo(file).absoluteFilePath();
    h.kept.reset();
    h.notice = std::move(notice);
    h.told = false;
}

void stopHoldingRefusedSettings() {
    Hold& h = hold();
    const std::lock_guard lock(h.mutex);
    h.file.clear();
    h.kept.reset();
    h.notice = {};
    h.told = false;
}

void tellRefusedSettingsOnce() {
    Hold& h = hold();
    RefusedSettingsNotice notice;
    QString file;
    {
        const std::lock_guard lock(h.mutex);
        notice = takeNotice(h);
        file = h.file;
    }
    tell(std::move(notice), file, QString());
}

namespace detail {

std::optional<IniDocument> keptSettings(const QString& resolvedPath) {
    Hold& h = hold();
    const std::lock_guard lock(h.mutex);
    if (!h.kept || !isHeldFile(h, resolvedPath))
        return std::nullopt;
    return h.kept;
}

bool changeKeptSettings(const QString& resolvedPath, const std::function<void(IniDocument&)>& change) {
    Hold& h = hold();
    const std::lock_guard lock(h.mutex);
    if (!h.kept || !isHeldFile(h, resolvedPath))
        return false;
    IniDocument changed = *h.kept;
    change(changed);  // a change that cannot be stored at all throws and leaves the kept keys
    h.kept = std::move(changed);
    return true;
}

bool keepRefusedWrite(const QString& resolvedPath, IniDocument onDisk,
                      const std::function<void(IniDocument&)>& change, const QString& reason) {
    Hold& h = hold();
    RefusedSettingsNotice notice;
    {
        const std::lock_guard lock(h.mutex);
        if (!isHeldFile(h, resolvedPath))
            return false;
        IniDocument changed = h.kept ? *h.kept : std::move(onDisk);
        change(changed);
        h.kept = std::move(changed);
        notice = takeNotice(h);
    }
    tell(std::move(notice), resolvedPath, reason);
    return true;
}

}  // namespace detail

}  // namespace foundation::settings
