// The TAP and UCP dialogues without CAPI: frames against bytes written out by hand, whole dialogues
// with a centre played by the test, and the limits on what the centre and the settings hand in.

#include "plugins/sms/sms_dialogue.h"

#include "plugins/sms/sms_tables.h"

#include <gtest/gtest.h>

namespace plugins::sms {
namespace {

// Checks the frames first, then plays the centre by hand: a test hands bytes to received(), and
// the next tick() answers with what to send, what to log and whether to clear the line. Time comes
// from the value passed to tick(), so fifty seconds pass without waiting. The dialogue tests build
// their expected frames with tapBlock and ucpFrame, which the first test pins to literal bytes.
const QByteArray kStx("\x02"), kEtx("\x03"), kEsc("\x1b");

TEST(SmsFrames, TapAndUcpFramesEqualTheBytesWrittenOutByHand) {
    struct Case {
        const char* name;
        QByteArray frame;
        QByteArray expected;
    };
    // A table of 256 zeros drops every character and so gives an empty text. The TAP sum then
    // falls from 0xF6 by 0x41 to 0xB5, sent as 0;5 because each hex digit is added to 0x30 (0xB
    // gives the semicolon).
    const QByteArray noText = translateMessage(QStringLiteral("Hallo"), QByteArray(256, '\0'));
    const Case cases[] = {
        // 0x02 + 0x31 + 0x32 + 0x33 + 0x0D + 0x41 + 0x0D + 0x03 = 0xF6
        {"tap 123 A", tapBlock("123", "A"), kStx + "123\rA\r" + kEtx + "0?6\r"},
        {"tap empty text", tapBlock("123", noText), kStx + "123\r\r" + kEtx + "0;5\r"},
        // 56 characters after STX, plus STX and 1: length 58; checksum over everything after STX.
        {"ucp 123 456 A", ucpFrame("123", "456", "A"),
         kStx + "01/00058/O/51/123/456/////////////////3//41/////////////AB" + kEtx},
        {"ucp empty text", ucpFrame("123", "456", noText),
         kStx + "01/00056/O/51/123/456/////////////////3///////////////44" + kEtx},
    };
    EXPECT_TRUE(noText.isEmpty());
    for (const Case& c : cases) {
        EXPECT_EQ(c.frame, c.expected) << c.name;
    }
}

TEST(SmsFrames, CharactersThatEndAFieldOrTheBlockGoOutAsBlanks) {
    const QByteArray text = translateMessage(QStringLiteral("A\r\nB"), translationTableA());
    EXPECT_EQ(text, QByteArray("A\r\nB"));  // the table keeps CR and LF
    // The blanking is tapBlock's work, since the table lets CR and LF through: a CR inside the
    // text would end its field early. CR, LF, ETX, STX, EOT and ESC become one blank each, so the
    // length stays the same.
    const QByteArray block = tapBlock("12\x03", text + "\x02\x04" + kEsc);
    EXPECT_EQ(block.left(block.size() - 4), kStx + "12 \rA  B   \r" + kEtx);
    EXPECT_EQ(block.right(4), tapChecksum(block.left(block.size() - 4)) + "\r");
}

// The expected literal is split after \x1e because a hex escape takes in all hex digits that
// follow, and the next letter is an e.
TEST(SmsFrames, TheTranslationLeavesOutZeroEntriesAndCharactersTheCodePageLacks) {
    // "Grüße €5 ☺": ü -> 0x7E, ß -> 0x1E, € (0x80) -> 0, ☺ not in the code page.
    EXPECT_EQ(translateMessage(QStringLiteral("Grüße €5 ☺"), translationTableA()), QByteArray("Gr~\x1e"
                                                                                              "e 5 "));
}

// Feeds the dialogue and ticks it every 200 ms from now on.
struct Driver {
    SmsDialogue d;
    std::int64_t now = 0;
    StepOutput tick() {
        now += kTickMs;
        return d.tick(now);
    }
};

TEST(TapDialogue, LogonBlockAndLogoutAgainstACentrePlayedByHand) {
    Driver t{SmsDialogue(SmsProtocol::Tap, "0171234", "Alarm", QByteArray())};
    t.d.connected();
    StepOutput out = t.tick();
    EXPECT_EQ(out.send, "\r");
    EXPECT_EQ(t.tick().send, QByteArray());  // the next CR only a second later
    t.d.received("ID=");
    out = t.tick();
    EXPECT_EQ(out.send, kEsc + "PG1\r");
    EXPECT_EQ(t.d.state(), 1);
    // Banner, ACK and the go-ahead ESC [p arrive in one piece, and a single tick has to work
    // through them: it logs the text and sends the block.
    t.d.received("110 1.8\r\r\x06\r" + kEsc + "[p\r");
    out = t.tick();
    EXPECT_EQ(out.log, QStringList{"      MSG: 110 1.8"});
    EXPECT_EQ(out.send, tapBlock("0171234", "Alarm"));
    EXPECT_FALSE(out.disconnectB3);
    t.d.received("211 Message accepted\r\r\x06\r");
    out = t.tick();
    EXPECT_TRUE(t.d.success());
    EXPECT_EQ(out.send, "\x04\r");
    EXPECT_EQ(out.log, QStringList{"      MSG: 211 Message accepted"});
    t.d.received("115 Goodbye\r\r" + kEsc + "\x04\r");
    out = t.tick();
    EXPECT_TRUE(out.disconnectB3);
    EXPECT_EQ(out.log, QStringList{"      MSG: 115 Goodbye"});
    EXPECT_TRUE(t.d.receivedText().isEmpty());
}

TEST(TapDialogue, RepliesOtherThanAcknowledgementGiveNoSuccess) {
    struct Case {
        const char* name;
        QByteArray logonAnswer;
        QByteArray blockAnswer;
        bool clearsAfterLogon;
    };
    const Case cases[] = {
        {"NAK to the logon", "\r\x15\r", "", true},
        {"RS to the logon", "\r\x1e\r", "", true},
        {"NAK to the block", "\r\x06\r", "\r\x15\r", false},
        {"RS to the block", "\r\x06\r", "\r\x1e\r", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver t{SmsDialogue(SmsProtocol::Tap, "0171234", "Alarm", QByteArray())};
        t.d.connected();
        t.d.received("ID=");
        t.tick();
        // The go-ahead follows even a refusal, so NAK or RS has to win over the ESC [p behind it
        // and clear the line in the same tick.
        t.d.received(c.logonAnswer + kEsc + "[p\r");
        EXPECT_EQ(t.tick().disconnectB3, c.clearsAfterLogon);
        t.d.received(c.blockAnswer);
        t.tick();
        EXPECT_FALSE(t.d.success());
    }
}

TEST(UcpDialogue, TheAcknowledgementFieldOfTheReplyDecides) {
    struct Case {
        const char* name;
        QByteArray reply;
        bool success;
        const char* logged;
    };
    // The logged text is what follows the sixth slash, less the last three characters before ETX:
    // "/07" leaves nothing, "XY07" leaves X.
    const Case cases[] = {
        {"positive", kStx + "01/00038/R/51/A//0000000:000101000000/D5" + kEtx, true,
         "      MSG: 0000000:000101000000"},
        {"negative", kStx + "01/00022/R/51/N/02//07" + kEtx, false, "      MSG: "},
        {"answer after the last slash", kStx + "01/00023/R/51/N/02/XY07" + kEtx, false, "      MSG: X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver t{SmsDialogue(SmsProtocol::Ucp, "0172345", "A", "4930")};
        t.d.connected();
        StepOutput out = t.tick();
        EXPECT_EQ(out.send, ucpFrame("0172345", "4930", "A"));
        EXPECT_FALSE(t.tick().disconnectB3);
        // Ten bytes end after STX and 01/00038/, so the reply breaks off before its type; the
        // dialogue has to keep this part and wait for the rest.
        t.d.received(c.reply.left(10));
        EXPECT_FALSE(t.tick().disconnectB3);
        t.d.received(c.reply.mid(10));
        out = t.tick();
        EXPECT_TRUE(out.disconnectB3);
        EXPECT_EQ(t.d.success(), c.success);
        EXPECT_EQ(out.log, QStringList{QString::fromLatin1(c.logged)});
    }
}

TEST(SmsDialogueLimits, FiftySecondsWithoutProgressClearOnEveryTick) {
    for (const SmsProtocol protocol : {SmsProtocol::Tap, SmsProtocol::Ucp}) {
        Driver t{SmsDialogue(protocol, "0172345", "A", "4930")};
        t.d.connected();
        int firstClear = 0;
        // 260 ticks make 52 s, enough to see the clearing repeated. For TAP the 250 ticks count
        // from the first, hence 251; the CR it repeats while waiting for ID= is no progress.
        for (int i = 1; i <= 260; ++i) {
            const bool clears = t.tick().disconnectB3;
            if (clears && firstClear == 0) {
                firstClear = i;
            }
            if (firstClear != 0) {
                EXPECT_TRUE(clears) << i;
            }
        }
        // The UCP frame on the first tick is progress: its 50 s count from the second tick.
        EXPECT_EQ(firstClear, protocol == SmsProtocol::Tap ? 251 : 252);
    }
}

TEST(SmsDialogueLimits, TheReceivedTextKeepsItsLatest64KiB) {
    SmsDialogue d(SmsProtocol::Tap, "0171234", "A", QByteArray());
    // 70003 bytes go in and 65536 stay: the oldest 4467 are dropped, and the prompt at the end
    // survives.
    d.received(QByteArray(70000, 'x') + "ID=");
    EXPECT_EQ(d.receivedText().size(), kReceivedCap);
    EXPECT_TRUE(d.receivedText().endsWith("ID="));
}

}  // namespace
}  // namespace plugins::sms
