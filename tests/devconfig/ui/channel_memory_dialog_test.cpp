// The channel memory clearing dialog offscreen over simulated networks: its list, "Ausführen" only
// with a selection, the question before clearing ("Nein" clears nothing), the panel disabled while
// clearing and enabled again, the report of what was cleared, "Alle Kanäle", and the position it
// keeps.

#include "../channel_memory_rig.h"
#include "config_ui_support.h"
#include "devconfig/ui/channel_memory_dialog.h"
#include "foundation/dialogs/fm_od_list_view.h"
#include "foundation/settings/ini.h"
#include "foundation/dialogs/dialog_test_support.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace devconfig::uitest {
namespace {

using foundation::controls::TODSelectMode;
using ui::TfrmKanalSpeicherLoeschen;

class ChannelMemoryDialog : public testing::ChannelMemoryRig {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    ui::ChannelMemoryParts parts() {
        ui::ChannelMemoryParts p;
        p.tables = &tables;
        p.engine = engine.get();
        p.lines = [this] { return views(); };
        p.steps.showStatus = [this](const QString& text) {
            statuses << text;
            panelEnabledWhileShowing.push_back(dialog && dialog->panel()->isEnabled());
        };
        p.steps.delayTicks = [](std::int64_t) {};
        return p;
    }
    TfrmKanalSpeicherLoeschen* dialog = nullptr;
    QStringList statuses;
    std::vector<bool> panelEnabledWhileShowing;
};

TEST_F(ChannelMemoryDialog, ExecuteClearsTheSelectedEntriesWithThePanelDisabledAndAllChannelsClearsEvery) {
    threeNetworks(false);
    {
        TfrmKanalSpeicherLoeschen window(parts());
        dialog = &window;
        window.show();
        ASSERT_EQ(window.list()->Items().Count(), 3);  // device 1 channel 1, device 3 channels 1 and 2
        EXPECT_EQ(window.list()->Columns().Count(), 5);
        EXPECT_TRUE(window.list()->has(foundation::controls::TODListViewOption::loMultiSelect));
        EXPECT_FALSE(window.runButton()->isEnabled()) << "nothing selected";

        window.list()->SetItemSelection(0, TODSelectMode::Single);
        window.list()->SetItemSelection(2, TODSelectMode::Toggle);
        window.All_LinesClick();
        ASSERT_TRUE(window.runButton()->isEnabled());
        saveScreenshot(&window, "devconfig_channel_memory");
        {
            // The question comes first: "Nein" clears nothing.
            dialogs_test::BoxAnswerer no(QStringList{QStringLiteral("NO"), QStringLiteral("OK")});
            window.runButton()->click();
            ASSERT_EQ(no.count(), 1);
            EXPECT_TRUE(no.lastText().contains(QStringLiteral("löschen (2)"))) << no.lastText().toStdString();
        }
        EXPECT_TRUE(statuses.isEmpty());
        EXPECT_EQ(sent(*serial, "%1") + sent(*tcp, "%1") + sent(*tcp, "%2"), 0u) << "cleared without a yes";
        dialogs_test::BoxAnswerer yes(QStringList{QStringLiteral("YES"), QStringLiteral("OK")});
        window.runButton()->click();
        ASSERT_EQ(yes.count(), 2) << "a question and a report";
        const QString report = yes.texts().join(QLatin1Char('\n'));
        // The rig's device 3 refuses to clear its channel 2: the report says so.
        EXPECT_TRUE(report.contains(QStringLiteral("Speicher gelöscht (1):\n  IX01/M01"))) << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("nicht gelöscht (1):\n  IX03/M02"))) << report.toStdString();

        ASSERT_EQ(statuses.size(), 5);  // two entries, before and after, then cleared
        EXPECT_EQ(statuses.last(), QString());
        for (bool enabled : panelEnabledWhileShowing)
            EXPECT_FALSE(enabled);
        EXPECT_TRUE(window.panel()->isEnabled());
        EXPECT_TRUE(window.runButton()->isEnabled());
        EXPECT_EQ(sent(*serial, "%1"), 1u);
        EXPECT_EQ(sent(*tcp, "%1"), 0u) << "not selected";
        EXPECT_EQ(sent(*tcp, "%2"), 1u);

        window.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
        EXPECT_EQ(yes.count(), 4);
        EXPECT_EQ(sent(*serial, "%1"), 2u);
        EXPECT_EQ(sent(*tcp, "%1"), 1u);
        EXPECT_EQ(sent(*tcp, "%2"), 2u);
        EXPECT_FALSE(engine->getOpen()) << "the dialog opened the connections and closed them again";
        window.move(40, 50);
        dialog = nullptr;
    }
    EXPECT_EQ(foundation::settings::ReadIniInteger("IXONDELKANMEM", "Left", -1), 40);
}

}  // namespace
}  // namespace devconfig::uitest
