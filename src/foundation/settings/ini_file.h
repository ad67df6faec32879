#pragma once
// One INI file on disk. Every call does its one access on the file as it is now, so a value written by
// one call (or by another program instance) is seen by the next read; the file is opened and parsed
// again only when it changed (ini_read_cache.h).
//
// Reads never fail: a missing or unreadable file reads as an empty one.
// Writes throw IniWriteError (a std::runtime_error) when they cannot be done; the caller decides. The
// program's own settings file, once the program holds it (settings_hold.h), keeps a refused write in
// memory instead, and reads of it see what was kept; a dialog's draft of it (settings_draft.h) takes
// the writes of its thread until the dialog's OK.
// A write holds an exclusive lock (flock on a hidden ".<name>.lock" file beside the INI file) while it
// reads the current text, changes it and puts the new text in place through a temporary file and a
// rename. Two instances writing at once therefore never lose each other's keys, and a crash leaves the
// old or the new file, never half of one. Readers take no lock: the rename makes a change appear at
// once.
//
// When no file of the given name exists but one whose name differs only in case does, that one is
// used (the system spells its file names in upper case; the file system here is case-sensitive).

#include "foundation/settings/ini_document.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace foundation::settings {

// A write the file or its folder refused (read-only, no permission, no room): the file, and why in the
// words of the operating system, for a window to say in the program's language.
class FileRefusedWrite : public IniWriteError {
public:
    FileRefusedWrite(const QString& path, const QString& why);
    QString path;
    QString reason;
};

class IniFile {
public:
    explicit IniFile(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }
    // The file a call works on now: path(), or a differently cased file of that name in its folder.
    QString resolvedPath() const;

    // Reads (never throw).
    IniDocument load() const;  // the whole file, for several reads from one snapshot
    std::shared_ptr<const IniDocument> snapshot() const;  // the same, shared with other readers
    std::optional<QString> value(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& def) const;
    bool sectionExists(const QString& section) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // Whether a write could be done now: false for a read-only file (by the rule the writes follow) and
    // for a folder where neither the lock file nor the new file can be made.
    bool writable() const;

    // Writes (throw IniWriteError).
    void writeString(const QString& section, const QString& key, const QString& value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);
    // Several changes as one locked read-change-write, e.g. a whole list section.
    void update(const std::function<void(IniDocument&)>& change);

private:
    void writeToFile(const QString& target, const std::function<void(IniDocument&)>& change);

    QString path_;
};

}  // namespace foundation::settings
