#pragma once
// The simulated ISDN controller and the network behind it: one controller (number 1), applications
// registered on it, calls to and from the scripted peers (script.h). It speaks CAPI 2.0 messages in
// their logical form: a DATA_B3_REQ is its 22 bytes with the data after them, a DATA_B3_IND its 30
// bytes (pointer fields zero) with the data after them; the library layer (capi_exports.cpp) turns
// pointers into these and back.
//
// Numbering: PLCI = n << 8 | 1, NCCI = k << 16 | PLCI. Confirmations carry the request's message
// number, indications a number of their own per application. Every message in and out, and every
// registration and rule broken by an application, is one JSON line in the log.
//
// Rules enforced: a DATA_B3_REQ longer than the registered maxBDataLen is confirmed with 0x300C;
// more unconfirmed DATA_B3_REQ than maxBDataBlocks are refused at the put (0x1103); no more than
// maxBDataBlocks DATA_B3_IND are outstanding without their DATA_B3_RESP (the rest wait). The line
// runs at 8000 bytes a second: a block is confirmed when it has been "sent". A new call while another
// application holds a call is logged as an "overlap" event (the plug-ins must never share the line).

#include "centre.h"
#include "script.h"
#include "sim_bytes.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace capisim {

class Controller {
public:
    Controller(Script script, const std::string& logFile);
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    unsigned registerApp(unsigned maxLogicalConnection, unsigned maxBDataBlocks, unsigned maxBDataLen,
                         unsigned* applId);
    unsigned release(unsigned applId);
    // The message in logical form (see above).
    unsigned putMessage(unsigned applId, const Bytes& message);
    // 0 and the next message, or 0x1104 when none waits (0x1101 for an unknown application).
    unsigned getMessage(unsigned applId, Bytes& message);
    // 0 when a message waits, 0x1104 after timeoutMs without one, 0x1101 for an unknown application.
    unsigned waitForMessage(unsigned applId, int timeoutMs);

private:
    struct App;
    struct Call;
    using Clock = std::chrono::steady_clock;

    void log(const std::string& line);
    void logMessage(unsigned app, const char* dir, const Bytes& m);
    void deliver(App& app, std::uint8_t command, std::uint8_t sub, std::uint16_t number, const Bytes& params,
                 const Bytes& data = {});
    void indicate(App& app, std::uint8_t command, const Bytes& params, const Bytes& data = {});
    void confirm(App& app, std::uint8_t command, std::uint16_t number, const Bytes& params);
    void after(int ms, std::function<void()> action);
    void timerLoop();

    unsigned handleRequest(App& app, const Bytes& m);
    void handleResponse(App& app, const Bytes& m);
    void connectReq(App& app, std::uint16_t number, In& in);
    void peerAnswered(std::uint32_t plci);
    void b3Up(Call& call);
    void clearFromNetwork(std::uint32_t plci, std::uint16_t reason);
    // Clears the call from the network's side after ms, unless it has ended (or was replaced) by then.
    void clearLater(const Call& call, int ms, std::uint16_t reason);
    unsigned dataB3Req(App& app, std::uint16_t number, const Bytes& m);
    void sendPendingData(std::uint32_t plci);
    void placeIncoming(std::size_t index, unsigned applId);
    Call* call(std::uint32_t plciOrNcci);

    Script script_;
    std::FILE* log_ = nullptr;
    Clock::time_point start_ = Clock::now();

    std::mutex lock_;
    std::condition_variable changed_;
    std::map<unsigned, std::unique_ptr<App>> apps_;
    std::map<std::uint32_t, std::unique_ptr<Call>> calls_;  // by PLCI
    unsigned nextApp_ = 1;
    unsigned nextPlci_ = 1;
    unsigned nextNcci_ = 1;

    std::multimap<Clock::time_point, std::function<void()>> timers_;
    bool stopping_ = false;
    std::thread timerThread_;
};

}  // namespace capisim
