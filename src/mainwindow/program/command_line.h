#pragma once
// The command line of VRG7. One parser serves both scans: the program entry's, before any window
// exists (which window, which title, splash or not), and the main window's, while it is created (the
// document to open, "/C", "/I" and the job of a job instance).
//
// A parameter is taken with at most 255 characters. It is a switch only when it equals one as a
// whole, in any case ("/c", "/MKT"); everything else is a file name and stays as it was typed, so a
// path such as /home/user/Cfg/Ist/x.vrg is a document, not the switches "/C" and "/I".

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace mainwindow {

inline constexpr int kMaxParameterLength = 255;

enum class Switch { NS, C, I, Y, EVPR, MKT, FCP, RPDFCP, EMAIL, DBF };

struct Parameter {
    QString text;                 // as typed, cut to kMaxParameterLength
    std::optional<Switch> flag;   // the switch it names, if any
};

// The switch a parameter names, if any.
std::optional<Switch> switchOf(const QString& parameter);
// The parameters after the program name.
std::vector<Parameter> parseCommandLine(const QStringList& parameters);

// The entry's scan.
struct EntrySwitches {
    bool normalStart = true;     // cleared by every job switch and by "/Y"
    bool noSplash = false;       // "/NS", every job switch, "/Y"
    bool valueListOnly = false;  // "/Y"
    bool evprJob = false;
    bool dbfJob = false;
    bool mktJob = false;
    // The last parameter that names an existing file once "/Y" or "/EVPR" was seen.
    QString jobFileName;
};
EntrySwitches scanForEntry(const std::vector<Parameter>& parameters,
                           const std::function<bool(const QString&)>& fileExists);

// The application title: "MKT Report" for an MKT job, else "Corvada".
QString applicationTitle(const EntrySwitches& entry);

// The main window's scan.
struct MainSwitches {
    bool configOnly = false;        // "/C": the document's data are dropped after opening
    bool restartRequested = false;  // "/I": restart after an interruption
    QString missingDocument;        // a document named on the command line that is not there
    bool jobEvpr = false;
    bool jobFcp = false;
    bool jobEmail = false;
    bool jobRpdFcp = false;
    bool jobDbf = false;
    bool jobMkt = false;
    QString documentToOpen;  // the existing document file, empty when none was named

    // A job instance (`isSecondCopyForEvaluation`).
    bool isSecondCopyForEvaluation() const {
        return jobEvpr || jobFcp || jobEmail || jobRpdFcp || jobDbf || jobMkt;
    }
};
// findDocument: the existing file a document parameter names, or empty.
MainSwitches scanForMainWindow(const std::vector<Parameter>& parameters,
                               const std::function<QString(const QString&)>& findDocument);

// The document a parameter names: its extension replaced by ".VRG" (added when it has none), found
// in its folder without regard to case. Empty when there is no such file.
QString findDocumentFile(const QString& parameter);

}  // namespace mainwindow
