#pragma once
// Services of the measurement subsystem (line list, cycle controller, logging module) that the logger
// library calls. The measurement subsystem implements them and the program entry plugs them in
// (loggerServices()); until then the calls do nothing, and tests plug in fakes.

#include <QString>

#include <cstdint>
#include <functional>

class QIODevice;

namespace logger {

namespace protocol {
class TTransfer;
}
namespace setup {
class TKanalRecord;
}

// The program's text log: every completed line is appended to "Logfile.txt" in the program folder.
class TextLog {
public:
    virtual ~TextLog() = default;
    virtual void LogfileAdd(const QString& line) = 0;
};

// The cycle controller's callback registry. Registering a key that exists replaces its handler and
// owner; an empty handler removes the key's entry; a new key appends an entry.
class CycleCallRegistry {
public:
    virtual ~CycleCallRegistry() = default;
    virtual void addBeforeCycle(std::int32_t key, std::function<void()> handler, const void* owner) = 0;
    virtual void addOnCycle(std::int32_t key, std::function<void()> handler, const void* owner) = 0;
};

// A data line (`TDLine`) as the logger code reaches it through the line list.
class DataLine {
public:
    virtual ~DataLine() = default;
    // Whether the line's channel is active (device channel switched on, formula present).
    virtual bool IstKanalAktiviert(bool flag) const = 0;
    // Decimal places of the line (its channel record's byte 406).
    virtual std::uint8_t getNkStellen() const = 0;
    // The line's designation from the selected parts (bits 0 and 1 device and channel, 2 sensor,
    // 3 unit, 11 description or name), separated by blanks.
    virtual QString getErstelletext(std::uint32_t parts) const = 0;
    // The line's channel record (whose channel object tells the device channel's sensor kind); none
    // by default.
    virtual const setup::TKanalRecord* channelRecord() const { return nullptr; }
    // The three alarm-class flags: alarms open the alarm window, switch the central actuator, are
    // written to the event log.
    virtual void SetAlarmFenster(bool on) = 0;
    virtual void SetZentralAktorAlarm(bool on) = 0;
    virtual void SetEventProtokoll(bool on) = 0;
    // The display range the line uses while documents are merged.
    virtual void SetMergeDarstMin(float value) = 0;
    virtual void SetMergeDarstMax(float value) = 0;
};

// The line list (`tMultiLine`) of the open measurement, as the measurement set-up, the system tables
// and the transfers call it. Times are system times.
class LineList {
public:
    using TKanalRecord = setup::TKanalRecord;
    virtual ~LineList() = default;

    // The line list in a document, after the configuration block.
    virtual bool SaveListe(QIODevice& stream) = 0;
    virtual bool SavePartListe(QIODevice& stream, std::int32_t from, std::int32_t to) = 0;
    virtual bool OPartSave(QIODevice& stream, std::int32_t from, std::int32_t to) = 0;
    virtual bool LoadListe(QIODevice& stream) = 0;
    // Merges the line list of another document: lines only for channel records whose merge mark is 0.
    virtual bool LoadALot(QIODevice& stream) = 0;
    // Why the last of the five calls above answered false (empty when the stream's own error says it).
    virtual QString lastError() const { return {}; }
    virtual bool NeedToSave() const = 0;
    virtual void ClearListe() = 0;

    // A data line for the record unless one refers to it already.
    virtual void Add(TKanalRecord* record) = 0;
    // Deletes every line whose record is missing or marked unusable.
    virtual void loescheAlleNichtBelegte() = 0;
    virtual void CalcAllNewFormulas() = 0;
    virtual void BuildVarTabIfNec() = 0;
    virtual void DoLineListChange() = 0;
    // The line of the record re-reads its configuration from it.
    virtual void LetItUpdate(TKanalRecord* record) = 0;
    virtual DataLine* findeKanal(const TKanalRecord* record) = 0;
    // Channel numbers n+100 and n+200 address the minimum and maximum series of channel n.
    virtual DataLine* FindALineByDeviceAndChannel(std::int32_t canId, std::int32_t channel) = 0;
    virtual DataLine* FindALineByNumber(int index) = 0;
    virtual std::int16_t GetLineCount() const = 0;
    virtual void DeleteAllLinesWithCanId(std::int32_t canId) = 0;
    // While measuring: a pump start or stop marker in the lines of the device's channels.
    virtual void AddPumpenStartStopDaten(std::int32_t canId, bool pumpOn) = 0;

    // The memory read-out of ROVORA instruments.
    virtual void SetLoadingModulData(std::int32_t firstAddress, std::int32_t lastAddress, bool module) = 0;
    virtual void spLesenLine(protocol::TTransfer& engine, int lineBufferIndex) = 0;
    virtual void NewAdress(protocol::TTransfer& engine, std::int32_t address, bool flag) = 0;
};

// In the running program every member is filled (the program entry's start-up check names one left
// empty).
struct LoggerServices {
    TextLog* textLog = nullptr;
    CycleCallRegistry* cycleCalls = nullptr;
    // The line list of the open measurement; without it nothing is written or read after the
    // configuration block and no line is made.
    LineList* lineList = nullptr;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("textLog", textLog);
        walk.need("cycleCalls", cycleCalls);
        walk.need("lineList", lineList);
    }
};

// The services plugged in by the program entry (or a test). Set up before other threads run.
LoggerServices& loggerServices();

// Appends the lines to the text log, when there is one.
void logfileAdd(const QStringList& lines);

// A fresh key for the cycle callback lists (`CycleCallHandle`): a program-wide counter, incremented
// on every call.
std::int32_t CycleCallHandle();

}  // namespace logger
