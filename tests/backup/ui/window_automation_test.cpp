// The automation object with the queue window in this process, on a private bus: a copy stopped
// through the bus stays stopped until the operator starts copying with the toolbar.
#include "backup/save_scheduler.h"
#include "backup/ui/save_scheduler_window.h"
#include "backup/vnbackup.h"

#include "backup/backup_test_support.h"
#include "backup/copier_texts.h"
#include "foundation/backup_client/backup_names.h"
#include "foundation/dialogs/dialog_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QToolButton>

namespace backup::ui {
namespace {

namespace bc = foundation::backup_client;
using backup_test::callModule;
using backup_test::patternBytes;
using backup_test::pumpUntil;
using backup_test::readBytes;
using backup_test::writeBytes;

class WindowOnTheBus : public ::testing::Test {
protected:
    // The order matters: the settings file is written before the scheduler is built, the window
    // and the automation object share that one scheduler, and the object is complete with its
    // hooks before it is registered on the bus. The settings hold no Stopped entry, and copying
    // then runs from the start.
    WindowOnTheBus() {
        dialogs_test::ensureApplication();
        QDir(folder.path()).mkdir(QStringLiteral("backup"));
        folder.writeIni(QStringLiteral("[SYSTEM]\nPATH=%1\n").arg(folder.file(QStringLiteral("backup"))));
        scheduler_ = std::make_unique<SaveScheduler>();
        window_ = std::make_unique<TfrmSaveScheduler>(scheduler(), false);
        object_ = std::make_unique<Tvnbackup>(scheduler());
        object_->setWindowHooks({[this] { window().ShowWindow(); }, [this] { window().hide(); }});
        // The module and the client are two connections of the same process, so calls made by the
        // client are served by this test's own event loop.
        module = bus.connect(QStringLiteral("module"));
        EXPECT_TRUE(module.registerVirtualObject(bc::kObjectPath, object_.get()));
        EXPECT_TRUE(module.registerService(bc::kServiceName));
        client = bus.connect(QStringLiteral("client"));
    }
    SaveScheduler& scheduler() { return *scheduler_; }
    TfrmSaveScheduler& window() { return *window_; }
    // Answers -1 for an empty queue, so a finished job that has left it is not mistaken for one in
    // some state.
    int state() { return scheduler().queue().empty() ? -1 : scheduler().queue().at(0).state; }

    // Destruction runs backwards: the connections go first, then the automation object and the
    // window, and after them the scheduler both refer to.
    backup_test::ProgramFolder folder;
    backup_test::PrivateBus bus{folder.path()};
    std::unique_ptr<SaveScheduler> scheduler_;
    std::unique_ptr<TfrmSaveScheduler> window_;
    std::unique_ptr<Tvnbackup> object_;
    QDBusConnection module{QString()};
    QDBusConnection client{QString()};
};

TEST_F(WindowOnTheBus, AStoppedCopyWaitsForTheToolbarStart) {
    const QString source = folder.file(QStringLiteral("large.vrg"));
    const QByteArray bytes = patternBytes(16 * TFileTransfer::kBlockSize);
    writeBytes(source, bytes);
    backup_test::BlockGate gate;
    scheduler().setBlockReader(gate.reader());

    callModule(client, bc::kShow);
    EXPECT_TRUE(window().isVisible());
    callModule(client, bc::kAddFileToBackup, {source});
    ASSERT_TRUE(pumpUntil([&] { return gate.reached(); }));
    EXPECT_EQ(state(), kBeingCopied);

    callModule(client, bc::kStopbackup);  // served while the copy is held in its second block
    gate.open();
    // The stop is only a request while a block is held. The copy notices it once the gate is open,
    // and only then does the job take its stopped state.
    ASSERT_TRUE(pumpUntil([&] { return !scheduler().busy(); }));
    EXPECT_EQ(state(), copy_state::kCopyStopped);
    EXPECT_TRUE(window().startButton()->isVisible());

    // A start over the bus permits copying again but does not put the stopped job back to kToDo.
    callModule(client, bc::kStartBackup);
    EXPECT_TRUE(window().stopButton()->isVisible());
    scheduler().CopyNextJob();  // what the next tick does: the stopped job is no job to do
    EXPECT_EQ(state(), copy_state::kCopyStopped);

    // Stopping again brings back the start button, so the click below is a real change from
    // stopped to running. Unlike the bus call, it puts the job back.
    callModule(client, bc::kStopbackup);
    window().startButton()->click();
    EXPECT_EQ(state(), kToDo);
    ASSERT_TRUE(pumpUntil([&] { return scheduler().queue().empty(); }));
    // The whole content is compared, so the interrupted attempt must have left no trace in the
    // finished copy.
    EXPECT_EQ(readBytes(folder.file(QStringLiteral("backup/large.vrg"))), bytes);

    callModule(client, bc::kHide);
    EXPECT_FALSE(window().isVisible());
}

}  // namespace
}  // namespace backup::ui
