#pragma once
// The two SMS-centre dialogues on an established data connection, as pure state machines: the
// received bytes and the 200 ms tick go in, the bytes to send, the request to clear the B3
// connection and the protocol-log lines come out. No CAPI, no clock of their own: the caller says
// what time it is (milliseconds on any steady count).
//
// TAP: CR once a second until the centre says "ID="; ESC "PG1" CR; after the go-ahead ESC "[p" CR
// the block STX receiver CR text CR ETX, its three checksum characters and CR; ACK to the block is
// success; EOT CR; the centre's CR ESC EOT CR ends it. NAK or RS after the logon clears at once.
// UCP: one operation-51 frame on the first tick; the reply's acknowledgement field ("A") is success.
// Both clear the B3 connection after 50 s without progress, again on every tick until it is gone.
//
// Outside input: characters that end a TAP field or block (CR, LF, STX, ETX, EOT, ESC) go out as
// blanks; the received text is capped at 64 KiB (the oldest bytes are dropped).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace plugins::sms {

inline constexpr int kTickMs = 200;
inline constexpr int kIdleLimitMs = 50000;
inline constexpr int kReceivedCap = 64 * 1024;

enum class SmsProtocol { Tap = 0, Ucp = 1 };

// The message text for the centre: each character replaced by the table's entry for its Windows-1252
// code (characters the code page lacks count as 0); entries of 0 are left out.
QByteArray translateMessage(const QString& message, const QByteArray& table);

// The TAP block with its checksum characters and the closing CR.
QByteArray tapBlock(const QByteArray& receiver, const QByteArray& text);
// The three checksum characters of a TAP block (STX .. ETX).
QByteArray tapChecksum(const QByteArray& block);
// The UCP operation-51 frame, STX to ETX.
QByteArray ucpFrame(const QByteArray& receiver, const QByteArray& originator, const QByteArray& text);

struct StepOutput {
    QByteArray send;
    bool disconnectB3 = false;
    QStringList log;
};

class SmsDialogue {
public:
    SmsDialogue(SmsProtocol protocol, QByteArray receiver, QByteArray text, QByteArray originator);

    // The B3 connection is up: received text emptied, idle time 0, next CR due at once.
    void connected();
    void received(const QByteArray& bytes);
    // One 200 ms tick at nowMs.
    StepOutput tick(std::int64_t nowMs);

    bool success() const { return success_; }
    int state() const { return state_; }
    int idleMs() const { return idleMs_; }
    const QByteArray& receivedText() const { return received_; }

private:
    void tapStep(std::int64_t nowMs, StepOutput& out);
    void ucpStep(StepOutput& out);
    // Finds the first of CR ACK CR, CR NAK CR, CR RS CR; its answer character and the answer text.
    bool takeAnswer(char& kind, QByteArray& text);

    SmsProtocol protocol_;
    QByteArray receiver_;
    QByteArray text_;
    QByteArray originator_;
    int state_ = 0;
    int idleMs_ = 0;
    std::int64_t nextCrMs_ = 0;
    QByteArray received_;
    bool success_ = false;
};

}  // namespace plugins::sms
