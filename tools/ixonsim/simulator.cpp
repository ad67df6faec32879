/*
 * Plays the devices' side of the line: it takes the bytes a program sends and produces reply bytes
 * with their times. receive collects bytes in pending_, parse cuts telegrams off its front with
 * the help of frameLength, and describe extracts channel and CAN id. handle logs the telegram,
 * lets answer update network_ and compose reply pieces, bends these by the scripted faults and has
 * send queue them in out_. Time comes from the caller in microseconds, and takeDue hands over the
 * bytes that are due. A partial telegram followed by silence is settled only by a later call of
 * expireStale, directly or through receive.
 */
#include "ixonsim/simulator.h"

#include "ixonsim/wire.h"

#include <algorithm>
#include <cmath>

namespace ixonsim {

namespace {

bool isDigit18(char c) {
    return c >= '1' && c <= '8';
}

// Checksum-less frames: the wake-up byte and the probe.
bool hasSum(const QString& kind) {
    return kind != "+" && kind != "!";
}

// Verdict, two letters and a two-byte sum make 5 bytes, the length frameLength also gives for the
// program's own '$' and '#' telegrams.
QByteArray ack(char first, char second, char verdict = '$') {
    QByteArray b;
    b.append(verdict);
    b.append(first);
    b.append(second);
    return withSum(b);
}

}  // namespace

Simulator::Simulator(Network network, Options options)
    : network_(std::move(network)), options_(std::move(options)) {}

double Simulator::byteMicroseconds() const {
    // 10 bits per byte at 9600 baud give about 1041.67; the fraction is kept here and rounded only
    // in send.
    return options_.bitsPerByte * 1e6 / options_.baud;
}

// Length of the telegram at the start of pending: > 0 the length, 0 more bytes needed to tell,
// -1 the first byte starts no telegram.
int Simulator::frameLength(QByteArrayView p) const {
    if (p.isEmpty())
        return 0;
    // Only the leading bytes decide, so the length returned may exceed what has arrived; parse
    // waits for the rest. Lengths include the two sum bytes: "&Z", a four-byte time and the sum
    // make 8.
    const char c0 = p[0];
    if (c0 == '+')
        return 1;
    if (c0 == '$' || c0 == '#')
        return 5;  // the program's acknowledgement or refusal of a block
    if (c0 != '!' && c0 != '&' && c0 != '?' && c0 != '%')
        return -1;
    if (p.size() < 2)
        return 0;
    const char c1 = p[1];
    if (c0 == '!')
        return c1 == '\r' ? 2 : -1;
    if (c0 == '&') {
        switch (c1) {
            case 'S':
            case 'H':
            case 'B':
                return 4;
            case 'G':
            case 'R':
            case 'L':
                return 5;
            case 'Z':
                return 8;
            case 'T':
                return 10;
            default:
                return -1;
        }
    }
    // Tested before the letter switches, which would reject a digit with -1.
    if (isDigit18(c1))
        return 8;  // channel memory: prepare "?"d / clear "%"d
    if (c0 == '%') {
        switch (c1) {
            case 'E':
            case 'P':
                return 10;
            case 'R':
                return 12;
            default:
                return -1;
        }
    }
    switch (c1) {
        case 'E':
        case 'C':
            return 8;
        case 'P':
            return 9;
        case 'Z':
        case 'T':
            return 10;
        case 'N':
            break;
        default:
            return -1;
    }
    // "?N" id (8 bytes, two-channel logger) or "?N" digit id (9 bytes, eight-channel logger): a
    // digit at offset 2 may also be the low byte of an id. Take the short form when its sum is right
    // and it names a device that is not an eight-channel logger; else wait for the ninth byte.
    if (p.size() < 3)
        return 0;
    // Without a digit in this place the nine-byte form is ruled out, so there is no need to wait
    // or to check a sum.
    if (!isDigit18(p[2]))
        return 8;
    if (p.size() < 8)
        return 0;
    // An id of 49 has the low byte 0x31, the character '1', and so looks like a query for channel
    // 1 until the sum is checked.
    const bool short_ok = sumOk(p.first(8));
    if (short_ok) {
        auto it = network_.devices.find(readI32(p, 2));
        if (it != network_.devices.end() && !it->second.eightChannel())
            return 8;
    }
    // Returning 0 keeps the eight bytes pending. If no ninth byte follows within the resync gap,
    // expireStale takes them as the short form.
    if (p.size() < 9)
        return 0;
    if (sumOk(p.first(9)))
        return 9;
    // Neither reading is certain here: a right sum over eight bytes wins, and otherwise nine bytes
    // are consumed and handled as a telegram with a bad checksum.
    return short_ok ? 8 : 9;
}

void Simulator::receive(QByteArrayView bytes, std::int64_t nowUs) {
    if (bytes.isEmpty())
        return;
    // Must run before lastRxUs_ is renewed below, as it measures the silence since the previous
    // bytes. Otherwise an old partial telegram would be joined to the new bytes.
    expireStale(nowUs);
    if (pending_.isEmpty())
        pendingStartUs_ = nowUs;
    pending_.append(bytes);
    lastRxUs_ = nowUs;
    parse(nowUs);
}

void Simulator::checkSupervision(std::int64_t nowUs) {
    // State 1 ends the check early, so a running alarm is raised and noted once. After a reset or
    // mute the check is live again, and it raises the alarm anew if still no heartbeat has come.
    if (network_.supervisionMs <= 0 || network_.centralState == 1 || !network_.supervisionSetUs)
        return;
    // The time runs from the later of setting the supervision and the last heartbeat, so a
    // heartbeat older than the setting does not shorten the first period.
    const std::int64_t since = std::max(*network_.supervisionSetUs, network_.lastHeartbeatUs.value_or(0));
    // The product is formed in 64 bits because milliseconds times 1000 can exceed 32 bits. With
    // 5000 ms the alarm comes once more than 5,000,000 microseconds have passed.
    if (nowUs - since <= std::int64_t{network_.supervisionMs} * 1000)
        return;
    network_.centralState = 1;
    network_.centralOwnAlarm = true;
    note("central actuator raises its own alarm: no heartbeat within the supervision time", nowUs);
}

void Simulator::expireStale(std::int64_t nowUs) {
    checkSupervision(nowUs);
    if (pending_.isEmpty() || nowUs - lastRxUs_ <= options_.resyncGapUs)
        return;
    // An eight-byte "?N" whose ninth byte never came was the short form after all.
    if (pending_.size() == 8 && pending_.startsWith("?N") && sumOk(pending_)) {
        Frame f = describe(pending_);
        f.startUs = pendingStartUs_;
        // The telegram ended with its last byte, not when the silence was noticed, so the reply is
        // timed from there.
        f.endUs = lastRxUs_;
        pending_.clear();
        handle(f);
        return;
    }
    dropPending(lastRxUs_, int(pending_.size()), "partial telegram dropped");
}

void Simulator::dropPending(std::int64_t nowUs, int count, const QString& note) {
    LogEntry e;
    e.startUs = pendingStartUs_;
    e.endUs = nowUs;
    e.kind = "junk";
    // The bytes are copied into the entry before they are removed. What stays in pending_ counts
    // as starting at nowUs.
    e.bytes = pending_.left(count);
    e.note = note;
    record(e);
    pending_.remove(0, count);
    pendingStartUs_ = nowUs;
}

void Simulator::parse(std::int64_t nowUs) {
    while (!pending_.isEmpty()) {
        const int n = frameLength(pending_);
        if (n < 0) {
            // Collect the run of bytes that start nothing into one junk entry.
            int k = 1;
            // Stops at a result of 0 as well as at a length, since a 0 may be the start of a
            // telegram whose next bytes are still to come. For "xy?" two bytes are dropped and the
            // "?" stays.
            while (k < pending_.size() && frameLength(QByteArrayView(pending_).sliced(k)) < 0)
                ++k;
            dropPending(nowUs, k, "no telegram starts here");
            continue;
        }
        // Both cases leave pending_ untouched, and the next receive tries again from the same
        // first byte.
        if (n == 0 || pending_.size() < n)
            return;
        Frame f = describe(pending_.left(n));
        f.startUs = pendingStartUs_;
        f.endUs = nowUs;
        // The telegram is taken off before it is handled; the loop then goes on with whatever came
        // in the same chunk.
        pending_.remove(0, n);
        pendingStartUs_ = nowUs;
        handle(f);
    }
}

Simulator::Frame Simulator::describe(QByteArray b) const {
    Frame f;
    f.bytes = b;
    const char c0 = b[0];
    // These must leave before b[1] is read, as "+" is a single byte.
    if (c0 == '+' || c0 == '!') {
        f.kind = QString(QChar(c0));
        return f;
    }
    f.kind = QString::fromLatin1(b.left(2));
    f.checksumOk = sumOk(b);
    const char c1 = b[1];
    if (c0 == '$' || c0 == '#') {
        // The program's answer to a block: named with the telegram it answers ("$?E").
        f.kind = QString::fromLatin1(b.left(3));
        // The acknowledgement carries no id of its own, so it is credited to the device of the
        // running transfer, which lets fault rules for that device match it.
        if (transfer_.kind != Transfer::Kind::None)
            f.canId = transfer_.canId;
        return f;
    }
    if (isDigit18(c1)) {
        f.channel = c1 - '0';
        f.canId = readI32(b, 2);
    } else if (f.kind == "?N") {
        // The length chosen by frameLength tells the two forms apart: with nine bytes the channel
        // digit sits at offset 2 and moves the id to offset 3.
        if (b.size() == 9) {
            f.channel = b[2] - '0';
            f.canId = readI32(b, 3);
        } else {
            f.canId = readI32(b, 2);
        }
    } else if (f.kind == "?E" || f.kind == "?C") {
        f.canId = readI32(b, 2);
    } else if (f.kind == "?Z" || f.kind == "%E" || f.kind == "%P") {
        f.canId = readI32(b, 4);
    } else if (f.kind == "?T") {
        f.canId = preparedCanId_;  // the read goes to the device last prepared
    } else if (f.kind == "?P") {
        f.canId = readI32(b, 3);
    }
    // Kinds without a branch above, such as "%R" and the '&' telegrams, leave canId unset.
    return f;
}

void Simulator::handle(const Frame& f) {
    LogEntry e;
    e.startUs = f.startUs;
    e.endUs = f.endUs;
    e.kind = f.kind;
    e.canId = f.canId;
    e.channel = f.channel;
    e.bytes = f.bytes;
    if (hasSum(f.kind) && !f.checksumOk)
        e.note = "bad checksum";
    // Logged before the answer is made, so a request stands ahead of its replies in the log.
    record(e);

    // Done before the telegram takes effect: a heartbeat that arrives too late still finds the
    // alarm raised.
    checkSupervision(f.endUs);
    const std::vector<const FaultRule*> rules = faults_.applicable(f.kind, f.canId);
    const bool refusedByScript = std::any_of(rules.begin(), rules.end(), [](const FaultRule* r) {
        return r->action == FaultRule::Action::Refuse || r->action == FaultRule::Action::Silent;
    });
    badCrcNow_ = std::any_of(rules.begin(), rules.end(),
                             [](const FaultRule* r) { return r->action == FaultRule::Action::BadCrc; });
    // Reset for each telegram, then the sum of all matching shift rules; measurementReply adds it
    // to every word.
    wordShiftNow_ = 0;
    for (const FaultRule* r : rules)
        if (r->action == FaultRule::Action::Shift)
            wordShiftNow_ += r->words;
    std::vector<Piece> pieces;
    // A telegram with a wrong sum does not reach answer and so changes nothing in network_.
    // Without the refusal option it simply gets no reply.
    if (hasSum(f.kind) && !f.checksumOk) {
        if (options_.refuseBadChecksum)
            pieces.push_back({ack(f.bytes[0], f.bytes[1], '#'), "refusal"});
    } else {
        // Runs even when a rule refuses or silences the reply. An "&B" silenced by a script still
        // sets the central alarm; only its acknowledgement is lost in applyFaults.
        pieces = answer(f, refusedByScript);
    }
    std::int64_t delayUs = 0;
    applyFaults(f, rules, pieces, delayUs);
    send(f, pieces, delayUs);
}

std::vector<Simulator::Piece> Simulator::answer(const Frame& f, bool refusedByScript) {
    const QByteArray& b = f.bytes;
    const QString& k = f.kind;
    if (k == "+")
        return {};
    // Has to come before the device lookup below: block transfers, their acknowledgements and the
    // channel memory telegrams are handled in one place.
    if (k.startsWith('$') || k.startsWith('#') || k == "?E" || k == "%E" || k == "%R" || k == "?C" ||
        k == "?T" || (b.size() == 8 && isDigit18(b[1]) && (b[0] == '?' || b[0] == '%')))
        return transferAnswer(f, refusedByScript);
    if (k == "!")
        return options_.probeReply.isEmpty() ? std::vector<Piece>{}
                                             : std::vector<Piece>{{options_.probeReply, "probe reply"}};
    if (k == "?N")
        return measurementReply(f);
    if (k == "&S") {
        std::vector<Piece> p{{ack('&', 'S'), "scan acknowledgement"}};
        // One piece per device, in ascending id order, so that send puts the scan gap between
        // them. The reply has room for the low 16 bits of the id only.
        for (const auto& [id, d] : network_.devices) {
            QByteArray r("&S");
            appendU16(r, static_cast<std::uint16_t>(id));
            r.append(char(d.type));
            p.push_back({withSum(r), QString("device %1 type %2").arg(id).arg(d.type)});
        }
        p.push_back({withSum("$SE"), "scan end"});
        return p;
    }
    if (k == "&T") {
        // Read as unsigned, since a plain char may be negative and would then pass the upper
        // limits.
        const auto v = [&](int i) { return static_cast<unsigned char>(b[i]); };
        const bool valid =
            v(3) >= 1 && v(3) <= 12 && v(4) >= 1 && v(4) <= 31 && v(5) < 24 && v(6) < 60 && v(7) < 60;
        if (!valid)
            return {{ack('&', 'T', '#'), "clock refused"}};
        // Reached only with all fields in range; a refused clock leaves the earlier setting in
        // place. The year byte is taken unchecked.
        network_.clock = DeviceClock{v(2), v(3), v(4), v(5), v(6), v(7)};
        network_.clockSetAtUs = f.endUs;
        return {{ack('&', 'T'), "clock set"}};
    }
    if (k == "&H") {
        network_.lastHeartbeatUs = f.endUs;
        return {{ack('&', 'H'), "heartbeat"}};
    }
    // The kinds from here to "&Z" only change state and then share the acknowledgement that
    // follows them.
    if (k == "&B")
        network_.centralState = 1;
    if (k == "&R")
        network_.centralState = b[2] ? 2 : 0;
    if (k == "&G")
        network_.groupStates[static_cast<unsigned char>(b[2])] = 1;
    if (k == "&L")
        network_.groupStates[static_cast<unsigned char>(b[2])] = 0;
    if (k == "&Z") {
        network_.supervisionMs = readI32(b, 2);
        // Restarts the supervision period, so the first heartbeat has the full time from here.
        network_.supervisionSetUs = f.endUs;
    }
    if (k.startsWith('&'))
        return {{ack(b[0], b[1]), "accepted"}};

    Device* d = f.canId ? network_.find(*f.canId) : nullptr;
    if (k == "?Z") {
        if (!d)
            return {};  // nobody on the bus answers for an absent device
        QByteArray tail("?Z");
        tail.append(char(d->type));
        // Both parts go out as one piece and therefore without a gap between them.
        return {{ack('?', 'Z') + withSum(tail), "present"}};
    }
    if (k == "%P" || k == "?P") {
        if (!d)
            return {};
        if (!d->eightChannel())
            return {{ack(b[0], 'P', '#'), "no pump"}};
        if (k == "%P") {
            // 0 means running in the command, and the state reply to "?P" uses the same sense: 0
            // running, 1 stopped.
            d->pumpRunning = b[3] == 0;
            return {{ack('%', 'P') + ack('%', 'P'), d->pumpRunning ? "pump runs" : "pump stopped"}};
        }
        QByteArray state("?P");
        state.append(char(3));
        state.append(char(d->pumpRunning ? 0 : 1));
        return {{ack('?', 'P') + withSum(state), "pump state"}};
    }
    return {};  // telegrams of exchanges this simulator does not play yet: no answer
}

std::vector<Simulator::Piece> Simulator::measurementReply(const Frame& f) {
    // describe sets canId for both forms of "?N", so it can be dereferenced here.
    Device* d = network_.find(*f.canId);
    if (!d)
        return {};
    const bool asksEight = f.bytes.size() == 9;
    // The form of the query has to match the kind of device: nine bytes for an eight-channel
    // logger, eight for the others.
    if (asksEight != d->eightChannel() || (asksEight && (f.channel < 1 || f.channel > 8)))
        return {{ack('?', 'N', '#'), "query does not fit the device"}};

    std::vector<int> channels;
    if (asksEight)
        channels = {f.channel};
    else
        channels = {1, 2};
    std::vector<std::uint16_t> values;
    for (int ch : channels) {
        // This also guards the access to sources below. A device without channels has an empty
        // list, but its mode reads as 0, so it ends up with the bare acknowledgement.
        if (d->loggingMode(ch) == 0)
            continue;
        ValueSource& s = d->sources[ch - 1];
        // The count is raised after use, so the first reply is unshifted: value 2000 with step 10
        // gives 2000, 2010, 2020. The casts below wrap at 65536.
        const int shift = s.step * s.replies++ + wordShiftNow_;
        const std::uint8_t mode = d->storageMode(ch);
        if (mode & 4)
            values.push_back(static_cast<std::uint16_t>(s.min + shift));
        if (mode & 2)
            values.push_back(static_cast<std::uint16_t>(s.max + shift));
        if (mode & (1 | 8))
            values.push_back(static_cast<std::uint16_t>(s.value + shift));
    }
    QByteArray reply = ack('?', 'N');
    if (values.empty())
        return {{reply, "nothing logged"}};

    // First data group: a status word and up to four values, then its sum; a second group carries
    // a status word and the fifth and sixth value.
    QByteArray group1;
    appendU16(group1, 0);
    // Two channels in mode 7 give six values: four go here and two into the second group. With the
    // acknowledgement that is 5 + 12 + 8 = 25 bytes.
    for (std::size_t i = 0; i < values.size() && i < 4; ++i)
        appendU16(group1, values[i]);
    reply += withSum(group1);
    if (values.size() > 4) {
        QByteArray group2;
        appendU16(group2, 0);
        for (std::size_t i = 4; i < values.size(); ++i)
            appendU16(group2, values[i]);
        reply += withSum(group2);
    }
    return {{reply, QString("%1 values").arg(values.size())}};
}

void Simulator::applyFaults(const Frame& f, const std::vector<const FaultRule*>& rules,
                            std::vector<Piece>& pieces, std::int64_t& delayUs) {
    // The rules act in their given order, each on what the earlier ones left. Noise after Silent
    // is therefore still sent, while Silent after Noise removes it.
    for (const FaultRule* r : rules) {
        switch (r->action) {
            case FaultRule::Action::Shift:  // taken into the measured words
                break;
            case FaultRule::Action::BadCrc:
                for (Piece& p : pieces)
                    if (p.note.contains("block") && p.bytes.size() > 2 && f.kind != "%R") {
                        p.bytes[p.bytes.size() - 1] = char(static_cast<unsigned char>(p.bytes.back()) ^ 0x5A);
                        p.note += " bad CRC";
                    }
                break;
            case FaultRule::Action::WrongType:
                for (Piece& p : pieces) {
                    if (p.note == "head" && p.bytes.size() == 7) {
                        p.bytes[2] = char(static_cast<unsigned char>(p.bytes[2]) ^ 0x55);
                        // The sum is made anew over the altered type byte, so the head still
                        // passes its checksum and only the type is wrong.
                        p.bytes = withSum(p.bytes.left(5));
                        p.note += " wrong type";
                    }
                }
                break;
            case FaultRule::Action::Silent:
                pieces.clear();
                break;
            case FaultRule::Action::Refuse:
                if (f.bytes.size() >= 2)
                    pieces = {{ack(f.bytes[0], f.bytes[1], '#'), "scripted refusal"}};
                break;
            case FaultRule::Action::Delay:
                delayUs += r->delayUs;
                break;
            case FaultRule::Action::Noise:
                if (pieces.empty())
                    pieces.push_back({});
                pieces.front().bytes.prepend(r->bytes);
                pieces.front().note += " +noise";
                break;
            case FaultRule::Action::Extra:
                if (pieces.empty())
                    pieces.push_back({});
                pieces.back().bytes.append(r->bytes);
                pieces.back().note += " +extra";
                break;
            case FaultRule::Action::Pause: {
                // Rule positions count from 1 over all pieces together. With pieces of 5 and 7
                // bytes, byte 8 gives 7 here, then 2 in the second piece, which is split after its
                // first two bytes.
                int at = r->byte - 1;
                for (std::size_t i = 0; i < pieces.size(); ++i) {
                    const int size = int(pieces[i].bytes.size());
                    if (at < 0 || at >= size) {
                        at -= size;
                        continue;
                    }
                    Piece tail{pieces[i].bytes.mid(at), pieces[i].note + " tail", r->delayUs};
                    pieces[i].bytes.truncate(at);
                    pieces.insert(pieces.begin() + std::ptrdiff_t(i) + 1, std::move(tail));
                    // The tail just inserted must not be examined again, as it would be split once
                    // more.
                    break;
                }
                break;
            }
            case FaultRule::Action::Cut: {
                int left = r->keep;
                for (Piece& p : pieces) {
                    // With keep = 8 and pieces of 5 and 7 bytes, the first stays whole and the
                    // second keeps 3. Pieces cut to nothing remain in the list and are skipped by
                    // send.
                    p.bytes.truncate(std::max(0, left));
                    left -= int(p.bytes.size());
                    p.note += " cut";
                }
                break;
            }
            case FaultRule::Action::Corrupt: {
                int at = r->byte - 1;
                for (Piece& p : pieces) {
                    if (at >= 0 && at < p.bytes.size()) {
                        p.bytes[at] = char(static_cast<unsigned char>(p.bytes[at]) ^ r->xorMask);
                        p.note += QString(" byte %1 corrupted").arg(r->byte);
                        break;
                    }
                    at -= int(p.bytes.size());
                }
                break;
            }
        }
    }
}

void Simulator::send(const Frame& f, const std::vector<Piece>& pieces, std::int64_t delayUs) {
    const double byteUs = byteMicroseconds();
    std::int64_t earliest = f.endUs + options_.turnaroundUs + delayUs;
    bool first = true;
    for (const Piece& p : pieces) {
        // Skipped before the gap is added, so an empty piece costs no time and leaves no log
        // entry.
        if (p.bytes.isEmpty())
            continue;
        // The first piece normally has no gap, but a pause before byte 1 leaves an empty head and
        // a tail with its own gap, which must still count.
        if (!first || p.gapUs)
            earliest += p.gapUs.value_or(options_.scanGapUs);
        first = false;
        // A reply waits until the bytes queued earlier have left the line. This keeps out_ in
        // order of due time, on which takeDue and nextDueUs rely.
        const std::int64_t start = std::max(earliest, lineFreeUs_);
        std::int64_t due = start;
        for (int i = 0; i < p.bytes.size(); ++i) {
            // Computed from the start for each byte so that rounding does not add up: at 1041.67
            // per byte the third is due after 3125, not 3 x 1042 = 3126. A byte is due when its
            // last bit has passed.
            due = start + static_cast<std::int64_t>(std::llround((i + 1) * byteUs));
            out_.push_back({due, p.bytes[i]});
        }
        lineFreeUs_ = due;
        earliest = due;
        LogEntry e;
        e.fromProgram = false;
        e.startUs = start;
        e.endUs = due;
        e.kind = f.kind;
        e.canId = f.canId;
        e.channel = f.channel;
        e.bytes = p.bytes;
        e.note = p.note.trimmed();
        record(e);
    }
}

QByteArray Simulator::takeDue(std::int64_t nowUs) {
    QByteArray b;
    // Looking at the front is enough because the queue is in time order; bytes not yet due stay
    // for a later call.
    while (!out_.empty() && out_.front().dueUs <= nowUs) {
        b.append(out_.front().byte);
        out_.pop_front();
    }
    return b;
}

std::optional<std::int64_t> Simulator::nextDueUs() const {
    // An empty result means nothing is queued; otherwise this is the earliest time at which
    // takeDue has something to give.
    if (out_.empty())
        return std::nullopt;
    return out_.front().dueUs;
}

void Simulator::note(const QString& text, std::int64_t nowUs) {
    LogEntry e;
    e.startUs = e.endUs = nowUs;
    e.fromProgram = false;
    e.kind = "note";
    e.note = text;
    record(e);
}

void Simulator::record(LogEntry e) {
    // The sink comes first, as the entry is moved into the log afterwards. It gets every entry
    // even when keepLog is off.
    if (sink_)
        sink_(e);
    if (options_.keepLog)
        log_.push_back(std::move(e));
}

}  // namespace ixonsim
