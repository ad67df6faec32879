/*
 * Simulates a CAPI controller and the network behind it. putMessage() routes requests and
 * responses to handlers, which change the Call in calls_ and append confirmations and indications
 * to the application's queue, emptied by getMessage(). Whatever happens later on the line is
 * handed to after() and run by the timer thread. registerApp(), release(), getMessage(),
 * waitForMessage(), putMessage() and timerLoop() take lock_; the handlers and helpers below them
 * expect it held. A delayed action keeps ids instead of pointers and looks its call or application
 * up again, as either may have gone.
 */
#include "controller.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>

namespace capisim {
namespace {

// The unsigned codes are returned by the calls themselves; the 16-bit ones travel inside messages
// as info or reason.
constexpr unsigned kOk = 0;
constexpr unsigned kIllegalApp = 0x1101;
constexpr unsigned kIllegalMessage = 0x1102;
constexpr unsigned kQueueFull = 0x1103;
constexpr unsigned kQueueEmpty = 0x1104;
constexpr std::uint16_t kWrongState = 0x2001;
constexpr std::uint16_t kIllegalId = 0x2002;
constexpr std::uint16_t kIllegalController = 0x2002;
constexpr std::uint16_t kB1NotSupported = 0x3001;
constexpr std::uint16_t kDataLengthNotSupported = 0x300C;
constexpr std::uint16_t kUnallocatedNumber = 0x3481;
constexpr std::uint16_t kIncompatibleDestination = 0x34D8;
constexpr std::uint16_t kBusy = 0x3491;
constexpr std::uint16_t kRejected = 0x3495;
// Upper limit for a block sent to the application, DTMF or centre answer alike: 160 bytes are 20
// ms of line time.
constexpr int kDtmfBlock = 160;

// A JSON string of the bytes, each byte one character (control bytes and those above 0x7E as \u00XX).
std::string q(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E) {
            char escaped[7];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
            out += escaped;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

}  // namespace

// One registered application with the limits it asked for. Timers hold its id, not its address,
// because release() destroys it at once.
struct Controller::App {
    unsigned id = 0;
    unsigned maxLogicalConnection = 0;
    // Limits both directions: requests not yet confirmed and indications not yet answered.
    unsigned maxBDataBlocks = 0;
    unsigned maxBDataLen = 0;
    // Set by the latest LISTEN_REQ; bit n admits scripted incoming calls whose CIP is n.
    std::uint32_t cipMask = 0;
    // Oldest first. The data of a block follows the bytes that the message's length field counts.
    std::deque<Bytes> queue;
    // Numbers indications only; a confirmation repeats the number of its request.
    std::uint16_t indicationNumber = 0;
};

// One connection, found in calls_ by its PLCI. It ends in a fixed order: DISCONNECT_B3_IND and its
// response if B3 is active, then DISCONNECT_IND, and DISCONNECT_RESP finally removes it.
struct Controller::Call {
    std::uint32_t plci = 0;
    // 0 while there is no B3 connection; otherwise a running number in the upper half and the PLCI
    // in the lower.
    std::uint32_t ncci = 0;
    unsigned app = 0;
    Peer peer;
    bool outgoing = true;
    bool answered = false;
    // Data may flow. It turns false before DISCONNECT_B3_IND is queued, while ncci keeps its value
    // until the response.
    bool b3Active = false;
    bool gone = false;         // DISCONNECT_IND sent
    // -1 means none is waiting; 0 is a valid reason and cannot serve as the mark.
    int pendingReason = -1;    // DISCONNECT_IND to send after DISCONNECT_B3_RESP
    unsigned unconfirmed = 0;  // DATA_B3_REQ not yet confirmed
    unsigned unanswered = 0;   // DATA_B3_IND without DATA_B3_RESP
    std::uint16_t nextHandle = 0;
    long long receivedBytes = 0;  // on the B channel, for hangupAfterBytes
    bool refusing = false;        // refuseDataAfterBytes reached: the clearing is on its way
    Bytes toSend;  // line bytes the peer still sends
    std::shared_ptr<Centre> centre;
    // A timer for the next block is outstanding. DATA_B3_RESP and dataB3Req() start sending only
    // while this is false.
    bool sending = false;
    unsigned generation = 0;  // timers of an ended call see another generation
};

Controller::Controller(Script script, const std::string& logFile) : script_(std::move(script)) {
    if (!logFile.empty()) {
        log_ = std::fopen(logFile.c_str(), "a");
    }
    timerThread_ = std::thread([this] { timerLoop(); });
}

Controller::~Controller() {
    {
        std::lock_guard l(lock_);
        // Set under the lock, so the timer thread cannot miss it between testing the flag and
        // starting to wait.
        stopping_ = true;
    }
    changed_.notify_all();
    // Joined before the log is closed, since an action still running may write to it. Timers not
    // yet due are dropped.
    timerThread_.join();
    if (log_ != nullptr) {
        std::fclose(log_);
    }
}

// Takes ready-made JSON members without braces, so text from outside must have passed through q().
// The flush lets a reader follow the log while the simulator runs.
void Controller::log(const std::string& fields) {
    if (log_ == nullptr) {
        return;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
    std::fprintf(log_, "{\"t\":%lld,%s}\n", static_cast<long long>(ms), fields.c_str());
    std::fflush(log_);
}

// Reads the 8-byte header without checking, so putMessage() turns shorter messages away before it
// calls this.
void Controller::logMessage(unsigned app, const char* dir, const Bytes& m) {
    const std::uint16_t length = rd16(m.data());
    std::string fields = "\"app\":" + std::to_string(app) + ",\"dir\":" + q(dir) +
                         ",\"msg\":" + q(commandName(m[4], m[5])) +
                         ",\"num\":" + std::to_string(rd16(m.data() + 6));
    if (length >= 12) {
        fields += ",\"id\":" + std::to_string(rd32(m.data() + 8));
    }
    // Read from the end because info does not always follow the id: DATA_B3_CONF has 16 bytes,
    // with the handle at 12 and info at 14.
    const bool confirmation = m[5] == 0x81;
    if (confirmation && length >= 14) {
        fields += ",\"info\":" + std::to_string(rd16(m.data() + length - 2));
    }
    if (m[4] == 0x04 && m[5] == 0x82 && length >= 14) {
        fields += ",\"reason\":" + std::to_string(rd16(m.data() + 12));
    }
    if (m[4] == 0x86 && (m[5] == 0x80 || m[5] == 0x82) && length >= 22) {
        fields += ",\"dataLength\":" + std::to_string(rd16(m.data() + 16)) +
                  ",\"handle\":" + std::to_string(rd16(m.data() + 18));
    }
    // The dump ends where the length field says, which keeps B-channel data behind the message out
    // of the log.
    fields += ",\"params\":" + q(hex(m.data() + 8, std::min<std::size_t>(length, m.size()) - 8));
    log(fields);
}

void Controller::deliver(App& app, std::uint8_t command, std::uint8_t sub, std::uint16_t number,
                         const Bytes& params, const Bytes& data) {
    Bytes m = message(static_cast<std::uint16_t>(app.id), command, sub, number, params);
    logMessage(app.id, "out", m);
    // Appended after logging and without changing the length field; the reader finds the data
    // right behind the message.
    m.insert(m.end(), data.begin(), data.end());
    app.queue.push_back(std::move(m));
    // Wakes everyone, because waiting applications and the timer thread share this condition and
    // each tests its own state again.
    changed_.notify_all();
}

void Controller::indicate(App& app, std::uint8_t command, const Bytes& params, const Bytes& data) {
    deliver(app, command, 0x82, app.indicationNumber++, params, data);
}

void Controller::confirm(App& app, std::uint8_t command, std::uint16_t number, const Bytes& params) {
    deliver(app, command, 0x81, number, params);
}

// A negative delay counts as 0. The notification makes timerLoop() work out its wait anew, as the
// new action may be due before the one it waits for.
void Controller::after(int ms, std::function<void()> action) {
    timers_.emplace(Clock::now() + std::chrono::milliseconds(std::max(ms, 0)), std::move(action));
    changed_.notify_all();
}

// Sleeps until the earliest action is due and starts over after every wake-up. Actions run with
// lock_ held, so they may use the handlers directly but hold up every caller while they run.
void Controller::timerLoop() {
    std::unique_lock l(lock_);
    while (!stopping_) {
        if (timers_.empty()) {
            changed_.wait(l);
            continue;
        }
        const auto due = timers_.begin()->first;
        if (Clock::now() < due) {
            changed_.wait_until(l, due);
            continue;
        }
        // Taken out of timers_ before it runs, because the action may itself add timers and so
        // change which entry comes first.
        auto action = std::move(timers_.begin()->second);
        timers_.erase(timers_.begin());
        action();
    }
}

// Refused limits leave *applId untouched. Ids come from a running count, so a timer left by a
// released application does not find its successor.
unsigned Controller::registerApp(unsigned lc, unsigned bb, unsigned blen, unsigned* applId) {
    std::lock_guard l(lock_);
    log("\"event\":\"register\",\"maxLogicalConnection\":" + std::to_string(lc) +
        ",\"maxBDataBlocks\":" + std::to_string(bb) + ",\"maxBDataLen\":" + std::to_string(blen));
    // Up to 8 blocks, as the Linux CAPI layer allows.
    if (lc == 0 || bb == 0 || bb > 8 || blen < 128) {
        return 0x1002;  // illegal parameters
    }
    auto app = std::make_unique<App>();
    app->id = nextApp_++;
    app->maxLogicalConnection = lc;
    app->maxBDataBlocks = bb;
    app->maxBDataLen = blen;
    *applId = app->id;
    log("\"event\":\"registered\",\"app\":" + std::to_string(app->id));
    apps_[app->id] = std::move(app);
    return kOk;
}

unsigned Controller::release(unsigned applId) {
    std::lock_guard l(lock_);
    if (apps_.erase(applId) == 0) {
        return kIllegalApp;
    }
    log("\"event\":\"release\",\"app\":" + std::to_string(applId));
    // The application's calls vanish without any indication. Their timers stay queued and do
    // nothing once the lookup fails.
    for (auto it = calls_.begin(); it != calls_.end();) {
        it = it->second->app == applId ? calls_.erase(it) : std::next(it);
    }
    // A thread waiting for this application wakes up and returns kIllegalApp instead of sitting
    // out its timeout.
    changed_.notify_all();
    return kOk;
}

// Does not wait: an empty queue gives kQueueEmpty. waitForMessage() is the counterpart that waits
// but takes nothing out.
unsigned Controller::getMessage(unsigned applId, Bytes& out) {
    std::lock_guard l(lock_);
    const auto it = apps_.find(applId);
    if (it == apps_.end()) {
        return kIllegalApp;
    }
    if (it->second->queue.empty()) {
        return kQueueEmpty;
    }
    out = std::move(it->second->queue.front());
    it->second->queue.pop_front();
    return kOk;
}

unsigned Controller::waitForMessage(unsigned applId, int timeoutMs) {
    std::unique_lock l(lock_);
    // Fixed once before the loop, so wake-ups meant for others do not lengthen the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Looked up in each round, because the lock is free during the wait and release() may have
        // removed the application.
        const auto it = apps_.find(applId);
        if (it == apps_.end()) {
            return kIllegalApp;
        }
        if (!it->second->queue.empty()) {
            return kOk;
        }
        if (stopping_ || changed_.wait_until(l, deadline) == std::cv_status::timeout) {
            // A message may have arrived just as the time ran out, so the queue is checked once
            // more.
            const auto again = apps_.find(applId);
            return again != apps_.end() && !again->second->queue.empty() ? kOk : kQueueEmpty;
        }
    }
}

// Accepts a PLCI or an NCCI, as the low 16 bits of both are the PLCI: 0x00020301 finds call
// 0x0301. The pointer holds only until the call is erased, so it must not be kept past the lock.
Controller::Call* Controller::call(std::uint32_t id) {
    const auto it = calls_.find(id & 0xFFFF);
    return it == calls_.end() ? nullptr : it->second.get();
}

unsigned Controller::putMessage(unsigned applId, const Bytes& m) {
    std::lock_guard l(lock_);
    const auto it = apps_.find(applId);
    if (it == apps_.end()) {
        log("\"event\":\"violation\",\"app\":" + std::to_string(applId) +
            ",\"what\":\"put for an unknown application\"");
        return kIllegalApp;
    }
    // The message may be longer than its length field says, since block data follows it, but not
    // shorter.
    if (m.size() < 8 || rd16(m.data()) < 8 || rd16(m.data()) > m.size() || rd16(m.data() + 2) != applId) {
        log("\"event\":\"violation\",\"app\":" + std::to_string(applId) + ",\"what\":\"malformed message\"");
        return kIllegalMessage;
    }
    logMessage(applId, "in", m);
    App& app = *it->second;
    // The return value only tells whether the message was taken. Refusals that concern a call
    // mostly come as info in a confirmation, and a response for an unknown call still returns kOk.
    if (m[5] == 0x80) {
        return handleRequest(app, m);
    }
    if (m[5] == 0x83) {
        handleResponse(app, m);
        return kOk;
    }
    return kIllegalMessage;
}

unsigned Controller::handleRequest(App& app, const Bytes& m) {
    const std::uint8_t command = m[4];
    const std::uint16_t number = rd16(m.data() + 6);
    In in(m.data() + 8, rd16(m.data()) - 8);
    switch (command) {
        case 0x05: {  // LISTEN
            const std::uint32_t controller = in.u32();
            in.u32();  // info mask
            app.cipMask = in.u32();
            confirm(app, command, number,
                    Out().u32(controller).u16(controller == 1 ? 0 : kIllegalController).b);
            for (std::size_t i = 0; i < script_.incoming.size(); ++i) {
                auto& inc = script_.incoming[i];
                // A CIP of 16 needs bit 0x10000 in the mask. Each scripted call goes to the first
                // application whose LISTEN_REQ admits it.
                if (!inc.placed && (app.cipMask & (1u << inc.cip)) != 0) {
                    // Marked now and not when the timer runs, or a second LISTEN_REQ within
                    // afterMs would place the call twice.
                    inc.placed = true;
                    const unsigned id = app.id;
                    after(inc.afterMs, [this, i, id] { placeIncoming(i, id); });
                }
            }
            return kOk;
        }
        case 0x02:
            connectReq(app, number, in);
            return kOk;
        case 0x01: {  // ALERT
            const std::uint32_t plci = in.u32();
            Call* c = call(plci);
            confirm(app, command, number,
                    Out().u32(plci).u16(c != nullptr && !c->outgoing ? 0 : kIllegalId).b);
            return kOk;
        }
        case 0x82: {  // CONNECT_B3
            const std::uint32_t plci = in.u32();
            Call* c = call(plci);
            // B3 can be set up only on an answered call that has none yet. As ncci is set at once
            // below, a repeated request is refused even before b3Up() has run.
            if (c == nullptr || !c->answered || c->ncci != 0 || c->gone) {
                confirm(app, command, number, Out().u32(plci).u16(c == nullptr ? kIllegalId : kWrongState).b);
                return kOk;
            }
            // With nextNcci_ at 2 and PLCI 0x0301 this gives 0x00020301, which call() can take
            // apart again.
            c->ncci = (nextNcci_++ << 16) | c->plci;
            confirm(app, command, number, Out().u32(c->ncci).u16(0).b);
            const std::uint32_t p = c->plci;
            after(10, [this, p] {
                if (Call* cc = call(p)) {
                    b3Up(*cc);
                }
            });
            return kOk;
        }
        case 0x86:
            return dataB3Req(app, number, m);
        case 0x84: {  // DISCONNECT_B3
            const std::uint32_t ncci = in.u32();
            Call* c = call(ncci);
            // The full comparison also catches a plain PLCI and the NCCI of an earlier B3
            // connection on the same call.
            if (c == nullptr || c->ncci != ncci) {
                confirm(app, command, number, Out().u32(ncci).u16(kIllegalId).b);
                return kOk;
            }
            confirm(app, command, number, Out().u32(ncci).u16(0).b);
            // Only B3 ends here: pendingReason stays as it is, so the call itself remains up and
            // its ncci is freed by the response.
            c->b3Active = false;
            indicate(app, 0x84, Out().u32(ncci).u16(0).empty().b);
            return kOk;
        }
        case 0x04: {  // DISCONNECT
            const std::uint32_t plci = in.u32();
            Call* c = call(plci);
            if (c == nullptr || c->gone) {
                confirm(app, command, number, Out().u32(plci).u16(c == nullptr ? kIllegalId : kWrongState).b);
                return kOk;
            }
            confirm(app, command, number, Out().u32(plci).u16(0).b);
            // Makes pending answer and clearing timers of this call void, since they carry the old
            // number.
            ++c->generation;
            // The network confirms the clearing of an answered call with cause 16, normal call clearing.
            const std::uint16_t reason = c->answered ? 0x3490 : 0;
            // An active B3 connection has to go first. The reason is parked until
            // DISCONNECT_B3_RESP, where handleResponse() sends the DISCONNECT_IND.
            if (c->ncci != 0 && c->b3Active) {
                c->b3Active = false;
                c->pendingReason = reason;
                indicate(app, 0x84, Out().u32(c->ncci).u16(0).empty().b);
            } else {
                c->gone = true;
                indicate(app, 0x04, Out().u32(plci).u16(reason).b);
            }
            return kOk;
        }
        case 0x08:    // INFO
        case 0x41:    // SELECT_B_PROTOCOL
        case 0x87: {  // RESET_B3
            const std::uint32_t id = in.u32();
            // These requests change nothing. INFO_REQ is accepted with any id, the other two only
            // for a known call.
            confirm(app, command, number,
                    Out().u32(id).u16(call(id) != nullptr || command == 0x08 ? 0 : kIllegalId).b);
            return kOk;
        }
        case 0x80: {  // FACILITY: no facility here
            const std::uint32_t id = in.u32();
            const std::uint16_t selector = in.u16();
            confirm(app, command, number, Out().u32(id).u16(0x300B).u16(selector).empty().b);
            return kOk;
        }
        default:
            log("\"event\":\"violation\",\"app\":" + std::to_string(app.id) +
                ",\"what\":\"unknown request\"");
            return kIllegalMessage;
    }
}

// Refusals before the Call is made come as info in the confirmation. Afterwards the request is
// already confirmed with a PLCI, so an unknown number, a mismatch or a busy peer shows up as a
// later DISCONNECT_IND.
void Controller::connectReq(App& app, std::uint16_t number, In& in) {
    const std::uint32_t controller = in.u32();
    const std::uint16_t cip = in.u16();
    const std::string called = digitsOf(in.str());
    const std::string callingStruct = in.str();
    // Two leading bytes precede the digits: 00 80 "123" gives "123", and a shorter structure
    // counts as no number.
    const std::string calling = callingStruct.size() >= 2 ? callingStruct.substr(2) : std::string();
    // This and the next structure are read only to get past them to the B protocol.
    in.str();
    in.str();
    In b = in.sub();
    const int b1 = b.u16();
    const int b2 = b.u16();
    const int b3 = b.u16();
    if (!in.ok()) {
        confirm(app, 0x02, number, Out().u32(controller).u16(0x2007).b);
        return;
    }
    if (controller != 1) {
        confirm(app, 0x02, number, Out().u32(controller).u16(kIllegalController).b);
        return;
    }
    // The first protocol out of range decides the info: 0x3001 for B1, 0x3002 for B2, 0x3003 for
    // B3. With b1 at 1 and b2 at 2 the answer is 0x3002.
    if (b1 > 1 || b2 > 1 || b3 > 0) {
        // This controller offers the transparent protocols of a voice line and X.75 (B2 0) only.
        confirm(app, 0x02, number,
                Out()
                    .u32(controller)
                    .u16(kB1NotSupported + (b1 > 1   ? 0
                                            : b2 > 1 ? 1
                                                     : 2))
                    .b);
        return;
    }
    auto c = std::make_unique<Call>();
    // With nextPlci_ at 3 this gives 0x0301: the call number in the upper byte, controller 1 in
    // the lower.
    c->plci = (nextPlci_++ << 8) | 1;
    c->app = app.id;
    const std::uint32_t plci = c->plci;
    confirm(app, 0x02, number, Out().u32(plci).u16(0).b);
    log("\"event\":\"dial\",\"app\":" + std::to_string(app.id) + ",\"plci\":" + std::to_string(plci) +
        ",\"called\":" + q(called) + ",\"calling\":" + q(calling) + ",\"cip\":" + std::to_string(cip) +
        ",\"b\":[" + std::to_string(b1) + "," + std::to_string(b2) + "," + std::to_string(b3) + "]");
    // An overlap with another application's live call is only logged; the dialling goes on.
    for (const auto& [other, held] : calls_) {
        if (held->app != app.id && !held->gone) {
            log("\"event\":\"overlap\",\"app\":" + std::to_string(app.id) +
                ",\"otherApp\":" + std::to_string(held->app));
        }
    }
    const Peer* peer = script_.peer(called);
    calls_[plci] = std::move(c);
    Call& ref = *calls_[plci];
    if (peer == nullptr) {
        clearLater(ref, 20, kUnallocatedNumber);
        return;
    }
    ref.peer = *peer;
    if (!peer->centre.empty()) {
        ref.centre = std::make_shared<Centre>(peer->centre == "ucp" ? Centre::Kind::Ucp : Centre::Kind::Tap,
                                              peer->fault);
    }
    // The caller must match the scripted CIP and all three protocols, whatever action the peer
    // has.
    if (peer->cip != cip || peer->b1 != b1 || peer->b2 != b2 || peer->b3 != b3) {
        log("\"event\":\"mismatch\",\"plci\":" + std::to_string(plci) +
            ",\"peerCip\":" + std::to_string(peer->cip));
        clearLater(ref, 20, kIncompatibleDestination);
        return;
    }
    switch (peer->action) {
        case Peer::Action::Busy:
            clearLater(ref, 50, kBusy);
            break;
        case Peer::Action::Reject:
            clearLater(ref, 50, kRejected);
            break;
        // No timer is set, so the call stays unanswered until the application disconnects or is
        // released.
        case Peer::Action::NoAnswer:
            break;
        case Peer::Action::Answer:
            // The generation is captured so that a DISCONNECT_REQ sent while the peer still rings
            // keeps it from answering.
            after(peer->afterMs, [this, plci, gen = ref.generation] {
                Call* cc = call(plci);
                if (cc != nullptr && cc->generation == gen && !cc->gone) {
                    peerAnswered(plci);
                }
            });
            break;
    }
}

// Needs an existing call, which the timer in connectReq() has checked under the same lock.
void Controller::peerAnswered(std::uint32_t plci) {
    Call* c = call(plci);
    const auto it = apps_.find(c->app);
    if (it == apps_.end()) {
        return;
    }
    c->answered = true;
    log("\"event\":\"answered\",\"plci\":" + std::to_string(plci));
    indicate(*it->second, 0x03,
             Out().u32(plci).str(std::string(1, '\x01') + c->peer.number).empty().empty().b);
    // The time counts from the answer; a negative value means the peer does not hang up by time.
    if (c->peer.hangupAfterMs >= 0) {
        clearLater(*c, c->peer.hangupAfterMs, static_cast<std::uint16_t>(c->peer.hangupReason));
    }
}

// Several clearings may be pending for one call. The first to run raises the generation in
// clearFromNetwork(), and the rest then find a different number and do nothing.
void Controller::clearLater(const Call& c, int ms, std::uint16_t reason) {
    const std::uint32_t plci = c.plci;
    const unsigned gen = c.generation;
    after(ms, [this, plci, gen, reason] {
        Call* cc = call(plci);
        if (cc != nullptr && cc->generation == gen && !cc->gone) {
            clearFromNetwork(plci, reason);
        }
    });
}

void Controller::b3Up(Call& c) {
    const auto it = apps_.find(c.app);
    // Checked again because the call may have been cleared since CONNECT_B3_REQ was confirmed.
    if (it == apps_.end() || c.gone || c.ncci == 0) {
        return;
    }
    c.b3Active = true;
    indicate(*it->second, 0x83, Out().u32(c.ncci).empty().b);
    if (!c.peer.dtmf.empty()) {
        // The tones of all keys are queued as one stretch of line bytes; sendPendingData() cuts it
        // into blocks without regard to key borders.
        for (char key : c.peer.dtmf) {
            const Bytes tone = dtmfLineBytes(key, 70, 70);
            c.toSend.insert(c.toSend.end(), tone.begin(), tone.end());
        }
        const std::uint32_t plci = c.plci;
        after(c.peer.dtmfAfterMs, [this, plci] { sendPendingData(plci); });
    }
}

// Sends one block and sets a timer for the next, so data arrives at line speed. It stops when
// toSend is empty or too many indications are unanswered.
void Controller::sendPendingData(std::uint32_t plci) {
    Call* c = call(plci);
    if (c == nullptr || !c->b3Active || c->gone) {
        return;
    }
    const auto it = apps_.find(c->app);
    if (it == apps_.end()) {
        return;
    }
    App& app = *it->second;
    // Cleared before the two returns below, so that new data or a DATA_B3_RESP can start the
    // sending again.
    c->sending = false;
    if (c->toSend.empty()) {
        return;
    }
    if (c->unanswered >= app.maxBDataBlocks) {
        return;  // resumed by the next DATA_B3_RESP
    }
    // With 400 bytes waiting and a maxBDataLen of 2048, the blocks are 160, 160 and 80 bytes.
    const std::size_t n = std::min<std::size_t>({c->toSend.size(), kDtmfBlock, app.maxBDataLen});
    Bytes data(c->toSend.begin(), c->toSend.begin() + static_cast<long>(n));
    c->toSend.erase(c->toSend.begin(), c->toSend.begin() + static_cast<long>(n));
    // 30 bytes: NCCI, 32-bit pointer 0, length, handle, flags, 64-bit pointer 0.
    indicate(app, 0x86,
             Out()
                 .u32(c->ncci)
                 .u32(0)
                 .u16(static_cast<std::uint16_t>(n))
                 .u16(c->nextHandle++)
                 .u16(0)
                 .u32(0)
                 .u32(0)
                 .b,
             data);
    ++c->unanswered;
    c->sending = true;
    // Eight bytes take a millisecond, so 160 bytes wait 20 ms. The timer after the last block
    // finds nothing left and marks the sending as ended.
    after(static_cast<int>(n / 8), [this, plci] { sendPendingData(plci); });
}

// Clearing by the network, with the same two steps as DISCONNECT_REQ. Needs an existing call,
// which clearLater() checks before calling.
void Controller::clearFromNetwork(std::uint32_t plci, std::uint16_t reason) {
    Call* c = call(plci);
    const auto it = apps_.find(c->app);
    if (it == apps_.end()) {
        return;
    }
    log("\"event\":\"clear\",\"plci\":" + std::to_string(plci) + ",\"reason\":" + std::to_string(reason));
    ++c->generation;
    if (c->b3Active) {
        c->b3Active = false;
        c->pendingReason = reason;
        indicate(*it->second, 0x84, Out().u32(c->ncci).u16(0).empty().b);
        return;
    }
    c->gone = true;
    indicate(*it->second, 0x04, Out().u32(plci).u16(reason).b);
}

unsigned Controller::dataB3Req(App& app, std::uint16_t number, const Bytes& m) {
    const std::uint16_t length = rd16(m.data());
    In in(m.data() + 8, length - 8);
    const std::uint32_t ncci = in.u32();
    in.u32();
    const std::uint16_t dataLength = in.u16();
    const std::uint16_t handle = in.u16();
    Call* c = call(ncci);
    auto conf = [&](std::uint16_t info) {
        confirm(app, 0x86, number, Out().u32(ncci).u16(handle).u16(info).b);
    };
    // An NCCI that differs from the current one is refused with kWrongState as long as its PLCI is
    // still known.
    if (c == nullptr || c->ncci != ncci || !c->b3Active) {
        conf(c == nullptr ? kIllegalId : kWrongState);
        return kOk;
    }
    if (c->unconfirmed >= app.maxBDataBlocks) {
        log("\"event\":\"violation\",\"app\":" + std::to_string(app.id) +
            ",\"what\":\"more unconfirmed DATA_B3_REQ than maxBDataBlocks\"");
        // The only refusal here without a confirmation: the return value reports it and the
        // request counts as not taken.
        return kQueueFull;
    }
    if (dataLength > app.maxBDataLen) {
        log("\"event\":\"violation\",\"app\":" + std::to_string(app.id) +
            ",\"what\":\"block longer than maxBDataLen\"");
        conf(kDataLengthNotSupported);
        return kOk;
    }
    // The data is expected right behind the 22 message bytes; the pointer field was skipped above.
    if (m.size() < static_cast<std::size_t>(22 + dataLength)) {
        conf(0x2007);
        return kOk;
    }
    if (c->peer.refuseDataAfterBytes >= 0 && c->receivedBytes >= c->peer.refuseDataAfterBytes) {
        conf(kWrongState);
        // Further blocks are refused in the same way, but the clearing is scheduled only once.
        // Refused blocks are neither recorded nor counted.
        if (!c->refusing) {
            c->refusing = true;
            clearLater(*c, 1, static_cast<std::uint16_t>(c->peer.hangupReason));
        }
        return kOk;
    }
    if (!c->peer.record.empty()) {
        std::ofstream out(c->peer.record, std::ios::binary | std::ios::app);
        out.write(reinterpret_cast<const char*>(m.data() + 22), dataLength);
    }
    const long long before = c->receivedBytes;
    c->receivedBytes += dataLength;
    // True only for the block that crosses the limit. With a limit of 1000 and blocks of 160, that
    // is the seventh, going from 960 to 1120.
    if (c->peer.hangupAfterBytes >= 0 && before < c->peer.hangupAfterBytes &&
        c->receivedBytes >= c->peer.hangupAfterBytes) {
        clearLater(*c, 1, static_cast<std::uint16_t>(c->peer.hangupReason));
    }
    if (c->centre) {
        const Bytes answer = c->centre->received(Bytes(m.begin() + 22, m.begin() + 22 + dataLength));
        const std::string event = c->centre->takeEvent();
        if (event == "delivered") {
            log("\"event\":\"centre\",\"plci\":" + std::to_string(c->plci) + ",\"what\":" + q(event) +
                ",\"receiver\":" + q(c->centre->receiver()) + ",\"text\":" + q(c->centre->text()));
        } else if (!event.empty()) {
            log("\"event\":\"centre\",\"plci\":" + std::to_string(c->plci) + ",\"what\":" + q(event));
        }
        if (!answer.empty()) {
            c->toSend.insert(c->toSend.end(), answer.begin(), answer.end());
            // While a timer is outstanding, the answer just joins the end of toSend and goes out
            // in its turn.
            if (!c->sending) {
                const std::uint32_t p = c->plci;
                c->sending = true;
                after(1, [this, p] { sendPendingData(p); });
            }
        }
    }
    ++c->unconfirmed;
    const std::uint32_t plci = c->plci;
    const unsigned appId = app.id;
    // Confirmed once the line has carried the block (8000 bytes a second).
    after(dataLength / 8, [this, plci, appId, ncci, handle, number] {
        Call* cc = call(plci);
        const auto it = apps_.find(appId);
        // The call may have ended meanwhile; the confirmation still goes out as long as the
        // application is registered, so accepted blocks do not stay open for it.
        if (cc != nullptr) {
            --cc->unconfirmed;
        }
        if (it != apps_.end()) {
            confirm(*it->second, 0x86, number, Out().u32(ncci).u16(handle).u16(0).b);
        }
    });
    return kOk;
}

void Controller::handleResponse(App& app, const Bytes& m) {
    const std::uint8_t command = m[4];
    In in(m.data() + 8, rd16(m.data()) - 8);
    const std::uint32_t id = in.u32();
    Call* c = call(id);
    switch (command) {
        case 0x02: {  // CONNECT_RESP
            const std::uint16_t reject = in.u16();
            if (c == nullptr) {
                return;
            }
            // Any value but 0 declines the incoming call, which is dropped at once without a
            // DISCONNECT_IND.
            if (reject != 0) {
                log("\"event\":\"incomingRejected\",\"plci\":" + std::to_string(id) +
                    ",\"reject\":" + std::to_string(reject));
                calls_.erase(c->plci);
                return;
            }
            // Only from here on does CONNECT_B3_REQ succeed for an incoming call.
            c->answered = true;
            indicate(app, 0x03, Out().u32(c->plci).empty().empty().empty().b);
            if (c->peer.hangupAfterMs >= 0) {
                clearLater(*c, c->peer.hangupAfterMs, static_cast<std::uint16_t>(c->peer.hangupReason));
            }
            return;
        }
        case 0x86:  // DATA_B3_RESP
            // The test for 0 keeps a surplus response from wrapping the unsigned count.
            if (c != nullptr && c->unanswered > 0) {
                --c->unanswered;
                if (!c->sending) {
                    sendPendingData(c->plci);
                }
            }
            return;
        case 0x84:  // DISCONNECT_B3_RESP
            if (c != nullptr) {
                // Frees the call for a new CONNECT_B3_REQ, unless a parked reason shows that the
                // whole call is ending.
                c->ncci = 0;
                if (c->pendingReason >= 0 && !c->gone) {
                    c->gone = true;
                    indicate(app, 0x04,
                             Out().u32(c->plci).u16(static_cast<std::uint16_t>(c->pendingReason)).b);
                }
            }
            return;
        case 0x04:  // DISCONNECT_RESP
            if (c != nullptr) {
                calls_.erase(c->plci);
            }
            return;
        default:
            return;
    }
}

void Controller::placeIncoming(std::size_t index, unsigned applId) {
    const auto it = apps_.find(applId);
    // The application may have been released during the delay. The call stays marked as placed and
    // is not offered to another.
    if (it == apps_.end()) {
        return;
    }
    const Incoming& inc = script_.incoming[index];
    auto c = std::make_unique<Call>();
    c->plci = (nextPlci_++ << 8) | 1;
    c->app = applId;
    c->outgoing = false;
    c->peer = inc.peer;
    const std::uint32_t plci = c->plci;
    calls_[plci] = std::move(c);
    log("\"event\":\"incoming\",\"plci\":" + std::to_string(plci) + ",\"calling\":" + q(inc.calling));
    // The calling number gets the two leading bytes that connectReq() strips. The zero byte is
    // built by count, because a literal starting with it would give an empty string.
    indicate(*it->second, 0x02,
             Out()
                 .u32(plci)
                 .u16(static_cast<std::uint16_t>(inc.cip))
                 .str(std::string(1, '\x80') + inc.called)
                 .str(std::string(1, '\x00') + std::string(1, '\x80') + inc.calling)
                 .empty()
                 .empty()
                 .empty()
                 .empty()
                 .empty()
                 .empty()
                 .b);
}

}  // namespace capisim
