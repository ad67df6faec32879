// Programming devices of a simulated network through the transfer window: the dialog's programming
// with its CAN display question and follow-up, the service menu's run over several devices, and
// writes that fail in each way a device can fail them.
#include "devconfig/device_programming.h"
#include "foundation/app/user_messages.h"
#include "foundation/settings/ini.h"
#include "foundation/text/lang.h"
#include "logger/block_io.h"
#include "logger/images/can_display.h"
#include "logger/images/image_factory.h"
#include "logger/tables/ixon_array.h"
#include "logger/tables/systemtabelle.h"
#include "programming_support.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace devconfig::uitest {
namespace {

using ixonsim::testing::Route;
using logger::images::TIxon200;

class DialogProgramming : public ProgrammingTest, public ::testing::WithParamInterface<Route> {};

TEST_P(DialogProgramming, AChangedLoggerIsProgrammedAndOnlyTheDisplayThatNoLongerMatchesFollows) {
    startSimulator(GetParam());
    auto working = stored(kLogger2);
    working->getKanal(1)->setAbtastRate(20000);
    working->getKanal(1)->setKommastelle(2);  // what the display shows of the channel
    const QByteArray displayBefore = bytesOf(*stored(kDisplayOf8));

    ASSERT_TRUE(SendAndSaveConfig(*working, kLogger2, target(), tools()));

    ASSERT_EQ(asked.size(), 1);  // the display question, naming only the display that differs
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Anzeige Kühlhaus"))) << asked[0].toStdString();
    EXPECT_FALSE(asked[0].contains(QStringLiteral("Anzeige Halle")));
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(announced(), (std::vector<std::int32_t>{kLogger2, kDisplayOf2}));
    EXPECT_EQ(bytesOf(*stored(kLogger2)), bytesOf(*working));
    EXPECT_EQ(deviceBytes(kLogger2), bytesOf(*working));
    const auto display = stored(kDisplayOf2);
    EXPECT_EQ(display->getCDKommastelle(1), 2);
    EXPECT_EQ(deviceBytes(kDisplayOf2), bytesOf(*display));
    EXPECT_EQ(bytesOf(*stored(kDisplayOf8)), displayBefore);
    // The logger's changes in one bracket, then the display's in its own.
    EXPECT_EQ(events.calls.front(), '[');
    EXPECT_EQ(std::count(events.calls.begin(), events.calls.end(), '['), 2);
    EXPECT_TRUE(changeLines().contains(QStringLiteral("Kanal 1 Feld: Alt:  Abtastrate: 10 s  Neu: 20 s")))
        << changeLines().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Routes, DialogProgramming, ::testing::Values(Route::SocatPty, Route::Ser2net),
                         [](const ::testing::TestParamInfo<Route>& p) {
                             return p.param == Route::SocatPty ? "SocatPty" : "Ser2net";
                         });

TEST_F(ProgrammingTest, NoToTheDisplayQuestionSendsNothingAndADisplayAsksNothing) {
    startSimulator();
    auto working = stored(kLogger2);
    working->getKanal(1)->setKommastelle(3);
    answers = {false};
    EXPECT_FALSE(SendAndSaveConfig(*working, kLogger2, target(), tools()));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(announced().empty());
    EXPECT_NE(bytesOf(*stored(kLogger2)), bytesOf(*working));

    auto display = stored(kDisplayOf2);
    display->setCDKommastelle(1, 3);
    EXPECT_TRUE(SendAndSaveConfig(*display, kDisplayOf2, target(), tools()));
    EXPECT_EQ(asked.size(), 1);  // still only the first question
    EXPECT_EQ(announced(), (std::vector<std::int32_t>{kDisplayOf2}));
    EXPECT_EQ(deviceBytes(kDisplayOf2), bytesOf(*display));
}

TEST_F(ProgrammingTest, ServiceMenuRunFollowsUpTheDisplaysOfAllProgrammedDevices) {
    startSimulator();
    // Display 20 refuses to be written; 21 is still programmed.
    sim->setFaults(R"({"faults": [{"command": "%E", "canId": 20, "action": "refuse"}]})");
    const QByteArray display20 = bytesOf(*stored(kDisplayOf2));
    ProgrammingRun run(target(), tools());
    ASSERT_TRUE(run.CanDisplayMessage());
    EXPECT_EQ(asked.size(), 1);
    run.prepareBrannorTrans();
    auto two = run.getEEPromData(kLogger2);
    two->getKanal(1)->setKommastelle(2);
    auto eight = run.getEEPromData(kLogger8);
    ASSERT_EQ(eight->kind(), logger::images::ImageKind::Ixon208);
    eight->getKanal(3)->setKommastelle(3);
    ASSERT_TRUE(run.LowProgrammIxon(kLogger2, *two));
    ASSERT_TRUE(run.LowProgrammIxon(kLogger8, *eight));
    run.followUpDisplays();
    EXPECT_TRUE(run.displaysToAdapt().empty());
    // Collected last programmed first (21, then 20), written last to first.
    const auto ids = announced();
    EXPECT_EQ(ids, (std::vector<std::int32_t>{kLogger2, kLogger8, kDisplayOf2, kDisplayOf2, kDisplayOf2,
                                              kDisplayOf8}))
        << "the refused display is tried by the engine's attempts";
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("20"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("\r\n")));
    EXPECT_EQ(bytesOf(*stored(kDisplayOf2)), display20);
    EXPECT_EQ(stored(kDisplayOf8)->getCDKommastelle(1), 3);
    EXPECT_EQ(deviceBytes(kDisplayOf8), bytesOf(*stored(kDisplayOf8)));
    run.UnprepareBrannorTrans();
    EXPECT_TRUE(run.programmed().empty());
    EXPECT_FALSE(engine->GetSingleOpen(connection));
}

// A run whose connection does not open asks no device, so no device is said to have refused: the
// user reads once why nothing was written (the engine's opening error, or the run's own text when
// there is no connection at all). Once the port is back, the same run's devices are written.
TEST_F(ProgrammingTest, WithoutAConnectionNoDeviceIsAskedAndTheUserReadsWhyOnce) {
    startSimulator();
    const QString port = foundation::settings::ReadIniString("COMSETTINGS", "Com", {});
    struct Case {
        const char* what;
        bool noHandle;  // no connection could be made for the run
    };
    const Case cases[] = {{"the port is missing", false}, {"no connection", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        QStringList errors;
        const foundation::app::ScopedMessageReceiver receiver([&](const foundation::app::UserMessage& m) {
            if (m.kind == foundation::app::MessageKind::Error)
                errors << m.text;
        });
        foundation::settings::WriteIniString("COMSETTINGS", "Com", folder() + QStringLiteral("no-such-tty"));
        const QByteArray before = bytesOf(*stored(kLogger2));
        const std::size_t announcedBefore = announced().size();
        ProgrammingTarget where = target();
        if (c.noHandle)
            where.connectionHandle = -1;
        ProgrammingRun run(where, tools());
        run.prepareBrannorTrans();
        auto two = run.getEEPromData(kLogger2);
        two->getKanal(1)->setKommastelle(2);
        auto eight = run.getEEPromData(kLogger8);
        eight->getKanal(3)->setKommastelle(3);
        EXPECT_FALSE(run.LowProgrammIxon(kLogger2, *two));
        EXPECT_EQ(run.lastOutcome(), WriteOutcome::NotConnected);
        EXPECT_FALSE(run.LowProgrammIxon(kLogger8, *eight));
        run.followUpDisplays();
        run.UnprepareBrannorTrans();
        EXPECT_EQ(errors.size() + told.size(), 1) << (errors + told).join(" | ").toStdString();
        if (c.noHandle) {
            ASSERT_EQ(told.size(), 1);
            EXPECT_EQ(told[0], foundation::text::GetText(2003, QStringLiteral("StResCouldNotConnect")));
        }
        EXPECT_EQ(announced().size(), announcedBefore);
        EXPECT_EQ(bytesOf(*stored(kLogger2)), before);

        foundation::settings::WriteIniString("COMSETTINGS", "Com", port);
        if (!c.noHandle) {
            ProgrammingRun again(target(), tools());
            again.prepareBrannorTrans();
            EXPECT_TRUE(again.LowProgrammIxon(kLogger2, *two));
            again.UnprepareBrannorTrans();
            EXPECT_EQ(announced(), std::vector<std::int32_t>{kLogger2});
            EXPECT_EQ(bytesOf(*stored(kLogger2)), bytesOf(*two));
            EXPECT_EQ(deviceBytes(kLogger2), bytesOf(*two));
        }
    }
}

TEST_F(ProgrammingTest, AdaptingRemovesTheSlotOfADeviceThatLeftTheNetwork) {
    startSimulator();
    // Display 20 also shows device 77, which is not in the network.
    auto d = stored(kDisplayOf2);
    d->SetAktKanaele(2);
    d->SetCDCanKennung(2, 77);
    d->SetCDKanal(2, 1);
    net.tables.SetEEPromData(kDisplayOf2, *d);
    ProgrammingRun run(target(), tools());
    run.prepareBrannorTrans();
    run.addProgrammed(kLogger2);
    run.AddToCanDirty(kDisplayOf2);
    run.AddToCanDirty(kDisplayOf2);  // no duplicates
    EXPECT_EQ(run.displaysToAdapt().size(), 1u);
    run.PasseAlleCanDisplaysan();
    EXPECT_EQ(stored(kDisplayOf2)->GetAktKanaele(), 1);
    EXPECT_EQ(stored(kDisplayOf2)->GetCDCanKennung(1), kLogger2);
}

TEST_F(ProgrammingTest, NetworkWithoutDisplaysAsksNothing) {
    net.tables.deleteWithCanID(kDisplayOf2);
    net.tables.deleteWithCanID(kDisplayOf8);
    ProgrammingRun run(target(), tools());
    EXPECT_TRUE(run.CanDisplayMessage());
    EXPECT_TRUE(asked.isEmpty());
    answers = {false};
    net.addDevice(logger::images::TCanDisplay(), QStringLiteral("Neu"));
    EXPECT_FALSE(run.CanDisplayMessage());
}

// A write that fails: what the device got decides what the program keeps.
TEST_F(ProgrammingTest, FailedWritesKeepOrTakeTheImageByWhatTheDeviceHolds) {
    startSimulator();
    struct Case {
        const char* name;
        const char* faults;
        bool programmed;
        const char* box;  // a word of the box shown, none when programmed
    };
    // The two-channel image travels in 6 blocks of 16 "%R" each.
    const Case cases[] = {
        {"refused", R"({"faults": [{"command": "%E", "canId": 1, "action": "refuse"}]})", false,
         "nicht angenommen"},
        {"cut after block 3", R"({"faults": [{"command": "%R", "from": 49, "action": "silent"}]})", false,
         "unvollständig"},
        {"last verdict lost", R"({"faults": [{"command": "%R", "from": 96, "count": 1,
            "action": "cut", "keep": 5}]})",
         true, nullptr},
    };
    int step = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->setFaults(c.faults);
        told.clear();
        events.events.clear();
        auto before = stored(kLogger2);
        auto working = stored(kLogger2);
        // A change in the first block and one in the fourth (channel 1's rates), both in the part
        // the image CRC covers: a write cut after block 3 leaves a mix.
        working->getEEPromData()[100] ^= 0x01;
        working->getKanal(1)->setAbtastRate(std::uint16_t(11000 + 1000 * step++));
        const bool ok = SendAndSaveConfig(*working, kLogger2, target(), tools());
        EXPECT_EQ(ok, c.programmed);
        if (c.programmed) {
            EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
            EXPECT_EQ(bytesOf(*stored(kLogger2)), bytesOf(*working));
            EXPECT_FALSE(events.events.empty());
        } else {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(QString::fromUtf8(c.box))) << told[0].toStdString();
            EXPECT_EQ(bytesOf(*stored(kLogger2)), bytesOf(*before));
            EXPECT_TRUE(events.events.empty());
        }
        sim->setFaults(R"({"faults": []})");
        if (!c.programmed) {
            // Programming again after the failure brings device and tables together.
            told.clear();
            ASSERT_TRUE(SendAndSaveConfig(*working, kLogger2, target(), tools()));
            EXPECT_EQ(bytesOf(*stored(kLogger2)), bytesOf(*working));
        }
        EXPECT_EQ(deviceBytes(kLogger2), bytesOf(*stored(kLogger2)));
        // The document saved now holds what the device holds.
        QBuffer document;
        document.open(QIODevice::ReadWrite);
        ASSERT_TRUE(net.tables.SaveToFile(document, false));
        document.seek(0);
        logger::tables::TSystemtabelle reloaded;
        logger::BlockReader reader(document);
        reloaded.LoadFromFile(reader);
        ASSERT_TRUE(reloaded.getEEPromData(kLogger2));
        EXPECT_EQ(bytesOf(*reloaded.getEEPromData(kLogger2)), bytesOf(*working));
    }
}

}  // namespace
}  // namespace devconfig::uitest
