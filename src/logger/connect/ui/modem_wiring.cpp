/*
 * Creates the program's one modem dialogue and hands the modem windows to the logic as functions:
 * the monitor factory, the phone book's choice of a number and the modem list.
 */
#include "logger/connect/ui/modem_wiring.h"

#include "foundation/settings/accessors.h"
#include "logger/connect/ui/modem_control.h"
#include "logger/connect/ui/modem_select.h"
#include "logger/connect/ui/phone_book_form.h"
#include "logger/protocol/transfer.h"

namespace logger::connect {

TModemDialler& modemDialler() {
    // Made at the first call and kept until the program ends, so each caller gets the same object.
    static TModemDialler dialler(makeModemMonitor);
    return dialler;
}

void installModemLine(ConnectionServices& services) {
    modemDialler().install(services);
    protocol::setPhoneBookChoice([] { return choosePhoneNumber(); });
}

void SetModem(QWidget* parent) {
    foundation::settings::SetModem([parent](const QString& current) { return selectModem(current, parent); });
}

}  // namespace logger::connect
