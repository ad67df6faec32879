// The data line: the after-cycle step with the limit and pre-limit checks, the alarm delay, the fire
// count and the re-alarm lock, and the alarm answers of the active-alarm client. Main thread.
#include "foundation/app/global_notify.h"
#include "foundation/settings/accessors.h"
#include "foundation/time/rlm.h"
#include "foundation/util/handles.h"
#include "logger/tables/ixon_array.h"
#include "measuring/line/dline.h"
#include "measuring/line/line_kind.h"
#include "platform/tick_clock.h"

namespace ft = foundation::time;
using foundation::app::AlertAnswerArgs;
using foundation::app::AlertRecord;

namespace measuring::line {

// Only the start and the length are stored, in ticks; the wait ends when somebody asks
// TimerExpired. A second call starts the wait afresh.
void TAlarmTimer::NewTimerSecs(std::int32_t seconds) {
    startTick = platform::tickClock().now();
    ticks = platform::secondsToTicks(seconds);
}

bool TAlarmTimer::TimerExpired() const {
    return platform::tickClock().now() - startTick >= ticks;
}

// Keeps the first violating sample with the limits of that moment, so that a later alarm can
// report them unchanged. Begin lies one cycle earlier: time 1000 with cycle 60 gives 940.
// Cancelled is deliberately left alone, since RunAlertProcs calls this before its fire count reads
// that flag.
void TDelayedAlarm::hold(std::int32_t time, std::int32_t cycle, double value, double lower, double upper) {
    Begin = time - cycle;
    Time = time;
    Value = value;
    Lower = lower;
    Upper = upper;
    Pending = 1;
    Start = time;
}

void TDelayedAlarm::cancelWhenBack(double value, double lower, double upper) {
    if (Pending == 0) {
        return;
    }
    // The side that was broken is found from the held value and its own limits, but the new value
    // is compared with the current limits. A value of 95 held over an upper limit of 90 is
    // cancelled by 97 once the limit has been raised to 100.
    const bool heldBroken = ft::compWrongData(Value);
    const bool heldLower = !heldBroken && !ft::compWrongData(Lower) && Value < Lower;
    const bool heldUpper = !heldBroken && !ft::compWrongData(Upper) && Value > Upper;
    if ((heldLower && value >= lower) || (heldUpper && value <= upper) ||
        (heldBroken && !ft::compWrongData(value) && value <= upper)) {
        // Cancelled is set only when a pending hold ends, so it marks the end of one violation.
        // The fire count needs this to tell several violations from one long one.
        Pending = 0;
        Cancelled = 1;
    }
}

namespace {

// A marker that is not a pump marker: no value at all.
bool isNoValueMarker(double v) {
    // With the pump markers taken out, a pump start or stop raises no sensor break alarm and does
    // not end the checks early.
    return ft::compWrongData(v) && v != ft::kPumpStart && v != ft::kPumpStop;
}

}  // namespace

// Without a channel record the limit is kNoValue. The checks below treat a limit that
// compWrongData rejects as not set and report no violation.
double TDLine::lowerLimit() const {
    return KanalRecord != nullptr ? KanalRecord->lowerLimit() : ft::kNoValue;
}

double TDLine::upperLimit() const {
    return KanalRecord != nullptr ? KanalRecord->upperLimit() : ft::kNoValue;
}

// A value equal to the limit is no violation. The negated comparison is also true for a NaN that
// passes compWrongData, which a plain "less than" would let through.
bool TDLine::istGMinVerletzt(double value) const {
    const double limit = lowerLimit();
    return !ft::compWrongData(value) && !ft::compWrongData(limit) && !(value >= limit);
}

bool TDLine::istGMAxVerletzt(double value) const {
    const double limit = upperLimit();
    return !ft::compWrongData(value) && !ft::compWrongData(limit) && value > limit;
}

bool TDLine::IstUeberhauptWasVerletzt(double value) const {
    return istGMinVerletzt(value) || istGMAxVerletzt(value);
}

bool TDLine::istPreGMinVerletzt(double value) const {
    const double limit = GetPreMin();
    return !ft::compWrongData(value) && !ft::compWrongData(limit) && value < limit;
}

bool TDLine::istPreGMAxVerletzt(double value) const {
    const double limit = GetPreMax();
    return !ft::compWrongData(value) && !ft::compWrongData(limit) && value > limit;
}

// Gives 0 without a channel record, when keepsWords refuses the channel, or when the record has no
// channel object.
std::uint8_t TDLine::GetAlarmGruppe() const {
    if (KanalRecord == nullptr || !keepsWords(getGeraet(), getKanalNumber())) {
        return 0;
    }
    const auto c = KanalRecord->channelObject();
    return c != nullptr ? c->GetAlarmGroup() : 0;
}

std::uint8_t TDLine::GetVorAlarmGruppe() const {
    if (KanalRecord == nullptr || !keepsWords(getGeraet(), getKanalNumber())) {
        return 0;
    }
    const auto c = KanalRecord->channelObject();
    return c != nullptr ? c->GetVorAlarmGroup() : 0;
}

void TDLine::AfterCycle() {
    std::int32_t from = 0;
    {
        auto s = samples();
        if (s->NewValues == 0 && s->UncheckedFrom == 0) {
            return;
        }
        // Start and marks are taken and reset in one access, so samples that arrive during the
        // checks are marked anew for the next call. The marks are gone even if the step returns
        // early below.
        from = s->UncheckedFrom;
        s->UncheckedFrom = 0;
        s->NewValues = 0;
    }
    const std::int32_t count = getAnzahl();
    if (count == 0) {
        return;
    }
    // Every cycle's sample is checked once, in order, also when this step comes after two cycles
    // or while the next sample still waits for its commit: a sensor break or violation that lasted
    // one cycle is not skipped, and its alarm carries the time of its own first sample.
    if (from < 1 || from > count) {
        // Without a usable start only the newest sample is checked. With 120 samples, a start of 0
        // or 121 gives 120, while 118 makes the loop check 118, 119 and 120.
        from = count;
    }
    // The views heard of the new samples through the sample notices (sample_notices.h).
    if (services().options.isWendrikSpezial) {
        return;
    }
    for (std::int32_t index = from; index <= count; ++index) {
        TWertRecord s;
        getDaten(index, s);
        // The limit check runs before the pre-limit check of the same sample, because the latter
        // reads the alarm state Faat, which handlers called by the first may have changed.
        RunAlertProcs(s);
        getDaten(index, s);
        PreRunAlertProcs(s);
    }
}

void TDLine::enterAlarm(bool pre, std::int32_t begin, std::int32_t time, double value, double lower,
                        double upper, std::uint8_t markerKind) {
    auto* hub = foundation::app::GlobalNotify();
    std::unique_ptr<AlertRecord> r;
    if (hub != nullptr) {
        r = hub->getAlertEventRecord();
    } else {
        // Without a hub the record is filled in the same way but goes nowhere; it is freed when
        // the method returns.
        r = std::make_unique<AlertRecord>();
        r->handle = foundation::util::CreateAlertHandle();
    }
    r->begin = begin;
    r->time = time;
    r->value = value;
    r->lower = lower;
    r->upper = upper;
    r->channelText = getErstelletext(3).left(20);
    r->description = getErstelletext(16).left(50);
    r->decimals = getNkStellen();
    r->unit = getEinheit();
    if (pre) {
        // The answer holds a bare pointer to this line, so it must not be called after the line is
        // gone. Answer codes 7 and 8 let a client register for that moment.
        r->answer = [this](const AlertAnswerArgs& args) { return PreAlertAnswer(args); };
    } else {
        r->answer = [this](const AlertAnswerArgs& args) { return AlertAnswer(args); };
    }
    r->shortText = getErstelletext(128).left(10);
    // A value that is only a marker gives kind 1 and passes its marker kind on; a measured value
    // gives kind 2 and marker kind 0.
    const bool broken = ft::compWrongData(value);
    r->kind = broken ? 1 : 2;
    r->device = getGeraet();
    r->deviceChannel = QStringLiteral("%1=%2").arg(getGeraet()).arg(getKanalNumber());
    r->markerKind = broken ? markerKind : 0;
    r->preAlarm = pre ? 1 : 0;
    r->alarmGroup = pre ? GetVorAlarmGruppe() : GetAlarmGruppe();
    if (hub != nullptr) {
        hub->AlertIt(std::move(r));
    }
}

// The order of the steps matters, since an early return skips all that follows: while the lock
// holds, a pending alarm is neither cancelled nor sent.
void TDLine::RunAlertProcs(const TWertRecord& s) {
    TDLineAlarm& a = alarm_;
    const auto& settings = foundation::settings::cachedSettings();
    FireAllGwInjuredEvents(0);

    const std::int32_t expiry = getAlarmAblauf();
    if (expiry != 0) {
        const std::int64_t now = ft::rlm().GMD();
        if (now - getAlarmAblaufStart() < expiry) {
            const double threshold = getAlarmSchwellwert();
            // Inside the lock only a value above a usable threshold gets through; a marker as
            // threshold lets nothing through.
            if (ft::compWrongData(threshold) || !(s.Wert > threshold)) {
                return;
            }
            // Moves the start back so far that the lock is over for the next samples too. With now
            // 10000 and expiry 600 the start becomes 9399, and the difference of 601 is no longer
            // below 600.
            setAlarmAblaufStart(static_cast<std::int32_t>(now - expiry - 1));
        }
    }

    bool violation = false;
    const bool noValue = isNoValueMarker(s.Wert);
    if (settings.broken) {
        // With this setting on, a missing value is a violation of its own, but only if the sample
        // carries no error code. With it off, such a sample ends the check here.
        violation = noValue && s.Fehler == 0;
    } else if (noValue) {
        return;
    }
    if (!violation) {
        if (istGMinVerletzt(s.Wert)) {
            a.MinInjured = 1;
            FireAllGwInjuredEvents(2);
            violation = true;
        } else if (istGMAxVerletzt(s.Wert)) {
            a.MaxInjured = 1;
            FireAllGwInjuredEvents(1);
            violation = true;
        }
    }

    const double lower = lowerLimit();
    const double upper = upperLimit();
    // Must come before the return for samples without violation, as it is just such a sample that
    // ends a held alarm.
    a.Delayed.cancelWhenBack(s.Wert, lower, upper);

    if (!violation) {
        // While Faat is 0 each sample without violation calls the handler stored by answer code 3,
        // until answer code 1 removes it.
        if (a.Faat == 0 && a.OnAutoQuit) {
            a.OnAutoQuit(*this);
        }
        return;
    }
    if (!settings.useEV) {
        return;
    }
    // A new alarm needs Faat 1, which answer code 1 sets. The same answer starts the timer, so the
    // next alarm also waits until overflowSeconds have passed.
    const bool ready = a.Faat == 1 && (a.AlertTimerOn == 0 || a.AlertTimer.TimerExpired());
    if (!ready) {
        if (a.Faat == 0) {
            // While the alarm is open, AlertTime follows the latest violating sample; answer codes
            // 1 and 2 return it.
            a.AlertTime = s.Zeit;
        }
        return;
    }
    const std::int32_t cycle = alarmCycleLength();
    const auto enterDelayed = [&] {
        // AlertTime takes the current sample's time, while the alarm itself reports the held first
        // sample.
        a.AlertTime = s.Zeit;
        enterAlarm(false, a.Delayed.Begin, a.Delayed.Time, a.Delayed.Value, a.Delayed.Lower, a.Delayed.Upper,
                   s.Art);
    };
    if (a.Delayed.Pending != 0) {
        // The delay counts as served one unit early: held at 1000 with a delay of 300, the alarm
        // goes out with a violating sample at 1299 or later.
        if (s.Zeit - a.Delayed.Start >= a.AlertDelay - 1) {
            enterDelayed();
            a.Delayed.Pending = 0;
            a.FireList.clear();
            a.Delayed.Cancelled = 0;
        }
    } else if (a.AlertDelay != 0) {
        a.Delayed.hold(s.Zeit, cycle, s.Wert, lower, upper);
    } else {
        a.AlertTime = s.Zeit;
        enterAlarm(false, s.Zeit - cycle, s.Zeit, s.Wert, lower, upper, s.Art);
    }
    if (a.FireCount == 0) {
        return;
    }
    const auto enterFireCount = [&] {
        // Puts the first counted violation into the held alarm, with the current limits, so that
        // enterDelayed reports it. Clearing Pending afterwards keeps the delay from reporting the
        // same violation again.
        a.Delayed.Begin = a.FireBegin;
        a.Delayed.Time = a.FireTime;
        a.Delayed.Value = a.FireValue;
        a.Delayed.Lower = lower;
        a.Delayed.Upper = upper;
        enterDelayed();
        a.FireOpen = 0;
        a.Delayed.Pending = 0;
        a.FireList.clear();
    };
    if (a.FireOpen != 0) {
        // Counts a further violation only if the previous hold was cancelled in between. With a
        // delay of 600 and a fire count of 3, violations starting at 1000, 1200 and 1400, each
        // followed by a good value, give the alarm at 1400.
        if (a.Delayed.Cancelled != 0) {
            a.FireList.push_back(TFireEntry{s.Zeit, s.Wert, lower, upper});
            a.Delayed.Cancelled = 0;
            // Drops entries older than the delay, so the count covers a sliding window that ends
            // at this sample.
            while (!a.FireList.empty() && s.Zeit - a.FireList.front().time > a.AlertDelay) {
                a.FireList.erase(a.FireList.begin());
            }
            if (a.FireList.size() >= a.FireCount) {
                enterFireCount();
            }
        }
        if (s.Zeit - a.FireBegin > a.AlertDelay) {
            a.FireOpen = 0;
        }
    } else {
        a.FireList.push_back(TFireEntry{s.Zeit, s.Wert, lower, upper});
        // The first violation of a series is kept apart from the list, because trimming may remove
        // its entry while the alarm still has to report it.
        a.FireBegin = s.Zeit - cycle;
        a.FireTime = s.Zeit;
        a.FireValue = s.Wert;
        a.FireOpen = 1;
        if (a.FireCount == 1) {
            enterFireCount();
        }
    }
}

void TDLine::PreRunAlertProcs(const TWertRecord& s) {
    TDLineAlarm& a = alarm_;
    if (isNoValueMarker(s.Wert)) {
        return;
    }
    const bool always = foundation::settings::AlwaysAlertPre();
    bool pre = false;
    bool limitViolated = false;
    if (istPreGMinVerletzt(s.Wert)) {
        if (istGMinVerletzt(s.Wert)) {
            // The real limit is broken too, so the pre-alarm gives way unless the setting asks for
            // it always. With a pre-limit of 80 and a limit of 90, 85 is a pre-alarm and 95
            // normally is not.
            limitViolated = true;
            pre = always;
        } else {
            FireAllGwInjuredEvents(4);
            pre = true;
        }
    }
    if (!pre && istPreGMAxVerletzt(s.Wert)) {
        if (istGMAxVerletzt(s.Wert)) {
            limitViolated = true;
            pre = always;
        } else {
            FireAllGwInjuredEvents(3);
            pre = true;
        }
    }
    const double preMin = GetPreMin();
    const double preMax = GetPreMax();
    // A pre-alarm is never held for a sample without a value.
    a.PreDelayed.cancelWhenBack(s.Wert, preMin, preMax);
    if (!pre) {
        // limitViolated keeps the handler from running when the value went past the real limit
        // instead of coming back.
        if (!limitViolated && a.PreFaat == 9 && a.OnPreAutoQuit) {
            a.OnPreAutoQuit(*this);
        }
        return;
    }
    // Unless the setting says always, a pre-alarm needs Faat 1, so none is raised while the alarm
    // itself is open.
    if (!foundation::settings::cachedSettings().useEV || !(always || a.Faat == 1)) {
        return;
    }
    const bool ready = a.PreFaat == 10 && (a.PreAlertTimerOn == 0 || a.PreAlertTimer.TimerExpired());
    if (!ready) {
        if (a.PreFaat == 9) {
            a.PreAlertTime = s.Zeit;
        }
        return;
    }
    const std::int32_t cycle = alarmCycleLength();
    if (a.PreDelayed.Pending != 0) {
        // The pre-alarm has its own hold but shares AlertDelay with the alarm, and counts it the
        // same way.
        if (s.Zeit - a.PreDelayed.Start >= a.AlertDelay - 1) {
            a.PreAlertTime = s.Zeit;
            enterAlarm(true, a.PreDelayed.Begin, a.PreDelayed.Time, a.PreDelayed.Value, a.PreDelayed.Lower,
                       a.PreDelayed.Upper, s.Art);
            a.PreDelayed.Pending = 0;
            a.PreDelayed.Cancelled = 0;
        }
    } else if (a.AlertDelay != 0 && foundation::settings::UseAlertDelayOnPrealarm()) {
        a.PreDelayed.hold(s.Zeit, cycle, s.Wert, preMin, preMax);
    } else {
        a.PreAlertTime = s.Zeit;
        enterAlarm(true, s.Zeit - cycle, s.Zeit, s.Wert, preMin, preMax, s.Art);
    }
}

std::int32_t TDLine::AlertAnswer(const AlertAnswerArgs& args) {
    return answer(false, args);
}

std::int32_t TDLine::PreAlertAnswer(const AlertAnswerArgs& args) {
    return answer(true, args);
}

// One method serves both alarms: base selects the action, while the state stored is the code as
// received.
std::int32_t TDLine::answer(bool pre, const AlertAnswerArgs& args) {
    TDLineAlarm& a = alarm_;
    const std::int32_t code = args.code;
    // The pre-alarm answer takes 9 to 12 where the alarm answer takes 0 to 3.
    std::int32_t base = code;
    if (pre) {
        // Code 10 becomes action 1 but is stored as 10, the value PreRunAlertProcs waits for.
        // Codes 0 to 3 do not belong to a pre-alarm and end in the default branch.
        base = code >= 9 && code <= 12 ? code - 9 : (code <= 3 ? -1 : code);
    }
    const auto setState = [&](std::int32_t state) {
        if (pre) {
            setPreFaat(static_cast<std::uint8_t>(state));
        } else {
            setFaat(static_cast<std::uint8_t>(state));
        }
    };
    std::int32_t& alertTime = pre ? a.PreAlertTime : a.AlertTime;
    const bool indRelais = foundation::settings::cachedSettings().indRelais;
    switch (base) {
        case 0:
            setState(code);
            if (indRelais && !pre) {
                FireAllSingleRelais(1);
            }
            return ft::kInvalidTime;
        case 1: {
            setState(code);
            (pre ? a.OnPreAutoQuit : a.OnAutoQuit) = nullptr;
            if (indRelais) {
                FireAllSingleRelais(0);
            }
            // The time is copied before it is made invalid, so a second answer with this code
            // returns the invalid time.
            const std::int32_t result = alertTime;
            alertTime = ft::kInvalidTime;
            TAlarmTimer& timer = pre ? a.PreAlertTimer : a.AlertTimer;
            timer.NewTimerSecs(foundation::settings::cachedSettings().overflowSeconds);
            (pre ? a.PreAlertTimerOn : a.AlertTimerOn) = 1;
            return result;
        }
        case 2:
            return alertTime;
        case 3: {
            // The handler is copied into the closure, since it runs long after args has gone.
            auto handler = args.handler;
            (pre ? a.OnPreAutoQuit : a.OnAutoQuit) = [handler](TDLine&) {
                if (handler) {
                    handler();
                }
            };
            return -1;
        }
        case 4:
            return a.AlarmFenster != 0 ? 1 : 0;
        case 5: {
            // The pointer comes untyped, so the caller must pass a tIxonArray or null. The result
            // is 0 if the question does not apply, 1 if args.a is one of the two groups, and -1 if
            // not.
            const auto* network = static_cast<const logger::tables::tIxonArray*>(args.network);
            if (a.ZentralAktorAlarm == 0 || !keepsWords(getGeraet(), getKanalNumber()) ||
                network == nullptr || network->FindCanID(getGeraet()) == -1) {
                return 0;
            }
            return args.a == GetAlarmGruppe() || args.a == GetVorAlarmGruppe() ? 1 : -1;
        }
        case 6:
            return a.EventProtokoll != 0 ? 1 : 0;
        case 7: {
            auto handler = args.handler;
            // args.a is the key of the entry; code 8 must pass the same number to remove it.
            addDestroyNotify(args.a, [handler](TDLine&) {
                if (handler) {
                    handler();
                }
            });
            return -1;
        }
        case 8:
            delDestroyNotify(args.a);
            return -1;
        default:
            // A code without an action of its own is stored as the new state, cut to eight bits.
            setState(code);
            return ft::kInvalidTime;
    }
}

void TDLine::examineRpDunmore(std::int32_t time, double value) {
    const auto& settings = foundation::settings::cachedSettings();
    if (!settings.useEV || !settings.quitAutoPrint || ft::compWrongData(value)) {
        return;
    }
    if (services().alarmPrintoutSample) {
        services().alarmPrintoutSample(*this, time, value);
    }
}

}  // namespace measuring::line
