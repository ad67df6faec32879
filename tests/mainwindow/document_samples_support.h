#pragma once
// A small measurement set-up with samples, for the tests that save, open or hand on documents.

#include "logger/images/image_factory.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/systemtabelle.h"
#include "measuring/list/multi_line.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace mainwindow_test {

// A set-up of one two-channel logger with its lines, each holding samples at 100, 110, ... .
inline void buildSetUp(int samples) {
    logger::setup::DArudezo& setup = logger::setup::MeasurementSetup();  // keeps the channels
    logger::tables::TSystemtabelle& tables = logger::tables::SystemTables();
    const std::int32_t handle = tables.GetHandle(tables.Add(QStringLiteral("Netz")));
    auto image = logger::images::createImageForTypeCode(1);
    for (int n = 1; n <= 2; ++n) {
        image->getKanal(n)->setLoggingModus(1);
        image->getKanal(n)->setSpeicherModus(1);
        image->getKanal(n)->setDarstellungsgroesse_min(0.0f);
        image->getKanal(n)->setDarstellungsgroesse_max(100.0f);
    }
    tables.addCanID(handle, 1, 1);
    tables.SetEEPromData(1, *image);
    tables.IterateEntrys();
    setup.createLines();
    for (const auto& line : measuring::list::MultiLine().snapshot()) {
        if (line->getKanalNumber() > 100)
            continue;  // the minimum and maximum series of a channel that stores only its values
        for (int i = 0; i < samples; ++i) {
            measuring::line::TWertRecord r;
            measuring::line::BelegeWertRecord(r, 100 + 10 * i, 0, i * 1.5);
            line->AddDatenNoAction(line->getAnzahl() + 1, r);
        }
    }
}

inline std::vector<std::pair<std::int32_t, double>> allSamples() {
    std::vector<std::pair<std::int32_t, double>> out;
    for (const auto& line : measuring::list::MultiLine().snapshot()) {
        for (std::int32_t i = 1; i <= line->getAnzahl(); ++i) {
            measuring::line::TWertRecord r;
            line->getDaten(i, r);
            out.emplace_back(r.Zeit, r.Wert);
        }
    }
    return out;
}

}  // namespace mainwindow_test
