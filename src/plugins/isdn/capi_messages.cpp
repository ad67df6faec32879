/*
 * Builds outgoing CAPI messages from a parameter record and takes received ones apart. The
 * encoders start with a header whose length is still 0, append the parameters of the chosen
 * command to a growing buffer, and patch the length in last. Decoding runs a bounds-checked cursor
 * over a CONNECT_IND and copies the parameters of other messages whole. No state survives a call,
 * but the order of the writes and reads is the message layout, so they must not be rearranged.
 */
#include "plugins/isdn/capi_messages.h"

#include <algorithm>
#include <cstring>

namespace plugins::isdn {
namespace {

// Appends values low byte first whatever the host's byte order, so 0x1234 goes out as 34 12.
// Positions in the buffer are kept as indexes because growth may move the storage and would leave
// pointers dangling.
class Writer {
public:
    std::vector<std::uint8_t> bytes;

    void byte(std::uint8_t v) { bytes.push_back(v); }
    void word(std::uint16_t v) {
        byte(static_cast<std::uint8_t>(v & 0xFF));
        byte(static_cast<std::uint8_t>(v >> 8));
    }
    void dword(std::uint32_t v) {
        word(static_cast<std::uint16_t>(v & 0xFFFF));
        word(static_cast<std::uint16_t>(v >> 16));
    }
    // Copies without checking: count must lie between 0 and b.size(), which each caller ensures
    // with its own minimum.
    void raw(const QByteArray& b, int count) {
        bytes.insert(bytes.end(), reinterpret_cast<const std::uint8_t*>(b.constData()),
                     reinterpret_cast<const std::uint8_t*>(b.constData()) + count);
    }
    // A struct of at most limit bytes (and never more than a length byte can say).
    void capiStruct(const QByteArray& content, int limit = 255) {
        // Longer contents are cut without an error: 100 bytes under a limit of 80 give the length
        // byte 80 and the first 80 bytes. Empty contents give the single byte 0, which keeps the
        // following fields in place.
        const int n = std::min<int>({static_cast<int>(content.size()), limit, 255});
        byte(static_cast<std::uint8_t>(n));
        raw(content, n);
    }
    // Opens a struct whose length is known only at its end.
    std::size_t open() {
        byte(0);
        return bytes.size();
    }
    void close(std::size_t start) {
        bytes[start - 1] = static_cast<std::uint8_t>(std::min<std::size_t>(bytes.size() - start, 255));
    }
};

void bProtocol(Writer& w, const BProtocol& b) {
    const auto s = w.open();
    w.word(b.b1);
    w.word(b.b2);
    w.word(b.b3);
    w.capiStruct(b.b1Configuration, 8);
    w.capiStruct(b.b2Configuration, 85);
    // The configuration's length byte is computed ahead here: 6 covers the two words (4 bytes) and
    // the length bytes of station and head line (2). The head line gets what is left of 255, so a
    // 40-byte station leaves it 209 bytes and the sum is exactly 255.
    if (b.b3 == 4) {
        const QByteArray station = b.stationId.left(40);
        const QByteArray head = b.headLine.left(255 - 6 - station.size());
        w.byte(static_cast<std::uint8_t>(6 + station.size() + head.size()));
        w.word(b.resolution);
        w.word(b.format);
        w.capiStruct(station);
        w.capiStruct(head);
    } else {
        w.capiStruct(b.b3Configuration);
    }
    w.close(s);
}

void additionalInfo(Writer& w, const AdditionalInfo& a) {
    // With all three arrays empty the result is 06 02 00 00 00 00 00: the outer length, the 2-byte
    // B channel struct and three empty structs.
    const auto s = w.open();
    w.byte(2);  // B channel information: use a B channel
    w.word(0);
    w.capiStruct(a.keypad, 40);
    w.capiStruct(a.userUserData, 80);
    w.capiStruct(a.facilityDataArray);
    w.close(s);
}

// Must be the first thing written, since setLength() later overwrites bytes 0 and 1 of the buffer.
void header(Writer& w, std::uint16_t applId, std::uint8_t command, std::uint8_t sub, std::uint16_t number) {
    w.word(0);  // total length, set at the end
    w.word(applId);
    w.byte(command);
    w.byte(sub);
    w.word(number);
}

void setLength(Writer& w, std::size_t length) {
    w.bytes[0] = static_cast<std::uint8_t>(length & 0xFF);
    w.bytes[1] = static_cast<std::uint8_t>((length >> 8) & 0xFF);
}

}  // namespace

std::vector<std::uint8_t> encodeRequest(std::uint16_t applId, std::uint8_t command, std::uint16_t number,
                                        const CapiParameters& p) {
    Writer w;
    header(w, applId, command, capi::kReq, number);
    std::size_t messageLength = 0;
    switch (command) {
        case capi::kAlert:
            w.dword(p.id);
            additionalInfo(w, p.additionalInfo);
            break;
        case capi::kConnect:
            w.dword(p.id);
            w.word(p.cip);
            w.capiStruct(p.calledPartyNumber, 80);
            w.capiStruct(p.callingPartyNumber, 80);
            w.capiStruct(p.calledPartySubaddress, 80);
            w.capiStruct(p.callingPartySubaddress, 80);
            bProtocol(w, p.bProtocol);
            w.capiStruct(p.bc, 80);
            w.capiStruct(p.llc, 80);
            w.capiStruct(p.hlc, 80);
            additionalInfo(w, p.additionalInfo);
            break;
        case capi::kDisconnect:
            w.dword(p.id);
            additionalInfo(w, p.additionalInfo);
            break;
        case capi::kListen:
            w.dword(p.id);
            w.dword(p.infoMask);
            w.dword(p.cipMask);
            w.dword(p.cipMask2);
            w.capiStruct(p.callingPartyNumber);
            w.capiStruct(p.callingPartySubaddress);
            break;
        case capi::kInfo:
            w.dword(p.id);
            w.capiStruct(p.calledPartyNumber);
            additionalInfo(w, p.additionalInfo);
            break;
        case capi::kSelectBProtocol:
            w.dword(p.id);
            bProtocol(w, p.bProtocol);
            break;
        case capi::kFacility:
            w.dword(p.id);
            w.word(p.facilitySelector);
            w.capiStruct(p.facilityParameter);
            break;
        case capi::kConnectB3:
        case capi::kDisconnectB3:
        case capi::kResetB3:
            w.dword(p.id);
            w.capiStruct(p.ncpi);
            break;
        case capi::kDataB3: {
            // The length field is 16 bits wide, so data beyond 65535 bytes are left out; the same
            // n bounds the copy below.
            const int n = static_cast<int>(std::min<qsizetype>(p.b3Data.size(), 0xFFFF));
            w.dword(p.id);
            w.dword(0);  // no pointer: the data follow the message
            w.word(static_cast<std::uint16_t>(n));
            w.word(p.dataHandle);
            w.word(p.flags);
            // Taken before the data are appended: 8 header and 14 parameter bytes make 22. A block
            // of 2048 bytes thus gives a buffer of 2070 bytes whose header still says 22.
            messageLength = w.bytes.size();
            w.raw(p.b3Data, n);
            break;
        }
        case capi::kManufacturer:
            if (!p.manufacturer.isEmpty()) {
                // The count byte is not sent itself; it only limits how much follows. With the
                // contents 05 AA BB it asks for 5 bytes, 2 are there, and AA BB is appended.
                const int count = static_cast<std::uint8_t>(p.manufacturer[0]);
                w.raw(p.manufacturer.mid(1),
                      std::min<int>(count, static_cast<int>(p.manufacturer.size()) - 1));
            }
            break;
        default:
            break;
    }
    setLength(w, messageLength != 0 ? messageLength : w.bytes.size());
    // A member of a local object is not moved implicitly on return; without std::move the buffer
    // would be copied.
    return std::move(w.bytes);
}

std::vector<std::uint8_t> encodeResponse(std::uint16_t applId, std::uint8_t command, std::uint16_t number,
                                         const CapiParameters& p) {
    Writer w;
    header(w, applId, command, capi::kResp, number);
    switch (command) {
        case capi::kConnect:
            w.dword(p.id);
            w.word(p.reject);
            bProtocol(w, p.bProtocol);
            w.capiStruct(p.connectedNumber);
            w.capiStruct(p.connectedSubaddress);
            w.capiStruct(p.llc);
            additionalInfo(w, p.additionalInfo);
            break;
        case capi::kConnectActive:
        case capi::kDisconnect:
        case capi::kInfo:
        case capi::kConnectB3Active:
        case capi::kDisconnectB3:
        case capi::kResetB3:
            w.dword(p.id);
            break;
        case capi::kConnectB3:
            w.dword(p.id);
            w.word(p.reject);
            w.capiStruct(p.ncpi);
            break;
        case capi::kDataB3:
            w.dword(p.id);
            w.word(p.dataHandle);
            break;
        // As with requests, a command without a case yields the bare 8-byte header.
        default:
            break;
    }
    setLength(w, w.bytes.size());
    return std::move(w.bytes);
}

MessageHeader decodeHeader(const std::uint8_t* m) {
    MessageHeader h;
    h.length = static_cast<std::uint16_t>(m[0] | m[1] << 8);
    h.applId = static_cast<std::uint16_t>(m[2] | m[3] << 8);
    h.command = m[4];
    h.subCommand = m[5];
    h.number = static_cast<std::uint16_t>(m[6] | m[7] << 8);
    return h;
}

namespace {

// Reads fields of a received message without ever reading past its end: a field that does not fit
// reads as zero or empty and ends the reading.
class Reader {
public:
    Reader(const std::uint8_t* p, int size) : p_(p), size_(size) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ >= size_; }
    std::uint16_t word() {
        if (!need(2)) {
            return 0;
        }
        const auto v = static_cast<std::uint16_t>(p_[pos_] | p_[pos_ + 1] << 8);
        pos_ += 2;
        return v;
    }
    std::uint32_t dword() {
        const std::uint32_t lo = word();
        const std::uint32_t hi = word();
        return lo | hi << 16;
    }
    // The next struct as (start, length); the reader moves past it.
    std::pair<int, int> capiStruct() {
        if (!need(1)) {
            return {pos_, 0};
        }
        const int n = p_[pos_++];
        if (!need(n)) {
            return {pos_, 0};
        }
        const int start = pos_;
        pos_ += n;
        return {start, n};
    }
    template <int N>
    void into(StructSlot<N>& slot) {
        // The slot keeps at most N bytes, but the reader moves past the whole struct: 60 bytes
        // read into a slot of 40 store the length 40, and the next field still starts after byte
        // 60.
        const auto [start, n] = capiStruct();
        const int kept = std::min(n, N);
        slot.bytes[0] = static_cast<std::uint8_t>(kept);
        std::memcpy(slot.bytes.data() + 1, p_ + start, kept);
    }
    const std::uint8_t* at(int offset) const { return p_ + offset; }

private:
    // A failure is sticky: once one field did not fit, later ones fail too, even a shorter one
    // that would fit. Otherwise the reader would take the inside of a broken field for the next
    // one.
    bool need(int n) {
        if (!ok_ || pos_ + n > size_) {
            ok_ = false;
            return false;
        }
        return true;
    }
    const std::uint8_t* p_;
    int size_;
    int pos_ = 0;
    bool ok_ = true;
};

}  // namespace

IndicationDatenType decodeMessage(const std::uint8_t* message, int pointerSize) {
    IndicationDatenType d;
    const MessageHeader h = decodeHeader(message);
    // A stated length below 8 gives no parameters instead of a negative count.
    const int parameters = std::max(0, h.length - capi::kHeaderSize);
    const std::uint8_t* p = message + capi::kHeaderSize;
    if (h.command == capi::kConnect && h.subCommand == capi::kInd) {
        Reader r(p, parameters);
        d.plci = r.dword();
        d.cip = r.word();
        r.into(d.calledPartyNumber);
        r.into(d.callingPartyNumber);
        r.into(d.calledPartySubaddress);
        r.into(d.callingPartySubaddress);
        r.into(d.bc);
        r.into(d.llc);
        r.into(d.hlc);
        const auto [start, n] = r.capiStruct();
        if (n > 0) {
            // The inner reader is bounded by this struct, so a bad length inside it cannot reach
            // the bytes after it. Its offsets count from start, hence the sum start + bStart
            // below.
            Reader info(r.at(start), n);
            const auto [bStart, bLength] = info.capiStruct();
            if (bLength >= 2) {
                d.hasBChannelInformation = true;
                d.bChannelInformation =
                    static_cast<std::uint16_t>(p[start + bStart] | p[start + bStart + 1] << 8);
            }
            info.into(d.keypad);
            info.into(d.userUserData);
            info.into(d.facilityDataArray);
        }
        return d;
    }
    d.raw.assign(p, p + parameters);
    // Parameter bytes 0 to 3 hold the NCCI, 4 to 7 the 32-bit pointer field and 8 to 9 the data
    // length, so 10 bytes are needed to read the length.
    if (h.command == capi::kDataB3 && h.subCommand == capi::kInd && parameters >= 10) {
        const std::uint16_t length = static_cast<std::uint16_t>(p[8] | p[9] << 8);
        const std::uint8_t* data = nullptr;
        if (pointerSize == 8 && h.length >= capi::kDataB3Ind64Size) {
            std::uint64_t pointer = 0;
            // Copied bytewise because offset 22 is not a multiple of 8, so a direct 64-bit read
            // could be misaligned.
            std::memcpy(&pointer, message + 22, sizeof pointer);
            data = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(pointer));
        } else if (pointerSize == 4) {
            std::uint32_t pointer = 0;
            std::memcpy(&pointer, message + 12, sizeof pointer);
            data = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(pointer));
        }
        if (data != nullptr && length > 0) {
            d.b3Data = QByteArray(reinterpret_cast<const char*>(data), length);
        }
    }
    return d;
}

}  // namespace plugins::isdn
