#pragma once
// The program settings file as a dialog found it, for dialogs that write some keys before their OK
// (at each click, so that the program follows at once, or through the OK of a dialog they open).
// Cancel puts those keys back with restore().
//
// Only the named keys are put back: a key another part of the program wrote meanwhile keeps its new
// value. When nothing but the named keys changed, the file gets back its very bytes (also a section
// that was first made for one of them goes again).

#include "foundation/settings/ini_document.h"
#include "foundation/settings/settings_key.h"

#include <QString>

#include <vector>

namespace foundation::settings {

class SettingsCheckpoint {
public:
    // Keeps the program settings file as it is now; keys are the ones the dialog may write.
    explicit SettingsCheckpoint(std::vector<SettingsKey> keys);

    // Writes the kept values of the keys back (a key that was missing is removed again); false when
    // the file is as it was and nothing was written. Throws IniWriteError when the file cannot be
    // written.
    bool restore() const;

private:
    bool onlyKeptKeysDiffer(const IniDocument& now) const;
    bool isKept(const QString& section, const QString& key) const;
    void restoreKey(IniDocument& doc, const QString& section, const QString& key) const;

    QString file_;
    std::vector<SettingsKey> keys_;
    IniDocument opened_;
};

// A folder of a folder kind as a dialog found it. Reading the periodic files' settings makes their
// backup folder when it is missing (kBackupFolderKind); for a dialog that is cancelled, restore()
// removes such a folder again while it is still empty, so that nothing stays behind.
class FolderCheckpoint {
public:
    static constexpr int kBackupFolderKind = 9;

    explicit FolderCheckpoint(int kind);
    void restore() const;

private:
    QString folder_;
    bool found_ = false;
};

}  // namespace foundation::settings
