#pragma once
// The moves of the dialogs that edit a table one record at a time (units, user sensors): the
// 1-based position each move goes to.

#include <algorithm>

namespace devconfig {

enum class RecordMove { First, Previous, Next, Last, New };

// Never below the first position, also on an empty table; "next" stops at the last record and
// "new" lies just after it.
inline int targetPosition(RecordMove move, int position, int count) {
    switch (move) {
        case RecordMove::First:
            return 1;
        case RecordMove::Previous:
            return std::max(1, position - 1);
        case RecordMove::Next:
            return std::max(1, std::min(position + 1, count));
        case RecordMove::Last:
            return std::max(1, count);
        case RecordMove::New:
            return count + 1;
    }
    return 1;
}

}  // namespace devconfig
