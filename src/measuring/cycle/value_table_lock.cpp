/*
 * Sends the lock and unlock messages, looking up the main window's target anew at each send when
 * none was given.
 */
#include "measuring/cycle/value_table_lock.h"

namespace measuring::cycle {

platform::TargetHandle MessageValueTableLock::target() const {
    return target_ != 0 ? target_ : platform::mainMessageTarget();
}

void MessageValueTableLock::lock() {
    platform::sendMessage(target(), kLockValueTables);
}

void MessageValueTableLock::unlock() {
    platform::sendMessage(target(), kUnlockValueTables);
}

}  // namespace measuring::cycle
