#pragma once
// A folder of a folder kind as a dialog found it. Reading the periodic files' settings makes their
// backup folder when it is missing (kBackupFolderKind); for a dialog that is cancelled, restore()
// removes such a folder again while it is still empty, so that nothing stays behind. (What a dialog
// changes in the settings before its OK waits in its draft: settings_draft.h.)

#include <QString>

namespace foundation::settings {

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
