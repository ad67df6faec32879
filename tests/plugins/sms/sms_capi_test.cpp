// The SMS transfer's CAPI messages and protocol-log lines against bytes written out by hand, and the
// fixed tables of the SMS job against fixtures transcribed entry by entry.

#include "plugins/sms/sms_capi.h"
#include "plugins/sms/sms_tables.h"

#include <gtest/gtest.h>

namespace plugins::sms {
namespace {

// The blanks only group the fields for the reader and are taken out before decoding.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

TEST(SmsCapiMessages, EveryMessageEqualsItsBytesWrittenOutByHand) {
    using namespace capimsg;
    struct Case {
        const char* name;
        QByteArray message;
        QByteArray expected;
    };
    // Each message starts with eight bytes, words with the low byte first: total length,
    // application id, command and subcommand, message number. In CONNECT_REQ 2800 is 0x28, the 40
    // bytes of 8 + 29 + 3, and 0700 is application 7. The length of DATA_B3_REQ, 0x16 or 22,
    // covers the message without its data, so the "AB" behind it is not counted.
    const Case cases[] = {
        // 8 + 29 + 3 digits: controller 1, CIP 2, called 04 80 "030", calling 02 00 80, two empty
        // subaddresses, B protocol of length 10, five zero bytes.
        {"CONNECT_REQ", connectReq(7, "030"),
         hex("2800 0700 0280 0000  01000000 0200 0480303330 020080 00 00 0a 0000 0000 0000 00000000 "
             "0000000000")},
        {"LISTEN_REQ", listenReq(7), hex("1a00 0700 0580 0000  01000000 ff030000 00000000 01000000 00 00")},
        {"CONNECT_B3_REQ", connectB3Req(7, 0x101), hex("0d00 0700 8280 0000  01010000 00")},
        {"DATA_B3_REQ", dataB3Req(7, 0x10101, "AB"),
         hex("1600 0700 8680 0000  01010100 00000000 0200 cdab 0000") + "AB"},
        {"DISCONNECT_B3_REQ", disconnectB3Req(7, 0x10101), hex("0d00 0700 8480 0000  01010100 00")},
        {"DISCONNECT_REQ", disconnectReq(7, 0x101), hex("0d00 0700 0480 0000  01010000 00")},
        {"CONNECT_RESP", connectResp(7, 0x201, 7), hex("1300 0700 0283 0000  01020000 0700 0000000000")},
        {"CONNECT_ACTIVE_RESP", idResp(7, 0x03, 0x101), hex("0c00 0700 0383 0000  01010000")},
        {"DATA_B3_RESP", dataB3Resp(7, 0x10101, 5), hex("0e00 0700 8683 0000  01010100 0500")},
    };
    for (const Case& c : cases) {
        // Compared as spaced hex text, so that a failure shows the differing bytes in readable
        // form.
        EXPECT_EQ(c.message.toHex(' '), c.expected.toHex(' ')) << c.name;
    }
}

TEST(SmsCapiMessages, LogLinesNameTheMessageAndShowItsBytesInUpperCaseHex) {
    using namespace capimsg;
    const QByteArray conf = hex("0e00 0100 0281 0300  01010000 0000");
    // A received line gives length, application id, name, message number, the id and then the
    // remaining bytes. Words are printed as numbers, so the bytes 0e00 appear as 000E. The sent
    // line below leaves out length and application id.
    EXPECT_EQ(receivedLogLine(conf), "000E 0001 CONNECT_CONF 0003   00000101   00 00 ");
    EXPECT_EQ(sentLogLine(disconnectB3Req(1, 0x10101)), "DISCONNECT_B3_REQ 0000   00010101   00 ");
    // Parameter bytes from the fifth up to the 30th only.
    const QByteArray longOne = hex("2800 0100 0280 0000 01000000") + QByteArray(32, '\x11');
    // Behind the header stand 4 id bytes and 32 bytes of 11, 36 in all. The fifth to the 30th are
    // 26 of them; the last six are not shown.
    EXPECT_EQ(sentLogLine(longOne).count(QStringLiteral("11 ")), 26);
    // The subcommand is the high byte and the command the low one, as the two bytes 86 82 read as
    // a word. An unknown pair is shown as its four hex digits.
    EXPECT_EQ(messageName(0x8286), "DATA_B3_IND");
    EXPECT_EQ(messageName(0x8288), "8288");
}

TEST(SmsTables, TranslationTablesEqualTheirTranscriptions) {
    // Each string holds sixteen entries, and the comment beside it is the index of the first, so
    // an entry is found by row and column.
    const QByteArray a =
        hex("000000000000000000000a00000d0000"  // 00
            "00000000000000000000000000000000"  // 10
            "202122232425262728292a2b2c2d2e2f"  // 20
            "303132333435363738393a3b3c3d3e3f"  // 30
            "404142434445464748494a4b4c4d4e4f"  // 40
            "505152535455565758595a0000000000"  // 50
            "606162636465666768696a6b6c6d6e6f"  // 60
            "707172737475767778797a0000000000"  // 70
            "00000000000000000000000000000000"  // 80
            "00000000000000000000000000000000"  // 90
            "000000000000005f0000000000000000"  // A0
            "00000000000000000000000000000000"  // B0
            "414141415b4141004545454549494949"  // C0
            "005d4f4f4f4f5c00005555555e00591e"  // D0
            "7f6161617b6161006565656569696969"  // E0
            "007d6f6f6f6f7c00007575757e790079"  // F0
        );
    const QByteArray b =
        hex("000000000000000000000a00000d0000"  // 00
            "00000000000000000000000000000000"  // 10
            "202122232425262728292a2b2c2d2e2f"  // 20
            "303132333435363738393a3b3c3d3e3f"  // 30
            "404142434445464748494a4b4c4d4e4f"  // 40
            "505152535455565758595a0000000011"  // 50
            "006162636465666768696a6b6c6d6e6f"  // 60
            "707172737475767778797a0000000000"  // 70
            "00000000000000000000000000000000"  // 80
            "00000000000000000000000000000000"  // 90
            "00400001240300400000000000000000"  // A0
            "00000000000000000000000000000060"  // B0
            "414141415b0e1c09451f454549494949"  // C0
            "005d4f4f4f4f5c000b5555555d59007e"  // D0
            "7f6161617b0f1d000405656507696969"  // E0
            "007d086f6f6f7c000c0675757d790079"  // F0
        );
    // Checks the transcriptions themselves first: fromHex skips characters that are not hex
    // digits, so a slip in typing would shift the entries instead of raising an error.
    ASSERT_EQ(a.size(), 256);
    ASSERT_EQ(b.size(), 256);
    EXPECT_EQ(translationTableA().toHex(), a.toHex());
    EXPECT_EQ(translationTableB().toHex(), b.toHex());
}

TEST(SmsTables, CauseTexts) {
    EXPECT_EQ(causeTextCount(), 76);
    struct Case {
        std::uint16_t cause;
        const char* text;
    };
    // With 0x34 in the high byte, the low byte is the Q.850 cause with its top bit set: 0x90 is
    // 0x80 + 16, normal clearing, and 0xFF is 127, interworking. 0x3400 has an empty text, which
    // is not the same as the "Unknown Cause" given for 0.
    for (const Case& c :
         {Case{0x3490, "Normal call clearing"}, Case{0x3400, ""}, Case{0, "Unknown Cause"},
          Case{0x2007, "llegal message parameter coding"}, Case{0x34FF, "Interworking, unspecified"},
          Case{0x3301, "Protocol error layer 1 (broken line or B-channel removed by signalling protocol)"}}) {
        EXPECT_EQ(getISDNCauseMSG(c.cause), QString::fromLatin1(c.text)) << std::hex << c.cause;
    }
}

}  // namespace
}  // namespace plugins::sms
