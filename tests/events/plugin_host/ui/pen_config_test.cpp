#include "events/plugin_host/ui/pen_config.h"
#include "events/plugin_host/plugin_host_fixture.h"
#include "foundation/app/instance_marker.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/text/lang.h"

#include <QListWidget>
#include <QPushButton>

#include <QApplication>

#include <gtest/gtest.h>

#include <optional>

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

// Only the first instance of the program loads the plug-ins: a second one's list says so instead of
// looking like a folder without plug-ins, and the line is no plug-in to configure. The host learns it
// from the instance markers, as the program's start tells it (the first instance holds the marker of
// the runtime folder they share).
TEST_F(PenConfigTest, ASecondInstancesListSaysWhyItHasNoPlugIns) {
    install("tp_ready");
    const QString why = foundation::text::GetText(0, QStringLiteral("StResPlugInsOfFirstInstance"));
    const QString marker = folder() + QStringLiteral("instance.lock");
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "second instance" : "first instance");
        unload();
        std::optional<foundation::app::InstanceMarker> first;
        if (second)
            first.emplace(marker);
        const foundation::app::InstanceMarker mine(marker);
        ASSERT_TRUE(start(10000, mine.anotherInstanceRunning()));
        TfrmPenConfig dialog;
        ASSERT_EQ(dialog.chkList()->count(), 1);
        QListWidgetItem* item = dialog.chkList()->item(0);
        EXPECT_EQ(item->text(), second ? why : QStringLiteral("Ready"));
        EXPECT_EQ(item->flags() == Qt::NoItemFlags, second) << "the reason is no entry";
        // The note is read whole at the dialog's own size: it wraps within the list.
        dialog.show();
        QApplication::processEvents();
        const QRect shown = dialog.chkList()->visualItemRect(item);
        const QRect room = dialog.chkList()->viewport()->rect();
        EXPECT_LE(shown.right(), room.right());
        const QRect wrapped = dialog.chkList()->fontMetrics().boundingRect(
            QRect(0, 0, shown.width() - 8, 10000), Qt::TextWordWrap, item->text());
        EXPECT_LE(wrapped.height(), shown.height()) << item->text().toStdString();
        const int before = count("Ready", "NotifyConfigure");
        dialog.chkList()->selectAll();
        dialog.configureButton()->click();
        EXPECT_EQ(count("Ready", "NotifyConfigure") - before, second ? 0 : 1);
    }
}

}  // namespace
}  // namespace events::plugin_host::test
