#pragma once
// Relays: switched outputs of the ROVORA instruments on the logger network, each addressed by the
// instrument's device address and a relay number. A relay gets its set or reset command when a
// measurement starts, its reset command at the end when it asks for that, and counts the active
// alarms of the lines it lists. The measurement document carries the relays as the relay block:
//
//   magic 0xA5109FCE | int16 N | N x (int32 id, int16 address, int16 number, byte reserved,
//   byte start state, byte run flag, byte reset at end, byte spare, int16 H, H x int32 line handle)
//
// Threads: everything runs on the main thread (document loading and saving, measurement start and
// end, the alarm callbacks of the lines' after-cycle step). A command is an exchange through the
// protocol engine's gate, so a query of the cycle thread waits its turn.

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace measuring::line {
class TDLine;
}
namespace measuring::list {
class tMultiLine;
}

namespace measuring::relay {

inline constexpr std::uint32_t kRelaisMagic = 0xA5109FCE;
inline constexpr int kRelaisFixedSize = 13;
inline constexpr std::int32_t kRelaisIdBase = 0x100000;
inline const QString kRelaisSetTemplate = QStringLiteral("R0X");
inline const QString kRelaisResetTemplate = QStringLiteral("R-0X");

// What a relay needs of the rest of the program: the protocol engine's relay command
// (`TTransfer.SchalteRelais`: select the instrument, send the command; false when nothing was sent or
// nothing answered), the engine's trace, and the line list whose lines drive the relays.
// The running program fills both functions (its start-up check names one left empty).
struct RelaisLinks {
    std::function<bool(std::int16_t address, const QString& command)> schalteRelais;
    std::function<void(const QString& line)> trace;
    list::tMultiLine* lines = nullptr;  // none: the program's list

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("schalteRelais", schalteRelais);
        walk.need("trace", trace);
        walk.optional("lines", lines);
    }
};

// `GetUniqueID` and the counter a loaded relay raises.
std::int32_t GetUniqueID();
void raiseUniqueID(std::int32_t id);

class tRelais {
public:
    explicit tRelais(const RelaisLinks& links);
    ~tRelais();
    tRelais(const tRelais&) = delete;
    tRelais& operator=(const tRelais&) = delete;

    std::int32_t RelaisID = 0;
    std::int16_t DeviceAddress = -1;
    std::int16_t RelaisNumber = -1;
    std::uint8_t RequestedState = 0;  // 0 none, 1 on requested, 2 off requested; not stored
    std::uint8_t StartState = 0;      // 1: the set command at measurement start
    std::uint8_t RunFlag = 0;
    std::uint8_t ResetAtEnd = 1;
    std::uint8_t SpareOption = 0;
    bool Modified = false;
    std::int32_t AlarmCount = 0;  // not stored

    const std::vector<std::int32_t>& handles() const { return handles_; }

    // One relay entry; false when the stream ended inside it.
    bool LoadFromFile(QIODevice& stream);
    bool SaveToFile(QIODevice& stream) const;
    void StartMessung();
    void BeendeMessung();
    // False when nothing was sent (a relay number the template cannot carry, no engine, no answer).
    bool SendCommand(const QString& templ);
    void MustFireRelais(line::TDLine& line, std::int32_t lineHandle, std::uint8_t alarmOn);
    int FindHandle(std::int32_t handle) const;
    bool LowAddaHandle(std::int32_t handle);
    line::TDLine* GetLineFromHandle(std::int32_t handle) const;
    void AddEventToLine(std::int32_t handle);
    void DeleteEventFromLine(std::int32_t handle);
    void ReAttachEventsToLines();

private:
    const RelaisLinks& links_;
    std::vector<std::int32_t> handles_;
};

class tRelaisContainer {
public:
    tRelaisContainer() = default;
    virtual ~tRelaisContainer();
    tRelaisContainer(const tRelaisContainer&) = delete;
    tRelaisContainer& operator=(const tRelaisContainer&) = delete;

    RelaisLinks& links() { return links_; }

    int count() const { return static_cast<int>(relays_.size()); }
    tRelais* relay(int index) const { return relays_.at(static_cast<std::size_t>(index)).get(); }

    void Neu();
    // Reads the relay block (no block: the stream stays where it was, the table empty); false when
    // the block was cut short (the relays read whole are kept).
    bool LoadFromFile(QIODevice& stream);
    // Why the block cannot be written (more relays, or a relay with more line handles, than a count
    // field holds); empty when it can. The main window asks it before it writes a document.
    QString SaveRefusal() const;
    // False, with nothing written, when SaveRefusal has a reason; false for a refusing stream.
    bool SaveToFile(QIODevice& stream);
    virtual void StartMessung();
    virtual void BeendeMessung();
    void SetNTS(bool flag);
    bool GetNTS() const { return modified_; }

private:
    RelaisLinks links_;
    std::vector<std::unique_ptr<tRelais>> relays_;
    bool modified_ = false;
};

// The program's one relay table, made on first use.
tRelaisContainer& RelaisContainer();

}  // namespace measuring::relay
