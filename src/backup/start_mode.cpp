/*
 * Reduces the command line and the bus's environment value to one start mode by a fixed
 * precedence: help, then registration, then activation, and by hand when nothing else applies.
 * startMode passes over arguments it does not know; unknownSwitches reports them separately, and
 * main asks for them after handling help but before acting on any other mode.
 */
#include "backup/start_mode.h"

#include "foundation/backup_client/backup_names.h"

#include <algorithm>

namespace backup {

namespace {

bool isSwitch(const QString& argument, QLatin1StringView name) {
    // Compares the whole argument: "--Register" matches "--register", while "--register=x" does
    // not.
    return argument.compare(name, Qt::CaseInsensitive) == 0;
}

bool isHelp(const QString& argument) {
    return isSwitch(argument, QLatin1StringView("--help")) || isSwitch(argument, QLatin1StringView("-h"));
}

}  // namespace

StartMode startMode(const QStringList& arguments, const QString& starterBusType) {
    // Asking for help does nothing else.
    if (std::any_of(arguments.begin(), arguments.end(), isHelp)) {
        return StartMode::Help;
    }
    // The first of the two switches on the command line decides, so "--unregister --register"
    // removes the file. Both are looked for before the activation test and thus win even when the
    // bus variable is set.
    for (const QString& argument : arguments) {
        if (argument.compare(QLatin1String("--register"), Qt::CaseInsensitive) == 0) {
            return StartMode::Register;
        }
        if (argument.compare(QLatin1String("--unregister"), Qt::CaseInsensitive) == 0) {
            return StartMode::Unregister;
        }
    }
    // Either sign is enough: a non-empty bus type means activation even without the switch.
    if (arguments.contains(foundation::backup_client::kActivatedSwitch, Qt::CaseInsensitive) ||
        !starterBusType.isEmpty()) {
        return StartMode::Activated;
    }
    return StartMode::ByHand;
}

QStringList unknownSwitches(const QStringList& arguments) {
    QStringList unknown;
    for (const QString& argument : arguments) {
        // Arguments without a leading dash are never reported, while a lone "-" is. A switch added
        // to startMode must be added here too, or main will reject it as unknown before its mode
        // is acted on.
        if (argument.startsWith(QLatin1Char('-')) && !isHelp(argument) &&
            !isSwitch(argument, QLatin1StringView("--register")) &&
            !isSwitch(argument, QLatin1StringView("--unregister")) &&
            !isSwitch(argument, foundation::backup_client::kActivatedSwitch)) {
            unknown << argument;
        }
    }
    return unknown;
}

QString usageText() {
    // %1 takes the same service name that serviceFileText writes, so the help and the registration
    // agree.
    return QStringLiteral(
               "Usage: rlmback [--register | --unregister | --dbus-activated | --help]\n"
               "\n"
               "rlmback is the backup module of VRG7. It is not started by hand: VRG7 asks the session bus\n"
               "for the service %1, the bus starts rlmback, and VRG7 hands it every data file it saved\n"
               "(with the setting [SYSTEM] Backup on) to copy into the backup folder. Its window, with the\n"
               "queue of files, opens from VRG7's menu Einstellungen > Backupmodul....\n"
               "\n"
               "  --register        write the bus's service file for this rlmback (once, after installing\n"
               "                    it; into $XDG_DATA_HOME/dbus-1/services), so that the bus can start it\n"
               "  --unregister      remove that service file\n"
               "  --dbus-activated  serve the callers on the bus; the bus starts it so\n"
               "  --help, -h        this text\n"
               "\n"
               "Started by hand without a switch it has nobody to serve: it reads its queue (Pending.Dat in\n"
               "its program folder, $VRG_PROGRAM_DIR or the folder of the executable), leaves it as it is\n"
               "and ends.\n")
        .arg(foundation::backup_client::kServiceName);
}

}  // namespace backup
