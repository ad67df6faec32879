#pragma once
// The export definitions as a dialog found them, for a dialog whose sub-dialog ("Exportkonfiguration")
// stores them on its own OK: the outer dialog's cancel puts back "ExtExport.INI" and every ".EXP" file
// of the folder byte for byte (a file made since goes again) and reads the collection from them anew,
// so that the program's end does not write the cancelled definitions after all.
//
// Main thread only.

#include <QByteArray>
#include <QString>

#include <map>

namespace reports::exports {

class tExportCollection;

class DefinitionsCheckpoint {
public:
    explicit DefinitionsCheckpoint(tExportCollection& collection);

    // The files as found and the collection read from them; false when no file had changed.
    bool restore();

private:
    // The bytes of "ExtExport.INI" and of the ".EXP" files of the folder, by file name.
    std::map<QString, QByteArray> filesNow() const;

    tExportCollection& collection_;
    std::map<QString, QByteArray> found_;
};

}  // namespace reports::exports
