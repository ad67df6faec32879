#pragma once
// The session bus the running program meets: a private dbus-daemon on which the built rlmback is
// registered as an installation registers it ("rlmback --register"), so that the program's own start
// has the bus start the backup module. The module has a program folder of its own beside the
// program's: its settings (copying running, the backup folder) and its language database.
// Made after the application object and before the program's first use of the session bus.

#include <QString>

#include <memory>

namespace acceptance {

class BackupBus {
public:
    BackupBus();
    ~BackupBus();
    bool ready() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    // Where the module copies the files it is handed.
    QString backupFolder() const;
    // Whether the module serves its automation object on the bus now.
    bool moduleOnBus() const;
    // How many "Show" calls (the module's window brought up) the module answered without an error,
    // as the bus's monitor saw them.
    int showsAnswered() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    QString error_;
};

// The one made for the program; null when none was made.
BackupBus* backupBus();

}  // namespace acceptance
