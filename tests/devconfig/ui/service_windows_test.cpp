// The small service windows: the calibration words dialog and the read-out status window on the
// test clocks.
#include "config_ui_support.h"
#include "devconfig/ui/calibration_dialog.h"
#include "devconfig/ui/reading_status.h"
#include "foundation/app/global_notify.h"
#include "foundation/app/timer_pool.h"
#include "foundation/dialogs/printer_status.h"
#include "foundation/dialogs/validate_edit.h"
#include "platform/tick_clock.h"

#include "../../foundation/settings/program_dir_fixture.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace devconfig::uitest {
namespace {

using foundation::app::GlobalNotify;
using ui::TfrmReadingStatus;

TEST(CalibrationWords, WordsOfDigitsUpTo65535AreTakenTrailingBlanksLeftOut) {
    ensureApplication();
    ui::Tfrmc12c76 dialog;
    dialog.setC12Value(65535);
    dialog.setC76Value(7);
    EXPECT_EQ(dialog.c12Edit()->text(), QStringLiteral("65535"));
    const struct {
        const char* text;
        bool taken;
        std::uint16_t word;  // the stored word afterwards
    } cases[] = {
        {"65535", true, 65535}, {"65536", false, 65535}, {" 12", false, 65535}, {"12  ", true, 12},
        {"1a", false, 12},      {"", false, 12},         {"-1", false, 12},     {"0", true, 0},
    };
    // The cases build on each other because the dialog keeps its word between them. A rejected
    // text leaves the word of the last accepted one: "65536" leaves the 65535 set above, while
    // "1a", the empty text and "-1" leave the 12 taken from "12  ". Reordering the rows changes
    // the expected words.
    for (const auto& c : cases) {
        EXPECT_EQ(dialog.takeC12Text(QString::fromLatin1(c.text)), c.taken) << c.text;
        EXPECT_EQ(dialog.getC12Value(), c.word) << c.text;
    }
    EXPECT_EQ(dialog.getC76Value(), 7);
    // The edits check what the user typed when it is left.
    dialog.show();
    // The trailing blank is dropped here as in takeC12Text, and 70000, being above 65535, leaves
    // 4711 in place.
    typeInto(dialog.c76Edit(), QStringLiteral("4711 "));
    EXPECT_EQ(dialog.getC76Value(), 4711);
    typeInto(dialog.c76Edit(), QStringLiteral("70000"));
    EXPECT_EQ(dialog.getC76Value(), 4711);
    saveScreenshot(&dialog, QStringLiteral("calibration_words"));
}

// Runs the status window on two hand-driven clocks: ticks limits how often reports may turn the
// globe, ms drives the timer pool. Each can be advanced without the other, so a test can tell
// which of them caused a step.
class ReadingStatusTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        ensureApplication();
        foundation::app::CreateGlobalNotify();
        platform::setTickClock(&ticks);
        GlobalNotify()->timerPool().setClock([this] { return ms; });
        // Frame 5 is missing.
        TfrmReadingStatus::setFrameSource([](const QString& name) {
            return name == QStringLiteral("WORLD5")
                       ? QPixmap()
                       : foundation::dialogs::TfrmPrinterStatus::worldFrame(name);
        });
        // Installed before any window exists, so a test can see that a window takes the status
        // handler over while it lives and puts this one back when destroyed.
        GlobalNotify()->SetOnStatus([this](std::uint16_t) { ++previousCalls; });
    }
    void TearDown() override {
        // The frame source, the hub's handlers and the tick clock are global, and several of them
        // point into this fixture, so they are reset before its members go away.
        TfrmReadingStatus::setFrameSource(nullptr);
        GlobalNotify()->SetOnStatus(nullptr);
        GlobalNotify()->setUserCancel({});
        GlobalNotify()->timerPool().setClock({});
        platform::setTickClock(nullptr);
        ProgramDirTest::TearDown();
    }
    // Steps the globe made since the last call (the missing frame 5 is passed without a step).
    int steps() {
        const int now = TfrmReadingStatus::frameNumber();
        int moved = 0;
        // Walks forward from the last seen frame, wrapping from kFrameCount to 1. From 4 to 6 it
        // passes 5 uncounted and returns 1. A full turn between two calls would count as 0.
        for (int f = lastFrame; f != now;) {
            f = f >= TfrmReadingStatus::kFrameCount ? 1 : f + 1;
            if (f != 5)
                ++moved;
        }
        lastFrame = now;
        return moved;
    }
    static QString line(const QWidget& w, const char* name) {
        return w.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    platform::ManualTickClock ticks;
    std::int64_t ms = 0;
    int previousCalls = 0;
    // The frame number is static and carries over from earlier windows, so counting starts from
    // its current value rather than from 1.
    int lastFrame = TfrmReadingStatus::frameNumber();
};

TEST_F(ReadingStatusTest, TheGlobeTurnsOncePerTickOnReportsAndEvery50MsAnyway) {
    auto window = std::make_unique<TfrmReadingStatus>();
    // The result is dropped on purpose: this only sets the baseline for the counts that follow.
    steps();
    GlobalNotify()->DoCall();
    EXPECT_EQ(steps(), 0) << "not within the tick in which the window was made";
    ticks.advance();
    // Five reports within one tick move the globe by a single frame.
    for (int i = 0; i < 5; ++i)
        GlobalNotify()->DoCall();
    EXPECT_EQ(steps(), 1);
    ticks.advance();
    GlobalNotify()->DoCall();
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(previousCalls, 0) << "the handler from before is not called meanwhile";

    // Without reports: one frame every 50 ms.
    for (int i = 0; i < 3; ++i) {
        // The tick clock stands still here, in a tick that has already had its step, so these
        // steps come from the timer alone.
        ms += 50;
        GlobalNotify()->timerPool().fireDue();
    }
    EXPECT_EQ(steps(), 3);
    // A missing frame is skipped.
    while (TfrmReadingStatus::frameNumber() != 4)
        window->Animate();
    window->Animate();
    EXPECT_EQ(TfrmReadingStatus::frameNumber(), 6);

    // The next read-out goes on from the frame this one reached.
    window.reset();
    EXPECT_EQ(previousCalls, 0);
    GlobalNotify()->DoCall();
    EXPECT_EQ(previousCalls, 1) << "the handler from before is back";
    auto next = std::make_unique<TfrmReadingStatus>();
    // A new window does not reset the globe; its own 50 ms timer then takes it from 6 to 7.
    EXPECT_EQ(TfrmReadingStatus::frameNumber(), 6);
    ms += 50;
    GlobalNotify()->timerPool().fireDue();
    EXPECT_EQ(TfrmReadingStatus::frameNumber(), 7);
}

TEST_F(ReadingStatusTest, LinesFromTheHubAndCancelOnceTheEngineAllowsIt) {
    auto window = std::make_unique<TfrmReadingStatus>();
    window->show();
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Speicherauslesen"));
    EXPECT_FALSE(window->cancelButton()->isVisible());
    EXPECT_FALSE(window->cancelButton()->isEnabled());
    GlobalNotify()->setVariable1String(QStringLiteral("Systemtabelle Halle"));
    GlobalNotify()->setVariable2String(QStringLiteral("Gerät 291, Kanal 3"));
    // The number picks the label: 7 sets the title line, 1 the same first line that the hub's
    // first string fills.
    window->SetCapt(7, QStringLiteral("Titel neu"));
    EXPECT_EQ(line(*window, "Zeile1"), QStringLiteral("Systemtabelle Halle"));
    EXPECT_EQ(line(*window, "Zeile2"), QStringLiteral("Gerät 291, Kanal 3"));
    EXPECT_EQ(line(*window, "Titel"), QStringLiteral("Titel neu"));
    window->SetCapt(1, QStringLiteral("Zeile eins"));
    EXPECT_EQ(line(*window, "Zeile1"), QStringLiteral("Zeile eins"));
    window->SetCapt(3, QStringLiteral("Bitte warten, Meßgerätespeicher wird ausgelesen"));

    int cancels = 0;
    GlobalNotify()->setUserCancel([&cancels] { ++cancels; });  // raises status code 3
    ASSERT_TRUE(window->cancelButton()->isVisible());
    EXPECT_TRUE(window->cancelButton()->isEnabled());
    window->cancelButton()->click();
    window->cancelButton()->click();
    // Each click reaches the callback; the first one does not lock the button.
    EXPECT_EQ(cancels, 2);
    window->Animate();
    saveScreenshot(window.get(), QStringLiteral("reading_status"));

    window.reset();
    EXPECT_FALSE(GlobalNotify()->OnVariable1String());
    EXPECT_FALSE(GlobalNotify()->OnVariable2String());
    // With its string handlers and timer gone from the hub, nothing there can call into the
    // destroyed window.
    EXPECT_EQ(GlobalNotify()->timerPool().count(), 0);
}

}  // namespace
}  // namespace devconfig::uitest
