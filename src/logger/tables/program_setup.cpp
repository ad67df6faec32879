// The program's measurement set-up lives over the program's system tables, so it is made here, where
// both are known: the set-up itself knows the tables only as SetupTables (setup/setup_tables.h).

#include "foundation/settings/program_folder.h"
#include "logger/setup/cycle_settings.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/sensor_table.h"
#include "logger/setup/unit_table.h"
#include "logger/tables/systemtabelle.h"

namespace logger::setup {

DArudezo& MeasurementSetup() {
    static DArudezo setup(tables::SystemTables(), Zyklus(),
                          foundation::settings::programmPfad() + QStringLiteral("VRG7IXON.DAT"), Einheit(),
                          fuehler());
    static const bool bound = [] {
        tables::SystemTables().setChannelRegistrar(&setup);
        return true;
    }();
    (void)bound;
    return setup;
}

}  // namespace logger::setup
