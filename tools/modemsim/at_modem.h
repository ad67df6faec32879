#pragma once
// A simulated AT modem with a telephone line behind it.
//
// Command mode: lines ending in CR, echoed while echo is on (ATE0/ATE1, ATZ turns it on); a line
// without "AT" is ignored, as a real modem ignores it. Replies are the words of the
// fixture ("\r\n" WORD "\r\n"); what precedes "AT" in a line is ignored. A command listed in the fixture's
// "commands" gets that reply (or none: "silent"); otherwise the line is parsed as a modem parses it
// ("&C1&D2S0=0": "&C", "&D", "S0=0"): D dials, H hangs up, O goes back on line, and a line of
// other commands is answered with OK.
//
// Dialling: each number of the fixture has an outcome (connect with a rate after a delay, busy,
// no carrier, no dialtone, delayed, error, or none: no answer at all). Any byte received while
// dialling aborts the dial (NO CARRIER).
//
// Data mode (after CONNECT): the line is handed to the number's simulated logger network, paced at
// the connect rate. "+++" with a guard time of silence before and after returns to command mode with
// the line kept (OK); ATH then hangs up, ATO goes back to data mode.
//
// Injected on request: the far end hangs up (NO CARRIER), the line goes silent, an incoming RING,
// silence to the next command, or to every command.
//
// The class does no I/O and reads no clock: the driver hands it received bytes with the time and
// takes the bytes due. Times are microseconds.

#include "ixonsim/simulator.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace modemsim {

struct NumberOutcome {
    enum class Kind { Connect, Busy, NoCarrier, NoDialtone, Delayed, Error, None } kind = Kind::None;
    int rate = 9600;
    std::int64_t delayUs = 50'000;
    std::optional<ixonsim::Network> network;  // Connect
};

struct Fixture {
    QMap<QString, QString> replies;   // ok, connect, busy, noCarrier, noDialtone, error, ring, delayed
    QMap<QString, QString> commands;  // upper-case command line -> reply word, or "silent"
    QMap<QString, NumberOutcome> numbers;
    std::int64_t guardUs = 500'000;

    // Network files are relative to the fixture's folder.
    static std::optional<Fixture> load(const QString& path, QString* error);
};

class AtModem {
public:
    // Receives every command, reply and event as it happens.
    using Log = std::function<void(const QString& dir, const QString& text, std::int64_t nowUs)>;

    AtModem(Fixture fixture, Log log);
    ~AtModem();

    void receive(QByteArrayView bytes, std::int64_t nowUs);
    // Runs the timers (dial outcome, guard times) and hands out the bytes due by now.
    QByteArray takeDue(std::int64_t nowUs);
    // When takeDue should be called next at the latest; nothing when no timer runs.
    std::optional<std::int64_t> nextEventUs() const;

    // Injections: "hangup", "silent", "ring", "mute-next", "mute", "unmute". False for an unknown one.
    bool inject(const QString& what, std::int64_t nowUs);

private:
    enum class Mode { Command, Dialling, Data, OnlineCommand };

    void commandByte(char byte, std::int64_t nowUs);
    void command(const QString& line, std::int64_t nowUs);
    void reply(const QString& key, std::int64_t nowUs, const QString& suffix = {});
    void word(const QString& text, std::int64_t nowUs);
    void dataBytes(QByteArrayView bytes, std::int64_t nowUs);
    void hangUp(std::int64_t nowUs);
    void flushPluses(std::int64_t nowUs);
    bool escapeDue(std::int64_t nowUs) const;
    void escape(std::int64_t nowUs);

    Fixture fixture_;
    Log log_;
    Mode mode_ = Mode::Command;
    bool echo_ = true;
    bool muteNext_ = false;
    bool mute_ = false;
    bool silent_ = false;
    QByteArray line_;
    QByteArray out_;

    // Dialling.
    QString dialled_;
    std::int64_t dialDueUs_ = 0;
    // Data mode.
    std::unique_ptr<ixonsim::Simulator> sim_;
    std::int64_t lastDataUs_ = 0;
    int pluses_ = 0;
    std::int64_t lastPlusUs_ = 0;
};

}  // namespace modemsim
