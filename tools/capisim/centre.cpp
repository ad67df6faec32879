/*
 * Plays the SMS centre at the far end of a call. received() appends the caller's bytes to in_ and
 * passes on to tap() or ucp(), which take finished pieces off the front and return the answer; an
 * unfinished piece waits there for the next call. TAP is a dialogue whose position is held in
 * state_, while UCP judges each frame alone. Both leave their finding in event_ for takeEvent(),
 * and an accepted message in receiver_ and text_.
 */
#include "centre.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace capisim {
namespace {

std::string twoHex(unsigned v) {
    char b[3];
    std::snprintf(b, sizeof b, "%02X", v & 0xFF);
    return b;
}

Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// A UCP reply frame around its fields (after the length field).
std::string ucpReply(const std::string& fields) {
    // "01/" + length + "/" + fields + checksum; length counts from after STX up to the checksum's end.
    const std::size_t length = 3 + 5 + 1 + fields.size() + 2;
    // Five digits and the closing zero. The fields "R/51/N/02//" are 11 characters, so length is
    // 22 and len becomes "00022".
    char len[6];
    std::snprintf(len, sizeof len, "%05zu", length);
    const std::string body = std::string("01/") + len + "/" + fields;
    return "\x02" + body + ucpChecksum(body) + "\x03";
}

// The fields of a frame between its "/" separators.
std::vector<std::string> ucpFields(const std::string& frame) {
    // Beginning with one empty field keeps positions right when separators stand side by side:
    // "a//b" gives "a", "" and "b".
    std::vector<std::string> fields(1);
    for (char c : frame) {
        if (c == '/') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::string fromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out += static_cast<char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    }
    return out;
}

}  // namespace

void Centre::keepUcpMessage(const std::string& frame) {
    // Operation 51: AdC is field 4, the message type MT field 22, the message field 24 (MT 3:
    // alphanumeric, each character as two hexadecimal digits).
    const std::vector<std::string> fields = ucpFields(frame);
    // Fields count from 0, with "01" as the first. A shorter frame leaves receiver_ and text_
    // unchanged.
    if (fields.size() > 24) {
        receiver_ = fields[4];
        text_ = fields[22] == "3" ? fromHex(fields[24]) : fields[24];
    }
}

std::string ucpChecksum(const std::string& body) {
    unsigned sum = 0;
    // Unsigned, so that a byte above 0x7F adds to the sum. "AB" gives 65 + 66 = 131, written as
    // "83".
    for (unsigned char c : body) {
        sum += c;
    }
    return twoHex(sum % 256);
}

std::string Centre::takeEvent() {
    std::string e;
    // The swap empties event_, so an event is not reported again after later bytes.
    e.swap(event_);
    return e;
}

Bytes Centre::received(const Bytes& bytes) {
    in_.append(bytes.begin(), bytes.end());
    if (fault_ == "silent") {
        in_.clear();
        return {};
    }
    return kind_ == Kind::Tap ? tap() : ucp();
}

// Runs on as long as the input completes a step, so one call may answer several. state_ waits for
// a CR in 0, the logon in 1, the block in 2 and EOT in 3; it never goes back, so one Centre serves
// one dialogue.
Bytes Centre::tap() {
    std::string out;
    for (;;) {
        if (state_ == 0) {
            const auto cr = in_.find('\r');
            if (cr == std::string::npos) {
                break;
            }
            in_.erase(0, cr + 1);
            out += "ID=";
            state_ = 1;
        } else if (state_ == 1) {
            const auto logon = in_.find("\x1bPG1\r");
            if (logon == std::string::npos) {
                // Further CRs before the logon are answered again.
                const auto cr = in_.find('\r');
                if (cr == std::string::npos) {
                    break;
                }
                in_.erase(0, cr + 1);
                out += "ID=";
                continue;
            }
            in_.erase(0, logon + 5);
            out += "110 1.8\r\r\x06\r\x1b[p\r";
            state_ = 2;
        } else if (state_ == 2) {
            const auto stx = in_.find('\x02');
            const auto etx = in_.find('\x03');
            // After ETX come three checksum characters and a CR: with ETX at index 20 the input
            // must hold 25 bytes.
            if (stx == std::string::npos || etx == std::string::npos || in_.size() < etx + 5) {
                break;
            }
            const std::string block = in_.substr(stx, etx - stx + 1);
            const std::string sum = in_.substr(etx + 1, 3);
            in_.erase(0, etx + 5);  // checksum and CR
            unsigned total = 0;
            for (unsigned char c : block) {
                total += c & 0x7F;
            }
            // The low 12 bits of the sum become three characters, four bits each on top of 0x30:
            // 0x2A7 gives "2:7".
            std::string expected;
            expected += static_cast<char>(0x30 + ((total >> 8) & 0x0F));
            expected += static_cast<char>(0x30 + ((total >> 4) & 0x0F));
            expected += static_cast<char>(0x30 + (total & 0x0F));
            // The block must be STX, receiver, CR, text, CR, ETX: exactly two CRs.
            int crs = 0;
            for (char c : block) {
                crs += c == '\r' ? 1 : 0;
            }
            if (sum != expected) {
                event_ = "badChecksum";
                out += "\r\x15\r";
            } else if (crs != 2) {
                event_ = "badBlock";
                out += "\r\x15\r";
            } else if (fault_ == "nak") {
                out += "\r\x15\r";
            } else if (fault_ == "rs") {
                out += "\r\x1e\r";
            } else {
                event_ = "delivered";
                const auto firstCr = block.find('\r');
                receiver_ = block.substr(1, firstCr - 1);
                text_ = block.substr(firstCr + 1, block.find('\r', firstCr + 1) - firstCr - 1);
                out += "211 Message accepted\r\r\x06\r";
            }
            // A refused block ends this step too, so a block sent again is not read.
            state_ = 3;
        } else if (state_ == 3) {
            const auto eot = in_.find("\x04\r");
            if (eot == std::string::npos) {
                break;
            }
            in_.erase(0, eot + 2);
            out += "115 Goodbye\r\r\x1b\x04\r";
            state_ = 4;
        } else {
            in_.clear();
            break;
        }
    }
    return bytesOf(out);
}

Bytes Centre::ucp() {
    const auto etx = in_.find('\x03');
    if (etx == std::string::npos) {
        return {};
    }
    // The nearest STX before ETX starts the frame, so the remains of a broken one are dropped.
    const auto stx = in_.rfind('\x02', etx);
    std::string frame = stx == std::string::npos ? std::string() : in_.substr(stx + 1, etx - stx - 1);
    in_.erase(0, etx + 1);
    // Prefix, length, separator and checksum alone take 11 characters; the substr calls below rely
    // on that minimum.
    bool good = frame.size() > 11 && frame.compare(0, 3, "01/") == 0;
    if (good) {
        const std::string body = frame.substr(0, frame.size() - 2);
        const std::size_t length = std::strtoul(frame.substr(3, 5).c_str(), nullptr, 10);
        if (length != frame.size()) {
            event_ = "badLength";
            good = false;
        } else if (ucpChecksum(body) != frame.substr(frame.size() - 2)) {
            event_ = "badChecksum";
            good = false;
        }
    }
    if (good && fault_ != "negative") {
        event_ = "delivered";
        keepUcpMessage(frame);
        return bytesOf(ucpReply("R/51/A//0000000:000101000000/"));
    }
    return bytesOf(ucpReply("R/51/N/02//"));
}

}  // namespace capisim
