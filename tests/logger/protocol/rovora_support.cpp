/*
 * Connects the engine to simulated instruments and prepares what the tests need around them. With
 * the in-process line, a block from the engine goes into the bus with the tick time, and answer
 * bytes that are due move to a receive queue, are announced to the engine by count and leave
 * through getChar. One mutex guards bus, queue and records, since the worker thread and the clock
 * loop both reach them. The program route starts the simulator as a child and reads its command
 * log back from a file. The set-up class writes its description files before it builds objects on
 * them.
 */
#include "rovora_support.h"

#include "support/peer_files.h"

#include "logger/setup/setup_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace logger::protocol::testing {

// --- in-process -------------------------------------------------------------------------------------

rovorasim::Options RovoraLine::inProcess() {
    rovorasim::Options o;
    o.baud = 1'000'000'000;  // answers are there at once
    o.turnaroundUs = 0;
    // On the line's clock of 55 ms a tick, 400 ms lies between 7 ticks (385 ms) and 8 ticks (440
    // ms), so it has passed only at the eighth.
    o.commandGapUs = 400'000;
    return o;
}

RovoraLine::RovoraLine(TTransfer& engine, const QByteArray& fixture, rovorasim::Options options)
    : engine_(engine) {
    QString error;
    auto bus = rovorasim::Bus::fromJson(QJsonDocument::fromJson(fixture).object(), options, &error);
    if (!bus)
        qFatal("instrument fixture: %s", qPrintable(error));
    bus_ = std::make_unique<rovorasim::Bus>(std::move(*bus));
    // Done last, so that the bus exists before the engine can use the line.
    engine_.setActiveLine(this);
}

RovoraLine::~RovoraLine() {
    // The engine holds a plain pointer to this line and must let go of it before the members are
    // destroyed.
    engine_.setActiveLine(nullptr);
}

std::vector<QString> RovoraLine::commands() const {
    std::lock_guard l(lock_);
    return bus_->commands();
}

std::vector<rovorasim::CommandEntry> RovoraLine::log() const {
    std::lock_guard l(lock_);
    return bus_->log();
}

std::vector<RovoraLine::Sent> RovoraLine::sentBlocks() const {
    std::lock_guard l(lock_);
    return sent_;
}

std::vector<std::int64_t> RovoraLine::answerEndTicks() const {
    std::lock_guard l(lock_);
    return answerEnds_;
}

int RovoraLine::putBlock(std::span<const std::uint8_t> bytes) {
    {
        std::lock_guard l(lock_);
        const QByteArray b(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        sent_.push_back({platform::tickClock().now(), b});
        bus_->receive(b, nowUs());
    }
    // Outside the block above, because deliverDue takes the same non-recursive mutex. The engine
    // can therefore be told of an answer before putBlock has returned.
    deliverDue();
    return int(bytes.size());
}

void RovoraLine::deliverDue() {
    int count = 0;
    {
        std::lock_guard l(lock_);
        bus_->expireStale(nowUs());
        const QByteArray due = bus_->takeDue(nowUs());
        for (char c : due) {
            received_.push_back(static_cast<std::uint8_t>(c));
            // An ETX is stamped with the tick of its delivery, not of its falling due; two answers
            // taken in one call get the same tick.
            if (c == 3)
                answerEnds_.push_back(platform::tickClock().now());
        }
        count = int(due.size());
    }
    // The lock is released by now: the engine fetches the bytes through getChar, which locks
    // again. The count covers this delivery only, not bytes still queued from earlier ones.
    if (count > 0)
        engine_.BasisComTriggerAvail(*this, count);
}

std::uint8_t RovoraLine::getChar() {
    std::lock_guard l(lock_);
    // The 0 for an empty queue looks just like a received zero byte, so a caller has to go by the
    // announced count.
    if (received_.empty())
        return 0;
    const std::uint8_t b = received_.front();
    received_.pop_front();
    return b;
}

void RovoraLine::flushIn() {
    std::lock_guard l(lock_);
    // Drops only bytes already delivered; answers still held in the bus arrive later, and the
    // recorded answer ends stay.
    received_.clear();
}

// The clock passed in must be the one installed as platform::tickClock(), because the line takes
// its time from there. An exception leaving work would end the program, as it runs on a plain
// thread.
void runWithRovoraClock(platform::ManualTickClock& clock, RovoraLine& line,
                        const std::function<void()>& work) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (!line.engine().clockCanMove())
            continue;
        // The next tick comes only once the engine has looked at this one and what it brought: a
        // thread held up on a loaded machine does not see the clock run ahead of the answers.
        clock.advanceAndSettle(1, std::chrono::seconds(10));
        // After the tick, so that answers falling due at the new time go out before the engine is
        // looked at again.
        line.deliverDue();
    }
    worker.join();
}

// --- as a program -------------------------------------------------------------------------------------

RovoraProcess::RovoraProcess(RovoraRoute route, const QByteArray& fixture,
                             const std::vector<std::string>& arguments) {
    // A failure during start-up does not leave the constructor; its text goes to error_, and a
    // test has to ask ok() before using the object.
    try {
        rig::writeFile(file("fixture.json").toStdString(), fixture.toStdString());
        std::vector<std::string> args = {
            "--fixture",  file("fixture.json").toStdString(), "--log",  file("commands.jsonl").toStdString(),
            "--pid-file", file("pid").toStdString(),          "--stdio"};
        args.insert(args.end(), arguments.begin(), arguments.end());
        pty_ = std::make_unique<rig::PtyPeer>(scratch_, rig::toolPath("rovorasim"), args);
        ptyPath_ = QString::fromStdString(pty_->path());
        // Ser2net needs the path of the terminal, so the peer is started first. On the other route
        // port_ stays 0.
        if (route == RovoraRoute::Ser2net) {
            ser2net_ = std::make_unique<rig::Ser2Net>(scratch_, pty_->path());
            port_ = ser2net_->port();
        }
        rig::awaitFile(file("pid").toStdString(), "instruments");
    } catch (const std::exception& e) {
        error_ = QString::fromStdString(e.what());
    }
}

QString RovoraProcess::file(const char* name) const {
    return QDir(QString::fromStdString(scratch_.path())).filePath(QString::fromLatin1(name));
}

std::vector<rovorasim::CommandEntry> RovoraProcess::log() const {
    // Read afresh on each call, so a later call can return more entries.
    return rovorasim::readCommandLog(file("commands.jsonl"));
}

std::vector<QString> RovoraProcess::commands() const {
    std::vector<QString> out;
    for (const auto& e : log())
        out.push_back(e.command);
    return out;
}

// --- set-up -------------------------------------------------------------------------------------------

namespace {
// For example {36, "S1"} puts the length 2 at byte 36 and the text at 37 and 38, right before the
// next entry at 39. A longer text must not run into the following offset.
struct EntryText {
    int offset;
    const char* text;
};
// Offsets of the command entries in a description record (length byte, then the text).
const EntryText kEntries[] = {
    {36, "S1"},   {39, "S2"},       {52, "T"},        {60, "U"},    {71, "W"},     {82, "D"},    {90, "V"},
    {101, "Y"},   {112, "Khhmmss"}, {121, "Lhhmmss"}, {142, "e24"}, {149, "e25"},  {156, "e26"}, {164, "e28"},
    {171, "e29"}, {194, "q4"},      {203, "r"},       {232, "MXX"}, {242, "MXXX"}, {257, "w8"},
};
}  // namespace

// Has to keep step with kEntries: Khhmmss appears here as K and six ?, MXX as M and two. T, U, W,
// D, V and Y are single letters in the record but have six places here.
const char* InstrumentSetupTest::commandTable() {
    return R"(["S1", "S2", "T??????", "U??????", "W??????", "D??????", "V??????", "Y??????",
               "K??????", "L??????", "e24", "e25", "e26", "e28", "e29", "q4", "r", "M??", "M???",
               "w8", "f3", "R?"])";
}

void InstrumentSetupTest::SetUp() {
    ProgramDirTest::SetUp();
    QByteArray record = setup::testing::descriptionRecord("ROVORA", 9);
    for (const EntryText& e : kEntries) {
        record[e.offset] = char(std::strlen(e.text));
        // Copies the text without its terminating zero; the length byte alone marks the end.
        std::memcpy(record.data() + e.offset + 1, e.text, std::strlen(e.text));
    }
    rig::writeFile((folder() + "VRG7IXON.DAT").toStdString(), record.toStdString());
    rig::writeFile((folder() + "VRGFUEHL.DAT").toStdString(), std::string(85, '\0'));
    units = std::make_unique<setup::TEinheitDat>(folder() + "VRGEINH.DAT");
    sensors = std::make_unique<setup::TFuehlerDat>(folder() + "VRGFUEHL.DAT");
    set = std::make_unique<setup::DArudezo>(tables, cycle, folder() + "VRG7IXON.DAT", *units, *sensors);
    tables.setChannelRegistrar(set.get());
}

void InstrumentSetupTest::TearDown() {
    // Goes first, while the unit and sensor tables it was built with still exist and before the
    // base class tears down.
    set.reset();
    ProgramDirTest::TearDown();
}

// --- line list side -----------------------------------------------------------------------------------

void RecordingReadout::SetLoadingModulData(std::int16_t first, std::int16_t last, bool module) {
    std::lock_guard l(lock);
    moduleData.push_back({first, last, module ? 1 : 0});
}

void RecordingReadout::spLesenLine(TTransfer& engine, std::int16_t index) {
    const std::vector<std::uint8_t> bytes = LineBuffers().line(index);
    bool cancel = false;
    {
        std::lock_guard l(lock);
        lines.push_back(
            QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        lineIndexes.push_back(index);
        // Compared after the line is added, so 2 cancels on the second line, once; further lines
        // are still recorded. Neither -1 nor 0 ever matches.
        cancel = cancelAfter >= 0 && int(lines.size()) == cancelAfter;
    }
    if (cancel)
        engine.userCancel();
}

void RecordingReadout::NewAdress(TTransfer&, std::int16_t address, int) {
    std::lock_guard l(lock);
    starts.push_back(address);
}

}  // namespace logger::protocol::testing
