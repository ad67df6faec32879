// The windows of the automatic read-out: what opening the scheduler asks of the main window, and the
// settings dialog's refusal to start with the modem but no number.
#include "logger/protocol/ui/auto_readout_forms.h"
#include "../../connect/ui/modem_ui_support.h"
#include "../../form_language_support.h"
#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/rlm.h"
#include "logger/logger_settings.h"
#include "logger/protocol/transfer.h"
#include "platform/message_target.h"

#include <QCoreApplication>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace logger::protocol::ui {
namespace {

using foundation::main_messages::kAutoReadOutDue;
using foundation::main_messages::kClearLoggerMemories;

// Records the read-out messages posted to the main window, in order.
class AutoReadoutWindows : public ProgramDirTest {
protected:
    // The base fixture goes first, before anything here touches settings. The handlers are in
    // place before the target is set, so that no posted message reaches a target that would not
    // record it.
    void SetUp() override {
        ProgramDirTest::SetUp();
        modemui::ensureApplication();
        // Each handler captures its own m by value and appends it, so the vector holds the order
        // of arrival across both messages.
        for (int m : {kAutoReadOutDue, kClearLoggerMemories})
            main.setHandler(m, [this, m](platform::WParam, platform::LParam) {
                messages.push_back(m);
                return platform::LResult{0};
            });
        platform::setMainMessageTarget(main.handle());
    }
    void TearDown() override {
        // The target is reset while the member main still exists; the fixture destroys it only
        // afterwards, and a later post must not go to its handle.
        platform::setMainMessageTarget(0);
        ProgramDirTest::TearDown();
    }
    // Runs the pending events, which is when posted messages reach the handlers. Call it after an
    // action and before comparing messages.
    void deliver() { QCoreApplication::processEvents(); }

    platform::MessageTarget main;
    std::vector<int> messages;
};

TEST_F(AutoReadoutWindows, OpeningWithoutSettingsClearsThenReads) {
    // Declared before the window because the hook writes to it by reference, once more when the
    // window is destroyed.
    std::function<void(bool)> lock;
    AutoReadoutHooks hooks;
    hooks.setLockHandler = [&](std::function<void(bool)> h) { lock = std::move(h); };
    // The arguments run month, day, hour, minute, second, year: Saturday 15 June 2024, 0:05:13.
    // The window gets this as a fixed clock, so the expected times are exact.
    const std::int32_t now = foundation::time::rlm().ConvertDateTimeToSecs(6, 15, 0, 5, 13, 2024);
    {
        TfrmRunAutoSP window(hooks, [now] { return now; });
        window.show();
        deliver();
        EXPECT_EQ(messages, (std::vector<int>{kClearLoggerMemories, kAutoReadOutDue}));
        // Without settings the interval is five minutes: 0:05:13 gives 0:10:13.
        EXPECT_EQ(window.schedule().next,
                  foundation::time::rlm().ConvertDateTimeToSecs(6, 15, 0, 10, 13, 2024));
        EXPECT_TRUE(window.log()->toPlainText().contains("Samstag"))
            << window.log()->toPlainText().toStdString();
        ASSERT_TRUE(lock);
        // Locked during a read-out: it cannot be closed.
        lock(true);
        EXPECT_FALSE(window.close());
        lock(false);
        modemui::saveScreenshot(&window, "auto_readout_scheduler");
        // The tool bar's button asks for a read-out at once.
        messages.clear();
        window.nextQueryButton()->click();
        deliver();
        // Only the read-out is asked for here; clearing the memories belongs to opening the
        // window.
        EXPECT_EQ(messages, std::vector<int>{kAutoReadOutDue});
    }
    // On destruction the window passes an empty function to the hook, so its host keeps no call
    // into a window that is gone.
    EXPECT_FALSE(lock) << "the lock handler goes with the window";
}

TEST_F(AutoReadoutWindows, StartingWithTheModemNeedsANumber) {
    TfrmAutoSpLesen dialog({});
    dialog.show();
    // Without settings: reading at start wins over clearing.
    EXPECT_TRUE(dialog.readOnStart()->isChecked());
    EXPECT_FALSE(dialog.clearOnStart()->isChecked());
    // The two boxes exclude each other: ticking one takes the tick from the other. This choice is
    // what the saved settings are checked for at the end.
    dialog.clearOnStart()->click();
    EXPECT_FALSE(dialog.readOnStart()->isChecked());
    // The modem is the connection settings' choice, off until chosen; the box writes it at once.
    EXPECT_FALSE(dialog.modem()->isChecked());
    dialog.modem()->click();
    ASSERT_TRUE(dialog.modem()->isChecked());
    EXPECT_TRUE(foundation::settings::readUseModem());
    dialog.number()->clear();
    int boxes = 0;
    // Set up before Starten, because a modal box holds up its caller until it is closed. The
    // button is found by its object name.
    modemui::whenModal([&](QWidget* box) {
        ++boxes;
        if (auto* ok = box->findChild<QPushButton*>(QStringLiteral("OK")))
            ok->click();
    });
    dialog.Starten();
    EXPECT_EQ(boxes, 1);
    // The refused start leaves the result at 0 and the dialog open, so the number can be entered
    // and Starten called again.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.isVisible());
    modemui::saveScreenshot(&dialog, "auto_readout_settings");
    dialog.number()->setText("0123");
    dialog.setSchedule(2);
    dialog.Starten();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Read back from the stored settings, not from the dialog. The number is kept as text, so the
    // leading zero of 0123 survives.
    const AutoReadoutSettings s = readAutoReadoutSettings();
    EXPECT_EQ(s.timeDiff, 2);
    EXPECT_EQ(s.number, "0123");
    EXPECT_TRUE(s.delMemOnStart);
    EXPECT_FALSE(s.readOnStart);
    EXPECT_EQ(CurrentDialNumber(), "0123");
}

TEST_F(AutoReadoutWindows, TheWindowsFollowALanguageSwitch) {
    ASSERT_TRUE(form_language::installBuiltDatabase(folder()));
    TfrmAutoSpLesen settings({});
    // Taken before the switch, so that any text still equal afterwards shows up in the list, which
    // has to be empty.
    const auto german = form_language::namedTexts(&settings);
    EXPECT_EQ(settings.windowTitle(), "Automatische Abfrage definieren");
    // The settings dialog exists already and must change in place; the scheduler below is built
    // after the switch and must start in English.
    form_language::LanguageScope english(foundation::text::lEnglish);
    EXPECT_EQ(form_language::unchangedTexts(german, form_language::namedTexts(&settings)), QStringList{});
    EXPECT_EQ(settings.modem()->text(), "Use the modem");
    // Opened in English: its own texts and the line of the next query.
    const std::int32_t now = foundation::time::rlm().ConvertDateTimeToSecs(6, 15, 0, 5, 13, 2024);
    TfrmRunAutoSP scheduler({}, [now] { return now; });
    EXPECT_EQ(scheduler.windowTitle(), "Automatic query");
    EXPECT_EQ(scheduler.closeButton()->toolTip(), "End the automatic query");
    EXPECT_EQ(scheduler.nextQueryButton()->toolTip(), "Start the automatic query by hand...");
    EXPECT_TRUE(scheduler.log()->toPlainText().startsWith("Next query: Saturday, "))
        << scheduler.log()->toPlainText().toStdString();
    modemui::saveScreenshot(&settings, "auto_readout_settings_english");
}

}  // namespace
}  // namespace logger::protocol::ui
