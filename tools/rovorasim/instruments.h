#pragma once
// Simulated ROVORA instruments on one serial bus, behind one byte stream. The program selects an
// instrument with "G" and its two-digit address and sends it short ASCII commands without any
// terminator; every answer is text lines ended by CR, then ETX (3). The bus tells commands apart by
// their syntax: a command is complete when the received text matches an entry of the command table
// and no longer entry could still follow; when nothing matches, or a match could still grow, a pause
// longer than the program's slow-send pause ends the command.
//
// The class does no I/O and reads no clock: the driver (the rovorasim program, or a fake connection
// in a test) hands it received bytes with the current time and takes the bytes that are due. Times
// are microseconds on any clock the driver chooses. Not thread-safe: one driver at a time.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace rovorasim {

struct Instrument {
    int address = 0;
    QString name;                            // the answer to its selection
    QStringList typeLines;                   // the answer to "t0"
    std::int32_t cycle = 5;                  // "P12", seconds
    std::int32_t printCycle = 0;             // "P11", seconds
    QStringList memory;                      // lines of "P04" / "P-04" (without CR)
    std::map<QString, QStringList> replies;  // answers of single commands; default "OK"
    std::map<QString, QByteArray> raw;       // answers given byte for byte (CR and ETX included)
    std::map<QString, std::int64_t> lateUs;  // commands answered this much later than the others
    // commands answered this much later than the instrument turns to them (after the answers before)
    std::map<QString, std::int64_t> lateInTurnUs;
    bool silent = false;         // answers nothing after its selection
    int silenceAfterLines = -1;  // memory output stops (no ETX) after this many lines; -1 never
};

struct Options {
    int baud = 9600;
    int bitsPerByte = 10;
    std::int64_t turnaroundUs = 2'000;
    std::int64_t commandGapUs = 400'000;  // longer than the program's slow-send pause (3 ticks)
    std::int64_t slowByteUs = 0;          // extra pause before each answer byte (slow output)
    bool keepLog = true;
};

// One command as the bus understood it: when it arrived, its text, the instrument it went to (the
// selected one; -1 when none) and whether that instrument answered it.
struct CommandEntry {
    std::int64_t us = 0;
    QString command;
    int address = -1;
    bool answered = false;
    QJsonObject toJson() const;
    static CommandEntry fromJson(const QJsonObject& o);
};

std::vector<CommandEntry> readCommandLog(const QString& path);

class Bus {
public:
    Bus(std::vector<Instrument> instruments, QStringList commandTable, Options options = {});
    // {"instruments": [...], "commands": ["n??????", ...]}; nothing and an error text when it is
    // not a fixture.
    static std::optional<Bus> fromJson(const QJsonObject& fixture, Options options, QString* error);

    void setLogSink(std::function<void(const CommandEntry&)> sink) { sink_ = std::move(sink); }
    void receive(QByteArrayView bytes, std::int64_t nowUs);
    // Ends a pending command that has waited longer than the command gap.
    void expireStale(std::int64_t nowUs);
    QByteArray takeDue(std::int64_t nowUs);
    std::optional<std::int64_t> nextDueUs() const;

    const std::vector<CommandEntry>& log() const { return log_; }
    std::vector<QString> commands() const;  // the commands in order, for sequence assertions
    Instrument* instrument(int address);
    const Options& options() const { return options_; }

    // The code page 850 bytes of a text; '?' for a character the code page lacks.
    static QByteArray toCp850(const QString& text);

private:
    enum class Match { None, Prefix, Complete, CompleteButLonger };
    Match match(const QByteArray& text) const;
    void command(const QByteArray& text, std::int64_t nowUs);
    void setLateness(const Instrument& i, const QString& command);
    void answerLines(const QStringList& lines, bool etx, std::int64_t nowUs);
    void queue(const QByteArray& bytes, std::int64_t nowUs);

    std::vector<Instrument> instruments_;
    QStringList table_;
    Options options_;
    std::function<void(const CommandEntry&)> sink_;
    std::vector<CommandEntry> log_;
    int selected_ = -1;
    QByteArray pending_;
    std::int64_t lastRxUs_ = 0;
    std::int64_t lineFreeUs_ = 0;
    std::int64_t answerDelayUs_ = 0;  // the lateness of the command being answered
    std::int64_t turnDelayUs_ = 0;    // its lateness once the instrument turns to it
    struct Out {
        std::int64_t dueUs;
        char byte;
        bool memory;  // part of a memory output ("X" drops what is still queued)
    };
    std::deque<Out> out_;
};

}  // namespace rovorasim
