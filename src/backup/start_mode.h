#pragma once
// How rlmback was started, from its command line and its environment.

#include <QStringList>

namespace backup {

enum class StartMode {
    ByHand,      // neither by the bus nor for registration: no window, the queue stays as it is, end
    Activated,   // by the bus for its callers ("--dbus-activated", or the bus's starter variables)
    Register,    // "--register": write the service file, end
    Unregister,  // "--unregister": remove it, end
    Help,        // "--help" (or "-h"): say how the module is started, end
};

// arguments without the program name. A switch counts only when a whole argument equals it, without
// regard to case; starterBusType is the value of DBUS_STARTER_BUS_TYPE.
StartMode startMode(const QStringList& arguments, const QString& starterBusType);

// The arguments that look like switches ("-x", "--x") and are none of the module's: a start with one
// of them cannot do what was asked.
QStringList unknownSwitches(const QStringList& arguments);

// What "--help" prints: the switches and how the module is started.
QString usageText();

}  // namespace backup
