#pragma once
// The cycle settings of the open measurement: measuring cycle, start and end time, relative end time
// and print cycle. They are stored as a 120-byte block in the data-file head (older files hold a
// 12-byte block).

#include <QIODevice>

#include <atomic>
#include <cstdint>
#include <functional>

namespace logger::setup {

inline constexpr std::uint32_t kCycleBlockTag = 0xA980FC14;
inline constexpr int kCycleBlockSize = 120;
inline constexpr int kOldCycleBlockSize = 12;

class TZyklus {
public:
    // Defaults; fast scan and continuous scan are read from the settings section "ZYKLUS" now and
    // kept for the life of the object.
    TZyklus();

    std::int32_t getZyklusZeit() const { return cycleSeconds_; }
    std::int32_t getAnfangsZeit() const { return start_; }
    std::int32_t getEndeZeit() const { return end_; }
    std::int32_t getRelEndeZeit() const { return relativeEnd_; }
    std::int32_t GetDruckZyklus() const { return printSeconds_; }
    bool GetUseDruckZyklus() const { return usePrintCycle_; }
    bool fastScan() const { return fastScan_; }
    bool continuousScan() const { return continuousScan_; }

    // A new cycle time orders start and end time (start one second before an equal end), marks the
    // settings changed and tells the cycle-change observer.
    void SetZyklusZeit(std::int32_t seconds);
    // The cycle the network's storage rates give (the cycle settings dialog's OK): set as above, but it
    // is no change of the document's own settings, so nothing asks to save it.
    void takeNetworkCycle(std::int32_t seconds);
    void SetAnfangsZeit(std::int32_t time);
    void SetEndeZeit(std::int32_t time);
    void SetDruckZyklus(std::int32_t seconds);

    void Neu();
    void SetDefault();
    bool NeedToSave() const { return changed_; }

    // Writes the 120-byte block. Reading takes the 120-byte block, or the older 12-byte block when the
    // tag is missing; false (settings unchanged) when not even that could be read. Both leave the
    // settings not changed.
    bool SaveToFile(QIODevice& stream);
    // Writes the block and leaves the changed flag as it is (a file that is not the document).
    bool writeBlock(QIODevice& stream) const;
    bool LoadFromFile(QIODevice& stream);
    // Reads a block of a merged file and drops it: the cycle settings stay as they are.
    bool DazuLaden(QIODevice& stream);

    void setCycleChangeObserver(std::function<void()> observer) { observer_ = std::move(observer); }

private:
    struct Block {
        std::int32_t cycleSeconds;
        std::int32_t start;
        std::int32_t end;
        std::int32_t relativeEnd;
        std::int32_t printSeconds;
        bool usePrintCycle;
    };
    static bool readBlock(QIODevice& stream, Block& out);
    // Sets the cycle and orders start and end; false when it is the cycle already.
    bool applyCycle(std::int32_t seconds);
    void markChanged();

    // The cycle thread reads these while the main thread edits them: each value is atomic on its own.
    std::atomic<std::int32_t> cycleSeconds_;
    std::atomic<std::int32_t> start_;
    std::atomic<std::int32_t> end_;
    std::atomic<std::int32_t> relativeEnd_;
    std::atomic<std::int32_t> printSeconds_;
    std::atomic<bool> usePrintCycle_;
    std::atomic<bool> changed_ = false;
    std::atomic<bool> fastScan_ = true;
    std::atomic<bool> continuousScan_ = true;
    std::function<void()> observer_;
};

// The program's cycle settings, created with the defaults on first use.
TZyklus& Zyklus();

}  // namespace logger::setup
