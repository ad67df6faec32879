/*
 * Follows limit violations with one map entry per line handle. examineRpDunmore opens an entry
 * through registerEvent or passes the sample to Change, which updates the extreme or, once the
 * value is back, removes the entry and judges it. A serious episode goes through serious to
 * AddEvent, and the new event's handle goes into the print job. Release callbacks and the posting
 * run after the lock is given up, because the mutex is not recursive and serious takes it again.
 */
#include "events/eventlog/rp_dunmore.h"

#include "events/eventlog/cell_texts.h"
#include "events/eventlog/print_queue.h"
#include "events/store/event_file_facade.h"
#include "foundation/settings/option_keys.h"
#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <cmath>

namespace events::eventlog {

TRpDunmoreAlertClass::TRpDunmoreAlertClass(RpDunmoreServices services) : services_(std::move(services)) {
    LoadRules();
}

void TRpDunmoreAlertClass::LoadRules() {
    // The settings are read before locking, so samples on another thread don't wait for that.
    const auto rules = foundation::settings::readAutoAlarmPrintSettings();
    std::lock_guard guard(lock_);
    deltaT_ = rules.deltaT;
    deltaH_ = rules.deltaH;
    deltaEventTime_ = rules.deltaEventTime;
    deltaTime_ = rules.deltaTime;
}

bool TRpDunmoreAlertClass::isRegistered(std::int32_t handle) const {
    std::lock_guard guard(lock_);
    return episodes_.count(handle) != 0;
}

void TRpDunmoreAlertClass::registerEvent(std::int32_t handle, std::uint8_t kind,
                                         std::function<void()> release, const QString& unit,
                                         std::int32_t time, double value, double limit) {
    std::lock_guard guard(lock_);
    // An entry already present for the handle is overwritten, and its old release callback is
    // dropped without being called.
    tRpDunmoreAlert& e = episodes_[handle];
    e.handle = handle;
    // The stored direction is the reverse of kind: kind 0 (below the lower limit) becomes 1.
    e.direction = kind == 0 ? 1 : 0;
    e.release = std::move(release);
    e.threshold = limit;
    e.extreme = value;
    e.firstValue = value;
    e.start = time;
    e.unit = unit;
    e.unitKind = unit == QStringLiteral("°C") ? 1 : unit == QStringLiteral("%H") ? 2 : 0;
}

void TRpDunmoreAlertClass::Change(std::int32_t handle, std::int32_t time, double value) {
    tRpDunmoreAlert ended;
    bool isSerious = false;
    {
        std::lock_guard guard(lock_);
        auto it = episodes_.find(handle);
        if (it == episodes_.end())
            return;
        tRpDunmoreAlert& e = it->second;
        // True when the value is back inside, despite the name. A value exactly on the limit
        // counts as inside, while opening an episode needs a value strictly beyond it.
        const bool over = e.direction == 0 ? value - e.threshold <= 0 : value - e.threshold >= 0;
        if (!over) {
            if (e.direction == 0 ? value > e.extreme : value < e.extreme)
                e.extreme = value;
            return;
        }
        e.end = time;
        const double deviation = std::fabs(e.threshold - e.extreme);
        // One condition is enough. With an upper limit of 30 °C, an extreme of 37 and deltaT_ 5,
        // the deviation of 7 makes even a short episode serious. Units other than the two known
        // ones are judged by duration alone. The difference is taken in 64 bits so that it can't
        // overflow.
        isSerious = std::int64_t(e.end) - e.start >= deltaEventTime_ ||
                    (e.unitKind == 1 && deviation >= deltaT_) || (e.unitKind == 2 && deviation >= deltaH_);
        // Moved out before the erase, since e refers into the map and is invalid afterwards.
        ended = std::move(e);
        episodes_.erase(it);
    }
    if (isSerious)
        serious(ended);
    if (ended.release) {
        try {
            ended.release();
        } catch (...) {
            // A release callback's failure does not keep the episode.
        }
    }
}

void TRpDunmoreAlertClass::ReleaseIt(std::int32_t handle) {
    std::function<void()> release;
    {
        std::lock_guard guard(lock_);
        auto it = episodes_.find(handle);
        if (it == episodes_.end())
            return;
        // The episode is dropped without being judged, so no event or print job results. Taking
        // the callback out with the entry means a second call finds nothing to run.
        release = std::move(it->second.release);
        episodes_.erase(it);
    }
    if (release) {
        try {
            release();
        } catch (...) {
        }
    }
}

void TRpDunmoreAlertClass::serious(const tRpDunmoreAlert& episode) {
    std::int32_t deltaTime = 0;
    {
        std::lock_guard guard(lock_);
        deltaTime = deltaTime_;
    }
    // The work holds its own copy of the episode, as it may run after Change has returned. It also
    // holds this, so the rule has to outlive any queued work.
    auto work = [this, episode, deltaTime] {
        // The event comes first because the job needs its handle; without a store that is -1, and
        // the job is still queued.
        const std::int32_t event = AddEvent(episode);
        // The printout starts deltaTime before the episode: start 100000 and 14400 give 85600.
        const std::int32_t from = std::int32_t(std::int64_t(episode.start) - deltaTime);
        if (services_.queueJob)
            services_.queueJob(from, episode.end, episode.handle, event);
        else if (TDlineEventPrint* queue = DLineEventPrint())
            queue->Add(from, episode.end, episode.handle, event);
    };
    if (services_.postToMain) {
        services_.postToMain(std::move(work));
    } else if (QCoreApplication* app = QCoreApplication::instance();
               app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
    } else {
        work();
    }
}

std::int32_t TRpDunmoreAlertClass::AddEvent(const tRpDunmoreAlert& episode) {
    RpLineInfo line;
    if (services_.lineInfo)
        line = services_.lineInfo(episode.handle);
    EventRecord r;
    r.set(field::Kind, std::uint8_t(kLimitViolation));
    r.set(field::Time, episode.start);
    r.set(field::Validity, kValidityTag);
    r.set(field::CarriedOver, std::uint8_t(0));
    r.set(field::Value, episode.extreme);
    if (line.exists) {
        r.setText(field::Channel, line.channel.left(20));
        r.setText(field::ShortText, line.shortText.left(10));
        r.setText(field::Description, line.description.left(50));
        r.set(field::LowerLimit, line.lower);
        r.set(field::UpperLimit, line.upper);
        r.set(field::Decimals, std::uint8_t(line.decimals));
    } else {
        r.set(field::LowerLimit, kNoLimit);
        r.set(field::UpperLimit, kNoLimit);
        r.set(field::Decimals, std::uint8_t(0));
    }
    // The episode's end is the first sample back inside, so one storage interval is taken off: end
    // 10000 with 60 s gives 9940. The acknowledgment below keeps the full end time.
    r.set(field::EndTime, std::int32_t(std::int64_t(episode.end) - line.storageSeconds));
    r.setAcknowledgment(episode.end, QStringLiteral("n.A."));
    const QString deviation =
        valueText(std::fabs(episode.threshold - episode.extreme), line.exists ? line.decimals : 0, true);
    // The text is filled with the largest deviation from the limit, not the extreme value itself,
    // and the unit.
    r.setText(field::UserText, fillTexts(foundation::text::GetText(1843, QStringLiteral("StResAutoAusdruck")),
                                         {deviation, episode.unit}));
    tEventFile* store = eventFile();
    return store ? store->Add(r) : -1;
}

TRpDunmoreAlertClass& RpDunmoreAlertClass() {
    static TRpDunmoreAlertClass rule;
    return rule;
}

void examineRpDunmore(TRpDunmoreAlertClass& rule, std::int32_t lineHandle, std::int32_t time, double value,
                      double lower, double upper, const QString& unitUpper, std::function<void()> release) {
    // A registered line only feeds its running episode, judged against the limit stored when it
    // opened. The sample that ends an episode therefore doesn't open another one.
    if (rule.isRegistered(lineHandle)) {
        rule.Change(lineHandle, time, value);
        return;
    }
    // A limit equal to kNoLimit is not set and must not be compared.
    if (lower != kNoLimit && value < lower)
        rule.registerEvent(lineHandle, 0, release, unitUpper, time, value, lower);
    if (upper != kNoLimit && value > upper)
        rule.registerEvent(lineHandle, 1, release, unitUpper, time, value, upper);
}

}  // namespace events::eventlog
