/*
 * Gives the backup client a callback that opens the dialog kit's box, so the client itself needs
 * no dialog code.
 */
#include "foundation/backup_client/ui/backup_error_box.h"

#include "foundation/backup_client/backup_class.h"
#include "foundation/dialogs/message_box.h"

namespace foundation::backup_client::ui {

void useErrorBox(TBackupClass& client) {
    client.setErrorBox([](const QString& text) {
        dialogs::ShowMessageBox(text, dialogs::mt::Error, dialogs::mb::OK, false, 0);
    });
}

}  // namespace foundation::backup_client::ui
