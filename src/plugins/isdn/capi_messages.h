#pragma once
// CAPI 2.0 messages of the voice plug-in as bytes: the 8-byte header (total length, application id,
// command, subcommand, message number; little-endian), the requests and responses built from one
// parameter record, and the decoding of received messages (CONNECT_IND field by field, every other
// message as its parameter bytes). Pure functions; TCapi20Base puts and fetches them.
//
// A CAPI struct is a length byte and that many bytes. The record keeps each struct's contents; the
// encoder writes the length byte and copies at most the struct's limit of bytes. Messages are built
// in a growing buffer, so no record can write past its end.
//
// On 64-bit Linux a data pointer does not fit the 32-bit field of DATA_B3: a DATA_B3_REQ keeps its
// 22 bytes with the pointer 0 and carries its data right after the message (the way libcapi20 takes
// it); a DATA_B3_IND arrives as 30 bytes with the 64-bit pointer at offset 22.

#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

namespace plugins::isdn {

namespace capi {
// Commands.
inline constexpr std::uint8_t kAlert = 0x01;
inline constexpr std::uint8_t kConnect = 0x02;
inline constexpr std::uint8_t kConnectActive = 0x03;
inline constexpr std::uint8_t kDisconnect = 0x04;
inline constexpr std::uint8_t kListen = 0x05;
inline constexpr std::uint8_t kInfo = 0x08;
inline constexpr std::uint8_t kSelectBProtocol = 0x41;
inline constexpr std::uint8_t kFacility = 0x80;
inline constexpr std::uint8_t kConnectB3 = 0x82;
inline constexpr std::uint8_t kConnectB3Active = 0x83;
inline constexpr std::uint8_t kDisconnectB3 = 0x84;
inline constexpr std::uint8_t kDataB3 = 0x86;
inline constexpr std::uint8_t kResetB3 = 0x87;
inline constexpr std::uint8_t kConnectB3T90Active = 0x88;
inline constexpr std::uint8_t kManufacturer = 0xFF;
// Subcommands.
inline constexpr std::uint8_t kReq = 0x80;
inline constexpr std::uint8_t kConf = 0x81;
inline constexpr std::uint8_t kInd = 0x82;
inline constexpr std::uint8_t kResp = 0x83;

inline constexpr int kHeaderSize = 8;
inline constexpr int kDataB3ReqSize = 22;
inline constexpr int kDataB3Ind64Size = 30;
// The buffer an outgoing message was built in on the original platform; kept as the limit of a
// message without B3 data.
inline constexpr int kMessageBufferSize = 1032;
}  // namespace capi

// The B protocol structure. For B3 protocol 4 (T.30, fax group 3) the B3 configuration is built from
// resolution, format, station id and head line; otherwise b3Configuration is copied.
struct BProtocol {
    std::uint16_t b1 = 0;
    std::uint16_t b2 = 0;
    std::uint16_t b3 = 0;
    QByteArray b1Configuration;  // at most 8 bytes
    QByteArray b2Configuration;  // at most 85 bytes
    QByteArray b3Configuration;
    std::uint16_t resolution = 0;
    std::uint16_t format = 0;
    QByteArray stationId;  // at most 40 characters
    QByteArray headLine;
};

// Additional info: the B channel information is always "use a B channel" (struct of the word 0).
struct AdditionalInfo {
    QByteArray keypad;        // at most 40 bytes
    QByteArray userUserData;  // at most 80 bytes
    QByteArray facilityDataArray;
};

// The parameters of every request and response; each message reads the fields it has.
struct CapiParameters {
    std::uint32_t id = 0;  // controller, PLCI or NCCI, as the message has it
    std::uint16_t cip = 0;
    QByteArray calledPartyNumber;
    QByteArray callingPartyNumber;
    QByteArray calledPartySubaddress;
    QByteArray callingPartySubaddress;
    BProtocol bProtocol;
    QByteArray bc, llc, hlc;
    AdditionalInfo additionalInfo;
    std::uint32_t infoMask = 0, cipMask = 0, cipMask2 = 0;
    std::uint16_t facilitySelector = 0;
    QByteArray facilityParameter;
    QByteArray ncpi;
    std::uint16_t reject = 0;
    QByteArray connectedNumber, connectedSubaddress;
    // DATA_B3_REQ: the data go after the message; its length is the data length.
    QByteArray b3Data;
    std::uint16_t dataHandle = 0;
    std::uint16_t flags = 0;
    // DATA_B3_RESP
    // (dataHandle above)
    // MANUFACTURER_REQ: a count byte and that many bytes, put as they are.
    QByteArray manufacturer;
};

// The message of a request (subcommand 0x80) or response (0x83), header included.
std::vector<std::uint8_t> encodeRequest(std::uint16_t applId, std::uint8_t command, std::uint16_t number,
                                        const CapiParameters& p);
std::vector<std::uint8_t> encodeResponse(std::uint16_t applId, std::uint8_t command, std::uint16_t number,
                                         const CapiParameters& p);

// A struct of at most N bytes as received: the length byte (cut to N) and the bytes.
template <int N>
struct StructSlot {
    std::array<std::uint8_t, N + 1> bytes{};
    int size() const { return bytes[0]; }
    QByteArray content() const {
        return QByteArray(reinterpret_cast<const char*>(bytes.data() + 1), bytes[0]);
    }
};

// What GetMessage fills. For a CONNECT_IND the decoded fields; for every other message raw holds its
// parameter bytes (total length minus 8). A DATA_B3_IND's data block is copied into b3Data, since
// the library's buffer lives only until the next fetch.
struct IndicationDatenType {
    std::vector<std::uint8_t> raw;
    QByteArray b3Data;
    // CONNECT_IND
    std::uint32_t plci = 0;
    std::uint16_t cip = 0;
    StructSlot<40> calledPartyNumber;
    StructSlot<40> callingPartyNumber;
    StructSlot<20> calledPartySubaddress;
    StructSlot<20> callingPartySubaddress;
    StructSlot<80> bc, llc, hlc;
    bool hasBChannelInformation = false;
    std::uint16_t bChannelInformation = 0;
    StructSlot<40> keypad;
    StructSlot<80> userUserData;
    StructSlot<128> facilityDataArray;
};

struct MessageHeader {
    std::uint16_t length = 0;
    std::uint16_t applId = 0;
    std::uint8_t command = 0;
    std::uint8_t subCommand = 0;
    std::uint16_t number = 0;
};

// The header of a message of at least 8 bytes.
MessageHeader decodeHeader(const std::uint8_t* message);
// Decodes a received message of its own total length (the caller checked it is at least 8).
// pointerSize: the size of a data pointer in this process (8 here, 4 on a 32-bit build).
IndicationDatenType decodeMessage(const std::uint8_t* message, int pointerSize = sizeof(void*));

}  // namespace plugins::isdn
