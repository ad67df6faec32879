// The queue window offscreen: the jobs with their state pictures, the meter during a copy, the
// controls of copying, and the operator's commands.
#include "backup/ui/save_scheduler_window.h"

#include "backup/backup_test_support.h"
#include "backup/copier_texts.h"
#include "backup/pending_file.h"
#include "backup/save_scheduler.h"
#include "backup/ui/job_list_delegate.h"
#include "backup/ui/status_light.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/ini.h"
#include "foundation/text/lang.h"
#include "support/test_paths_qt.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace backup::ui {
namespace {

using backup_test::patternBytes;
using backup_test::pumpUntil;
using backup_test::writeBytes;

class Window : public ::testing::Test {
protected:
    // The folders must exist before a test writes its source files or the scheduler copies into
    // the backup folder. The scheduler and window are left to open(), so that a test can first
    // write the settings and the queue file they start from.
    Window() {
        dialogs_test::ensureApplication();
        QDir(folder.path()).mkdir(QStringLiteral("backup"));
        QDir(folder.path()).mkdir(QStringLiteral("data"));
    }
    QString data(const QString& name) const { return folder.file(QStringLiteral("data/") + name); }
    QString backupFolder() const { return folder.file(QStringLiteral("backup")); }
    void settings(bool stopped) const {
        folder.writeIni(
            QStringLiteral("[SYSTEM]\nStopped=%1\nPATH=%2\n").arg(stopped ? 1 : 0).arg(backupFolder()));
    }
    // Call this after settings() and writePendingFile(). To open a second time, reset the window
    // and then the scheduler first: the window is built on a reference to the scheduler, and
    // assigning a new scheduler would destroy the old one under it.
    void open(bool mayClose = false) {
        scheduler = std::make_unique<SaveScheduler>();
        window = std::make_unique<TfrmSaveScheduler>(*scheduler, mayClose);
    }
    // Reads the states from the list's items and not from the scheduler's queue, so a comparison
    // shows what the window really displays.
    std::vector<int> listedStates() const {
        std::vector<int> states;
        for (int i = 0; i < window->jobList()->count(); ++i) {
            states.push_back(window->jobList()->item(i)->data(kJobStateRole).toInt());
        }
        return states;
    }

    // Members are destroyed in reverse order: the window goes before the scheduler it refers to,
    // and the folder with their files goes last.
    backup_test::ProgramFolder folder;
    std::unique_ptr<SaveScheduler> scheduler;
    std::unique_ptr<TfrmSaveScheduler> window;
};

TEST_F(Window, ShowsAJobInEachStateAndTheMeterOfTheCopy) {
    // Eight blocks make one block an eighth of the file, which gives the meter a value that is
    // neither empty nor full while the copy is held.
    writeBytes(data(QStringLiteral("big.vrg")), patternBytes(8 * TFileTransfer::kBlockSize));
    // The four entries cover a job that will be copied, one that waits, one that is done and one
    // with an error number and its text. Their order is the row order checked below.
    writePendingFile(folder.file(QStringLiteral("Pending.Dat")),
                     {{data(QStringLiteral("big.vrg")), kToDo, QString()},
                      {data(QStringLiteral("next.vrg")), kToDo, QString()},
                      {data(QStringLiteral("done.vrg")), kDone, QString()},
                      {data(QStringLiteral("gone.vrg")), 7, QStringLiteral("gone.vrg cannot be opened")}});
    settings(false);
    open();
    backup_test::BlockGate gate;
    // Installed before any events are pumped, so the copy of the first job already reads through
    // the gate.
    scheduler->setBlockReader(gate.reader());
    window->resize(620, 260);
    window->show();
    EXPECT_FALSE(window->meter()->isVisible());
    EXPECT_TRUE(window->folderLabel()->isVisible());
    EXPECT_EQ(window->folderLabel()->text(), backupFolder());

    // The first block is through, the second waits: 65537 of 8 × 65537 bytes, 12.5 % rounds to 12.
    ASSERT_TRUE(pumpUntil([&] { return gate.reached() && window->meter()->value() > 0; }));
    EXPECT_TRUE(window->meter()->isVisible());
    EXPECT_FALSE(window->folderLabel()->isVisible());
    EXPECT_EQ(window->meter()->value(), 12);
    // The first job was written as kToDo and has changed to kBeingCopied; the other three must be
    // untouched while it runs.
    EXPECT_EQ(listedStates(), (std::vector<int>{kBeingCopied, kToDo, kDone, 7}));

    // Each entry starts with the picture of its state, drawn on the list's background.
    QApplication::processEvents();
    // Images of different formats never compare equal, so the grabbed list and the expected
    // picture both use RGB32.
    const QImage list = window->jobList()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < 4; ++row) {
        const QRect rect = window->jobList()->visualItemRect(window->jobList()->item(row));
        QImage expected(16, 16, QImage::Format_RGB32);
        expected.fill(window->jobList()->palette().base().color());
        // The painter is a temporary that ends with this statement, so the drawing is complete
        // before the image is compared.
        QPainter(&expected).drawPixmap(0, 0, statePicture(static_cast<std::uint8_t>(listedStates()[row])));
        // The picture sits 2 pixels from the left edge and is centred in height: a row 20 pixels
        // high would put it 2 pixels below the row's top.
        EXPECT_EQ(list.copy(rect.left() + 2, rect.top() + (rect.height() - 16) / 2, 16, 16), expected)
            << "row " << row;
    }
    const QString shot = dialogs_test::saveScreenshot(window.get(), QStringLiteral("backup_queue_window"));
    EXPECT_TRUE(QFile::exists(shot));

    gate.open();
    // A copied job leaves the queue, so four entries become three and next.vrg moves up to row 0.
    // Waiting for an idle scheduler also lets the copy finish while the gate, a local of this
    // test, still exists.
    ASSERT_TRUE(pumpUntil([&] { return scheduler->queue().size() == 3 && !scheduler->busy(); }));
    EXPECT_FALSE(window->meter()->isVisible());
    EXPECT_TRUE(window->folderLabel()->isVisible());
    EXPECT_EQ(window->jobList()->item(0)->text(), data(QStringLiteral("next.vrg")));
}

TEST_F(Window, TheControlsFollowTheCopyingState) {
    settings(false);
    writePendingFile(folder.file(QStringLiteral("Pending.Dat")),
                     {{data(QStringLiteral("x.vrg")), 11, QStringLiteral("x")}});
    open();
    window->show();
    // Running: the stop button, a green light that blinks with the timer.
    EXPECT_FALSE(window->startButton()->isVisible());
    EXPECT_TRUE(window->stopButton()->isVisible());
    EXPECT_EQ(window->startStopItem()->text(), foundation::text::GetText(0, QStringLiteral("StResKopyStop")));
    EXPECT_EQ(window->light()->color(), QColor(Qt::green));
    // The phase of the blinking is unknown here, so the test remembers it and waits for the
    // opposite one.
    const bool lit = window->light()->lit();
    ASSERT_TRUE(pumpUntil([&] { return window->light()->lit() != lit; }));

    window->stopButton()->click();
    EXPECT_TRUE(scheduler->stopped());
    EXPECT_TRUE(window->startButton()->isVisible());
    EXPECT_FALSE(window->stopButton()->isVisible());
    EXPECT_EQ(window->startStopItem()->text(),
              foundation::text::GetText(0, QStringLiteral("StResKopyStart")));
    EXPECT_EQ(window->light()->color(), QColor(Qt::red));
    // A stopped light is lit steadily, whichever phase the blinking was in when the button was
    // clicked.
    EXPECT_TRUE(window->light()->lit());
    // The click writes the state to the settings file at once. The default is false, so a missing
    // entry would fail the check.
    EXPECT_EQ(
        foundation::settings::ReadIniBoolean(QStringLiteral("SYSTEM"), QStringLiteral("Stopped"), false),
        true);

    // Starting with a control puts the failed job back.
    window->startStopItem()->trigger();
    EXPECT_FALSE(scheduler->stopped());
    // Checked straight after the trigger, without pumping events: state 11 has become kToDo and
    // the copy has not yet been taken up.
    EXPECT_EQ(listedStates(), std::vector<int>{kToDo});
}

// Stopping and starting again, by the tool bar's buttons, keeps the window's width: the light and the
// version stay inside it.
TEST_F(Window, StoppingAndStartingKeepTheWidth) {
    settings(false);
    open();
    window->show();
    QApplication::processEvents();
    const int width = window->width();
    auto* version = window->findChild<QLabel*>(QStringLiteral("VersionLabel"));
    ASSERT_NE(version, nullptr);
    // The three clicks go from running to stopped, back to running and to stopped again. Each
    // button is the one shown at its turn, because start and stop replace each other.
    for (QToolButton* button : {window->stopButton(), window->startButton(), window->stopButton()}) {
        SCOPED_TRACE(button->objectName().toStdString());
        button->click();
        // The exchanged buttons take effect on the layout through events, so the width is measured
        // after these are handled.
        QApplication::processEvents();
        EXPECT_EQ(window->width(), width);
        for (QWidget* w : {static_cast<QWidget*>(window->light()), static_cast<QWidget*>(version)}) {
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
            // The position is mapped into the window's coordinates first. contains() needs the
            // whole rectangle inside, so a label cut off at the edge fails too.
            EXPECT_TRUE(window->rect().contains(QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size())))
                << w->objectName().toStdString() << " lies outside the window";
        }
    }
}

TEST_F(Window, MinimisingHidesAndClosingIsRefusedUnlessStartedByHand) {
    settings(true);
    open(false);
    window->ShowWindow();
    EXPECT_EQ(window->versionLabel()->text(), QStringLiteral("1.1"));
    // close() answers false when the window refuses the close event, and the window must then
    // still be showing.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    window->showMinimized();
    // Hiding follows the minimise event and not the call itself, so the loop has to run before the
    // window disappears.
    ASSERT_TRUE(pumpUntil([&] { return !window->isVisible(); }));
    window->ShowWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());

    // The window goes first because it refers to the scheduler. The new pair is then built with
    // closing allowed.
    window.reset();
    scheduler.reset();
    open(true);
    window->show();
    EXPECT_TRUE(window->close());
}

TEST_F(Window, DoubleClickingAFailedJobShowsItsText) {
    settings(true);
    writePendingFile(folder.file(QStringLiteral("Pending.Dat")),
                     {{data(QStringLiteral("a.vrg")), kToDo, QString()},
                      {data(QStringLiteral("b.vrg")), 8, QStringLiteral("no backup folder")}});
    open();
    window->show();
    window->ListBox1DblClick();  // nothing selected: nothing happens
    window->jobList()->setCurrentRow(0);
    window->ListBox1DblClick();  // not failed: nothing either
    // No handler for a dialog has been set up to this point, so this confirms that both calls
    // above opened none.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    QString shown;
    // The handler has to be set before the double click, which returns only after the dialog is
    // closed. It gathers the text of the labels, so the check does not depend on which of them
    // carries the message.
    dialogs_test::whenModal([&shown](QWidget* dialog) {
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            shown += label->text();
        }
        dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    window->jobList()->setCurrentRow(1);
    window->ListBox1DblClick();
    EXPECT_TRUE(shown.contains(QStringLiteral("no backup folder")));
}

TEST_F(Window, DeletingAllJobsAsksFirst) {
    settings(true);
    writePendingFile(
        folder.file(QStringLiteral("Pending.Dat")),
        {{data(QStringLiteral("a.vrg")), kToDo, QString()}, {data(QStringLiteral("b.vrg")), 8, QString()}});
    open();
    window->show();
    // NO comes first because it must leave both jobs for the second round; YES then empties the
    // list.
    for (const char* answer : {"NO", "YES"}) {
        dialogs_test::whenModal(
            [answer](QWidget* dialog) { dialog->findChild<QPushButton*>(QLatin1String(answer))->click(); });
        window->DeleteAllClick();
        EXPECT_EQ(window->jobList()->count(), QLatin1String(answer) == QLatin1String("NO") ? 2 : 0);
    }
    // An emptied queue removes its file and does not leave an empty one behind.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Pending.Dat"))));
}

TEST_F(Window, TheChosenFolderBecomesTheBackupFolder) {
    settings(true);
    open();
    window->show();
    dialogs_test::whenModal([this](QWidget* dialog) {
        auto* chooser = qobject_cast<QFileDialog*>(dialog);
        // Inside the lambda a failed ASSERT leaves only the lambda, not the test.
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Verzeichnis wählen"));
        chooser->setDirectory(folder.file(QStringLiteral("data")));
        // QFileDialog's accept() is protected, so it is invoked by name through the meta object.
        QMetaObject::invokeMethod(chooser, "accept");
    });
    window->ChooseFolderClick();
    EXPECT_EQ(scheduler->backupFolder(), folder.file(QStringLiteral("data")));
    EXPECT_EQ(window->folderLabel()->text(), folder.file(QStringLiteral("data")));
    // A folder chosen by the operator is written to the settings file immediately.
    EXPECT_EQ(
        foundation::settings::ReadIniString(QStringLiteral("SYSTEM"), QStringLiteral("PATH"), QString()),
        folder.file(QStringLiteral("data")));

    // Cancelling must keep the folder chosen before, not clear it or return to the first one.
    dialogs_test::whenModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    window->ChooseFolderClick();
    EXPECT_EQ(scheduler->backupFolder(), folder.file(QStringLiteral("data")));
}

TEST_F(Window, ALanguageChangeRelabelsTheWindow) {
    // The text catalogue has to lie in the program folder before the window fetches its texts; the
    // window then starts in German.
    ASSERT_TRUE(
        QFile::copy(testpaths::qBinary("/bin/LSWITCH.DBF"), folder.file(QStringLiteral("LSWITCH.DBF"))));
    settings(true);
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Backupmodul"));
    foundation::text::LangClass().Switcher()->SetCurrentLanguage(foundation::text::lEnglish);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Backup module"));
    EXPECT_EQ(window->startButton()->text(), QStringLiteral("Start copying"));
    EXPECT_EQ(window->startStopItem()->text(), QStringLiteral("Start copying"));
    // The label shows a path and not a catalogue text, so relabelling must leave it alone.
    EXPECT_EQ(window->folderLabel()->text(), backupFolder());
}

}  // namespace
}  // namespace backup::ui
