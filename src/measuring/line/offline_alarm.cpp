/*
 * Turns a run of stored samples into events, one per episode. SetValueAndTime classes each new
 * sample against the limits, and that class together with EventState_ decides whether an episode
 * starts, grows, is dropped or is written. runEvent is the one place that builds and stores a
 * record, and it clears the episode afterwards. Samples have to come in ascending time, because an
 * episode's length is its latest time minus its start. After the last sample EventRunEnde must be
 * called, or an episode still open is lost.
 */
#include "measuring/line/offline_alarm.h"

#include "foundation/services.h"
#include "foundation/settings/accessors.h"
#include "foundation/time/markers.h"
#include "foundation/time/time_scale.h"
#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"
#include "measuring/line/dline.h"

#include <span>

namespace ft = foundation::time;
namespace er = foundation::event_record;

namespace measuring::line {

TStateClass::TStateClass(TDLine& line)
    : Start_(ft::kInvalidTime),
      Ende_(ft::kInvalidTime),
      Line_(line),
      Value_(ft::kNoValue),
      Time_(ft::kInvalidTime),
      Delay_(line.GetAlarmVerzoegerung()),
      EpisodeValue_(ft::kNoValue) {
    // The last time is read once and LastTime_ does not move later, so samples added to the line
    // during the read-out do not shut out those that follow.
    std::int32_t first = ft::kInvalidTime;
    std::int32_t last = ft::kInvalidTime;
    line.GetErsteUndLetzteZeit(0, first, last);
    LastTime_ = last;
}

void TStateClass::SetIstVorAlarm(std::uint8_t flag) {
    IsVorAlarm_ = flag;
    // Without a delay the first violating sample establishes the episode. A later call with flag 0
    // does not bring the old Delay_ back.
    if (flag != 0 && !foundation::settings::UseAlertDelayOnPrealarm()) {
        Delay_ = 0;
    }
}

void TStateClass::SetValueAndTime(std::int32_t time, double value) {
    Time_ = time;
    Value_ = value;
    // With LastTime_ 1000, samples at 900 and 1000 are skipped and 1001 is evaluated. If LastTime_
    // is kInvalidTime, nothing is skipped.
    if (LastTime_ != ft::kInvalidTime && !(LastTime_ < time)) {
        return;
    }
    SetCurrentState();
    switch (CurrentState_) {
        case kNormal:
            RunCSNormal();
            break;
        case kGWMin:
            RunCSGWMin();
            break;
        case kGWMax:
            RunCSGWMax();
            break;
        default:
            RunCSSensBroken();
            break;
    }
}

void TStateClass::limits(double& lower, double& upper) const {
    if (IsVorAlarm_ != 0) {
        lower = Line_.GetPreMin();
        upper = Line_.GetPreMax();
    } else {
        Line_.getLVRecord(lower, upper);
    }
}

void TStateClass::SetCurrentState() {
    const double v = Value_;
    if (v == ft::kNoValue) {
        CurrentState_ = kSensBroken;
        return;
    }
    double lower = 0;
    double upper = 0;
    limits(lower, upper);
    // The comparisons are strict: with an upper limit of 8, the value 8.0 is normal and 8.1 is
    // kGWMax. A limit that is a marker takes no part.
    if (!ft::compWrongData(upper) && v > upper) {
        CurrentState_ = kGWMax;
    } else if (!ft::compWrongData(lower) && v < lower) {
        CurrentState_ = kGWMin;
    } else {
        CurrentState_ = kNormal;
    }
}

void TStateClass::startEpisode(std::uint8_t state) {
    Start_ = Time_;
    Ende_ = Time_;
    EpisodeValue_ = Value_;
    EventState_ = state;
}

void TStateClass::dropEpisode() {
    Start_ = ft::kInvalidTime;
    Ende_ = ft::kInvalidTime;
    EpisodeValue_ = ft::kNoValue;
    EventState_ = kNone;
}

void TStateClass::RunCSNormal() {
    EventRunEnde();
}

void TStateClass::RunCSGWMin() {
    runLimitState(kBelowPending, kBelow, kAbovePending, kAbove);
}

void TStateClass::RunCSGWMax() {
    runLimitState(kAbovePending, kAbove, kBelowPending, kBelow);
}

void TStateClass::runLimitState(std::uint8_t pending, std::uint8_t violated, std::uint8_t otherPending,
                                std::uint8_t otherViolated) {
    const std::uint8_t state = EventState_;
    if (state == otherPending) {
        dropEpisode();
    } else if (state == otherViolated || state == kBroken) {
        // An established episode of another kind is written first, since startEpisode overwrites
        // its times and value. One merely pending on the opposite side was dropped above without
        // an event.
        runEvent();
    } else if (state == pending) {
        Ende_ = Time_;
        // With Delay_ 300 and a start at 1000, a sample at 1298 leaves the episode pending and one
        // at 1299 establishes it.
        if (Ende_ - Start_ >= Delay_ - 1) {
            EventState_ = violated;
        }
        return;
    } else if (state == violated) {
        Ende_ = Time_;
        return;
    }
    startEpisode(Delay_ != 0 ? pending : violated);
}

void TStateClass::RunCSSensBroken() {
    switch (EventState_) {
        case kBroken:
            Ende_ = Time_;
            return;
        case kBelow:
        case kAbove:
            runEvent();
            break;
        default:
            break;
    }
    // A sensor break has no pending stage, and a pending limit episode is overwritten here without
    // an event.
    Start_ = Time_;
    Ende_ = Time_;
    EventState_ = kBroken;
}

void TStateClass::EventRunEnde() {
    if (EventState_ == kBelow || EventState_ == kAbove || EventState_ == kBroken) {
        runEvent();
    }
    // A pending episode is given up here unwritten, as its delay was not reached.
    EventState_ = kNone;
}

void TStateClass::runEvent() {
    foundation::EventStore* store = foundation::services().eventStore;
    const auto& settings = foundation::settings::cachedSettings();
    if (store != nullptr && settings.useEV) {
        using foundation::util::putLE;
        using foundation::util::writeShortString;
        foundation::EventRecordBytes r{};
        const std::span<std::uint8_t> bytes(r);
        // The event is dated one alarm cycle before the first sample of the episode: start 1000
        // and cycle 60 give 940.
        putLE<std::int32_t>(bytes, er::kTime, Start_ - Line_.alarmCycleLength());
        writeShortString(bytes.subspan(er::kChannel, 21), Line_.getErstelletext(3));
        writeShortString(bytes.subspan(er::kShortText, 11), Line_.getErstelletext(128));
        writeShortString(bytes.subspan(er::kDescription, 51), Line_.getErstelletext(16));
        putLE<std::int32_t>(bytes, er::kEndTime, Ende_);
        r[er::kCarriedOver] = 0;
        putLE<std::uint32_t>(bytes, er::kReadoutMark, er::kReadoutMarkTag);
        putLE<std::uint32_t>(bytes, er::kValidity, er::kValidityTag);
        r[er::kPreAlarm] = IsVorAlarm_;
        const bool broken = EventState_ == kBroken;
        if (broken) {
            r[er::kKind] = 1;
            r[er::kSampleKind] = 0;
        } else {
            r[er::kKind] = 2;
            double lower = 0;
            double upper = 0;
            limits(lower, upper);
            putLE<double>(bytes, er::kValue, EpisodeValue_);
            putLE<double>(bytes, er::kLowerLimit, lower);
            putLE<double>(bytes, er::kUpperLimit, upper);
            r[er::kDecimals] = Line_.getNkStellen();
        }
        putLE<std::int32_t>(bytes, er::kAlarmAckTime, ft::kInvalidTime);
        // Sensor breaks need their own setting on top of useEV; limit events do not.
        if (!broken || settings.broken) {
            store->Add(r);
        }
    }
    // Runs whether or not an event was stored, so switching events off does not change the course
    // of the states.
    dropEpisode();
}

}  // namespace measuring::line
