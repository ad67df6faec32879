#pragma once
// The simulated Ixon logger network behind one byte stream: it reads the program's telegrams, answers
// them from its network state, injects scripted faults and paces its output at the line's baud rate
// (a pseudo-terminal or socket would deliver a reply at once, much faster than a serial line).
//
// The class does no I/O and reads no clock: the driver (the ixonsim program, or a fake connection in
// a test) hands it received bytes with the current time and takes the bytes that are due. Times are
// microseconds on any clock the driver chooses. Not thread-safe: one driver at a time.

#include "ixonsim/faults.h"
#include "ixonsim/frame_log.h"
#include "ixonsim/network.h"

#include <QByteArray>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace ixonsim {

struct Options {
    int baud = 9600;
    int bitsPerByte = 10;               // 8N1; 11 with parity or two stop bits
    std::int64_t turnaroundUs = 5'000;  // from the end of a telegram to the first reply byte
    std::int64_t scanGapUs = 10'000;    // between the devices' records of a bus scan
    std::int64_t resyncGapUs = 50'000;  // a partial telegram older than this is dropped
    bool refuseBadChecksum = false;     // answer a telegram with a wrong sum with "#" (else silence)
    QByteArray probeReply = "OK\r";     // answer to "!" CR; empty: silence
    bool keepLog = true;                // keep the entries in memory (log()); the sink gets them anyway
};

class Simulator {
public:
    explicit Simulator(Network network, Options options = {});

    void setFaults(FaultScript faults) { faults_ = std::move(faults); }
    // Called with every log entry as it is made (the program writes them to its log file).
    void setLogSink(std::function<void(const LogEntry&)> sink) { sink_ = std::move(sink); }

    // Bytes from the program, arrived at nowUs.
    void receive(QByteArrayView bytes, std::int64_t nowUs);
    // Bytes whose last bit has gone out on the line by nowUs, in order, removed from the queue.
    QByteArray takeDue(std::int64_t nowUs);
    // When the next byte is due; nothing when no output is queued.
    std::optional<std::int64_t> nextDueUs() const;

    // Drops a partial telegram that has waited longer than the resync gap (a driver calls this when
    // time passes without input, so a lone damaged byte does not swallow the next telegram). Time
    // passing also lets the central actuator raise its own alarm when its supervision time has run
    // out without a heartbeat.
    void expireStale(std::int64_t nowUs);

    // Writes a note into the log (kind "note"), e.g. that the fault script was read again.
    void note(const QString& text, std::int64_t nowUs);

    Network& network() { return network_; }
    const Options& options() const { return options_; }
    const std::vector<LogEntry>& log() const { return log_; }
    // Time one byte takes on the line.
    double byteMicroseconds() const;

private:
    struct Frame {
        QByteArray bytes;
        QString kind;
        std::optional<std::int32_t> canId;
        int channel = 0;
        bool checksumOk = true;
        std::int64_t startUs = 0;
        std::int64_t endUs = 0;
    };
    struct Piece {
        Piece() = default;
        Piece(QByteArray b, QString n, std::optional<std::int64_t> gap = {})
            : bytes(std::move(b)), note(std::move(n)), gapUs(gap) {}
        QByteArray bytes;
        QString note;
        std::optional<std::int64_t> gapUs;  // silence before the piece; default the scan gap
    };

    int frameLength(QByteArrayView pending) const;
    void parse(std::int64_t nowUs);
    void dropPending(std::int64_t nowUs, int count, const QString& note);
    Frame describe(QByteArray bytes) const;
    void handle(const Frame& f);
    // refusedByScript: a scripted refusal or silence replaces the answer, so the device does not
    // take the telegram (a block write does not count it).
    std::vector<Piece> answer(const Frame& f, bool refusedByScript);
    std::vector<Piece> measurementReply(const Frame& f);
    std::vector<Piece> transferAnswer(const Frame& f, bool refusedByScript);
    void checkSupervision(std::int64_t nowUs);
    void applyFaults(const Frame& f, const std::vector<const FaultRule*>& rules, std::vector<Piece>& pieces,
                     std::int64_t& delayUs);
    void send(const Frame& f, const std::vector<Piece>& pieces, std::int64_t delayUs);
    void record(LogEntry e);

    Network network_;
    Options options_;
    FaultScript faults_;
    std::function<void(const LogEntry&)> sink_;
    std::vector<LogEntry> log_;

    // A block transfer in progress: the blocks an image or memory read sends one by one, or the
    // image write being received.
    struct Transfer {
        enum class Kind { None, ImageRead, MemoryRead, ImageWrite };
        Kind kind = Kind::None;
        std::int32_t canId = 0;
        std::vector<QByteArray> blocks;  // reads: the blocks to send
        std::size_t next = 0;            // reads: the block sent last and awaiting its answer
        int writeBlocks = 0;             // write: blocks of the announced size
        int writeBlock = 0;              // write: the block being received (from 0)
        QByteArray writeBytes;           // write: the telegrams of that block so far
    };
    Transfer transfer_;
    std::optional<std::int32_t> preparedCanId_;  // "?T" carries no id: the device last prepared answers
    bool badCrcNow_ = false;                     // a "badcrc" rule applies to the telegram being answered
    int wordShiftNow_ = 0;                       // what "shift" rules add to the measured words now

    QByteArray pending_;
    std::int64_t pendingStartUs_ = 0;
    std::int64_t lastRxUs_ = 0;
    std::int64_t lineFreeUs_ = 0;
    struct Out {
        std::int64_t dueUs;
        char byte;
    };
    std::deque<Out> out_;
};

}  // namespace ixonsim
