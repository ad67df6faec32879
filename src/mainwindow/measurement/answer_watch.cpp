#include "mainwindow/measurement/answer_watch.h"

#include "foundation/settings/accessors.h"
#include "foundation/text/lang.h"
#include "foundation/time/time_scale.h"
#include "logger/protocol/transfer.h"

#include <algorithm>

namespace mainwindow {

using foundation::text::GetText;

std::optional<bool> measureNetwork(logger::protocol::TTransfer& engine, const std::function<void()>& measure,
                                   const std::function<void()>& noValues) {
    const logger::protocol::TTransfer::QueryTally before = engine.measurementTally();
    if (foundation::settings::querySysAvailable() && !engine.isSystemAvailable()) {
        noValues();
        return engine.stopMeasurement() ? std::nullopt : std::optional<bool>(false);
    }
    measure();
    const logger::protocol::TTransfer::QueryTally after = engine.measurementTally();
    if (after.answered > before.answered)
        return true;
    // A stop cuts the queries short: that tells nothing of the loggers.
    if (after.unanswered > before.unanswered && !engine.stopMeasurement())
        return false;
    return std::nullopt;  // no logger was asked
}

QString skippedCyclesLine(std::int32_t first, std::int32_t last, std::int32_t count,
                          const std::function<QString(std::int32_t time)>& timeText) {
    if (count == 1)
        return GetText(0, QStringLiteral("StResCycleSkipped")).arg(timeText(first));
    return GetText(0, QStringLiteral("StResCyclesSkipped")).arg(timeText(first), timeText(last)).arg(count);
}

std::optional<QString> missedCyclesLine(std::int32_t from, std::int32_t firstMeasured, std::int32_t cycle,
                                        const std::function<QString(std::int32_t time)>& timeText) {
    const std::int64_t step = std::max<std::int32_t>(cycle, 1);
    const std::int64_t first = from + foundation::time::Longmod(-static_cast<std::int64_t>(from), step);
    const std::int64_t beforeFirstMeasured = static_cast<std::int64_t>(firstMeasured) - 1;
    const std::int64_t last = beforeFirstMeasured - foundation::time::Longmod(beforeFirstMeasured, step);
    if (last < first)
        return std::nullopt;
    return skippedCyclesLine(static_cast<std::int32_t>(first), static_cast<std::int32_t>(last),
                             static_cast<std::int32_t>((last - first) / step + 1), timeText);
}

void AnswerWatch::reset() {
    std::lock_guard lock(lock_);
    silent_.clear();
    skips_.reset();
}

void AnswerWatch::note(const QString& network, std::optional<bool> answered, std::int32_t cycleTime) {
    if (!answered)
        return;
    QString line;
    {
        std::lock_guard lock(lock_);
        const auto found = silent_.find(network);
        if (!*answered) {
            if (found != silent_.end()) {
                found->second.last = cycleTime;
                return;
            }
            silent_.emplace(network, Silence{cycleTime, cycleTime, 0});
            line = GetText(0, QStringLiteral("StResLoggersSilent")).arg(network, timeText_(cycleTime));
        } else {
            if (found == silent_.end())
                return;
            const Silence silence = found->second;
            silent_.erase(found);
            line = silence.skipped == 1
                       ? GetText(0, QStringLiteral("StResLoggersAnswerAgainOneSkipped"))
                             .arg(network, timeText_(silence.from), timeText_(silence.last))
                       : GetText(0, QStringLiteral("StResLoggersAnswerAgain"))
                             .arg(network, timeText_(silence.from), timeText_(silence.last))
                             .arg(silence.skipped);
        }
    }
    if (log_)
        log_(line);
}

void AnswerWatch::takeSkipped(std::int32_t first, std::int32_t last, std::int32_t count) {
    QString line;
    {
        std::lock_guard lock(lock_);
        // While the loggers do not answer, each cycle of time-outs may outlast the cycle time: the skipped
        // cycles are told with the silence.
        // The silence's span reaches to its last skipped cycle, so that it holds every cycle it counts.
        if (!silent_.empty()) {
            for (auto& [network, silence] : silent_) {
                silence.skipped += count;
                silence.last = std::max(silence.last, last);
            }
            return;
        }
        if (skips_) {
            skips_->last = last;
            skips_->count += count;
            skips_->wholeCyclesSince = 0;
            return;
        }
        skips_ = Skips{first, last, count, 0};
        line = GetText(0, QStringLiteral("StResCyclesSkipping")).arg(timeText_(first));
    }
    if (log_)
        log_(line);
}

void AnswerWatch::cycleRan() {
    std::optional<QString> line;
    {
        std::lock_guard lock(lock_);
        if (!skips_ || ++skips_->wholeCyclesSince < kWholeCyclesEndingSkips)
            return;
        line = endSkipsLocked();
    }
    if (log_)
        log_(*line);
}

void AnswerWatch::endSkips() {
    std::optional<QString> line;
    {
        std::lock_guard lock(lock_);
        line = endSkipsLocked();
    }
    if (line && log_)
        log_(*line);
}

std::optional<QString> AnswerWatch::endSkipsLocked() {
    if (!skips_)
        return std::nullopt;
    const Skips skips = *skips_;
    skips_.reset();
    return skippedCyclesLine(skips.from, skips.last, skips.count, timeText_);
}

}  // namespace mainwindow
