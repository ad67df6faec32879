#pragma once
// The program folder and the files named after the executable.
//
// The program folder is the folder of the running executable, or the folder named by the environment
// variable VRG_PROGRAM_DIR when it is set (tests, and installations whose program folder is
// read-only). The variable is looked at on every call. Folders are returned with a trailing "/".

#include <QString>

namespace foundation::settings {

// Program folder with trailing "/".
QString programmPfad();

// The running executable's full path (found once; empty when neither the system nor Qt can tell).
const QString& executableFile();

// The executable's file name up to, not including, its first "." ("VRG7" for VRG7 and for VRG7.EXE,
// "My" for My.Prog).
QString exeBaseName();
// The same rule for any executable path; dots in folder names do not count.
QString exeBaseNameOf(const QString& exePath);

// Program folder + base name + ".INI" / ".USR". When a file of that name exists in another spelling
// of case (vrg7.ini), that file is returned.
QString returnIniFile();
QString returnUSRFile();
// Base name + ".EXE" (no folder).
QString myEXEFile();

// name with its extension (from the last "." of the file-name part) replaced by ext; ext is given with
// its dot (".INI"), a missing dot is added.
QString StandardEndung(const QString& name, const QString& ext);

// The folder of a file, without trailing separator ("" for a bare file name, "/" for the root).
QString returnpath(const QString& file);
// returnpath(file) + "/EmailAttachment.vrg": the attachment list beside a job file.
QString VRGfile(const QString& file);

}  // namespace foundation::settings
