#pragma once
// The main program's client of the backup module rlmback: it has the bus start the module, learns
// which members the module's automation object offers, and calls the few that the main window needs.
// When the module cannot be reached, backups are simply not made: every call then does nothing.
//
//     BackupClass().AddFileToBackup(savedFile);    // after a data part was saved
//     menu->setEnabled(BackupClass().CouldShowModul());
//
// Main thread only. Every call waits for its answer at most a short time, so a module that hangs
// cannot stop the program; starting the module may take longer, once, when the client is created.

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace foundation::backup_client {

class TBackupClass {
public:
    // How long a call waits for its answer, and how long the bus may take to start the module.
    static constexpr int kCallTimeoutMs = 2000;
    static constexpr int kStartTimeoutMs = 10000;

    // Creation: starts the module on bus, reads its member names and its version.
    explicit TBackupClass(const QDBusConnection& bus);
    ~TBackupClass();
    TBackupClass(const TBackupClass&) = delete;
    TBackupClass& operator=(const TBackupClass&) = delete;

    // Has the bus start the module (or finds it running); sets connected on success.
    void StartBackupModul();
    // Asks the module to show its window.
    void Show();
    // Queues fileName for backing up, when connected and [SYSTEM] Backup (default false) is set. An
    // error answer of the module goes to the error box (see setErrorBox).
    void AddFileToBackup(const QString& fileName);
    // Sets the module's interface language, when connected and the module offers "GuiLanguage".
    void SetLanguage(std::int32_t language);
    // 0 when not connected; 1 when the module has no "BackupVersion"; else the version it gave at
    // creation (0 when it gave none).
    std::int32_t BackupVersion() const { return backupVersion_; }
    // Whether the module was reached (the main window enables its backup command with it).
    bool CouldShowModul() const { return connected_; }
    void ReleaseBackupModule();

    // The method and property names of the module's interface, sorted without regard to case.
    const QStringList& memberNames() const { return memberNames_; }
    bool hasMember(const QString& name) const;

    // Shows the text of an AddFileToBackup error: the error's name, a line break and its message. The
    // program sets the dialog kit's error box (ui/backup_error_box.h); without one nothing is shown.
    void setErrorBox(std::function<void(const QString& text)> show) { errorBox_ = std::move(show); }

private:
    // Reads the member names from the object's introspection data; errors leave the list empty.
    void EnumInterface();
    std::int32_t readBackupVersion();
    bool call(const QString& member, const QVariantList& arguments, QString* errorText = nullptr);

    QDBusConnection bus_;
    QStringList memberNames_;
    bool connected_ = false;
    std::int32_t backupVersion_ = 0;
    std::function<void(const QString&)> errorBox_;
};

// The process-wide client on the session bus, created on first use.
TBackupClass& BackupClass();
// Frees it (program end); the next BackupClass() creates it anew.
void FreeBackupClass();

// [SYSTEM] Backup of the program's settings: whether saved data files go to the module.
bool SystemBackup();

// The member names in an introspection document of the object: the methods and properties of its
// interface kInterfaceName, sorted without regard to case, each once.
QStringList interfaceMembers(const QString& introspectionXml);

}  // namespace foundation::backup_client
