#pragma once
// The export settings of the program INI file that the dialog "Definition der Exporte" edits: which
// export runs, the period of its files, how its lines are put together, the one-shot request to
// start the export marks anew, when it runs and where its files go.


#include <QString>

#include <cstdint>
#include <vector>

namespace reports::exports {

// [EXTEXPORT] EXTCONFIG: how the lines are put together.
enum class ExportComposition : std::int16_t {
    AllLinesInOneFile = 1,  // "Alle Kanäle in eine Datei"
    PerNetwork = 2,         // "Export nach Systemtabellen"
    Definitions = 3,        // "Freie Konfiguration"; any other stored value reads as this
};

struct ExportSettings {
    bool extended = false;    // [EXTEXPORT] EXTENDED 1: "Erweiterte Exportfunktion"
    std::int16_t format = 0;  // [EXTEXPORT] EXTFORMAT: 0 one file, 1 days, 2 weeks, 3 months
    ExportComposition composition = ExportComposition::AllLinesInOneFile;
    bool resetFlags = false;             // [EXTEXPORT] RESETFLAGS
    bool afterAutomaticReadout = false;  // [AUTOSP] ASCII
    bool duringMeasurement = false;      // [ZYKLUS] USEASCII
    QString folder;                      // folder kind 3
};

ExportSettings readExportSettings();
// The single keys, for the export and the read-out that read them when they run.
bool readExtendedExport();                 // EXTENDED is 1
std::int16_t readExportFormat();           // EXTFORMAT, 0
std::int16_t readExportCompositionCode();  // EXTCONFIG as stored, 1
bool readResetExportFlags();               // RESETFLAGS, false
void writeResetExportFlags(bool on);
// [GWL] PRINT, false: a finished part file is printed (the periodic files dialog sets it).
bool readPrintPartFiles();
void writePrintPartFiles(bool on);
// Throws IniWriteError when the program INI file cannot be written.
void writeExportSettings(const ExportSettings& settings);

}  // namespace reports::exports
