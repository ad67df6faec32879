/*
 * Keeps the one DiagramServices instance that other subsystems plug into, and forwards
 * need-to-save notices, damage errors and observer keys to foundation and measuring.
 */
#include "diagrams/services.h"

#include "foundation/app/global_notify.h"
#include "foundation/app/user_messages.h"
#include "foundation/services.h"
#include "measuring/observer_key.h"

namespace diagrams {

DiagramServices& services() {
    static DiagramServices instance;
    return instance;
}

void notifyNeedToSave() {
    if (foundation::g_shuttingDown.load())
        return;
    // Calling an empty std::function throws, so an unplugged slot is tested first and counts as
    // not suppressed.
    if (const auto& suppressed = services().changeNoticesSuppressed; suppressed && suppressed())
        return;
    if (auto* hub = foundation::app::GlobalNotify())
        hub->NeedToSave();
}

void reportDamaged(const QString& what) {
    foundation::app::showError(QStringLiteral("Document damaged: %1").arg(what));
}

std::int32_t nextObserverKey() {
    return measuring::nextObserverKey();
}

}  // namespace diagrams
