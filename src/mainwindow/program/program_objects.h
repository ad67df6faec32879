#pragma once
// The program-wide objects of VRG7, made before any window exists in the order of the parts they
// belong to, and freed in the reverse order when the program ends: the instance marker, the date and
// time service, the system tables, the event store (the empty store for a job copy of "/MKT" or
// "/EMAIL" beside a running instance), the notification hub with the save settings and the user
// accounts, then the line list. The formula stores, the actuator manager, the alarm client, the hot
// keys and the exports join this order when their parts come into the program.
//
// Making them also plugs the program's own services into the services of each library
// (foundation/services.h, logger/services.h, measuring/services.h, the event store's).

#include "mainwindow/program/main_settings.h"

#include <QStringList>

#include <memory>

namespace measuring::formula {
class FormulaLines;
}

namespace mainwindow {

class ProgramObjects {
public:
    // parameters: the command line without the program name.
    explicit ProgramObjects(const QStringList& parameters);
    ~ProgramObjects();
    ProgramObjects(const ProgramObjects&) = delete;
    ProgramObjects& operator=(const ProgramObjects&) = delete;

    // False when no event store could be connected: the caller shows events::noConnectionMessage()
    // and ends with events::kNoConnectionExitCode.
    bool eventStoreConnected() const { return eventStore_; }
    const InstallationOptions& options() const { return options_; }

private:
    InstallationOptions options_;
    bool marker_ = false;
    bool eventStore_ = false;
    bool settings_ = false;
    bool accountsFactory_ = false;  // the user accounts were switched on here
    struct Bridges;
    std::unique_ptr<Bridges> bridges_;
};

// The formula lines of the program's objects while they exist (null before and after).
measuring::formula::FormulaLines* programFormulaLines();

}  // namespace mainwindow
