#pragma once
// The automatic alarm printout rule (`TRpDunmoreAlertClass`): while a data line's value is beyond its
// lower or upper limit (an episode), the rule keeps the extreme value; when the value is back inside,
// it decides whether the episode was serious (long enough, or far enough beyond the limit for "°C" and
// "%H" lines) and, if so, writes an acknowledged limit-violation event and queues a print job of the
// episode.
//
// Threads: the data lines feed the rule while they commit samples, on the cycle thread; the episode
// list is locked. A serious episode is handed to the main thread (the post slot), which writes the
// event and queues the job there, since the event store and the print queue belong to it.
//
// The line list wires it: for every committed sample that is not a marker, while [GWL] UseEV and
// [GWL] QUITAUTOPRINT are on, `TDLine.examineRpDunmore` calls examineRpDunmore below with the line's
// handle, the sample and the line's limits and unit; the line calls ReleaseIt when it is destroyed and
// at the start and end of a measurement; the program entry plugs a line lookup into the services.

#include "events/store/event_record.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace events::eventlog {

// What the rule asks of a line when it writes an episode's event (on the main thread).
struct RpLineInfo {
    bool exists = false;
    QString channel;                  // device and channel text (text mask 3)
    QString shortText;                // text mask 128
    QString description;              // text mask 16
    std::int32_t storageSeconds = 0;  // storage interval; 0 for a formula line
    double lower = kNoLimit;
    double upper = kNoLimit;
    int decimals = 0;
};

struct RpDunmoreServices {
    // The line of a handle; empty or not existing: the event's texts stay empty. The running program
    // fills it (its start-up check names it when empty); the two below are optional.
    std::function<RpLineInfo(std::int32_t lineHandle)> lineInfo;
    // Runs work on the main thread (queued); empty: queued to the application's thread when called
    // from another thread, else at once.
    std::function<void(std::function<void()>)> postToMain;
    // Queues the print job; empty: the program's event print queue when there is one.
    std::function<void(std::int32_t from, std::int32_t to, std::int32_t line, std::int32_t event)> queueJob;

    // The slots above, for the start-up check of the wiring (foundation/app/slot_walk.h).
    template <class Walk>
    void listSlots(Walk& walk) const {
        walk.need("lineInfo", lineInfo);
        walk.optional("postToMain", postToMain);
        walk.optional("queueJob", queueJob);
    }
};

// An episode (`tRpDunmoreAlert`).
struct tRpDunmoreAlert {
    std::int32_t handle = 0;
    std::function<void()> release;
    std::uint8_t direction = 0;  // 0 above the upper limit, 1 below the lower limit
    double threshold = 0;
    double extreme = 0;
    double firstValue = 0;
    std::int32_t start = 0;
    std::uint8_t unitKind = 0;  // 1 "°C", 2 "%H"
    std::int32_t end = 0;
    QString unit;
};

class TRpDunmoreAlertClass {
public:
    explicit TRpDunmoreAlertClass(RpDunmoreServices services = {});

    bool isRegistered(std::int32_t handle) const;
    // kind 0 below the lower limit, 1 above the upper limit.
    void registerEvent(std::int32_t handle, std::uint8_t kind, std::function<void()> release,
                       const QString& unit, std::int32_t time, double value, double limit);
    void Change(std::int32_t handle, std::int32_t time, double value);
    void ReleaseIt(std::int32_t handle);
    // [RPDUNMORE] DELTAT, DELTAH, DELTAEVENTTIME, DELTATIME.
    void LoadRules();

    double deltaT() const { return deltaT_; }
    double deltaH() const { return deltaH_; }
    std::int32_t deltaEventTime() const { return deltaEventTime_; }
    std::int32_t deltaTime() const { return deltaTime_; }
    RpDunmoreServices& services() { return services_; }

    // Writes the event of a finished episode (main thread); answers its handle (-1 without store).
    std::int32_t AddEvent(const tRpDunmoreAlert& episode);

private:
    void serious(const tRpDunmoreAlert& episode);

    mutable std::mutex lock_;
    std::map<std::int32_t, tRpDunmoreAlert> episodes_;
    double deltaT_ = 5;
    double deltaH_ = 10;
    std::int32_t deltaEventTime_ = 14400;
    std::int32_t deltaTime_ = 14400;
    RpDunmoreServices services_;
};

// The program's rule, created on first use with the settings loaded.
TRpDunmoreAlertClass& RpDunmoreAlertClass();

// The line's part (`TDLine.examineRpDunmore`) for one committed sample that is not a marker: feeds a
// registered line, otherwise registers a new episode when the value is beyond a valid limit.
void examineRpDunmore(TRpDunmoreAlertClass& rule, std::int32_t lineHandle, std::int32_t time, double value,
                      double lower, double upper, const QString& unitUpper,
                      std::function<void()> release = {});

}  // namespace events::eventlog
