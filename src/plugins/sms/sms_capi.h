#pragma once
// The CAPI 2.0 messages of the SMS transfer, byte for byte: the 8-byte header (total length,
// application id, command in the low and subcommand in the high byte of one word, message number
// always 0) and the parameters. The SMS plug-in has its own minimal CAPI code apart from the voice
// plug-in's access component. A DATA_B3_REQ carries its data right after its 22 bytes (a 64-bit
// process has no 32-bit data pointer).
//
// Also the names of the messages by command word and the two kinds of protocol-log line.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace plugins::sms::capimsg {

// Command words (subcommand << 8 | command).
inline constexpr std::uint16_t kConnectConf = 0x8102;
inline constexpr std::uint16_t kAlertConf = 0x8101;
inline constexpr std::uint16_t kConnectB3Conf = 0x8182;
inline constexpr std::uint16_t kDataB3Conf = 0x8186;
inline constexpr std::uint16_t kConnectInd = 0x8202;
inline constexpr std::uint16_t kConnectActiveInd = 0x8203;
inline constexpr std::uint16_t kDisconnectInd = 0x8204;
inline constexpr std::uint16_t kInfoInd = 0x8208;
inline constexpr std::uint16_t kConnectB3ActiveInd = 0x8283;
inline constexpr std::uint16_t kDisconnectB3Ind = 0x8284;
inline constexpr std::uint16_t kDataB3Ind = 0x8286;

inline constexpr std::uint16_t kDataHandle = 0xABCD;
// Digits a called party number may have: its struct holds at most 80 bytes, the type byte included.
inline constexpr int kMaxDialDigits = 79;

QByteArray connectReq(std::uint16_t appl, const QByteArray& digits);
QByteArray listenReq(std::uint16_t appl);
QByteArray connectB3Req(std::uint16_t appl, std::uint32_t plci);
QByteArray dataB3Req(std::uint16_t appl, std::uint32_t ncci, const QByteArray& data);
QByteArray disconnectB3Req(std::uint16_t appl, std::uint32_t ncci);
QByteArray disconnectReq(std::uint16_t appl, std::uint32_t plci);
QByteArray connectResp(std::uint16_t appl, std::uint32_t plci, std::uint16_t reject);
// CONNECT_ACTIVE_RESP, DISCONNECT_RESP, INFO_RESP, CONNECT_B3_ACTIVE_RESP, DISCONNECT_B3_RESP.
QByteArray idResp(std::uint16_t appl, std::uint8_t command, std::uint32_t id);
QByteArray dataB3Resp(std::uint16_t appl, std::uint32_t ncci, std::uint16_t handle);

std::uint16_t commandWord(const QByteArray& message);
QString messageName(std::uint16_t commandWord);
// "<length> <appl> <name> <number>   <dword>   <bytes 5..30>" of a received message.
QString receivedLogLine(const QByteArray& message);
// "<name> <number>   <dword>   <bytes 5..30>" of a sent message.
QString sentLogLine(const QByteArray& message);

}  // namespace plugins::sms::capimsg
