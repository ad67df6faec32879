// The backup client's errors in the program's error box.
#include "foundation/backup_client/ui/backup_error_box.h"

#include "backup/backup_test_support.h"
#include "backup/fake_module_support.h"
#include "foundation/backup_client/backup_class.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/text/lang.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace foundation::backup_client::ui {
namespace {

// Lets a fake module fail AddFileToBackup and reads what the client's error box then shows. The
// setting Backup=1 is needed for the call to go out at all. Title and label texts are collected
// while the box is open and compared once the call has returned.
TEST(BackupErrorBox, ShowsTheErrorsNameAndMessageOnTwoLines) {
    dialogs_test::ensureApplication();
    backup_test::ProgramFolder folder;
    backup_test::PrivateBus bus(folder.path());
    backup_test::FakeModules fakes(bus);
    fakes.serve({"AddFileToBackup", "BackupVersion"}).failAdd = true;
    folder.writeIni(QStringLiteral("[SYSTEM]\nBackup=1\n"));
    TBackupClass client(bus.connect(QStringLiteral("client")));
    useErrorBox(client);

    QString title;
    QString text;
    // Arranged before the failing call, because the modal box holds that call until OK is clicked.
    // The label texts are joined, so another label with text would change the result.
    dialogs_test::whenModal([&](QWidget* dialog) {
        title = dialog->windowTitle();
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            text += label->text();
        }
        dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    client.AddFileToBackup(QStringLiteral("/data/a.vrg"));
    EXPECT_EQ(title, foundation::text::GetText(1187, QStringLiteral("StResMsgdlgError")));
    EXPECT_EQ(text, QStringLiteral("Ruzoruruz.Error.Failed\ndisk full"));
}

}  // namespace
}  // namespace foundation::backup_client::ui
