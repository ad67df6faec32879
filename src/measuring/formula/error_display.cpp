#include "measuring/formula/error_display.h"

#include <algorithm>

namespace measuring::formula {

void OneErrorAtATime::operator()(const QStringList& lines) {
    if (showing_) {
        if (lines != current_ && std::find(waiting_.begin(), waiting_.end(), lines) == waiting_.end()) {
            waiting_.push_back(lines);
        }
        return;
    }
    showing_ = true;
    current_ = lines;
    for (;;) {
        show_(current_);
        if (waiting_.empty()) {
            break;
        }
        current_ = waiting_.front();
        waiting_.pop_front();
    }
    current_.clear();
    showing_ = false;
}

}  // namespace measuring::formula
