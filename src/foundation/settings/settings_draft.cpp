#include "foundation/settings/settings_draft.h"

#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folder.h"

#include <QFileInfo>

#include <mutex>
#include <thread>
#include <vector>

namespace foundation::settings {
namespace {

struct Draft {
    const SettingsDraft* owner;
    QString file;  // absolute
    std::thread::id thread;
    IniDocument base;     // as the draft began
    IniDocument current;  // with the dialog's changes
};

struct Drafts {
    std::mutex mutex;
    std::vector<Draft> open;  // innermost last
};

Drafts& drafts() {
    static Drafts instance;
    return instance;
}

// The calling thread's innermost draft of that file, or null; the lock is held by the caller.
Draft* draftOf(Drafts& d, const QString& path) {
    const QString file = QFileInfo(path).absoluteFilePath();
    const std::thread::id thread = std::this_thread::get_id();
    for (auto it = d.open.rbegin(); it != d.open.rend(); ++it)
        if (it->thread == thread && it->file.compare(file, Qt::CaseInsensitive) == 0)
            return &*it;
    return nullptr;
}

// Makes in `target` what the draft changed from `base` to `current`.
void applyChanges(const IniDocument& base, const IniDocument& current, IniDocument& target) {
    for (const QString& section : base.sections()) {
        if (!current.hasSection(section)) {
            target.eraseSection(section);
            continue;
        }
        for (const QString& key : base.keys(section))
            if (!current.value(section, key))
                target.removeKey(section, key);
    }
    for (const QString& section : current.sections())
        for (const QString& key : current.keys(section)) {
            const std::optional<QString> now = current.value(section, key);
            if (now && *now != base.value(section, key))
                target.setValue(section, key, *now);
        }
}

}  // namespace

SettingsDraft::SettingsDraft() {
    const QString file = IniFile(returnIniFile()).resolvedPath();
    // Read before the lock: an enclosing draft answers the read.
    const IniDocument now = IniFile(file).load();
    Drafts& d = drafts();
    const std::lock_guard lock(d.mutex);
    d.open.push_back({this, QFileInfo(file).absoluteFilePath(), std::this_thread::get_id(), now, now});
}

SettingsDraft::~SettingsDraft() {
    end();
}

void SettingsDraft::end() {
    if (!open_)
        return;
    open_ = false;
    Drafts& d = drafts();
    const std::lock_guard lock(d.mutex);
    std::erase_if(d.open, [this](const Draft& draft) { return draft.owner == this; });
}

void SettingsDraft::discard() {
    end();
}

void SettingsDraft::commit() {
    if (!open_)
        return;
    std::optional<Draft> mine;
    {
        Drafts& d = drafts();
        const std::lock_guard lock(d.mutex);
        for (auto it = d.open.begin(); it != d.open.end(); ++it)
            if (it->owner == this) {
                mine = std::move(*it);
                d.open.erase(it);
                break;
            }
    }
    open_ = false;
    if (!mine)
        return;
    // Into the enclosing draft when there is one (IniFile asks for it), else into the file.
    IniFile(mine->file).update(
        [&mine](IniDocument& doc) { applyChanges(mine->base, mine->current, doc); });
}

namespace detail {

std::optional<IniDocument> draftSettings(const QString& resolvedPath) {
    Drafts& d = drafts();
    const std::lock_guard lock(d.mutex);
    if (const Draft* draft = draftOf(d, resolvedPath))
        return draft->current;
    return std::nullopt;
}

bool changeDraftSettings(const QString& resolvedPath, const std::function<void(IniDocument&)>& change) {
    Drafts& d = drafts();
    const std::lock_guard lock(d.mutex);
    Draft* draft = draftOf(d, resolvedPath);
    if (!draft)
        return false;
    IniDocument changed = draft->current;
    change(changed);  // a change that cannot be stored at all throws and leaves the draft
    draft->current = std::move(changed);
    return true;
}

}  // namespace detail

}  // namespace foundation::settings
