#include "foundation/dialogs/ending_dialogs.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/settings/program_dir_fixture.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

#include <gtest/gtest.h>

using namespace foundation::dialogs;

namespace {

class EndingDialogsTest : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
};

// A box that waits for an answer, with a second box opened over it, when the end is asked for: both
// come back as cancelled, the inner one first, and a box that opens during the end comes back at once.
// A progress window is work under way and stays.
TEST_F(EndingDialogsTest, TheEndCancelsTheOpenBoxesAndEveryOneThatOpensLater) {
    EndingDialogs ending;
    QProgressDialog progress;
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.show();
    std::vector<std::int16_t> answers;
    dialogs_test::whenModal([&](QWidget*) {
        // Inside the outer box: the inner box, and the end asked for while both wait.
        dialogs_test::whenModal([&](QWidget*) { ending.endNow(); });
        answers.push_back(ShowMessageBox("inner", mt::Warning, mb::Yes | mb::No, false, 0));
    });
    answers.push_back(ShowMessageBox("outer", mt::Error, mb::OK, false, 0));
    EXPECT_EQ(answers, (std::vector<std::int16_t>{mr::Cancel, mr::Cancel}));
    EXPECT_TRUE(ending.ending());

    // No one answers this one: without the end it would wait for ever.
    EXPECT_EQ(ShowMessageBox("during the end", mt::Warning, mb::OK, false, 0), mr::Cancel);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &progress);
}

// Before the end is asked for, boxes wait for their answer as ever.
TEST_F(EndingDialogsTest, BeforeTheEndABoxWaitsForItsAnswer) {
    EndingDialogs ending;
    const dialogs_test::BoxAnswerer answerer("YES");
    EXPECT_EQ(ShowMessageBox("question", mt::Confirmation, mb::Yes | mb::No, false, 0), mr::Yes);
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_FALSE(ending.ending());
}

}  // namespace
