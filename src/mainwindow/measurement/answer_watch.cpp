#include "mainwindow/measurement/answer_watch.h"

#include "foundation/text/lang.h"

namespace mainwindow {

using foundation::text::GetText;

void AnswerWatch::reset() {
    std::lock_guard lock(lock_);
    silent_.clear();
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
            line = GetText(0, QStringLiteral("StResLoggersAnswerAgain"))
                       .arg(network, timeText_(silence.from), timeText_(silence.last))
                       .arg(silence.skipped);
        }
    }
    if (log_)
        log_(line);
}

bool AnswerWatch::takeSkipped(std::int32_t count) {
    std::lock_guard lock(lock_);
    if (silent_.empty())
        return false;
    for (auto& [network, silence] : silent_)
        silence.skipped += count;
    return true;
}

}  // namespace mainwindow
