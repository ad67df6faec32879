/*
 * Checks the CAPI message encoder and decoder against bytes written out by hand. Requests and
 * responses are built from a CapiParameters value and compared whole with hex text; indications
 * are put together in memory and decoded into fields. The messages share an eight-byte header:
 * total length, application, command, subcommand and message number, with the low byte of each
 * word first. Structs follow as one length byte and their contents, so an empty one is a single
 * 00. The tests share no state, only the small helpers that turn hex into bytes and supply a voice
 * call.
 */
#include "plugins/isdn/capi_messages.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstring>
#include <string>

namespace plugins::isdn {
namespace {

// Hex digits with blanks between fields, as written out from the message tables.
std::vector<std::uint8_t> bytes(const char* hexWithBlanks) {
    const QByteArray raw = QByteArray::fromHex(QByteArray(hexWithBlanks).replace(' ', ""));
    // The conversion from char to uint8_t keeps the bit pattern, so ff arrives as 255 even where
    // char is signed.
    return {raw.begin(), raw.end()};
}

QByteArray q(const char* hex) {
    return QByteArray::fromHex(hex);
}

// The called number is given without its length byte: 80 followed by the digits 123. The encoder
// puts the 04 in front, as the CONNECT_REQ case shows.
CapiParameters voiceCall() {
    CapiParameters p;
    p.id = 1;
    p.cip = 1;
    p.calledPartyNumber = q("80313233");
    p.bProtocol.b1 = 1;
    p.bProtocol.b2 = 1;
    p.bProtocol.b3 = 0;
    return p;
}

// Whole messages are compared, so a change of field order, width or length shows at once.
// ALERT_REQ, for example, is 8 header bytes, 4 for the PLCI and 7 of additional information,
// together 19 or 0x13.
TEST(CapiMessages, EveryRequestKindByteForByte) {
    struct Case {
        const char* name;
        std::uint8_t command;
        CapiParameters p;
        const char* expected;
    };
    // The low byte is the controller and the next one the connection on it, so 0x101 goes out as
    // 01 01 00 00. The NCCI 0x10101 adds a third byte for the logical connection.
    CapiParameters plci;
    plci.id = 0x101;
    CapiParameters ncci;
    ncci.id = 0x10101;
    CapiParameters listen;
    listen.id = 1;
    listen.cipMask = 2;
    CapiParameters info = plci;
    info.calledPartyNumber = q("8039");
    CapiParameters select = plci;
    select.bProtocol = voiceCall().bProtocol;
    CapiParameters facility;
    facility.id = 1;
    facility.facilitySelector = 1;
    facility.facilityParameter = q("0102");
    CapiParameters manufacturer;
    // The first byte is the length, so of these six letters only abc goes out. The literal is
    // split because a and the letters after it are hex digits and would otherwise be read as part
    // of the escape.
    manufacturer.manufacturer = QByteArray(
        "\x03"
        "abcdef");
    // The B protocol struct is 0x13 or 19 bytes: 6 for the three protocol words, 2 for the empty
    // B1 and B2 configurations, and 11 for the B3 one. That one holds 10 bytes after its length:
    // resolution, a zero word, and the two texts, each with its own length byte.
    CapiParameters fax = plci;
    fax.bProtocol.b1 = 4;
    fax.bProtocol.b2 = 4;
    fax.bProtocol.b3 = 4;
    fax.bProtocol.resolution = 1;
    fax.bProtocol.stationId = "12";
    fax.bProtocol.headLine = "Hi";
    const std::vector<Case> cases = {
        {"ALERT_REQ", 0x01, plci, "1300 0100 01 80 0500 01010000 06020000000000"},
        {"CONNECT_REQ", 0x02, voiceCall(),
         "2a00 0100 02 80 0500 01000000 0100 0480313233 00 00 00 09010001000000000000 00 00 00 "
         "06020000000000"},
        {"DISCONNECT_REQ", 0x04, plci, "1300 0100 04 80 0500 01010000 06020000000000"},
        {"LISTEN_REQ", 0x05, listen, "1a00 0100 05 80 0500 01000000 00000000 02000000 00000000 00 00"},
        {"INFO_REQ", 0x08, info, "1600 0100 08 80 0500 01010000 028039 06020000000000"},
        {"SELECT_B_PROTOCOL_REQ", 0x41, select, "1600 0100 41 80 0500 01010000 09010001000000000000"},
        {"SELECT_B_PROTOCOL_REQ fax", 0x41, fax,
         "2000 0100 41 80 0500 01010000 13 0400 0400 0400 00 00 0a 0100 0000 023132 024869"},
        {"FACILITY_REQ", 0x80, facility, "1100 0100 80 80 0500 01000000 0100 020102"},
        {"CONNECT_B3_REQ", 0x82, plci, "0d00 0100 82 80 0500 01010000 00"},
        {"DISCONNECT_B3_REQ", 0x84, ncci, "0d00 0100 84 80 0500 01010100 00"},
        {"RESET_B3_REQ", 0x87, ncci, "0d00 0100 87 80 0500 01010100 00"},
        {"MANUFACTURER_REQ", 0xFF, manufacturer, "0b00 0100 ff 80 0500 616263"},
        {"unknown command: header only", 0x99, plci, "0800 0100 99 80 0500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodeRequest(1, c.command, 5, c.p), bytes(c.expected));
    }
}

// The length field counts 22 bytes: header 8, NCCI 4, pointer 4, data length 2, handle 2 and flags
// 2. The three data bytes behind them are not counted, so the vector is 25 bytes long while m[0]
// stays 22.
TEST(CapiMessages, DataB3ReqKeepsTwentyTwoBytesWithNoPointerAndTheDataAfterThem) {
    CapiParameters p;
    p.id = 0x10101;
    p.b3Data = "ABC";
    p.dataHandle = 7;
    const auto m = encodeRequest(1, 0x86, 5, p);
    EXPECT_EQ(m, bytes("1600 0100 86 80 0500 01010100 00000000 0300 0700 0000 414243"));
    EXPECT_EQ(m[0], 22);
}

// Most responses carry nothing but the header and the connection, 12 bytes. CONNECT_RESP adds a
// reject word of 0 and the B protocol, and DATA_B3_RESP gives back the handle 7 so that the
// controller can match it to its block.
TEST(CapiMessages, EveryResponseKindByteForByte) {
    CapiParameters plci;
    plci.id = 0x101;
    CapiParameters ncci;
    ncci.id = 0x10101;
    ncci.dataHandle = 7;
    CapiParameters answer = plci;
    answer.bProtocol = voiceCall().bProtocol;
    struct Case {
        std::uint8_t command;
        CapiParameters p;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {0x02, answer, "2200 0100 02 83 0900 01010000 0000 09010001000000000000 00 00 00 06020000000000"},
        {0x03, plci, "0c00 0100 03 83 0900 01010000"},
        {0x04, plci, "0c00 0100 04 83 0900 01010000"},
        {0x08, plci, "0c00 0100 08 83 0900 01010000"},
        {0x83, ncci, "0c00 0100 83 83 0900 01010100"},
        {0x84, ncci, "0c00 0100 84 83 0900 01010100"},
        {0x87, ncci, "0c00 0100 87 83 0900 01010100"},
        {0x82, ncci, "0f00 0100 82 83 0900 01010100 0000 00"},
        {0x86, ncci, "0e00 0100 86 83 0900 01010100 0700"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(encodeResponse(1, c.command, 9, c.p), bytes(c.expected));
    }
    EXPECT_EQ(encodeResponse(1, 0x82, 9, ncci).size(), 15u);  // CONNECT_B3_RESP with an empty NCPI
}

// Each cut has to show in the struct's own length byte, in the lengths of the structs around it
// and in the message length, or a reader would lose its place.
TEST(CapiMessages, OverLongStructsAreCutToTheirLimits) {
    CapiParameters p = voiceCall();
    p.bProtocol.b1Configuration = QByteArray(10, 'a');   // at most 8
    p.bProtocol.b2Configuration = QByteArray(100, 'b');  // at most 85
    p.additionalInfo.keypad = QByteArray(50, 'k');       // at most 40
    p.calledPartyNumber = QByteArray(90, '1');           // at most 80
    const auto m = encodeRequest(1, 0x02, 0, p);
    EXPECT_EQ(m[0] | m[1] << 8, static_cast<int>(m.size()));
    // The walk starts at 14, behind header, controller and CIP. The B protocol is then at 14 + 1 +
    // 80 + 3 = 98 with length 102, and the additional information at 98 + 1 + 102 + 3 = 204 with
    // length 46.
    std::size_t at = 8 + 4 + 2;
    EXPECT_EQ(m[at], 80);
    at += 1 + 80 + 3;                  // calling and both subaddresses empty
    EXPECT_EQ(m[at], 6 + 9 + 86 + 1);  // B protocol: words, B1 8, B2 85, B3 empty
    // Seven bytes on, past the length byte and three protocol words, stands the length of B1; its
    // 8 bytes and that length byte are skipped to reach B2.
    EXPECT_EQ(m[at + 7], 8);
    EXPECT_EQ(m[at + 7 + 9], 85);
    at += 1 + m[at] + 3;               // B protocol, BC, LLC, HLC
    EXPECT_EQ(m[at], 3 + 41 + 1 + 1);  // additional info
    // The keypad follows the length byte and the three bytes of B channel information.
    EXPECT_EQ(m[at + 4], 40);
}

// Several structs are longer than their slots. The decoder must keep only what fits but still step
// over the full length sent, or each field after the first long one would be read from the wrong
// place.
TEST(CapiMessages, ConnectIndDecodedFieldByFieldWithOverLongStructsClamped) {
    std::string params;
    auto put = [&params](const std::string& s) { params += s; };
    auto capiStruct = [&put](const std::string& s) {
        put(std::string(1, static_cast<char>(s.size())));
        put(s);
    };
    // The sizes are passed because the literals contain zero bytes, at which a plain C string
    // would end.
    put(std::string("\x01\x01\x00\x00", 4));                    // PLCI 0x101
    put(std::string("\x10\x00", 2));                            // CIP 16
    capiStruct(std::string(1, '\x80') + std::string(49, '7'));  // called: 50 bytes, slot 40
    capiStruct(std::string("\x00\x80", 2) + "0301234");
    capiStruct("");
    capiStruct(std::string(25, 's'));  // calling subaddress: slot 20
    capiStruct("");
    capiStruct("");
    capiStruct(std::string(90, 'h'));  // HLC: slot 80
    std::string info;
    info += std::string("\x02\x01\x00", 3);                                  // B channel information: word 1
    info += std::string("\x03") + "123";                                     // keypad
    info += std::string(1, '\x00');                                          // user-user data
    info += std::string(1, static_cast<char>(130)) + std::string(130, 'f');  // facility: slot 128
    capiStruct(info);
    std::string m = std::string(2, '\0') + std::string("\x01\x00\x02\x82\x07\x00", 6) + params;
    // The length is filled in last, when it is known. This message has 335 bytes, so the low byte
    // is 0x4F and the high byte 1, and both are needed.
    m[0] = static_cast<char>(m.size() & 0xFF);
    m[1] = static_cast<char>(m.size() >> 8);

    const auto d = decodeMessage(reinterpret_cast<const std::uint8_t*>(m.data()));
    EXPECT_EQ(d.plci, 0x101u);
    EXPECT_EQ(d.cip, 16);
    EXPECT_EQ(d.calledPartyNumber.size(), 40);
    EXPECT_EQ(d.calledPartyNumber.content(), QByteArray("\x80") + QByteArray(39, '7'));
    EXPECT_EQ(d.callingPartyNumber.content(), QByteArray("\x00\x80"
                                                         "0301234",
                                                         9));
    EXPECT_EQ(d.calledPartySubaddress.size(), 0);
    EXPECT_EQ(d.callingPartySubaddress.content(), QByteArray(20, 's'));
    EXPECT_EQ(d.hlc.content(), QByteArray(80, 'h'));
    EXPECT_TRUE(d.hasBChannelInformation);
    EXPECT_EQ(d.bChannelInformation, 1);
    EXPECT_EQ(d.keypad.content(), QByteArray("123"));
    EXPECT_EQ(d.userUserData.size(), 0);
    EXPECT_EQ(d.facilityDataArray.content(), QByteArray(128, 'f'));
    EXPECT_TRUE(d.raw.empty());
}

// A struct that claims more than the message holds comes out empty, not partly filled, and the
// fields after it count as absent. The PLCI, which lies before the cut, is still decoded.
TEST(CapiMessages, AConnectIndCutShortReadsNoFurtherThanItsLength) {
    // Claims a called party number of 40 bytes but ends after 3 of them.
    const auto m = bytes("1300 0100 02 82 0000 01010000 0100 28 313233");
    const auto d = decodeMessage(m.data());
    EXPECT_EQ(d.plci, 0x101u);
    EXPECT_EQ(d.calledPartyNumber.size(), 0);
    EXPECT_FALSE(d.hasBChannelInformation);
}

TEST(CapiMessages, DataB3IndOfThirtyBytesIsCopiedFromBehindItsSixtyFourBitPointer) {
    std::vector<std::uint8_t> buffer =
        bytes("1e00 0100 86 82 0300 01010100 00000000 0400 0200 0000 0000000000000000");
    const std::vector<std::uint8_t> payload = {0xD5, 0x2A, 0x55, 0xAA};
    buffer.insert(buffer.end(), payload.begin(), payload.end());
    // The address is taken only after the payload has been inserted, since the insert may move the
    // vector's memory. Offset 30 is the 22 fixed bytes plus the 8 of the pointer itself.
    const auto pointer = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(buffer.data() + 30));
    std::memcpy(buffer.data() + 22, &pointer, sizeof pointer);
    const auto d = decodeMessage(buffer.data(), 8);
    buffer[30] = 0;  // the library reuses its buffer at the next fetch
    // The first byte is still D5 although the buffer now holds 0 there, so the data was copied
    // during decoding. raw keeps the 22 fixed bytes without the pointer, which would soon point at
    // other data.
    EXPECT_EQ(d.b3Data, QByteArray("\xD5\x2A\x55\xAA", 4));
    EXPECT_EQ(d.raw.size(), 22u);
    EXPECT_EQ(decodeHeader(buffer.data()).number, 3);
}

}  // namespace
}  // namespace plugins::isdn
