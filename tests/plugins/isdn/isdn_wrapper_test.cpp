// The voice alarm job against the simulated controller, on a tick clock of 5 ms ticks: who is
// called in which order, what counts as heard, what the line carried, and the settings it keeps.

#include "plugins/isdn/isdn_wrapper.h"

#include "platform/idle_tick_clock.h"
#include "plugins/isdn/alaw.h"
#include "plugins/sim_rig_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>

#include <cmath>
#include <mutex>

namespace plugins::isdn {
namespace {

// 610 and 620 both hang up after 1000 bytes and differ only in the clearing reason, as do 611 and
// 621, which refuse data instead. That reason alone decides whether the message counts as heard.
// 0600 is there for the call that goes out through an exchange.
constexpr char kVoicePeersScript[] = R"({"peers": [
    {"number": "600", "action": "answer", "afterMs": 10, "record": "@DIR@/600.raw"},
    {"number": "601", "action": "answer", "afterMs": 10},
    {"number": "0600", "action": "answer", "afterMs": 10},
    {"number": "0301234", "action": "answer", "afterMs": 10},
    {"number": "200", "action": "busy"},
    {"number": "400", "action": "reject"},
    {"number": "700", "action": "noAnswer"},
    {"number": "701", "action": "noAnswer"},
    {"number": "610", "action": "answer", "afterMs": 10, "hangupAfterBytes": 1000},
    {"number": "620", "action": "answer", "afterMs": 10, "hangupAfterBytes": 1000, "hangupReason": 13471},
    {"number": "611", "action": "answer", "afterMs": 10, "refuseDataAfterBytes": 1000},
    {"number": "621", "action": "answer", "afterMs": 10, "refuseDataAfterBytes": 1000, "hangupReason": 13471}]})";

// A wave file: the 44-byte header and the samples.
void writeWave(const QString& file, const std::vector<std::int16_t>& samples, int channels = 1,
               int rate = 8000) {
    QByteArray h;
    // The bytes are copied as they lie in memory, which gives the low byte first that a wave file
    // needs on a little-endian machine.
    auto u32 = [&h](std::uint32_t v) { h.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&h](std::uint16_t v) { h.append(reinterpret_cast<const char*>(&v), 2); };
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    h += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so 44 becomes 36: 3000 samples make 6000
    // bytes of data and a size of 6036.
    u32(36 + dataSize);
    h += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    h += "data";
    u32(dataSize);
    QFile f(file);
    // A failed ASSERT leaves only this helper; the test that called it goes on, though it is
    // marked as failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(h);
    f.write(reinterpret_cast<const char*>(samples.data()), static_cast<qint64>(dataSize));
}

// The rising step of up to 96 * 50 = 4800 on top of the sine keeps its periods from being all
// alike, so misplaced samples show in the recording. The peak of 16800 stays well within 16 bits.
std::vector<std::int16_t> tone(int count) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        s[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(12000 * std::sin(i * 0.3) + (i % 97) * 50);
    }
    return s;
}

struct Notified {
    int index;
    tEnsSuccess state;
    std::int64_t tick;
};

// The members depend on their order: wave takes its path from sim, and the job is given the clock
// and so has to be destroyed before it. The job is held by pointer so that a test can end it early
// and have its settings written.
class VoiceJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeWave(wave, samples);
        job = std::make_unique<tEnsIsdnWrapper>(clock);
        ASSERT_TRUE(job->CapiPresent());
        job->waveFile = wave;
        job->TimeOutTime = 15;
        // The tick is noted with each state, so that a test can measure the pauses between calls
        // as well as their order.
        job->ensTestnotify = [this](int index, tEnsSuccess state) {
            std::lock_guard l(lock);
            notified.push_back({index, state, clock.now()});
        };
    }
    // Gives every number dialled since the rig was set up, in order. A test that makes several
    // runs has to remember the earlier count and look only at what came after it.
    QStringList dialled() const {
        QStringList out;
        for (const QJsonObject& o : sim.events("dial")) {
            out << o.value("called").toString();
        }
        return out;
    }

    plugins::testing::SimRig sim{kVoicePeersScript};
    testsupport::IdleTickClock clock{std::chrono::milliseconds(5)};
    QString wave = sim.path("message.wav");
    std::vector<std::int16_t> samples = tone(3000);
    std::unique_ptr<tEnsIsdnWrapper> job;
    std::mutex lock;
    std::vector<Notified> notified;
};

// One job goes through all the cases, so each also shows that the one before left nothing behind:
// the state must be back at 0 and the success number must be that of the latest run. The part of
// an entry after the comma is not dialled, so "600,4" calls 600.
TEST_F(VoiceJobTest, CallsAndTheirOutcome) {
    struct Case {
        const char* name;
        QStringList numbers;
        int dialCount;
        bool anlage;
        bool result;
        QString successNumber;
        QStringList dialled;
    };
    const Case cases[] = {
        {"first answers", {"600,4", "601"}, 1, false, true, "600", {"600"}},
        {"first answers behind an exchange", {"600", "601"}, 1, true, true, "0600", {"0600"}},
        {"busy: the next number", {"200", "601"}, 1, false, true, "601", {"200", "601"}},
        {"rejected: the next number", {"400", "601"}, 1, false, true, "601", {"400", "601"}},
        {"no answer in time", {"700"}, 1, false, false, "", {"700"}},
        {"normal hang-up during the message: heard", {"610"}, 1, false, true, "610", {"610"}},
        {"other clearing during the message: failed", {"620"}, 1, false, false, "", {"620"}},
        {"a block refused as the peer hangs up normally: heard", {"611"}, 1, false, true, "611", {"611"}},
        {"a block refused as the peer clears otherwise: failed", {"621"}, 1, false, false, "", {"621"}},
        {"digits only", {"030 / 12-34,3"}, 1, false, true, "0301234", {"0301234"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = dialled().size();
        job->NumberList = c.numbers;
        job->DialCount = c.dialCount;
        job->Anlage = c.anlage;
        // Two passes of 3000 samples make 6000 bytes at one A-law byte per sample, so a peer that
        // stops after 1000 bytes does so in the middle of the message.
        job->LoopCount = 2;
        EXPECT_EQ(job->CallAll(), c.result);
        EXPECT_EQ(job->SuccessNumber(), c.successNumber);
        EXPECT_EQ(dialled().mid(before), c.dialled);
        EXPECT_EQ(job->handler().GetState(), 0);
    }
    // Every call was cleared by the caller or the network; nothing is left on the line.
    EXPECT_TRUE(sim.events("violation").isEmpty());
}

// Ten reports are expected: running, two for each of the four calls, and done. The failures are
// thus at 2, 4, 6 and 8, and only the one at 4 ends a round that another follows.
TEST_F(VoiceJobTest, NobodyAnswersTwoRoundsWithAPauseBetweenRoundsOnly) {
    job->NumberList = {"700", "701"};
    job->DialCount = 2;
    EXPECT_FALSE(job->CallAll());
    EXPECT_EQ(job->SuccessNumber(), QString());
    EXPECT_EQ(dialled(), (QStringList{"700", "701", "700", "701"}));
    std::lock_guard l(lock);
    // running, then testing/failed per call, then done.
    ASSERT_EQ(notified.size(), 10u);
    EXPECT_EQ(notified.front().state, tEnsSuccess::esRunning);
    EXPECT_EQ(notified.back().state, tEnsSuccess::esDone);
    const std::int64_t pause = platform::secondsToTicks(5);
    // Measures from a failure to the report after it, which is the start of the next call.
    auto gap = [this](std::size_t failedAt) { return notified[failedAt + 1].tick - notified[failedAt].tick; };
    EXPECT_LT(gap(2), pause);  // 700 failed -> 701 testing
    EXPECT_GE(gap(4), pause);  // end of round 1 -> round 2
    EXPECT_LT(gap(6), pause);
    // Each unanswered call lasted its answer time-out.
    EXPECT_GE(notified[2].tick - notified[1].tick, platform::secondsToTicks(15));
}

// The recording must be the converted wave twice over, 6000 bytes with nothing between the passes.
TEST_F(VoiceJobTest, TheLineCarriesTheWaveAsALawLoopCountTimesInBlocksOfAtMost2048) {
    job->NumberList = {"600"};
    job->LoopCount = 2;
    ASSERT_TRUE(job->CallAll());
    QByteArray expected;
    for (int loop = 0; loop < 2; ++loop) {
        for (const std::int16_t s : samples) {
            expected += static_cast<char>(LinearToALaw(s));
        }
    }
    QFile recorded(sim.path("600.raw"));
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    EXPECT_EQ(recorded.readAll(), expected);
    std::vector<int> lengths;
    int outstanding = 0, most = 0;
    for (const QJsonObject& o : sim.log()) {
        if (o.value("msg") == "DATA_B3_REQ" && o.value("dir") == "in") {
            lengths.push_back(o.value("dataLength").toInt());
            most = std::max(most, ++outstanding);
        } else if (o.value("msg") == "DATA_B3_CONF" && o.value("dir") == "out") {
            --outstanding;
        }
    }
    // Each pass is cut into blocks by itself: 3000 bytes give 2048 and 952. A block is not filled
    // up with the start of the next pass, which would give 2048, 2048 and 1904.
    EXPECT_EQ(lengths, (std::vector<int>{2048, 952, 2048, 952}));
    EXPECT_LE(most, 2);
    // The voice line: speech, transparent 64 kbit/s, bit-transparent, transparent B3.
    const QJsonObject dial = sim.events("dial").first();
    EXPECT_EQ(dial.value("cip").toInt(), 1);
    EXPECT_EQ(dial.value("b").toVariant().toList(), (QVariantList{1, 1, 0}));
}

// Unlike CallAll, a test run does not stop at the first number that answers. 600 and 601 answer,
// but 200 is busy and comes last, so the result is false. The job's own list and dial count must
// be unchanged afterwards, and its count of 3 does not make the test run repeat.
TEST_F(VoiceJobTest, ATestRunCallsEveryNumberAndGivesTheLastResult) {
    job->NumberList = {"601"};
    job->DialCount = 3;
    EXPECT_FALSE(job->TestCall({"600", "601", "200"}, wave));
    EXPECT_EQ(dialled(), (QStringList{"600", "601", "200"}));
    EXPECT_EQ(job->NumberList, QStringList{"601"});
    EXPECT_EQ(job->DialCount, 3);
}

// The job is shown to be ready with a good wave first, so that the later refusals can only come
// from the file. Each case changes the file at the same path, which means the job has to look at
// it again each time and not rely on an earlier result.
TEST_F(VoiceJobTest, AWaveThatCannotBePlayedFailsTheCallBeforeDialling) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        WaveRefusal refusal;
    };
    const Case cases[] = {
        {"stereo", [](const QString& f) { writeWave(f, tone(100), 2); }, WaveRefusal::NotMono},
        {"16 kHz", [](const QString& f) { writeWave(f, tone(100), 1, 16000); }, WaveRefusal::Not8000Hz},
        {"gone", [](const QString& f) { QFile::remove(f); }, WaveRefusal::CannotOpen},
    };
    job->NumberList = {"600"};
    job->CheckedEnabled = true;
    EXPECT_TRUE(job->isReady());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(wave);
        EXPECT_EQ(job->waveProblem(), c.refusal);
        EXPECT_FALSE(job->isReady());
        EXPECT_FALSE(job->CallAll());
    }
    // Not one of the three runs reached the line: the wave is checked before the first number is
    // dialled.
    EXPECT_TRUE(dialled().isEmpty());
}

// The values differ from one another, so two settings stored under each other's name would show.
// The entries must come back with their blanks and the state after the comma, not just the digits.
TEST_F(VoiceJobTest, SettingsRoundTripInTheIniFileAndAMissingWaveDisablesThePlugIn) {
    job->NumberList = {"030 1234,2", "0171 555,4"};
    job->TimeOutTime = 45;
    job->LoopCount = 3;
    job->DialCount = 2;
    job->Anlage = true;
    job->DialPrefix = "9";
    job->CheckedEnabled = true;
    job->TestedAndRunning = true;
    job.reset();  // writes the settings
    {
        tEnsIsdnWrapper again(clock);
        EXPECT_EQ(again.NumberList, (QStringList{"030 1234,2", "0171 555,4"}));
        EXPECT_EQ(again.TimeOutTime, 45);
        EXPECT_EQ(again.LoopCount, 3);
        EXPECT_EQ(again.DialCount, 2);
        EXPECT_TRUE(again.Anlage);
        EXPECT_EQ(again.DialPrefix, "9");
        EXPECT_EQ(again.waveFile, wave);
        EXPECT_TRUE(again.CheckedEnabled);
        EXPECT_TRUE(again.TestedAndRunning);
    }
    QFile::remove(wave);
    // The wave is looked for while the job is being built: path, enabled flag and tested flag are
    // already cleared when the constructor returns.
    tEnsIsdnWrapper withoutWave(clock);
    EXPECT_EQ(withoutWave.waveFile, QString());
    EXPECT_FALSE(withoutWave.CheckedEnabled);
    EXPECT_FALSE(withoutWave.TestedAndRunning);
    const common::PluginRegistry& r = withoutWave.registry();
    // The defaults 9 and "x" differ from the expected values, so a missing entry would fail here.
    // The cleared settings must really have been written, and that while the job still exists.
    EXPECT_EQ(r.readDword(kVoiceKey, "Enabled", 9), 0u);
    EXPECT_EQ(r.readString(kVoiceKey, "WaveFile", "x"), QString());
}

// The digits come only from the part before the comma; otherwise the state 3 would be dialled as
// an eighth digit. An entry with no state, or with one that is not a number, gets state 4.
TEST(VoiceNumbers, EntriesDialTheirDigitsAndKeepTheirState) {
    EXPECT_EQ(dialDigitsOf("030 / 12-34,3"), QByteArray("0301234"));
    EXPECT_EQ(numberPartOf("030 / 12-34,3"), "030 / 12-34");
    EXPECT_EQ(entryStateOf("030,3"), 3);
    EXPECT_EQ(entryStateOf("030"), 4);
    EXPECT_EQ(entryStateOf("030,x"), 4);
}

}  // namespace
}  // namespace plugins::isdn
