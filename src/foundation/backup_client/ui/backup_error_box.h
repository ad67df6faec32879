#pragma once
// The backup client's errors as the user sees them: the dialog kit's error box with an OK button.

namespace foundation::backup_client {
class TBackupClass;
}

namespace foundation::backup_client::ui {

// Makes client show its AddFileToBackup errors in the program's error box.
void useErrorBox(TBackupClass& client);

}  // namespace foundation::backup_client::ui
