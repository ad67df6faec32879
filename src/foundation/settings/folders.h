#pragma once
// Folder kinds of section "PATHS": where each kind of file goes. Kind 0 is the program folder itself;
// kinds 1..20 have a key in "PATHS" and a default sub-folder of the program folder:
//   1 DATA Data, 2 CONFIG Config, 3 EXPORT Export, 4 DIASAVE Data, 5 RULESSAVE Rules, 6 VARSSAVE Vars,
//   7 PICTURES Pictures, 8 MLSSLS Listen, 9 BACKUP Backup, 10 Print Print, 11 IXON Ixon, 12 TEMP Temp,
//   13 EXTEXP Expconf*, 14 WEB Web, 15 EVDB Db*, 16 MREPORT mReport*, 17 LAYOUTS Layouts,
//   18 MKT Mkt-Config, 19 EXC RunErrors*, 20 XML XML*          (* cannot be changed by SetWelcherPfad)


#include <QString>

namespace foundation::settings {

// Kind 0: programmPfad() (with trailing "/"). Kinds 1..20: the stored folder, as stored, or the default
// (program folder + sub-folder, no trailing "/") when the key is missing or empty. Any other kind is
// treated as kind 0. With create set, the folder and its missing parents are made, unless folder
// creation is forbidden (see below); a failed creation is silent.
QString welcherPfad(int kind, bool create);

// Stores folder (one trailing separator removed, otherwise as given) under the kind's key. Kinds that
// cannot be changed are left alone. Throws IniWriteError when the INI file cannot be written.
void SetWelcherPfad(int kind, const QString& folder);

// Folder creation by welcherPfad is allowed by default; the start-up reading of the program-wide
// settings forbids it while it runs and allows it again when done.
void setFolderCreationAllowed(bool allowed);
bool folderCreationAllowed();

}  // namespace foundation::settings
