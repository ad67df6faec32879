/*
 * The mark for use under lock lives as a dynamic Qt property on the command itself; a command
 * without it reads as false and is disabled while locked.
 */
#include "foundation/app/lock_rule.h"

#include <QObject>
#include <QVariant>

namespace foundation::app {
namespace {
constexpr const char* kUsableWhileLocked = "usableWhileLocked";
}  // namespace

void markUsableWhileLocked(QObject& command) {
    command.setProperty(kUsableWhileLocked, true);
}

bool usableWhileLocked(const QObject& command) {
    return command.property(kUsableWhileLocked).toBool();
}

bool enabledUnderLock(const QObject& command, bool enabled, bool locked) {
    return enabled && (!locked || usableWhileLocked(command));
}

}  // namespace foundation::app
