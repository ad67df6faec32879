#pragma once
// The undo list of mass programming: for every channel the service menu changed, the sample rate,
// storage rate and sensor number it had before, by system table, device and channel. It lives in
// memory from its first use until the program ends and is never written to disk.
//
// A record is unfixed while its programming or restore is under way, fixed once the device holds the
// values it belongs to. The outcome hooks say what each end of a programming or restore does to the
// device's records. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

namespace devconfig {

// An old value that was not recorded (the missing-time marker of the system time scale).
inline constexpr std::int32_t kRestoreMissing = -2145830400;

// The kinds of old value, in the order a restore hands them out.
enum RestoreKind : int { kRestoreSampleRate = 0, kRestoreStorageRate = 1, kRestoreSensor = 2 };

struct RestoreRecord {
    std::int32_t table = 0;
    std::int32_t canId = 0;
    std::int32_t channel = 0;
    std::int32_t sampleRate = kRestoreMissing;
    std::int32_t storageRate = kRestoreMissing;
    std::int32_t sensor = kRestoreMissing;
    bool fixed = false;
};

class TRestoreList {
public:
    using ChangeEvent = std::function<void()>;
    // CAN id, channel, kind (RestoreKind), old value.
    using RestoreCallback =
        std::function<void(std::int32_t canId, int channel, int kind, std::int32_t value)>;

    void Clear(std::int32_t table);
    int GetCount(std::int32_t table) const;
    // Each finds the record of (table, device, channel), making it when missing, and keeps the value.
    void setAbtastRate(std::int32_t table, std::int32_t canId, std::int32_t value, int channel);
    void setSpeicherRate(std::int32_t table, std::int32_t canId, std::int32_t value, int channel);
    void SetSensOrder(std::int32_t table, std::int32_t canId, std::int32_t value, int channel);
    // Hands every recorded old value of the device to the callback, last record first, and clears
    // each record's fixed flag. Deletes nothing: the outcome of the restore decides.
    void GetDataForCanIDAndDelete(std::int32_t table, std::int32_t canId, const RestoreCallback& callback);
    void DeleteNonFixed(std::int32_t table, std::int32_t canId);
    void Fixiere(std::int32_t table, std::int32_t canId);

    // A programming that reached the device keeps its new records; one that failed drops them, since
    // the device kept its old values. A restore that reached the device drops the restored records;
    // one that failed keeps them for another attempt.
    void KeinFehlerOnProgramm(std::int32_t table, std::int32_t canId) { Fixiere(table, canId); }
    void FehlerOnProgramm(std::int32_t table, std::int32_t canId) { DeleteNonFixed(table, canId); }
    void KeinFehlerOnRestore(std::int32_t table, std::int32_t canId) { DeleteNonFixed(table, canId); }
    void FehlerOnRestore(std::int32_t table, std::int32_t canId) { Fixiere(table, canId); }

    // The one change subscriber; an empty handler removes it.
    void Setchanged(ChangeEvent handler) { changed_ = std::move(handler); }

    const std::vector<RestoreRecord>& records() const { return records_; }

private:
    RestoreRecord& recordOf(std::int32_t table, std::int32_t canId, int channel);
    void notify() const;

    std::vector<RestoreRecord> records_;
    ChangeEvent changed_;
};

// The program's list, made on first use.
TRestoreList& RestoreList();
// Frees it at program end; the next use makes a new one.
void destroyAllRestoreList();

}  // namespace devconfig
