#pragma once
// The modem dialogue of a modem connection: an AT driver of our own on the open serial port. It
// initialises and configures the modem once, dials the connection's number and hangs up again, with
// the command and reply texts of the modem entry chosen in the settings (modem_database.h).
//
// A pseudo-terminal or a plain serial cable has no modem status lines, so the driver relies on the
// modem's reply texts alone; every command has a time-out of its own, so a mute modem cannot hang the
// program.
//
// Threads: the dialogue runs on the thread that opens, re-dials or closes the connection and waits
// there (platform/event_wait.h) on the tick clock; the modem's replies arrive on the I/O thread,
// which only updates the state and wakes the wait. The monitor's hooks are called on either thread.

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "logger/connect/connection.h"
#include "logger/connect/modem_entry.h"
#include "logger/connect/services.h"

namespace logger::connect {

// The modem monitor of one modem connection, as the dialogue sees it.
struct ModemMonitorHooks {
    TBasisConnection::ModemObservers observers;
    // A reply line of the modem (any thread).
    std::function<void(const QString& line)> line;
    // Frees the monitor (the connection closes).
    std::function<void()> close;
};

class TModemDialler {
public:
    // Makes the monitor of a connection; cancel is what its cancel button calls.
    using MonitorFactory =
        std::function<ModemMonitorHooks(TBasisConnection& connection, std::function<void()> cancel)>;

    // Time-outs in ticks: each initialise and configure command, and the hang-up.
    static constexpr std::int64_t kCommandTicks = 91;  // 5 s
    static constexpr std::int64_t kHangUpTicks = 182;  // 10 s
    // The pause before each command and after the connect.
    static constexpr std::int64_t kSettleTicks = 32;

    explicit TModemDialler(MonitorFactory monitorFactory = {});
    ~TModemDialler();
    TModemDialler(const TModemDialler&) = delete;
    TModemDialler& operator=(const TModemDialler&) = delete;

    // Fills the modem members of the connection services with this dialogue.
    void install(ConnectionServices& services);

    // The modem entry named by [CURRENTMODEM] MODEM from the program folder's modem database; nothing
    // when no modem is chosen or the entry cannot be read.
    static std::optional<ModemEntry> CanUseModem();

    // Initialises (once), configures and dials the connection's number; an empty number leaves the
    // modem ready and undialled. Raises eModemConnectError. Without a usable modem entry nothing is
    // done and the port is used as it is.
    void ConnectModem(TBasisConnection& connection);
    // Hangs up a connected modem; raises eModemDisconnectError. While the connection closes, its
    // dialogue state and monitor go too.
    void DisconnectModem(TBasisConnection& connection);
    // Ends a running dial (the monitor's button); the dial fails with text 1987.
    void CancelModemConnect(TBasisConnection& connection);
    // Whether the entry's no-carrier reply occurs in text.
    bool detectNoCarrier(const TBasisConnection& connection, const QString& text) const;

    // State of a connection's dialogue (false when it has none).
    bool modemConnected(const TBasisConnection& connection) const;
    bool modemInitialised(const TBasisConnection& connection) const;
    bool dialling(const TBasisConnection& connection) const;

private:
    struct Line;
    std::shared_ptr<Line> lineOf(const TBasisConnection& connection) const;
    std::shared_ptr<Line> attach(TBasisConnection& connection);
    void release(TBasisConnection& connection, const std::shared_ptr<Line>& line);
    static void replyLine(TBasisConnection& connection, Line& line, const QString& text);
    static void dataLine(TBasisConnection& connection, Line& line, const QString& text);
    void initialise(TBasisConnection& connection, Line& line);
    void dial(TBasisConnection& connection, Line& line);

    MonitorFactory monitorFactory_;
    mutable std::mutex lock_;
    std::map<std::int32_t, std::shared_ptr<Line>> lines_;  // by connection handle
};

}  // namespace logger::connect
