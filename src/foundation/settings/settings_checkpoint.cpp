#include "foundation/settings/settings_checkpoint.h"

#include "foundation/settings/folders.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace foundation::settings {

namespace {

QStringList unite(QStringList a, const QStringList& b) {
    for (const QString& name : b) {
        if (!a.contains(name, Qt::CaseInsensitive))
            a << name;
    }
    return a;
}

}  // namespace

SettingsCheckpoint::SettingsCheckpoint(std::vector<SettingsKey> keys)
    : file_(returnIniFile()), keys_(std::move(keys)), opened_(IniFile(file_).load()) {}

bool SettingsCheckpoint::isKept(const QString& section, const QString& key) const {
    for (const SettingsKey& k : keys_) {
        if (k.section.compare(section, Qt::CaseInsensitive) == 0 &&
            (k.key.isEmpty() || k.key.compare(key, Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}

bool SettingsCheckpoint::onlyKeptKeysDiffer(const IniDocument& now) const {
    for (const QString& section : unite(opened_.sections(), now.sections())) {
        for (const QString& key : unite(opened_.keys(section), now.keys(section))) {
            if (!isKept(section, key) && opened_.value(section, key) != now.value(section, key))
                return false;
        }
    }
    return true;
}

bool SettingsCheckpoint::restore() const {
    if (IniFile(file_).load().serialize() == opened_.serialize())
        return false;  // nothing to put back: the file is not written at all
    IniFile(file_).update([this](IniDocument& doc) {
        if (onlyKeptKeysDiffer(doc)) {
            doc = opened_;
            return;
        }
        // Someone else wrote other keys meanwhile: only the dialog's keys go back.
        for (const SettingsKey& k : keys_) {
            if (!k.key.isEmpty()) {
                restoreKey(doc, k.section, k.key);
                continue;
            }
            for (const QString& key : unite(opened_.keys(k.section), doc.keys(k.section)))
                restoreKey(doc, k.section, key);
        }
        // A section that was made only for the dialog's keys goes again.
        for (const SettingsKey& k : keys_) {
            if (!opened_.hasSection(k.section) && doc.keys(k.section).isEmpty())
                doc.eraseSection(k.section);
        }
    });
    return true;
}

void SettingsCheckpoint::restoreKey(IniDocument& doc, const QString& section, const QString& key) const {
    if (const std::optional<QString> was = opened_.value(section, key))
        doc.setValue(section, key, *was);
    else
        doc.removeKey(section, key);
}

FolderCheckpoint::FolderCheckpoint(int kind)
    : folder_(welcherPfad(kind, false)), found_(QFileInfo::exists(folder_)) {}

void FolderCheckpoint::restore() const {
    // rmdir leaves a folder that holds anything.
    if (!found_ && !folder_.isEmpty())
        QDir().rmdir(folder_);
}

}  // namespace foundation::settings
