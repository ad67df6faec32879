#pragma once
// The simulated instruments (tools/rovorasim) for the engine's instrument protocol: in-process behind
// the engine's line interface on the hand-moved tick clock (RovoraLine), or as a program of their own
// behind a socat pseudo-terminal or ser2net (RovoraProcess). Also a measurement set-up of instruments
// with a description file whose command entries the instruments know, and a recording line list side
// of the memory read-out.

#include "foundation/settings/program_dir_fixture.h"
#include "logger/protocol/line_buffers.h"
#include "logger/protocol/memory_readout_listener.h"
#include "logger/protocol/protocol_line.h"
#include "logger/protocol/transfer.h"
#include "logger/setup/cycle_settings.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/sensor_table.h"
#include "logger/setup/unit_table.h"
#include "logger/tables/systemtabelle.h"
#include "platform/tick_clock.h"
#include "rovorasim/instruments.h"
#include "support/child_process.h"
#include "support/pty_rig.h"
#include "support/tcp_rig.h"

#include <QByteArray>

#include <array>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace logger::protocol::testing {

class RovoraLine : public ProtocolLine {
public:
    // fixture: the instruments' JSON (tools/rovorasim/README.md); options as the bus takes them.
    RovoraLine(TTransfer& engine, const QByteArray& fixture, rovorasim::Options options = inProcess());
    ~RovoraLine() override;
    static rovorasim::Options inProcess();

    rovorasim::Bus& bus() { return *bus_; }
    TTransfer& engine() { return engine_; }
    std::vector<QString> commands() const;
    std::vector<rovorasim::CommandEntry> log() const;
    // Every block the engine handed over, with the tick it went out on.
    struct Sent {
        std::int64_t tick;
        QByteArray bytes;
    };
    std::vector<Sent> sentBlocks() const;
    // The ticks on which the engine was handed an ETX: an answer's end.
    std::vector<std::int64_t> answerEndTicks() const;
    // Hands the engine every answer byte that is due by now.
    void deliverDue();

    bool usesModem() const override { return false; }
    bool usesTcp() const override { return false; }
    int putBlock(std::span<const std::uint8_t> bytes) override;
    std::uint8_t getChar() override;
    void flushIn() override;
    void flushOut() override {}
    std::int32_t lastWakeUp() const override { return 0; }
    void setLastWakeUp(std::int32_t) override {}

private:
    std::int64_t nowUs() const { return platform::tickClock().now() * 55'000; }

    TTransfer& engine_;
    mutable std::mutex lock_;
    std::unique_ptr<rovorasim::Bus> bus_;
    std::deque<std::uint8_t> received_;
    std::vector<Sent> sent_;
    std::vector<std::int64_t> answerEnds_;
};

// Runs work on a thread of its own; while the engine waits on the tick clock, the hand-moved clock
// goes on a tick at a time, each once the engine has seen the one before, and due answers are handed
// over.
void runWithRovoraClock(platform::ManualTickClock& clock, RovoraLine& line,
                        const std::function<void()>& work);

enum class RovoraRoute { SocatPty, Ser2net };

class RovoraProcess {
public:
    RovoraProcess(RovoraRoute route, const QByteArray& fixture,
                  const std::vector<std::string>& arguments = {});
    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    QString ptyPath() const { return ptyPath_; }
    quint16 port() const { return port_; }
    std::vector<rovorasim::CommandEntry> log() const;
    std::vector<QString> commands() const;

private:
    QString file(const char* name) const;

    rig::ScratchDir scratch_;
    std::unique_ptr<rig::PtyPeer> pty_;
    std::unique_ptr<rig::Ser2Net> ser2net_;
    QString error_;
    QString ptyPath_;
    quint16 port_ = 0;
};

// A program folder with a description file of one instrument type whose command entries are short
// texts the instruments know ("S1" entry 9, "S2" entry 10, "T" 13, "U" 14, "W" 15, "D" 16, "V" 17,
// "Y" 18, "Khhmmss" 19, "Lhhmmss" 20, "e24" .. "e29", "q4" 34, "r" 37, "MXX" 43, "MXXX" 45, "w8" 48),
// and a set-up over it.
class InstrumentSetupTest : public ProgramDirTest {
public:
    // The command table the instruments need for these entries (and "f3", "U??????", "R?").
    static const char* commandTable();

protected:
    void SetUp() override;
    void TearDown() override;

    tables::TSystemtabelle tables;
    setup::TZyklus cycle;
    std::unique_ptr<setup::TEinheitDat> units;
    std::unique_ptr<setup::TFuehlerDat> sensors;
    std::unique_ptr<setup::DArudezo> set;
};

// Records what the read-out hands the line list: every line's text, the instruments' starts and
// their module data; optionally cancels after a number of lines.
class RecordingReadout : public MemoryReadoutListener {
public:
    void SetLoadingModulData(std::int16_t first, std::int16_t last, bool module) override;
    void spLesenLine(TTransfer& engine, std::int16_t index) override;
    void NewAdress(TTransfer& engine, std::int16_t address, int flag) override;

    std::mutex lock;
    std::vector<QString> lines;
    std::vector<std::int16_t> lineIndexes;
    std::vector<std::int16_t> starts;
    std::vector<std::array<int, 3>> moduleData;
    int cancelAfter = -1;
};

}  // namespace logger::protocol::testing
