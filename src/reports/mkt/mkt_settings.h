#pragma once
// The MKT wizard's keys in the program INI file ([MKT]): what the wizard chose when it last closed.
// Read when the wizard opens, written when it closes; writers throw IniWriteError when the file
// cannot be written.

#include <QString>

namespace reports::mkt {

// CreationType 1: the wizard opens on "load a report" with the last report chosen (0 by default).
bool readMktLoadsLastReport();
// LastReportName, empty by default.
QString readMktLastReportName();

struct MktWizardChoice {
    bool onlyTemperatureChannels = true;  // OnlyTempChannels
    bool loadReport = false;              // CreationType 1 / 0
    QString reportName;                   // LastReportName
};
// The three keys in this order.
void writeMktWizardChoice(const MktWizardChoice& choice);

}  // namespace reports::mkt
