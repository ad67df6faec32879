#pragma once
// `TTransfer`: the one protocol engine of the program. It talks with whatever is at the other end of
// the active connection, routes every received byte to the handler of the exchange that runs (the
// receive mode), waits for replies on the tick clock while the rest of the program keeps running,
// and applies the time-outs and retries of each exchange.
//
// Threads: received bytes are announced on the I/O thread (BasisComTriggerAvail); the handlers keep
// their state under the receive lock and wake the waiting exchange. An exchange runs on the thread
// that calls it (the cycle thread for IxonCycle, the main thread for the others) and waits there
// (platform/event_wait.h). One exchange runs at a time; a second caller waits for its turn, and an
// exchange started from inside another one's wait on the same thread is refused (it reports failure).

#include "foundation/app/call_stack.h"
#include "logger/connect/exchange_gate.h"
#include "logger/protocol/answer_matcher.h"
#include "logger/protocol/image_blocks.h"
#include "logger/protocol/measurement_reply.h"
#include "logger/protocol/protocol_line.h"
#include "logger/protocol/replies.h"
#include "logger/protocol/telegrams.h"
#include "platform/event_wait.h"
#include "platform/tick_clock.h"

#include <QString>

#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace logger::images {
class ChannelObject;
}
namespace logger::connect {
class TConnectionManager;
}
namespace logger::setup {
class DArudezo;
class TZyklus;
}  // namespace logger::setup

namespace logger::protocol {

class TransferDisplay;
class MemoryReadoutListener;

// Receive modes: which handler gets the received bytes.
namespace receive_mode {
inline constexpr std::uint8_t kAscii = 0;
inline constexpr std::uint8_t kAsciiMemory = 2;
inline constexpr std::uint8_t kMeasurement = 5;
inline constexpr std::uint8_t kImageRead = 6;
inline constexpr std::uint8_t kScan = 7;
inline constexpr std::uint8_t kImageWrite = 8;
inline constexpr std::uint8_t kClock = 9;
inline constexpr std::uint8_t kMemoryClear = 10;
inline constexpr std::uint8_t kMemoryPrepare = 11;
inline constexpr std::uint8_t kMemoryRead = 12;
inline constexpr std::uint8_t kWakeUp = 13;
inline constexpr std::uint8_t kImageCrc = 15;
inline constexpr std::uint8_t kHeartbeat = 21;
inline constexpr std::uint8_t kAlarm = 22;
inline constexpr std::uint8_t kReset = 23;
inline constexpr std::uint8_t kAlarmTime = 24;
inline constexpr std::uint8_t kPumpSwitch = 25;
inline constexpr std::uint8_t kPumpQuery = 26;
inline constexpr std::uint8_t kProbe = 27;
inline constexpr std::uint8_t kPresence = 28;
}  // namespace receive_mode

// Time-outs in ticks before the radio-modem factor.
inline constexpr std::int64_t kMeasurementTicksSerial = 37;
inline constexpr std::int64_t kMeasurementTicksTcp = 20;
inline constexpr std::int64_t kMeasurementTicksModem = 60;
// Before a measurement query asks again, the line must have been quiet this long: bytes still
// coming from the previous try would otherwise run into the new one.
inline constexpr std::int64_t kQuietLineTicks = 2;
inline constexpr std::int64_t kProbeTicks = 9;

class TTransfer {
public:
    using ScanEvent = std::function<void(TTransfer& engine, std::uint16_t canId, std::uint8_t typeCode)>;

    TTransfer();
    ~TTransfer();
    TTransfer(const TTransfer&) = delete;
    TTransfer& operator=(const TTransfer&) = delete;

    // --- connection -------------------------------------------------------------------------
    // What the engine asks of the logger networks' registry while it opens (the system tables):
    // every member may stay empty.
    struct OpenHooks {
        std::function<void()> createNetworkConnections;
        std::function<void()> removeNetworkConnections;
        // Whether a network needs a dial number, and the phone book's choice of one.
        std::function<bool()> needsDialNumber;
        std::function<QString()> chooseDialNumber;
        // Whether the standard connection is really needed (else only the networks' own are).
        std::function<bool()> standardConnectionNeeded;
    };
    void setOpenHooks(OpenHooks hooks);

    // The connection manager the engine opens connections through: the program's own unless a test
    // hands in another (before the first open).
    void useConnectionManager(connect::TConnectionManager* manager);
    connect::TConnectionManager& connectionManager();

    // Opens (standard connection, the networks' connections, the manager) or closes everything.
    void SetOpen(bool open);
    bool getOpen() const;
    // Opens or closes one connection of the manager and routes its bytes to the engine.
    void SetSingleOpen(std::int32_t handle, bool open);
    bool GetSingleOpen(std::int32_t handle);
    void OpenShouldHandleExceptions(bool show) { showExceptions_ = show; }
    // A TCP connection from [COMSETTINGS] HOST and PORT when TCPIP is on, else the standard serial one.
    std::int32_t CreateStandardConnectionHandle();
    void RemoveStandardConnectionHandle(std::int32_t handle);
    std::int32_t TransferConnectionHandle() const { return standardHandle_.load(); }

    // Sends through this line instead of the manager's active connection (tests put the simulated
    // network here); nullptr: the engine is closed. The line must outlive its use.
    void setActiveLine(ProtocolLine* line);
    bool UsesModem() const;
    bool UsesTCPIP() const;
    int PutBlock(std::span<const std::uint8_t> bytes);
    void FlushInBuffer();
    void FlushOutBuffer();

    // --- receive dispatch (called by the connection, any thread) --------------------------------
    void BasisComTriggerAvail(ReceivedBytes& line, int count);
    void BasisComTriggerData(ReceivedBytes& line, std::uint16_t trigger);
    std::uint8_t receiveMode() const { return mode_.load(); }

    // --- exchanges ------------------------------------------------------------------------------
    // Wakes the network, at most once in three seconds of system time; never a modem line.
    void Aufwecken();
    // Queries one logger (a two-channel logger: first = channel 1, second = channel 2; an
    // eight-channel logger: first = the channel, second none) and fills the 27-byte reply record. The
    // record stays not measured (MeasurementState) when no query ran to its end: the turn was
    // refused, the measurement was stopped meanwhile, or no channel logs.
    void IxonCycle(std::int32_t canId, std::int32_t channel, const images::ChannelObject* first,
                   const images::ChannelObject* second, MeasurementRecord& reply);
    // The measurement queries that got a reply that passed its check and those that got none (a reply
    // whose every try failed its check gives no value either: the logger is not heard), counted since the
    // engine was made; a cycle compares the counts before and after.
    struct QueryTally {
        std::uint64_t answered = 0;
        std::uint64_t unanswered = 0;
    };
    QueryTally measurementTally() const { return {queriesAnswered_.load(), queriesUnanswered_.load()}; }
    // Sets the network's clocks ("&T") when the throttle allows it; true also when it did not.
    bool SendUhrZeit();
    bool SendHeartbeat();
    bool ModemAufwecken() { return SendHeartbeat(); }
    // Scans the bus ("&S"); every device found goes to the scan event, on the calling thread.
    void ScanCanBus();
    // Whether anything answers "!" CR on the active connection.
    bool isSystemAvailable();
    // Whether the device answers "?Z".
    bool DeviceIsThere(std::int32_t canId);

    // --- EEPROM images (image_transfer.cpp) -------------------------------------------------------
    // Reads the image of one device into the block buffer (block count by the type code); true when
    // every block arrived with a correct CRC in time. Only then does the buffer count as holding it.
    bool IxonQueryE2(std::int32_t canId, std::uint8_t typeCode);
    // Writes the blocks packed into the block buffer (packImage) for the image's kind; true when the
    // device accepted the last telegram. Up to three attempts.
    bool IxonSendE2(std::int32_t canId, const images::TIxon200& image);
    // The program-wide block buffer of the reads and writes. Use it between exchanges only.
    BlockBuffer& blockBuffer() { return blockBuffer_; }
    // The device's image CRC against the expected one: the device's CRC is 0 without an answer.
    enum class CrcAnswer { Same, Differs, NoAnswer };
    CrcAnswer queryImageCrc(std::int32_t canId, std::uint16_t expected, std::uint16_t& deviceCrc);
    // False only when the device answered with another CRC (silence and refusal count as "same").
    bool QueryCRC16(std::int32_t canId, std::uint16_t expected, std::uint16_t& deviceCrc);
    // Called with each write step (1 .. 16 x blocks) and with -1 when a telegram went unanswered;
    // on the thread that writes.
    using ImageProgress = std::function<void(TTransfer& engine, int step)>;
    void setImageProgress(ImageProgress progress);

    // --- channel memory (channel_memory.cpp) ------------------------------------------------------
    // The transfer window the read-out shows its progress in (`getBrannorTrans`), or none.
    void setSharedTransferWindow(std::function<TransferDisplay*()> window);
    // The block length of a device's memory read-out (`getTransferBlockLen` of its image in the
    // system tables); 0 when there is no image.
    void setTransferBlockLenLookup(std::function<std::uint16_t(std::int32_t canId)> lookup);
    // Reads the memory of one channel from the start time (the invalid-time marker: the whole
    // memory) into the read-out stream; true when all blocks arrived.
    bool LeseKanalDaten(std::int32_t canId, int channel, std::int32_t startTime);
    bool SpVorbereiten(std::int32_t canId, int channel);
    bool SpTimeSenden(std::int32_t canId, std::int32_t startTime);
    bool LoescheKanalSpeicher(std::int32_t canId, int channel);
    void SetCreateMemFiles(bool on) { createMemFiles_ = on; }
    bool getCreateMemFiles() const { return createMemFiles_.load(); }
    void SetMemFilePath(const QString& folder);
    QString getMemFilePath() const;
    // The cancel button of the transfer window: ends a running memory read-out. The flag stays set
    // until the next read starts, so the caller can stop after the current channel.
    void cancelReadout();
    bool readoutCancelled() const { return readoutCancel_.load(); }
    // A read-out of several channels starts without the cancel of an earlier one.
    void clearReadoutCancel() { readoutCancel_ = false; }
    // While on, the cancel button also ends the wait of a presence, CRC or image query at once: the
    // configuration check, which the user may cancel in the middle of a device nobody answers for.
    void setQueriesEndOnCancel(bool on) { queriesEndOnCancel_ = on; }
    // The memory block length used for a device: its image's, or 128; a length below 3 counts as 128.
    int memoryBlockLength(std::int32_t canId) const;

    // --- actuators and pumps (actuator_exchanges.cpp) ---------------------------------------------
    // "&B" (group at most 0) or "&G" with the group, 4 s.
    bool SendAlarmTele(int group);
    // "&R" with the reset flag (group at most 0) or "&L" with the group, 2 s.
    bool SendResetTele(int group, bool resetFlag);
    // "&Z" with the supervision time, 2 s.
    bool SendAlarmzeit(std::int32_t seconds);
    bool PartikelPumpeSchalten(std::int32_t canId, bool on);
    bool PartikelPumpeStatus(std::int32_t canId, bool& running);
    // The throttle rule of SendUhrZeit: online (a pass over several networks) or normal.
    void QueryOnlineUhrZeit();
    void QueryNormalUhrzeit();

    // --- instrument commands (rovora_send.cpp, rovora_commands.cpp, rovora_programming.cpp) ------
    // The set-up whose instruments the sequences address, and the cycle settings a read-out sets:
    // the program's own unless a test hands in others.
    void useMeasurementSetup(setup::DArudezo* setup, setup::TZyklus* cycle);
    // Sends one text unchanged, no waiting; false when it was not sent (another send runs).
    bool sendSt(const QString& text);
    // Sends each "|"-part of the command and waits for its ETX (40 ticks, 182 for "X"); true when the
    // last part was answered. The delayed form sends character by character; the form with its own
    // time-out waits the given ticks per part.
    bool sendAQSt(const QString& command);
    bool sendAQStDelayed(const QString& command);
    bool sendAQSTOwnDelayedAlive(std::int64_t ticks, const QString& command);
    bool MySendAQString(std::int16_t address, const QString& command);
    // Sends a command, opening and closing the engine around it when it is not open.
    void SendBefehl(const QString& command);
    // Selects the instrument unless it is the last one selected (or force); true when answered.
    bool BildeUndSendeAdresseAQ(std::int16_t address, bool force);
    void SetWaitOnReceiveChar();
    bool SetTime(const QString& pattern, const QString& timeText);
    bool SetDate(const QString& pattern, const QString& dateText);
    bool SetGXXMXX(std::int16_t address, std::int16_t channel);
    bool TesteUndSetzeNummer(bool check, const QString& number);
    bool PruefeObModulGeraet(std::int16_t& first, std::int16_t& last);
    void GetZyklusZeiten(std::int16_t address, std::int32_t& cycle, std::int32_t& printCycle);
    void SetZyklZeit(std::int16_t address, std::int32_t cycle, std::int32_t printCycle, bool usePrintCycle,
                     bool useEntries, bool fixed);
    // Switches a relay of an instrument: its selection, then the relay command (10 ticks each); false
    // when nothing was sent or the command was not answered.
    bool SchalteRelais(std::int16_t address, const QString& relayCommand);
    // Programs every instrument of the set-up for measuring on its own.
    void PREPAREForStandAlone(const QString& blockNumber, std::int32_t start, std::int32_t end,
                              std::int32_t cycle, std::int32_t printCycle, bool usePrintCycle);
    // The window that shows the programming's progress: title and lines through SetMldString.
    using MessageWindowFactory = std::function<std::unique_ptr<TransferDisplay>()>;
    void setProgramMessageWindow(MessageWindowFactory factory);
    // The last complete answer line and whether the last command was answered.
    QString lastAnswer() const;
    bool commandOk() const { return commandOk_.load(); }
    // The handler long instrument operations install as the hub's user-cancel event.
    void userCancel();
    bool userCancelled() const { return userCancel_.load(); }

    // --- instrument memory read-out (rovora_memory.cpp) ----------------------------------------------
    // The line list's side of the read-out (installed for its duration), and the main window's
    // finished-reading event.
    void setMemoryReadoutListener(MemoryReadoutListener* listener);
    void setFinishedReading(std::function<void(TTransfer&)> event);
    // Reads the memories of all instruments of the set-up; false when some output ended in silence
    // or an instrument did not answer (the lines that came are kept).
    bool ReadToolMemoryBlock(const QString& text, bool tableFlag);
    bool rtmNormalModeBlock(const QString& text, std::int16_t address, int mode, std::int32_t start,
                            std::int32_t end, bool& ok, std::int16_t& lastAddress);
    // Whether the last instrument's output was cut short by silence.
    bool lastOutputIncomplete() const { return outputIncomplete_.load(); }

    // --- flags ----------------------------------------------------------------------------------
    // Set by the main window when the user stops measuring, cleared before each cycle; a running
    // measurement query returns at once.
    void setStopMeasurement(bool stop);
    bool stopMeasurement() const { return stopMeasurement_.load(); }
    // A measuring cycle starts that has until endTick (platform tick clock) to reach its loggers. Once
    // that has passed and a query of the cycle went unanswered, the cycle gives up: no query tries
    // again and none goes out any more, so that no value comes in under a time long past (a line that
    // is lost would otherwise hold the cycle in its reconnects until the line is back).
    // ended tells whether the cycle's own time is over on the clock that stamps its samples (the next
    // grid point has come): a query is checked against it just before it goes out, whatever held it up
    // (a reopened line, a heartbeat waiting out a noisy line, a clock set meanwhile); once it has come no
    // query of the cycle goes out, so that no value is stored under a grid point earlier than its query.
    // The logger gets no value in that cycle.
    void startCycle(std::int64_t endTick, std::function<bool()> ended = {});
    // The cycle is over: queries outside a cycle have no cycle time to keep.
    void endCycle();
    void UserCancelsMessung() { stopRequest_ = true; }
    // Restarts the online receive timer for the [SYSTEM] TimeOutTicksOnline ticks kept since start-up
    // (GetTimeOutTicksOnline, default 500); no exchange waits for it.
    void resetMessTimer();
    void BrannorStartMessung() { measurementRunning_ = true; }
    void BrannorBeendeMessung() { measurementRunning_ = false; }
    bool measurementRunning() const { return measurementRunning_.load(); }

    // --- deferred main-window calls ----------------------------------------------------------
    void setwParamAdd(std::uint16_t parameter);
    void Abarbeiten();

    void setScanEvent(ScanEvent event);

    // Appends a line to "FM4TRACE.LOG" when [COMSETTINGS] TRACE is on; errors are swallowed.
    void TraceString(const QString& text);

    // A time-out of ticks as the engine's timers run it: times the radio-modem factor.
    std::int64_t timeoutTicks(std::int64_t ticks) const;

    // Whether an exchange waits on the tick clock right now (a test moves a hand-moved clock only then).
    bool waitingOnTheClock() const { return clockWaits_.load() > 0; }
    // Whether an exchange waits on the tick clock for a time that has not yet come and has tested its
    // condition since the last bytes or cancel woke it: a test moves a hand-moved clock only then, so
    // it never runs past a deadline that has ended a wait whose thread has yet to notice, nor on
    // while the exchange has what it waited for but has yet to act on it.
    bool clockCanMove() const;

    // Short replies whose own checksum was wrong (they are judged by their first byte all the same).
    int shortReplyChecksumErrors() const { return shortReplyChecksumErrors_.load(); }

private:
    class ModeScope;

    // Exchange bodies; the caller holds the turn.
    void wakeUp();
    bool shortExchange(std::uint8_t mode, const Telegram& telegram, std::int64_t seconds = 2);
    bool heartbeat();
    void send(const Telegram& telegram);
    void waitTicks(std::int64_t ticks);
    bool waitUntil(const platform::TickTimer& timer, const std::function<bool()>& done);
    // Wakes the waiting exchange to test its condition again (after received bytes or a cancel).
    void wakeWaits();
    // Whether the cancel button has ended the query that waits now (setQueriesEndOnCancel).
    bool queryCancelled() const { return queriesEndOnCancel_.load() && readoutCancel_.load(); }
    void setProtocolBusy(bool busy);
    // Writes a failed measurement query to the log file when the settings ask for it.
    void logMeasurementFailure(bool timeout, std::int32_t canId, std::int32_t channel, int expected,
                               int received, const MeasurementSums* sums);

    // Whether the first bytes after the request make a reply with another head whose sums fit.
    bool firstBytesFit() const;
    // Waits until no reply byte has come for quietTicks, the limit has passed or the measurement is
    // stopped.
    void waitForQuietLine(std::int64_t quietTicks, const platform::TickTimer& limit);
    // The running cycle's own time is over (startCycle); false outside a cycle.
    bool cycleEnded() const;
    // Waits until no byte has come for quietTicks since lastByte's tick (counted from `earliest` at
    // the earliest), until done() or until the limit has passed. Byte ticks only grow.
    void waitForQuiet(const std::atomic<std::int64_t>& lastByte, std::int64_t earliest,
                      std::int64_t quietTicks, const platform::TickTimer& limit,
                      const std::function<bool()>& done);

    // Handlers, under the receive lock.
    void measurementAvail(ReceivedBytes& line, int count);
    void shortReplyAvail(ReceivedBytes& line, int count);
    void scanAvail(ReceivedBytes& line, int count);
    void probeAvail(ReceivedBytes& line, int count);
    void presenceAvail(ReceivedBytes& line, int count);
    void discardAvail(ReceivedBytes& line, int count, int limit);
    void imageReadAvail(ReceivedBytes& line, int count);
    void imageWriteAvail(ReceivedBytes& line, int count);
    void crcAvail(ReceivedBytes& line, int count);
    void memoryAckAvail(ReceivedBytes& line, int count);
    void memoryReadAvail(ReceivedBytes& line, int count);
    void pumpAvail(ReceivedBytes& line, int count, bool query);

    // Replies the program owes the device (the acknowledgement or refusal of a block): a handler
    // schedules one a tick ahead instead of waiting on the receiving thread; the exchange's wait
    // sends it when due (flushing the receive buffer first when asked).
    void armReplies();
    void disarmReplies();
    void scheduleReply(const Telegram& telegram, bool flushFirst);  // under the receive lock
    void sendDueReply();
    // Waits until done() holds (and no reply is owed) or the timer expires, sending owed replies;
    // each round calls idle (on the waiting thread). True when done() held.
    bool waitServingReplies(const platform::TickTimer& timer, const std::function<bool()>& done,
                            const std::function<void()>& idle = {});
    void resetReply(int phase);
    void reportImageProgress(int step);
    bool sendImageBlocks(const images::TIxon200& image);
    void sendOneBlock(int block);
    bool readBlocks(std::int32_t canId, std::int32_t startTime);
    bool memoryShortExchange(std::uint8_t mode, const Telegram& telegram, int phase, std::int64_t seconds);
    void installObservers(bool on);

    std::atomic<ProtocolLine*> line_{nullptr};
    std::atomic<connect::TConnectionManager*> manager_{nullptr};
    std::unique_ptr<ProtocolLine> managerLine_;
    std::atomic<std::int32_t> standardHandle_{-1};
    std::atomic<bool> showExceptions_{true};
    OpenHooks hooks_;
    std::atomic<std::uint8_t> mode_{receive_mode::kAscii};
    platform::WaitPoint wake_;

    // One exchange at a time.
    connect::ExchangeGate gate_;

    // Exchange state shared with the handlers (the receive lock).
    std::mutex receiveLock_;
    ReplyBuffer buffer_{};
    std::atomic<int> received_{0};
    // Measurement query: bytes are stored only while a try's request is out (armed); the tick of the
    // last byte that came tells when the line has gone quiet.
    bool measurementArmed_ = false;
    std::atomic<std::int64_t> lastMeasurementByte_{0};
    // The first bytes after a try's request as they came, and whether they make a reply with
    // another head than the usual one whose sums fit.
    ReplyBuffer firstBytes_{};
    std::atomic<int> firstCount_{0};
    std::atomic<bool> firstFits_{false};
    int expectedReply_ = 0;
    // Bytes a cut reply may still send (measurement_query.cpp), and the bytes that came since the
    // try's request went out.
    std::atomic<int> staleBytes_{0};
    std::atomic<int> armedBytes_{0};
    int position_ = 0;
    int phase_ = 0;
    int discarded_ = 0;
    std::array<std::uint8_t, 16> area_{};
    std::atomic<bool> accepted_{false};
    std::atomic<bool> refused_{false};
    std::atomic<bool> complete_{false};
    platform::TickTimer* byteTimer_ = nullptr;  // restarted by some handlers at every byte
    std::int64_t byteTimerTicks_ = 0;
    std::vector<std::array<std::uint8_t, kScanRecordLength>> scanRecords_;
    BlockBuffer blockBuffer_;
    int imageBlocks_ = 0;  // blocks the image read expects
    std::unique_ptr<platform::TickTimer> replyTimer_;
    std::optional<Telegram> pendingReply_;
    bool pendingFlush_ = false;
    std::atomic<bool> replyPending_{false};
    // Memory read-out.
    std::vector<std::uint8_t> memoryBlock_;
    std::uint16_t memoryBlocks_ = 0;  // N announced by the head
    std::uint16_t blockCounter_ = 0;
    int memoryRefusals_ = 0;
    std::atomic<int> headBlocks_{-1};  // N once the head is in, for the window
    std::atomic<int> blocksDone_{0};
    QByteArray* dump_ = nullptr;
    std::atomic<bool> readoutCancel_{false};
    std::atomic<bool> queriesEndOnCancel_{false};
    std::atomic<bool> createMemFiles_{false};
    QString memFilePath_;
    std::function<TransferDisplay*()> sharedWindow_;
    std::function<std::uint16_t(std::int32_t)> blockLenLookup_;
    ImageProgress imageProgress_;
    std::uint8_t pumpState_ = 0;
    QByteArray probeReply_;

    std::unique_ptr<platform::TickTimer> onlineTimer_;
    std::atomic<bool> stopMeasurement_{false};
    std::atomic<std::int64_t> cycleEndTick_{std::numeric_limits<std::int64_t>::max()};
    std::atomic<bool> cycleUnanswered_{false};
    mutable std::mutex cycleEndLock_;
    std::function<bool()> cycleEnded_;
    std::atomic<std::uint64_t> queriesAnswered_{0};
    std::atomic<std::uint64_t> queriesUnanswered_{0};
    std::atomic<bool> stopRequest_{false};
    std::atomic<bool> measurementRunning_{false};
    std::atomic<bool> onlineClock_{false};
    std::atomic<bool> clockFailedInPass_{false};
    std::atomic<int> shortReplyChecksumErrors_{0};
    std::atomic<int> clockWaits_{0};
    mutable std::mutex waitTimersLock_;
    std::vector<const platform::TickTimer*> waitTimers_;  // the timers the waits on the clock wait for
    std::atomic<std::uint64_t> wakes_{0};        // wakeWaits() calls so far
    std::atomic<std::uint64_t> wakesTested_{0};  // of these, the ones a wait's last test had seen

    // Instrument protocol.
    struct CommandTiming {
        std::int64_t ticks = 40;
        bool delayed = false;
        bool ownTicks = false;
        bool clearLast = true;
    };
    bool sendCommand(const QString& command, const CommandTiming& timing);
    bool awaitAnswer(const QString& command, platform::TickTimer& timer, std::int64_t ticks);
    void letOwedAnswersCome();
    void traceLateAnswers(int count);
    bool sendSlow(const QByteArray& bytes);
    void asciiAvail(ReceivedBytes& line, int count, std::vector<QString>& traces);
    void asciiTrigger(bool carriageReturn, std::vector<QString>& traces);
    void memoryAvail(ReceivedBytes& line, int count);
    void memoryTrigger(bool carriageReturn);
    setup::DArudezo& rovoraSetup() const;
    setup::TZyklus& rovoraCycle() const;
    void progMessage(const QString& first, const QString& second);
    bool progStart(bool full, std::unique_ptr<TransferDisplay>& window);
    void programSensors();
    void channelsEnum(std::int16_t address, std::int16_t channel, std::uint8_t mode);
    void programStart(const QString& blockNumber, std::int32_t start, std::int32_t end, std::int32_t cycle,
                      std::int32_t printCycle, bool usePrintCycle);
    QString entry(std::int16_t address, int index) const;
    bool readOneInstrument(std::int16_t address, std::int16_t& lastAddress);

    setup::DArudezo* rovoraSetup_ = nullptr;
    setup::TZyklus* rovoraCycle_ = nullptr;
    QString currentLine_;
    QString lastLine_;
    int crCount_ = 0;
    bool waitForEtx_ = false;
    std::atomic<bool> etx_{false};
    std::atomic<bool> commandOk_{false};
    // Which answer is which command's, with the answers still owed by commands whose wait ran out.
    AnswerMatcher answers_;
    std::atomic<std::int64_t> asciiBytes_{0};  // bytes received in receive mode 0
    std::atomic<bool> sending_{false};
    std::atomic<bool> commandBusy_{false};
    std::atomic<bool> userCancel_{false};
    std::atomic<bool> memoryOperation_{false};
    std::atomic<bool> outputIncomplete_{false};
    static constexpr std::int32_t kNoAddress = INT32_MIN;  // nothing selected yet
    std::atomic<std::int32_t> lastAddress_{kNoAddress};
    std::int16_t targetIndex_ = -2;
    std::int32_t lineCounter_ = 0;
    std::unique_ptr<platform::TickTimer> readoutTimer_;
    MemoryReadoutListener* memoryListener_ = nullptr;
    std::function<void(TTransfer&)> finishedReading_;
    MessageWindowFactory messageWindowFactory_;
    TransferDisplay* messageWindow_ = nullptr;

    std::mutex callLock_;
    foundation::app::tfrmCallStack calls_;
    mutable std::mutex eventLock_;
    ScanEvent scanEvent_;
};

// The program's engine, created on first use.
TTransfer& Trans();
// Closes the program's engine when it is open (program end, before the connection manager goes).
void TransferExit();

// The number dialled for networks without a number of their own; program-wide.
QString CurrentDialNumber();
void setCurrentDialNumber(const QString& number);

// The phone book's choice of a dial number for engines whose open hooks bring no choice of their own
// (the program entry plugs in the phone book window); empty: nothing is chosen.
void setPhoneBookChoice(std::function<QString()> choose);

}  // namespace logger::protocol
