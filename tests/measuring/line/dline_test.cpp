/*
 * Checks a TDLine's life from construction to destruction: its defaults and handle, the save
 * request, the handler lists and the parameters it allocates late. Handlers are registered under a
 * key and append letters and codes to a string, so one comparison shows who was called, in which
 * order and with what argument. The global services are replaced for the length of a test, and
 * switches captured by reference let it change the program's state midway. What the handlers
 * capture has to outlive the line, because its destructor still calls some of them.
 */
#include "measuring/line/dline.h"

#include "foundation/util/handles.h"
#include "line_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace ft = foundation::time;
using namespace measuring;
using namespace measuring::line;
using measuring::testing::FakeChannel;

namespace {

TEST(DataLine, ANewLineStartsWithItsDefaultSettingsNoValueAndTheNextHandle) {
    measuring::testing::ScopedServices scoped;
    int needToSave = 0;
    // Installed before the line is built, because the request from the constructor itself is to be
    // counted.
    services().needToSave = [&] { ++needToSave; };
    TDLine line(nullptr);
    EXPECT_EQ(line.display().Farbe, 0x808000);
    EXPECT_EQ(line.display().LineStyle, 1);
    EXPECT_EQ(line.display().LineDicke, 1);
    EXPECT_EQ(line.display().CellWidth, 120);
    EXPECT_EQ(line.samples()->LocalCycle, 1);
    EXPECT_EQ(line.alarm().AlarmFenster, 1);
    EXPECT_EQ(line.alarm().ZentralAktorAlarm, 1);
    EXPECT_EQ(line.alarm().EventProtokoll, 1);
    EXPECT_EQ(line.alarm().Faat, 1);
    EXPECT_EQ(line.alarm().PreFaat, 10);
    EXPECT_EQ(line.composition().FormelVerzoegerung, 1);
    EXPECT_EQ(line.composition().ExtKanal, -1);
    EXPECT_EQ(line.composition().ExtCanId, -1);
    // -1 stands for no line in the handle arrays, so a new line must not leave them at zero.
    for (std::int32_t h : line.composition().PelvaroHandles) {
        EXPECT_EQ(h, -1);
    }
    for (std::int32_t h : line.composition().TimeLineHandles) {
        EXPECT_EQ(h, -1);
    }
    EXPECT_EQ(line.getLastValue(), ft::kNoValue);
    EXPECT_EQ(line.exportState().LastExportTime, ft::kInvalidTime);
    EXPECT_EQ(line.getEinheit(), -1);  // no channel record
    EXPECT_TRUE(line.NeedToSave());
    EXPECT_EQ(needToSave, 1);
    TStatAchse axis;
    line.getStatAchse(2, axis);
    EXPECT_EQ(axis, defaultStatAchse());

    TDLine second(nullptr);
    // Handles come from one running count shared by the lines. The second line gets the next
    // number, and NewLineHandle() draws another, which makes the distance 2.
    EXPECT_EQ(second.identity().LineHandle, line.identity().LineHandle + 1);
    second.NewLineHandle();
    EXPECT_EQ(second.identity().LineHandle, line.identity().LineHandle + 2);
}

TEST(DataLine, TheAxisRecordOfBarViewsHasItsFiftyOneBytes) {
    // Compared as raw bytes, so the order and width of the fields matter and padding would break
    // it. The pieces add up to 32 + 4 + 8 + 1 + 6 = 51.
    const QByteArray expected = QByteArray::fromHex(
        "0000000000000000"  // 0.0
        "0000000000005940"  // 100.0
        "0000000000003440"  // 20.0
        "0000000000001440"  // 5.0
        "0100"
        "01"
        "00"                // 1, 1, 0
        "000000000000f03f"  // 1.0
        "01"
        "000000000000");
    const TStatAchse r = defaultStatAchse();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(r.data()), 51), expected);
}

TEST(DataLine, NeedToSaveIsNotRaisedWhileTheProgramCloses) {
    measuring::testing::ScopedServices scoped;
    int needToSave = 0;
    // Captured by reference, so that the program can stop closing halfway through the test.
    bool closing = true;
    services().needToSave = [&] { ++needToSave; };
    services().closing = [&] { return closing; };
    TDLine line(nullptr);
    EXPECT_EQ(needToSave, 0);
    // The line's own mark is set even while closing. Only the request to the program is held back.
    EXPECT_TRUE(line.NeedToSave());
    closing = false;
    // Clearing the mark sends no request; setting it again below does.
    line.SetNTS(0);
    EXPECT_FALSE(line.NeedToSave());
    EXPECT_EQ(needToSave, 0);
    line.SetNTS(1);
    EXPECT_EQ(needToSave, 1);
}

TEST(DataLine, NotificationListsKeepTheFirstHandlerOfAKeyAndRunLastToFirst) {
    measuring::testing::ScopedServices scoped;
    TDLine line(nullptr);
    std::string calls;
    line.addRunStatusNotify(11, [&](TDLine&, std::uint8_t s) { calls += 'a' + std::to_string(s); });
    line.addRunStatusNotify(12, [&](TDLine&, std::uint8_t s) { calls += 'b' + std::to_string(s); });
    line.addRunStatusNotify(11, [&](TDLine&, std::uint8_t) { calls += 'X'; });  // a duplicate key is ignored
    line.delRunStatusNotify(77);                                                // a missing key is no error
    // The handlers run in reverse order of registration, b before a. No X appears, since the
    // second entry under key 11 did not replace the first.
    line.SetRunState(2);
    EXPECT_EQ(calls, "b2a2");

    calls.clear();
    line.delRunStatusNotify(12);
    line.SetRunState(1);
    EXPECT_EQ(calls, "a1");
    line.delRunStatusNotify(11);

    calls.clear();

    // The update list runs first to last, with its code.
    line.addUpdateNotify(5, [&](TDLine&, int code) { calls += 'u' + std::to_string(code); });
    line.addUpdateNotify(6, [&](TDLine&, int code) { calls += 'v' + std::to_string(code); });
    // Reports code 0 to the update handlers, while the update calls further down report code 1.
    line.MessageToDia();
    EXPECT_EQ(calls, "u0v0");

    calls.clear();
    line.DoTheUpdate();  // nothing pending
    // The changed colour leaves one update pending. The first DoTheUpdate() delivers and clears
    // it, so the second one stays silent and u1v1 appears once.
    line.SetFarbe(0x123456);
    line.DoTheUpdate();
    line.DoTheUpdate();
    EXPECT_EQ(calls, "u1v1");

    calls.clear();
    bool job = true;
    services().isJobInstance = [&] { return job; };
    // In a job instance the update handlers are not called. Otherwise they run even though nothing
    // is pending.
    line.DoFireAllUpdateEvents();
    EXPECT_EQ(calls, "");
    job = false;
    line.DoFireAllUpdateEvents();
    EXPECT_EQ(calls, "u1v1");

    calls.clear();
    line.addAlertMessageNotify(1, [&](TDLine&, std::uint8_t s) { calls += 'F' + std::to_string(s); });
    line.setFaat(1);  // unchanged: no notification
    line.setFaat(0);
    // Changes the value from 10 to 9 but adds nothing to the string: the alert handlers are told
    // about setFaat only.
    line.setPreFaat(9);
    // Key 1 is already taken in the alert list, but keys count within their own list, so this
    // entry is accepted.
    line.addRunStatusNotify(1, [&](TDLine&, std::uint8_t s) { calls += 'R' + std::to_string(s); });
    line.SetRunState(3);
    // The handler receives the handle of the line itself, which gives H; a foreign one would give
    // a question mark.
    line.SetRelaisEvent(4, [&](TDLine& l, std::int32_t handle, std::uint8_t on) {
        calls += (handle == l.identity().LineHandle ? "H" : "?") + std::to_string(on);
    });
    line.FireAllSingleRelais(1);
    line.AddGwInjured(1, [&](TDLine&, int code) { calls += 'G' + std::to_string(code); });
    line.FireAllGwInjuredEvents(2);
    line.SetConfChanged(1, [&](TDLine&) { calls += 'C'; });
    line.Configupdate();
    EXPECT_EQ(calls, "F0R3H1G2C");
}

TEST(DataLine, DestroyNotificationsAndTheAlarmPrintoutAreToldWhenTheLineGoes) {
    measuring::testing::ScopedServices scoped;
    std::string calls;
    std::int32_t released = 0;
    services().releaseAlarmPrintout = [&](std::int32_t handle) { released = handle; };
    std::int32_t handle = 0;
    {
        TDLine line(nullptr);
        // Kept outside the block, because the line no longer exists when the released handle is
        // compared.
        handle = line.identity().LineHandle;
        line.addDestroyNotify(1, [&](TDLine&) { calls += '1'; });
        line.addDestroyNotify(2, nullptr);  // an empty entry is skipped
        line.addDestroyNotify(3, [&](TDLine&) { calls += '3'; });
        // Removed before the line goes, so its 3 must be missing from the result.
        line.delDestroyNotify(3);
    }
    EXPECT_EQ(calls, "1");
    EXPECT_EQ(released, handle);
}

TEST(DataLine, ComfortParametersAreAllocatedOnFirstUse) {
    measuring::testing::ScopedServices scoped;
    TDLine line(nullptr);
    EXPECT_EQ(line.composition().PdParams, nullptr);
    // The first setter call creates the block and fills in its one field. Another line reference
    // in it starts at -1, meaning none.
    line.setMeanAirChannel(42);
    ASSERT_NE(line.composition().PdParams, nullptr);
    EXPECT_EQ(line.composition().PdParams->airVelocityLine, 42);
    EXPECT_EQ(line.composition().PdParams->humidityLine, -1);
    // Replaces the values as a whole. They are given by position and the last one, 4, is
    // humidityLine, so reordering the fields of TPdParams would change the meaning of this call.
    line.setPdWertVars(TPdParams{0.5, 1.2, 0, 1, 2, 3, 4});
    EXPECT_EQ(line.composition().PdParams->humidityLine, 4);
}

}  // namespace
