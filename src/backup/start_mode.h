#pragma once
// How rlmback was started, from its command line and its environment.

#include <QStringList>

namespace backup {

enum class StartMode {
    ByHand,      // neither by the bus nor for registration: no window, the queue stays as it is, end
    Activated,   // by the bus for its callers ("--dbus-activated", or the bus's starter variables)
    Register,    // "--register": write the service file, end
    Unregister,  // "--unregister": remove it, end
};

// arguments without the program name. A switch counts only when a whole argument equals it, without
// regard to case; starterBusType is the value of DBUS_STARTER_BUS_TYPE.
StartMode startMode(const QStringList& arguments, const QString& starterBusType);

}  // namespace backup
