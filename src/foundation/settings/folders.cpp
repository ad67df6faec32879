/*
 * Turns a kind number into a folder, taken from the INI file or from a default below the program
 * folder, and stores changed folders. The number indexes a fixed table, so both functions check
 * its range first. One process-wide flag can hold back folder creation whatever the caller asks
 * for.
 */
#include "foundation/settings/folders.h"

#include "foundation/settings/ini.h"
#include "foundation/settings/program_folder.h"

#include <QDir>

#include <array>
#include <atomic>

namespace foundation::settings {
namespace {

struct FolderKind {
    const char* key;
    const char* folder;
    bool settable;
};

// The position in the table is the kind number, so entries must not be reordered. Entry 0 holds
// null pointers and only fills the place; the range checks keep it from being used.
constexpr std::array<FolderKind, 21> kKinds = {{
    {nullptr, nullptr, false},   {"DATA", "Data", true},         {"CONFIG", "Config", true},
    {"EXPORT", "Export", true},  {"DIASAVE", "Data", true},      {"RULESSAVE", "Rules", true},
    {"VARSSAVE", "Vars", true},  {"PICTURES", "Pictures", true}, {"MLSSLS", "Listen", true},
    {"BACKUP", "Backup", true},  {"Print", "Print", true},       {"IXON", "Ixon", true},
    {"TEMP", "Temp", true},      {"EXTEXP", "Expconf", false},   {"WEB", "Web", true},
    {"EVDB", "Db", false},       {"MREPORT", "mReport", false},  {"LAYOUTS", "Layouts", true},
    {"MKT", "Mkt-Config", true}, {"EXC", "RunErrors", false},    {"XML", "XML", false},
}};

const QString kSection = QStringLiteral("PATHS");

std::atomic<bool> creationAllowed{true};

}  // namespace

void setFolderCreationAllowed(bool allowed) {
    creationAllowed = allowed;
}

bool folderCreationAllowed() {
    return creationAllowed;
}

QString welcherPfad(int kind, bool create) {
    if (kind <= 0 || kind >= static_cast<int>(kKinds.size())) {
        return programmPfad();
    }
    const FolderKind& k = kKinds[kind];
    const QString fallback = programmPfad() + QLatin1String(k.folder);
    QString folder = ReadIniString(kSection, QLatin1String(k.key), fallback);
    // An empty entry would put files into the root or the working folder; the default is meant.
    if (folder.trimmed().isEmpty()) {
        // The default is only returned here; the empty entry in the file stays as it is.
        folder = fallback;
    }
    if (create && creationAllowed) {
        QDir().mkpath(folder);
    }
    return folder;
}

void SetWelcherPfad(int kind, const QString& folder) {
    if (kind <= 0 || kind >= static_cast<int>(kKinds.size()) || !kKinds[kind].settable) {
        return;
    }
    QString value = folder;
    // The length test keeps a lone "/", which would otherwise be stored as an empty text and read
    // back as the default folder.
    if (value.size() > 1 && (value.endsWith(u'/') || value.endsWith(u'\\'))) {
        value.chop(1);
    }
    WriteIniString(kSection, QLatin1String(kKinds[kind].key), value);
}

}  // namespace foundation::settings
