// The MKT progress window driven by the job's message codes: the message line, the cancel button, the
// question before cancelling, the window leaving the screen for the job's preview and the timer that
// ends the job after the report was shown.
#include "reports/mkt/ui/mkt_process_form.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/services.h"
#include "foundation/settings/program_dir_fixture.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace reports::mkt::ui {
namespace {

namespace kind = foundation::transmit_kind;

class MktProcessFormTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        dialogs_test::ensureApplication();
    }
};

TEST_F(MktProcessFormTest, MessagesAndCancelButton) {
    TfrmMKTProcess form;
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    form.show();
    form.jobMessage(kind::kProgressText, QStringLiteral("Lade 24_03_01.vrg"));
    EXPECT_EQ(form.messageLine()->text(), QStringLiteral("Lade 24_03_01.vrg"));
    EXPECT_FALSE(form.messageLine()->font().bold());
    EXPECT_EQ(form.messageLine()->font().pointSize(), 9);
    form.jobMessage(kind::kHideCancel, {});
    EXPECT_FALSE(form.cancelButton()->isEnabled());
    dialogs_test::saveScreenshot(&form, QStringLiteral("mkt_process"));
    form.jobMessage(kind::kShowCancel, {});
    EXPECT_TRUE(form.cancelButton()->isEnabled());
    form.jobMessage(kind::kErrorText, QStringLiteral("EInOutError. \"Datei defekt\""));
    EXPECT_TRUE(form.messageLine()->font().bold());
    EXPECT_EQ(form.messageLine()->text(), QStringLiteral("EInOutError. \"Datei defekt\""));
    dialogs_test::saveScreenshot(&form, QStringLiteral("mkt_process_error"));
}

TEST_F(MktProcessFormTest, CancelAsksUnlessNoQuestionIsNeeded) {
    struct Case {
        const char* what;
        bool mayClose;
        const char* answer;
        bool terminated;
        int questions;
    } const cases[] = {
        {"no question needed", true, "NO", true, 0},
        {"asked, yes", false, "YES", true, 1},
        {"asked, no", false, "NO", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmMKTProcess form;
        bool terminated = false;
        form.OnTerminate = [&terminated] { terminated = true; };
        form.OnCouldCloseWithoutQuestion = [&c] { return c.mayClose; };
        dialogs_test::BoxAnswerer answerer(c.answer);
        form.cancelButton()->click();
        EXPECT_EQ(terminated, c.terminated);
        EXPECT_EQ(answerer.count(), c.questions);
    }
}

TEST_F(MktProcessFormTest, TimerEndsTheJobAfterThreeSeconds) {
    dialogs_test::ManualTimers timers;
    TfrmMKTProcess form;
    int terminated = 0;
    form.OnTerminate = [&terminated] { ++terminated; };
    timers.advance(5000);
    EXPECT_EQ(terminated, 0) << "off until installed";
    form.jobMessage(kind::kStartMktCloseTimer, {});
    timers.advance(2999);
    EXPECT_EQ(terminated, 0);
    timers.advance(1);
    EXPECT_EQ(terminated, 1);
    timers.advance(6000);
    EXPECT_EQ(terminated, 1) << "only the first tick";
}

// The job copy shows its report in its own preview (code 7 comes just before): the progress window,
// which stays on top with its cancel button off, would hide the report's MKT values. It leaves the
// screen and still ends the job after the report was shown.
TEST_F(MktProcessFormTest, LeavesTheScreenWhenTheJobShowsItsReport) {
    dialogs_test::ManualTimers timers;
    TfrmMKTProcess form;
    int terminated = 0;
    form.OnTerminate = [&terminated] { ++terminated; };
    form.show();
    form.jobMessage(kind::kProgressText, QStringLiteral("Der Report wird erzeugt"));
    form.jobMessage(kind::kHideCancel, {});
    ASSERT_TRUE(form.isVisible());
    form.jobMessage(kind::kProgressText, QStringLiteral("Der Report wird angezeigt"));
    form.jobMessage(kind::kBringToTop, {});
    EXPECT_FALSE(form.isVisible()) << "above the preview";
    form.jobMessage(kind::kStartMktCloseTimer, {});
    form.jobMessage(kind::kProgressText, QStringLiteral("Der Report wird geschlossen"));
    EXPECT_FALSE(form.isVisible()) << "back over the screen after the preview";
    timers.advance(3000);
    EXPECT_EQ(terminated, 1);
}

}  // namespace
}  // namespace reports::mkt::ui
