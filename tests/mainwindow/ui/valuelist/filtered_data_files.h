#pragma once
// Data files for the filtered value list: one two-channel logger's set-up saved as real measurement
// documents, each file with samples at its own times (value = hours after 5 March 2026 00:00).
// Needs the program-wide objects (mainwindow::ProgramObjects) while it writes.

#include "foundation/time/rlm.h"
#include "logger/images/image_factory.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/documents/documents.h"
#include "measuring/line/dline.h"
#include "measuring/line/value_record.h"
#include "measuring/list/multi_line.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace filtered_list_testing {

inline std::int32_t march(int day, int hour, int minute = 0) {
    return foundation::time::rlm().ConvertDateTimeToSecs(3, day, 0, minute, hour, 2026);
}

inline double hoursAfterMarch5(std::int32_t time) {
    return (time - march(5, 0)) / 3600.0;
}

// Saves the set-up with channels 1 and 2 holding a sample at each time; the document starts empty.
inline void writeDataFile(const QString& file, const std::vector<std::int32_t>& times) {
    mainwindow::DocumentHost host;
    mainwindow::TDocuments documents(host);
    documents.ZustandNeu();
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    const std::int32_t table = tables.GetHandle(tables.Add(QStringLiteral("Netz")));
    auto image = logger::images::createImageForTypeCode(1);
    for (int n = 1; n <= 2; ++n) {
        image->getKanal(n)->setLoggingModus(1);
        image->getKanal(n)->setSpeicherModus(1);
        image->getKanal(n)->setDarstellungsgroesse_min(-100.0f);
        image->getKanal(n)->setDarstellungsgroesse_max(100.0f);
    }
    tables.addCanID(table, 1, 1);
    tables.SetEEPromData(1, *image);
    tables.IterateEntrys();
    logger::setup::MeasurementSetup().createLines();
    for (const auto& line : measuring::list::MultiLine().snapshot()) {
        if (line->getKanalNumber() > 100)
            continue;  // the minimum and maximum series of a channel that stores only its values
        for (const std::int32_t time : times) {
            measuring::line::TWertRecord r;
            measuring::line::BelegeWertRecord(r, time, 0, hoursAfterMarch5(time));
            line->AddDatenNoAction(line->getAnzahl() + 1, r);
        }
    }
    documents.setName(file);
    ASSERT_TRUE(documents.SpeichereDatei());
    documents.ZustandNeu();
}

// The handles of the lines of channels 1 and 2 in the set-up of writeDataFile.
inline std::vector<std::int32_t> dataFileLineHandles(const QString& file) {
    mainwindow::DocumentHost host;
    mainwindow::TDocuments documents(host);
    documents.setName(file);
    std::vector<std::int32_t> handles;
    if (documents.OeffneDatei())
        for (const auto& line : measuring::list::MultiLine().snapshot())
            if (line->getKanalNumber() <= 100)
                handles.push_back(line->identity().LineHandle);
    documents.ZustandNeu();
    return handles;
}

}  // namespace filtered_list_testing
