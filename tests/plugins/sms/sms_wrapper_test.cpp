// The SMS job against the simulated controller and its TAP and UCP centres, on a tick clock of 2 ms
// ticks (90 s take 3.3 s): delivery, refusals, silent centres, lines that never connect, the
// protocol log, the provider keys and readiness.

#include "plugins/sms/sms_wrapper.h"

#include "platform/idle_tick_clock.h"
#include "plugins/isdn/isdn_wrapper.h"
#include "plugins/sim_rig_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <thread>

namespace plugins::sms {
namespace {

// Runs whole SMS jobs against simulated peers, where the number dialled decides how the far end
// behaves. A test stores one of these numbers as a provider's centre in the registry, the
// receiver's prefix selects that provider, and Start() dials it and returns whether the message
// was accepted. What happened on the line is then read back from the simulator's recorded events.
// Start() picks up a changed centre by itself, while the readiness checks call readProviderInfo()
// after each change and before GetReadyToSend().
constexpr char kSmsCentresScript[] = R"({"peers": [
    {"number": "0301111", "centre": "tap"},
    {"number": "0302222", "centre": "ucp"},
    {"number": "0303333", "centre": "tap", "fault": "nak"},
    {"number": "0304444", "centre": "tap", "fault": "rs"},
    {"number": "0305555", "centre": "ucp", "fault": "negative"},
    {"number": "0306666", "centre": "tap", "fault": "silent"},
    {"number": "0307777", "action": "noAnswer", "cip": 2, "b": [0, 0, 0]},
    {"number": "600", "action": "answer", "afterMs": 10}]})";

// Two groups hang below this key: Prefix maps the first four characters of a receiver to a
// provider name (0172 to D2), and Provider\D2 holds that provider's Phone, Protocol, MaxMsg and
// XlateTable.
const QString kKey = QLatin1String(kSmsKey);

class SmsJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        common::PluginRegistry().writeString(kKey, "Originator", "4930");
        job = std::make_unique<TSMSWrapper>(clock);
        ASSERT_TRUE(job->capiReady());
        job->setSendTo("01711234567");
        job->SetMSGString("Alarm Kessel 3");
        job->SetEnabled(true);
        job->writeSettings();
    }
    // The SMS centre of a provider.
    void centreOf(const char* provider, const char* phone) {
        common::PluginRegistry().writeString(kKey + "\\Provider\\" + provider, "Phone", phone);
    }
    QStringList dialled() const {
        QStringList out;
        for (const QJsonObject& o : sim.events("dial")) {
            out << o.value("called").toString();
        }
        return out;
    }

    // Order matters: members are destroyed in reverse, so the job goes before the clock it was
    // given and before the simulated controller it is registered with.
    plugins::testing::SimRig sim{kSmsCentresScript};
    testsupport::IdleTickClock clock{std::chrono::milliseconds(2)};
    std::unique_ptr<TSMSWrapper> job;
};

TEST_F(SmsJobTest, CentresDeliverOrRefuse) {
    struct Case {
        const char* name;
        const char* receiver;
        const char* provider;
        const char* phone;
        bool success;
    };
    const Case cases[] = {
        {"TAP delivers", "01711234567", "D1", "0301111", true},
        {"UCP delivers", "01721234567", "D2", "0302222", true},
        {"TAP NAK", "01711234567", "D1", "0303333", false},
        {"TAP RS", "01711234567", "D1", "0304444", false},
        {"UCP negative reply", "01721234567", "D2", "0305555", false},
        {"silent centre: cleared when idle", "01711234567", "D1", "0306666", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        centreOf(c.provider, c.phone);
        job->setSendTo(c.receiver);
        // The event list grows over all cases. Taking only what lies behind the old size checks
        // this run alone, and also that it dialled exactly once.
        const qsizetype before = dialled().size();
        EXPECT_EQ(job->Start(), c.success);
        EXPECT_EQ(dialled().mid(before), QStringList{c.phone});
        // Every transfer ends with the line cleared, the centre's way or ours.
        EXPECT_EQ(job->lastCause(), 0x3490);
        // A refusal ends with the same cause and text as a delivery, so only the return value of
        // Start() tells the two apart.
        EXPECT_EQ(job->resultText(), QString::fromLatin1(c.receiver) + " Normal call clearing");
    }
    // Both centres received the receiver and the text (no bad checksum or length).
    const QList<QJsonObject> centre = sim.events("centre");
    // Six runs leave two events, in the order of the cases: refusing and silent centres record no
    // delivery. The loop below relies on this size for its indexes.
    ASSERT_EQ(centre.size(), 2);
    const char* const receivers[] = {"01711234567", "01721234567"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(centre[i].value("what").toString(), "delivered");
        EXPECT_EQ(centre[i].value("receiver").toString(), receivers[i]);
        EXPECT_EQ(centre[i].value("text").toString(), "Alarm Kessel 3");
    }
    // The data line: unrestricted digital information, HDLC, X.75, transparent.
    const QJsonObject dial = sim.events("dial").first();
    EXPECT_EQ(dial.value("cip").toInt(), 2);
    EXPECT_EQ(dial.value("b").toVariant().toList(), (QVariantList{0, 0, 0}));
}

TEST_F(SmsJobTest, ALineThatNeverConnectsIsClearedByForceAndReportsNoStaleCause) {
    centreOf("D1", "0301111");
    ASSERT_TRUE(job->Start());
    EXPECT_EQ(job->lastCause(), 0x3490);
    centreOf("D1", "0307777");
    EXPECT_FALSE(job->Start());
    // The run before left 0x3490 here. A call that never connects brings no cause of its own, so
    // Start() has to reset the value or the old success would show through.
    EXPECT_EQ(job->lastCause(), 0);
    EXPECT_EQ(job->resultText(), "01711234567 Unknown Cause");
    EXPECT_EQ(sim.messages("DISCONNECT_REQ", "in").size(), 2);
    // A dial number longer than its CAPI struct is not dialled at all.
    job->SetAnlage(true);
    // The exchange prefix goes in front of the centre's number: 80 nines and 0307777 make 87
    // digits.
    job->SetDialPrefix(QString(80, '9'));
    job->writeSettings();
    const qsizetype before = dialled().size();
    EXPECT_FALSE(job->Start());
    EXPECT_EQ(dialled().size(), before);
    EXPECT_EQ(job->lastCause(), 0);
}

TEST_F(SmsJobTest, TheProtocolLogHoldsTheStartBlockTheMessagesAndTheClosingLine) {
    centreOf("D1", "0301111");
    job->SetMakeProtokoll(true);
    ASSERT_TRUE(job->Start());
    QFile log(sim.path("SMS.LOG"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    // Skipping empty parts removes only lines without any character; the lines made of blanks stay
    // and are compared below.
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 20);
    EXPECT_TRUE(lines[0].startsWith("Protokoll vom "));
    EXPECT_EQ(lines.mid(1, 12),
              (QStringList{" ", "Information", "-----------", "Sender:    ", "Receiver:  01711234567",
                           "MSG:       Alarm Kessel 3", "Provider   0301111", "Typ:       TAP", "--", " ",
                           "Capi-Messages", "-------------"}));
    // The bytes shown are the start of the CAPI parameters: 02 00 is the CIP value 2 with its low
    // byte first, 08 the length of the called number (0x80 and the seven digits of 0301111), and
    // 30 33 30 its first digits.
    EXPECT_TRUE(lines[13].startsWith("CONNECT_REQ 0000   00000001   02 00 08 80 30 33 30"));
    EXPECT_TRUE(lines.contains("      MSG: 211 Message accepted"));
    EXPECT_TRUE(lines.filter(QRegularExpression("^000E [0-9A-F]{4} CONNECT_CONF ")).size() == 1);
    EXPECT_EQ(lines.last(), "    ");
    // Emptied through the viewer's button.
    job->log().EraseProtFile();
    EXPECT_EQ(QFile(sim.path("SMS.LOG")).size(), 0);
}

TEST_F(SmsJobTest, AVoiceRunAndAnSmsRunTogetherNeverShareTheLine) {
    centreOf("D1", "0301111");
    QFile wave(sim.path("m.wav"));
    ASSERT_TRUE(wave.open(QIODevice::WriteOnly));
    // The size 44 has to be given because the header contains zero bytes, at which the constructor
    // would otherwise stop. The literal is broken before "data" so that its d and a are not read
    // into the hex escape. The length after "data" is 0x1F00 = 7936, the number of sample bytes
    // written below; change both together.
    QByteArray header(
        "RIFF\x24\x1f\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00"
        "\x02\x00\x10\x00"
        "data\x00\x1f\x00\x00",
        44);
    wave.write(header + QByteArray(7936, '\x10'));
    wave.close();
    isdn::tEnsIsdnWrapper voice(clock);
    voice.waveFile = wave.fileName();
    voice.NumberList = {"600"};
    bool voiceOk = false, smsOk = false;
    std::thread a([&] { voiceOk = voice.CallAll(); });
    std::thread b([&] { smsOk = job->Start(); });
    a.join();
    b.join();
    EXPECT_TRUE(voiceOk);
    EXPECT_TRUE(smsOk);
    EXPECT_EQ(sim.events("dial").size(), 2);
    // Both jobs dial, so an empty overlap list shows that one waited for the other rather than
    // that one gave up.
    EXPECT_TRUE(sim.events("overlap").isEmpty());
}

TEST_F(SmsJobTest, DefaultProviderKeysAreWrittenOnceAndTheGroupsAddedWhenMissing) {
    common::PluginRegistry r;
    EXPECT_EQ(r.readDword(kKey, "Set", 0), 1u);
    EXPECT_EQ(r.readString(kKey + "\\Prefix", "0172", ""), "D2");
    EXPECT_EQ(r.readString(kKey + "\\Provider\\D2", "Protocol", ""), "UCP");
    EXPECT_EQ(r.readDword(kKey + "\\Provider\\Viag", "MaxMsg", 0), 160u);
    // The operator's changes stay; a missing group comes back.
    r.writeString(kKey + "\\Provider\\D2", "Protocol", "TAP");
    // An emptied entry counts as missing: the next job puts 0176 back to Viag, yet leaves the
    // changed protocol of D2 alone.
    r.writeString(kKey + "\\Prefix", "0160", "");
    r.writeString(kKey + "\\Prefix", "0176", "");
    // Without this the new job would be built while the old one still exists, since an assignment
    // destroys the old object last.
    job.reset();
    job = std::make_unique<TSMSWrapper>(clock);
    EXPECT_EQ(r.readString(kKey + "\\Provider\\D2", "Protocol", ""), "TAP");
    EXPECT_EQ(r.readString(kKey + "\\Prefix", "0176", ""), "Viag");
    // 0176 -> Viag: a TAP centre.
    centreOf("Viag", "0301111");
    job->setSendTo("01761234567");
    job->readProviderInfo();
    ASSERT_TRUE(job->GetReadyToSend());
    EXPECT_EQ(job->providerProtocol(), SmsProtocol::Tap);
    EXPECT_EQ(job->providerPhone(), "0301111");
    EXPECT_TRUE(job->Start());
    EXPECT_EQ(dialled(), QStringList{"0301111"});
}

TEST_F(SmsJobTest, ReadinessNeedsAProviderWithCentreTableLengthAndOriginator) {
    centreOf("D1", "0301111");
    centreOf("D2", "0302222");
    struct Case {
        const char* name;
        const char* receiver;
        const char* message;
        bool ready;
    };
    const Case cases[] = {
        {"TAP provider", "01711234567", "x", true},
        {"UCP provider", "01721234567", "x", true},
        {"international form", "+491711234567", "x", false},  // "+491" is no prefix
        {"not a number", "0171123/4567", "x", false},
        {"12/3", "12/3", "x", false},
        {"four characters", "0171", "x", false},
        {"no message", "01711234567", "", false},
        {"unknown prefix", "09991234567", "x", false},
        {"no centre number", "01771234567", "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        job->setSendTo(c.receiver);
        job->SetMSGString(c.message);
        job->readProviderInfo();
        EXPECT_EQ(job->GetReadyToSend(), c.ready);
        // The two agree here only because the controller is available; without CAPI a message can
        // be ready while isInit() is false.
        EXPECT_EQ(job->isInit(), c.ready);
    }
    // UCP without an originator, and a table of another length.
    common::PluginRegistry r;
    r.writeString(kKey, "Originator", "");
    job->reloadSettings();
    // Message and receiver are set again after the reload, so that the empty originator alone
    // decides the result.
    job->SetMSGString("x");
    job->setSendTo("01721234567");
    job->readProviderInfo();
    EXPECT_FALSE(job->GetReadyToSend());
    job->setSendTo("01711234567");
    // The table is indexed by character code and needs exactly 256 entries; a longer one is
    // refused as well as a shorter one.
    for (const int size : {0, 255, 257, 512}) {
        SCOPED_TRACE(size);
        r.writeBinary(kKey + "\\Provider\\D1", "XlateTable", QByteArray(size, 'a'));
        job->readProviderInfo();
        EXPECT_FALSE(job->GetReadyToSend());
    }
    r.writeBinary(kKey + "\\Provider\\D1", "XlateTable", QByteArray(256, 'a'));
    job->readProviderInfo();
    // Ready again with the originator still empty: TAP does without it, and the refusals above
    // came from the table's length.
    EXPECT_TRUE(job->GetReadyToSend());
}

TEST(SmsWithoutCapi, AReadyMessageFailsAtOnceWhenNoApplicationCanBeRegistered) {
    QTemporaryDir home;
    plugins::testing::ScopedEnv h{"HOME", home.path()};
    plugins::testing::ScopedEnv x{"XDG_CONFIG_HOME", std::nullopt};
    plugins::testing::ScopedEnv p{"VRG_PROGRAM_DIR", home.path()};
    common::PluginRegistry r;
    r.writeString(common::kPluginsKey, common::kCapiLibraryValue, home.filePath("absent.so"));
    platform::ManualTickClock clock;  // never moves: a wait for the transfer would never end
    TSMSWrapper job(clock);
    r.writeString(kKey + "\\Provider\\D1", "Phone", "0301111");
    job.setSendTo("01711234567");
    job.SetMSGString("x");
    job.readProviderInfo();
    ASSERT_TRUE(job.GetReadyToSend());
    EXPECT_FALSE(job.isInit());
    EXPECT_FALSE(job.Start());
    EXPECT_EQ(job.lastCause(), 0);
}

TEST(SmsMessageText, LineBreaksAndDoubleBlanks) {
    EXPECT_EQ(normalisedMessage("Kessel\r\nDruck"), "Kessel Druck");
    // Pairs of blanks are replaced in one pass, so three blanks leave two, not one.
    EXPECT_EQ(normalisedMessage("a   b"), "a  b");
    // The line break becomes a blank before pairs are reduced; in the other order two blanks would
    // remain.
    EXPECT_EQ(normalisedMessage("a\r\n b"), "a b");
    EXPECT_TRUE(isPhoneNumber("+4917112"));
    EXPECT_FALSE(isPhoneNumber("+"));
    EXPECT_FALSE(isPhoneNumber("0171 12"));
}

}  // namespace
}  // namespace plugins::sms
