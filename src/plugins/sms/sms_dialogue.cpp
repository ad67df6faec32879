/*
 * Runs the exchange with the SMS centre by polling: received only stores bytes, while each tick
 * searches the store, removes what it recognises and returns what to send, log or clear. Both
 * protocols share state_ for the step, received_ for the bytes not yet used up and idleMs_ for the
 * time since the last progress. connected resets the store and the timers but neither state_ nor
 * success_, so another transfer needs a new object. The helpers above the class build the outgoing
 * text and frames.
 */
#include "plugins/sms/sms_dialogue.h"

#include "foundation/util/ansi.h"

namespace plugins::sms {
namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char STX = '\x02';
constexpr char ETX = '\x03';
constexpr char EOT = '\x04';
constexpr char ACK = '\x06';
constexpr char NAK = '\x15';
constexpr char RS = '\x1E';
constexpr char ESC = '\x1B';

// Each control character becomes one blank, so the length stays the same. A CR left inside the
// text would end the field early and the centre would take the rest for another field.
QByteArray blanked(QByteArray field) {
    for (char& c : field) {
        if (c == CR || c == LF || c == STX || c == ETX || c == EOT || c == ESC) {
            c = ' ';
        }
    }
    return field;
}

const QByteArray kGoAhead = QByteArray(1, ESC) + "[p\r";
const QByteArray kLogout = QByteArray("\r") + ESC + EOT + CR;

}  // namespace

QByteArray translateMessage(const QString& message, const QByteArray& table) {
    QByteArray out;
    for (const QChar c : message) {
        const std::uint8_t code = foundation::util::toAnsiByte(c);
        // toAnsiByte gives '?' for a character the code page lacks.
        if (code == '?' && c != QLatin1Char('?')) {
            continue;
        }
        // A table shorter than 256 bytes is allowed: codes beyond its end count as 0 and are
        // dropped.
        const char mapped = code < table.size() ? table[code] : '\0';
        if (mapped != '\0') {
            out += mapped;
        }
    }
    return out;
}

QByteArray tapChecksum(const QByteArray& block) {
    std::uint16_t sum = 0;
    for (char c : block) {
        // Only seven bits of each character count. For STX, "A", ETX the sum is 2 + 65 + 3 = 70,
        // or 0x46, which gives "046".
        sum = static_cast<std::uint16_t>(sum + (static_cast<std::uint8_t>(c) & 0x7F));
    }
    QByteArray out;
    // Each group of four bits is added to 0x30, so the characters run from "0" to "?": 15 becomes
    // "?", not "F". Bits above the lowest twelve are left out.
    out += static_cast<char>(0x30 + ((sum >> 8) & 0x0F));
    out += static_cast<char>(0x30 + ((sum >> 4) & 0x0F));
    out += static_cast<char>(0x30 + (sum & 0x0F));
    return out;
}

QByteArray tapBlock(const QByteArray& receiver, const QByteArray& text) {
    const QByteArray block = QByteArray(1, STX) + blanked(receiver) + CR + blanked(text) + CR + ETX;
    return block + tapChecksum(block) + CR;
}

QByteArray ucpFrame(const QByteArray& receiver, const QByteArray& originator, const QByteArray& text) {
    // The text goes out as hex digits ("Hi" as 4869), so a slash or ETX in it cannot break the
    // frame.
    QByteArray frame = QByteArray(1, STX) + "01/00000/O/51/" + receiver + "/" + originator +
                       "/////////////////3//" + text.toHex().toUpper() + "/////////////";
    // The length leaves out STX and ETX but includes the two checksum characters still to come:
    // size - 1 + 2. A frame of 90 bytes so far gives 00091, written over the five zeros at offset
    // 4.
    const QByteArray length = QByteArray::number(frame.size() + 1).rightJustified(5, '0');
    frame.replace(4, 5, length);
    unsigned sum = 0;
    // Starts behind STX and has to run after the length is filled in, because those digits are
    // part of the sum. A sum of 1290 leaves 10 and is sent as "0A".
    for (qsizetype i = 1; i < frame.size(); ++i) {
        sum += static_cast<std::uint8_t>(frame[i]);
    }
    return frame + QByteArray::number(sum % 256, 16).toUpper().rightJustified(2, '0') + ETX;
}

SmsDialogue::SmsDialogue(SmsProtocol protocol, QByteArray receiver, QByteArray text, QByteArray originator)
    : protocol_(protocol),
      receiver_(std::move(receiver)),
      text_(std::move(text)),
      originator_(std::move(originator)) {}

void SmsDialogue::connected() {
    received_.clear();
    idleMs_ = 0;
    nextCrMs_ = 0;
}

void SmsDialogue::received(const QByteArray& bytes) {
    received_ += bytes;
    if (received_.size() > kReceivedCap) {
        received_.remove(0, received_.size() - kReceivedCap);
    }
}

StepOutput SmsDialogue::tick(std::int64_t nowMs) {
    StepOutput out;
    // Idle time is counted in ticks, not taken from nowMs: 250 ticks reach the limit and the 251st
    // exceeds it. The protocol step still runs then, so an answer already stored is not lost.
    idleMs_ += kTickMs;
    if (idleMs_ > kIdleLimitMs) {
        out.disconnectB3 = true;
    }
    if (protocol_ == SmsProtocol::Tap) {
        tapStep(nowMs, out);
    } else {
        ucpStep(out);
    }
    return out;
}

bool SmsDialogue::takeAnswer(char& kind, QByteArray& text) {
    // Each kind is searched for through the whole store before the next one is tried.
    for (const char k : {ACK, NAK, RS}) {
        const QByteArray sequence = QByteArray(1, CR) + k + CR;
        const qsizetype at = received_.indexOf(sequence);
        if (at >= 0) {
            // With "OK" CR CR ACK CR the sequence is found at 3 and the text is the first two
            // characters. Everything up to the end of the sequence is then removed, so the same
            // answer is not found twice.
            kind = k;
            // The centre's text without its closing CR: the first p - 2 characters, p counted from 1.
            text = received_.left(std::max<qsizetype>(0, at - 1));
            received_.remove(0, at + sequence.size());
            return true;
        }
    }
    return false;
}

void SmsDialogue::tapStep(std::int64_t nowMs, StepOutput& out) {
    char kind = 0;
    QByteArray text;
    switch (state_) {
        case 0: {
            // The repeated CR does not reset idleMs_, so a silent centre still runs into the idle
            // limit.
            if (nowMs >= nextCrMs_) {
                out.send += CR;
                nextCrMs_ = nowMs + 1000;
            }
            const qsizetype at = received_.indexOf("ID=");
            if (at >= 0) {
                received_.remove(0, at + 3);
                out.send += QByteArray(1, ESC) + "PG1" + CR;
                state_ = 1;
                idleMs_ = 0;
            }
            return;
        }
        case 1: {
            // An ACK alone does not move the dialogue on; the go-ahead does. It may arrive in the
            // same batch as the ACK, so the search goes on below in this tick.
            if (takeAnswer(kind, text)) {
                out.log << QStringLiteral("      MSG: ") + QString::fromLatin1(text);
                idleMs_ = 0;
                if (kind == NAK || kind == RS) {
                    out.disconnectB3 = true;
                }
            }
            const qsizetype at = received_.indexOf(kGoAhead);
            if (at >= 0) {
                received_.remove(0, at + kGoAhead.size());
                out.send += tapBlock(receiver_, text_);
                state_ = 2;
                idleMs_ = 0;
            }
            return;
        }
        case 2:
            // ACK, NAK and RS all lead to the logoff, but only ACK counts as success.
            if (takeAnswer(kind, text)) {
                out.log << QStringLiteral("      MSG: ") + QString::fromLatin1(text);
                if (kind == ACK) {
                    success_ = true;
                }
                out.send += QByteArray(1, EOT) + CR;
                state_ = 3;
                idleMs_ = 0;
            }
            return;
        case 3: {
            const qsizetype at = received_.indexOf(kLogout);
            if (at >= 0) {
                out.log << QStringLiteral("      MSG: ") +
                               QString::fromLatin1(received_.left(std::max<qsizetype>(0, at - 1)));
                received_.remove(0, at + kLogout.size());
                out.disconnectB3 = true;
                idleMs_ = 0;
            }
            return;
        }
        default:
            return;
    }
}

void SmsDialogue::ucpStep(StepOutput& out) {
    if (state_ == 0) {
        out.send += ucpFrame(receiver_, originator_, text_);
        // UCP has no logon, so step 1 is skipped and 2 means waiting for the reply.
        state_ = 2;
        idleMs_ = 0;
        return;
    }
    if (state_ != 2) {
        return;
    }
    const qsizetype etx = received_.indexOf(ETX);
    if (etx < 0) {
        return;
    }
    // When the reply is the last thing stored, the four bytes cut off are its closing slash, the
    // two checksum characters and ETX. What follows the last remaining slash is then the reply's
    // last field.
    QByteArray answer = received_.left(std::max<qsizetype>(0, received_.size() - 4));
    const qsizetype slash = answer.lastIndexOf('/');
    if (slash >= 0) {
        answer = answer.mid(slash + 1);
    }
    out.log << QStringLiteral("      MSG: ") + QString::fromLatin1(answer);
    // Counted from STX at 0: the number at 1, the length at 4, the type at 10, the operation at 12
    // and the acknowledgement at 15. This holds only if the store begins with the STX of the
    // reply.
    if (received_.size() >= 16 && received_[15] == 'A') {
        success_ = true;
    }
    received_.remove(0, etx + 1);
    out.disconnectB3 = true;
    idleMs_ = 0;
}

}  // namespace plugins::sms
