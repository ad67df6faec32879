#pragma once
// The variables of the device documentation: what a field "[NAME]" of the report shows for the
// current device image and channel (or CAN display slot). A pure function of the image, the channel
// index, the title data, the sensor list, the unit table and the line list; the report asks it for
// every field it prints.

#include "logger/logger_settings.h"

#include <QString>

#include <optional>

namespace logger {
class LineList;
}
namespace logger::images {
class TIxon200;
}
namespace logger::setup {
class TEinheitDat;
}

namespace logger::images {
class tIxonSensoren;
}

namespace logger::tables {

struct DocumentationSources {
    DocumentationTitle title;
    const images::tIxonSensoren& sensorList;
    const setup::TEinheitDat& units;
    // The CAN display slots name the sensor kind of the data line they show; without a line list
    // every slot reads "- - -".
    LineList* lines = nullptr;
};

// The value of the variable name for the image at the 1-based channel index; without an image only
// the title data ("SYSTEM", "ANLAGE", "STANDORT") are answered. Names are compared upper-cased with the Windows-1252 rule ("ß" stays, so "Anschlußart" is
// "ANSCHLUßART"), except "CDSENSORTYP", which is compared as written. Nothing for names the report
// answers itself ("PAGE#", "TOTALPAGES", "DATE") and for unknown names.
std::optional<QString> documentationValue(const QString& name, const images::TIxon200* image, int channelIndex,
                                          const DocumentationSources& sources);

}  // namespace logger::tables
