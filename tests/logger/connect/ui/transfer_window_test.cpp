// The transfer window offscreen: message rows, meters, the image write as a modal job against the
// simulated network on a pseudo-terminal, the shared window and the cancel button of a read-out.
#include "logger/connect/ui/transfer_window.h"

#include "foundation/settings/ini.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/time/rlm.h"
#include "logger/connect/connection_manager.h"
#include "logger/images/can_display.h"
#include "logger/images/image_factory.h"
#include "logger/protocol/dect_settings.h"
#include "logger/protocol/readout_stream.h"
#include "logger/protocol/transfer.h"
#include "logger/tables/systemtabelle.h"
#include "modem_ui_support.h"
#include "platform/idle_tick_clock.h"

#include "../../protocol/sim_line_support.h"
#include "../../protocol/sim_process_support.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace logger::connect {
namespace {

using ixonsim::testing::Route;
using ixonsim::testing::SimulatorProcess;

// Exercises the transfer window at three depths: directly through its setters, through Run with an
// engine and a connection manager, and through the shared window that getBrannorTrans hands out.
// Where data really moves, the engine talks to a simulator process over a pseudo-terminal or to an
// in-process simulated line, while timers look at the window from inside the blocking call. The
// fixture supplies the application object, the DECT settings and a fast tick clock. Engine, memory
// stream, read delay and network services are program-wide state, so a test that changes them puts
// them back itself.
class TransferWindowTest : public ProgramDirTest {
protected:
    // Qt needs an application object before the first widget is constructed, so it is ensured
    // here, ahead of each test body that builds a window.
    void SetUp() override {
        ProgramDirTest::SetUp();
        modemui::ensureApplication();
        protocol::LoadDectSettings();
        platform::setTickClock(&shortTicks);
    }
    // Undone in reverse: the shared window goes while the fast clock is still installed, and the
    // clock pointer is reset before the member shortTicks dies, as it would otherwise dangle into
    // the next test.
    void TearDown() override {
        DestroyBrannorTrans();
        platform::setTickClock(nullptr);
        ProgramDirTest::TearDown();
    }
    // Short ticks that count only while nothing has work to do: tick counts stay, waits shrink.
    testsupport::IdleTickClock shortTicks{std::chrono::milliseconds(5)};
};

TEST_F(TransferWindowTest, MessageRowsCentringAndSavedTexts) {
    TfrmBrannorTrans w;
    struct Case {
        QString text;
        std::array<const char*, 5> rows;
    };
    // Two separators are covered: the two characters backslash and N, and a carriage return. The
    // first piece lands in row 0, the following ones in the rows below it.
    const Case cases[] = {
        {"Titel\\NZeile", {"Titel", "Zeile", "", "", ""}},
        {"a\rb\rc", {"a", "b", "c", "", ""}},
        {"t\\N1\\N2\\N3\\N4\\N5", {"t", "1", "2", "3", "4"}},  // the sixth piece is dropped
        {"nur Titel", {"nur Titel", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        // The rows are emptied by hand because a shorter text leaves the lower rows alone: further
        // down, "Zeile" is still in row 1 after "Links" was set. Without this, "nur Titel" would
        // find pieces of the case before it.
        for (int i = 0; i < 5; ++i)
            w.SetCapt(i, {});
        w.SetMldString(c.text);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(w.caption(i), QString::fromLatin1(c.rows[std::size_t(i)])) << c.text.toStdString() << i;
    }
    // Index 7 lies beyond the rows 0 to 4 used above. The call only has to return; no row is
    // compared afterwards.
    w.SetCapt(7, "ignored");

    // Centring also shrinks the heading from 12 to 10 points, so the next plain text has to bring
    // back both the alignment and the size.
    w.SetMldStringCentered("Mitte\\NZeile");
    EXPECT_TRUE(w.label(0)->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(w.label(0)->font().pointSize(), 10);
    w.SetMldString("Links");
    EXPECT_FALSE(w.label(0)->alignment() & Qt::AlignHCenter);  // the centring was given back
    EXPECT_EQ(w.label(0)->font().pointSize(), 12);
    EXPECT_EQ(w.label(1)->font().pointSize(), 10);

    w.Restorelt();  // nothing saved: nothing changes
    EXPECT_EQ(w.caption(0), "Links");
    w.SetFormCaption("Kopie");
    // The backup holds the rows and the window title together. The title is changed to "anders"
    // after it, so finding "Kopie" again shows that the restore brought back the saved title and
    // not just the rows.
    w.BackUpAndClear();
    EXPECT_EQ(w.caption(0), "");
    w.SetFormCaption("anders");
    w.Restorelt();
    EXPECT_EQ(w.caption(0), "Links");
    EXPECT_EQ(w.caption(1), "Zeile");
    EXPECT_EQ(w.windowTitle(), "Kopie");
}

TEST_F(TransferWindowTest, MetersAndHeights) {
    TfrmBrannorTrans w;
    EXPECT_EQ(w.height(), 88);
    EXPECT_EQ(w.width(), 457);
    w.InitializeGetBlocks(0);
    w.ProgressgetBlocks(1);
    EXPECT_EQ(w.blockMeter()->percent(), 100);  // a total of 0 counts as 1
    // One block of three is 33.3 percent, and the meter reports the whole number 33.
    w.InitializeGetBlocks(3);
    w.ProgressgetBlocks(1);
    EXPECT_EQ(w.blockMeter()->percent(), 33);

    // A negative step marks a failure by turning the meter red. The next regular step has to bring
    // the normal colour back, and 48 of 96 steps gives 50 percent.
    w.imageProgress(-1);
    EXPECT_EQ(w.blockMeter()->usedColour(), QColor(Qt::red));
    w.imageProgress(48);  // no image: the two-channel logger's 96 steps
    EXPECT_EQ(w.blockMeter()->usedColour(), QColor(0x00, 0xC1, 0x96));
    EXPECT_EQ(w.blockMeter()->percent(), 50);

    // Starting the line count brings up the second meter: the window grows from 88 to 96 while the
    // block panel takes a height of 16.
    w.InitializeGetLines(10);
    w.ProgressgetLines(5);
    EXPECT_TRUE(w.linePanel()->isVisibleTo(&w));
    EXPECT_EQ(w.blockPanel()->height(), 16);
    EXPECT_EQ(w.height(), 96);
    EXPECT_EQ(w.lineMeter()->percent(), 50);
    w.SetMldString("Lese Speicher\\NKanal 1");
    modemui::saveScreenshot(&w, "transfer_window_meters");

    // A fresh window, so that the line panel shown above has no part in these heights. Message
    // mode alone gives 67, after DoubleHeight it gives 80, and leaving message mode returns to the
    // initial 88.
    TfrmBrannorTrans m;
    m.SetOnlyMessage(true);
    EXPECT_EQ(m.height(), 67);
    EXPECT_FALSE(m.blockPanel()->isVisibleTo(&m));
    m.DoubleHeight();
    m.SetOnlyMessage(true);
    EXPECT_EQ(m.height(), 80);
    m.SetOnlyMessage(false);
    EXPECT_EQ(m.height(), 88);
}

TEST_F(TransferWindowTest, RunWithoutCanIdOrConnectionGivesTwo) {
    TConnectionManager manager;
    protocol::TTransfer engine;
    engine.useConnectionManager(&manager);
    const auto image = images::createImage(images::ImageKind::GroupActuator);
    TfrmBrannorTrans w;
    w.setEngine(&engine);
    w.setImage(image.get());
    EXPECT_EQ(w.Run(), 2);  // no CAN id

    // The port is written to the settings before AddStandardSerial, which is given no port name
    // itself. The path names a terminal that does not exist, so this time the CAN id is there and
    // the opening is what fails.
    foundation::settings::WriteIniString("COMSETTINGS", "Com", folder() + "no-such-terminal");
    bool created = false;
    const std::int32_t handle = manager.AddStandardSerial(created);
    w.setCanId(50);
    w.SetConnectionHandle(handle);
    engine.OpenShouldHandleExceptions(false);
    manager.SetOpenShouldHandleExceptions(false);
    EXPECT_EQ(w.Run(), 2);
    // A run that could not start must not leave its window on the screen.
    EXPECT_FALSE(w.isVisible());
}

TEST_F(TransferWindowTest, RunWritesTheImageOnAPseudoTerminalAndGivesOne) {
    SimulatorProcess sim(Route::SocatPty,
                         {R"({"devices": [{"canId": 40, "type": 30}]})", {}, {"--baud", "57600"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    foundation::settings::WriteIniString("COMSETTINGS", "Com", sim.ptyPath());
    TConnectionManager manager;
    protocol::TTransfer engine;
    engine.useConnectionManager(&manager);
    bool created = false;
    const std::int32_t handle = manager.AddStandardSerial(created);

    auto image = images::createImage(images::ImageKind::CanDisplay);
    // A running byte pattern, starting again at 0 after 255, gives the image content that differs
    // from byte to byte.
    for (std::size_t i = 0; i < image->getEEPromData().size(); ++i)
        image->getEEPromData()[i] = std::uint8_t(i);
    TfrmBrannorTrans w;
    w.setEngine(&engine);
    w.setCanId(40);
    w.setImage(image.get());
    w.SetConnectionHandle(handle);
    w.SetMldString("Programmiere Gerät ID 40\\NCAN-Display");
    bool wasModal = false;
    bool full = false;
    // While the window waits after the write, it shows the full meter.
    QTimer poll;
    // Run returns only when the job is over, so its modal state and the full meter can be seen
    // only from a timer that fires while it waits. Both flags latch, since either state may have
    // passed by the next tick.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        wasModal = wasModal || (w.isModal() && w.isVisible());
        if (!full && w.blockMeter()->percent() == 100) {
            full = true;
            modemui::saveScreenshot(&w, "transfer_window_written");
        }
    });
    poll.start(10);
    EXPECT_EQ(w.Run(), 1);
    poll.stop();
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(full);
    EXPECT_FALSE(manager.GetSingleOpen(handle));  // it was not open before: closed again
    // The log is read before the second run below, so the 64 frames belong to one write of the
    // image.
    EXPECT_EQ(ixonsim::framesOf(sim.log(), true, "%R").size(), 64u);

    // A connection that was open stays open.
    engine.SetSingleOpen(handle, true);
    ASSERT_TRUE(manager.GetSingleOpen(handle));
    // No pause after success is needed here, as nothing watches the meter in this second run.
    w.setWaitAfterSuccess(0);
    EXPECT_EQ(w.Run(), 1);
    EXPECT_TRUE(manager.GetSingleOpen(handle));
    engine.SetSingleOpen(handle, false);
}

TEST_F(TransferWindowTest, SharedWindowIsCreatedOnceAndBlocksTheOthers) {
    TfrmBrannorTrans* w = getBrannorTrans(true, true);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->height(), 80);
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    // The window already exists, so the other arguments have no effect: the same pointer comes
    // back and the height stays at the 80 of the first call.
    EXPECT_EQ(getBrannorTrans(false, false), w);  // unchanged, whatever the mode asked
    EXPECT_EQ(w->height(), 80);
    w->SetMldString("Uhrzeit wird gestellt\rNetz 1: gesendet");
    modemui::saveScreenshot(w, "transfer_window_message");
    // These free functions work on the shared window without being handed it; the caption read
    // through w shows that they reach the same object.
    BackUpAndClearBrannorTrans();
    EXPECT_EQ(w->caption(0), "");
    RestoreBrannorTrans();
    EXPECT_EQ(w->caption(0), "Uhrzeit wird gestellt");
    DestroyBrannorTrans();
    EXPECT_FALSE(existingBrannorTrans());
}

TEST_F(TransferWindowTest, CancelButtonEndsAReadOutAndKeepsItsBlocks) {
    protocol::TTransfer engine;
    protocol::testing::SimLine line(engine, R"({"devices": [{"canId": 1, "type": 1,
        "channels": [{"channel": 1, "memoryBlocks": 5}]}]})");
    // The logger stops after two blocks; only the button can end the read before a long time-out.
    line.setFaults(R"({"faults": [{"command": "$?T", "from": 2, "action": "silent"}]})");
    // Far longer than the test should take, so a read that ended by time-out is clearly told apart
    // from one ended by the button. The value is program-wide and is set back to 10 below.
    protocol::setSpLeseDelay(1000);
    installTransferWindow(engine);
    // The read-out puts its blocks into this shared stream, so it has to exist before the read
    // starts and is destroyed only after its size was checked.
    protocol::createMemStream();
    TfrmBrannorTrans* w = getBrannorTrans();
    w->PrepareCancelSpLesen();
    ASSERT_TRUE(w->cancelButton()->isEnabled());
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Two of the five announced blocks are 40 percent, the point where the logger falls
        // silent. Clicking then makes the number of kept blocks predictable.
        if (w->blockMeter()->percent() == 40) {
            modemui::saveScreenshot(w, "transfer_window_readout");
            w->cancelButton()->click();
        }
    });
    poll.start(20);
    // The simulated line hands over what is due, as a connection's receive event would.
    QTimer deliver;
    QObject::connect(&deliver, &QTimer::timeout, [&] { line.deliverDue(); });
    deliver.start(2);
    const std::int64_t start = shortTicks.now();
    EXPECT_FALSE(engine.LeseKanalDaten(1, 1, foundation::time::kInvalidTime));
    EXPECT_LT(shortTicks.now() - start, platform::secondsToTicks(1000));  // not the time-out
    // Both blocks received before the cancel are still there, 126 bytes each, although the read
    // itself reported failure.
    EXPECT_EQ(protocol::getMemStream().size(), 2 * 126);
    EXPECT_TRUE(w->caption(0).contains('1'));
    w->EndPrepareCancelSpLesen();
    EXPECT_FALSE(w->cancelButton()->isEnabled());
    protocol::DestroyMemStream();
    protocol::setSpLeseDelay(10);
    // The shared window goes back to the program's engine; this one goes away.
    installTransferWindow(protocol::Trans());
    tables::networkServices().displays = nullptr;
}

TEST_F(TransferWindowTest, ANetworkProgramsItsChangedDisplayThroughTheWindow) {
    SimulatorProcess sim(
        Route::SocatPty,
        {R"({"devices": [{"canId": 5, "type": 1}, {"canId": 20, "type": 30}]})", {}, {"--baud", "57600"}});
    ASSERT_TRUE(sim.ok()) << sim.error().toStdString();
    foundation::settings::WriteIniString("COMSETTINGS", "Com", sim.ptyPath());
    TConnectionManager manager;
    protocol::TTransfer engine;
    engine.useConnectionManager(&manager);
    BrannorTransProgrammer programmer;
    // The services now point at objects local to this test; they are cleared at its end, before
    // those objects are destroyed.
    tables::networkServices() = {nullptr, &programmer, &engine};

    // Display 20 shows channel 1 of logger 5 with settings the logger no longer has.
    tables::TSystemtabelle registry;
    registry.Add("Netz");
    const std::int32_t h = registry.GetHandle(0);
    auto network = registry.getIxonArray(h);
    registry.addCanID(h, 5, 1);
    registry.addCanID(h, 20, 30);
    auto logger = images::createImageForTypeCode(1);
    logger->Setkennung(5);
    logger->getKanal(1)->setLoggingModus(1);
    logger->getKanal(1)->setSpeicherModus(1);
    // The logger's channel gets two decimals, while the display below is never given any. That
    // difference is what the update has to find and carry over.
    logger->getKanal(1)->setKommastelle(2);
    registry.SetEEPromData(5, *logger);
    images::TCanDisplay display;
    display.Setkennung(20);
    display.SetAktKanaele(1);
    display.SetCDCanKennung(1, 5);
    display.SetCDKanal(1, 1);
    registry.SetEEPromData(20, display);

    network->UpdateAllCandisplays(false);  // adapts the display, opens the line and programs it
    // Read back from the network and not from the local display, which was only the source for the
    // registry. The cast fits because device 20 was given a TCanDisplay.
    const auto& written = static_cast<const images::TCanDisplay&>(*network->getEEPromData(20));
    // A cleared change flag together with the new decimals shows that the display was adapted and
    // then programmed; the 64 frames match the image write tested earlier.
    EXPECT_FALSE(written.GetisChanged());
    EXPECT_EQ(written.getCDKommastelle(1), 2);
    EXPECT_EQ(ixonsim::framesOf(sim.log(), true, "%R").size(), 64u);
    tables::networkServices() = {};
}

}  // namespace
}  // namespace logger::connect
