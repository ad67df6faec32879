#include "backup/start_mode.h"

#include "foundation/backup_client/backup_names.h"

namespace backup {

StartMode startMode(const QStringList& arguments, const QString& starterBusType) {
    for (const QString& argument : arguments) {
        if (argument.compare(QLatin1String("--register"), Qt::CaseInsensitive) == 0) {
            return StartMode::Register;
        }
        if (argument.compare(QLatin1String("--unregister"), Qt::CaseInsensitive) == 0) {
            return StartMode::Unregister;
        }
    }
    if (arguments.contains(foundation::backup_client::kActivatedSwitch, Qt::CaseInsensitive) ||
        !starterBusType.isEmpty()) {
        return StartMode::Activated;
    }
    return StartMode::ByHand;
}

}  // namespace backup
