#include "events/plugin_host/ui/pen_config.h"
#include "events/plugin_host/plugin_host_fixture.h"
#include "foundation/dialogs/dialog_test_support.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace events::plugin_host::test {
namespace {

class PenConfigTest : public PlugInHostTest {
protected:
    void SetUp() override {
        dialogs_test::ensureApplication();
        PlugInHostTest::SetUp();
    }
};

TEST_F(PenConfigTest, APlugInConfiguredIntoReadinessRunsAtTheNextAlarm) {
    install("tp_ready");
    install("tp_unready");
    ASSERT_TRUE(start());
    TfrmPenConfig dialog;
    ASSERT_EQ(dialog.chkList()->count(), 2);
    EXPECT_EQ(dialog.chkList()->item(0)->text(), "Ready");
    EXPECT_EQ(dialog.chkList()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(dialog.chkList()->item(1)->checkState(), Qt::Unchecked);
    // The mark is not an input.
    dialog.chkList()->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(dialog.chkList()->item(1)->checkState(), Qt::Unchecked);
    dialog.show();
    dialogs_test::saveScreenshot(&dialog, "plugin_config");

    dialog.chkList()->item(1)->setSelected(true);
    dialog.configureButton()->click();
    EXPECT_EQ(dialog.chkList()->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(count("Unready", "NotifyConfigure"), 1);
    EXPECT_EQ(PenRunClass()->threadCount(), 2);

    alarms::pendingPlugInRuns() = 1;
    PenRunClass()->RunAll();
    ASSERT_TRUE(testsupport::pumpUntil([] { return PenRunClass()->getAllDone(); }));
    EXPECT_EQ(plugInEvents(), (QStringList{"Ready (0815)|1", "Unready (configured)|1"}));
}

TEST_F(PenConfigTest, ConfiguringDoesNothingWhileARunIsBusy) {
    install("tp_slow");
    ASSERT_TRUE(start());
    TfrmPenConfig dialog;
    alarms::pendingPlugInRuns() = 1;
    PenRunClass()->RunAll();
    dialog.chkList()->item(0)->setSelected(true);
    dialog.configureButton()->click();
    EXPECT_EQ(count("Slow", "NotifyConfigure"), 0);
    ASSERT_TRUE(testsupport::pumpUntil([] { return PenRunClass()->getAllDone(); }));
}

TEST_F(PenConfigTest, NoPlugInsGiveAnEmptyList) {
    ASSERT_TRUE(start());
    TfrmPenConfig dialog;
    EXPECT_EQ(dialog.chkList()->count(), 0);
    dialog.configureButton()->click();
    EXPECT_EQ(PenRunClass()->threadCount(), 0);
}

}  // namespace
}  // namespace events::plugin_host::test
