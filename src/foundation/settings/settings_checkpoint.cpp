#include "foundation/settings/settings_checkpoint.h"

#include "foundation/settings/folders.h"

#include <QDir>
#include <QFileInfo>

namespace foundation::settings {

FolderCheckpoint::FolderCheckpoint(int kind)
    : folder_(welcherPfad(kind, false)), found_(QFileInfo::exists(folder_)) {}

void FolderCheckpoint::restore() const {
    // rmdir leaves a folder that holds anything.
    if (!found_ && !folder_.isEmpty())
        QDir().rmdir(folder_);
}

}  // namespace foundation::settings
