#pragma once
// Source lines for the averaging and sum dialogs: formula lines of the program's measurement set-up
// and line list, each holding samples every ten minutes from kFirstSample on, with the line list
// plugged into the set-up as the program does.

#include "editor_ui_support.h"
#include "foundation/settings/ini.h"
#include "logger/services.h"
#include "logger/setup/darudezo.h"
#include "measuring/line/dline.h"
#include "measuring/line/value_record.h"
#include "measuring/list/logger_line_list.h"
#include "measuring/list/multi_line.h"
#include "measuring/services.h"

#include <vector>

namespace measuring::editors::testing {

// A midnight on the system time scale (a whole number of days).
inline constexpr std::int32_t kFirstSample = 883612800;
inline constexpr std::int32_t kSampleStep = 600;

class DerivedLinesTest : public EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        logger::loggerServices().lineList = &bridge_;
        halvorSpecBefore_ = services().options.isHalvorSpec;
    }
    void TearDown() override {
        list::MultiLine().ClearListe();
        logger::setup::MeasurementSetup().Neu();
        logger::loggerServices().lineList = nullptr;
        services().options.isHalvorSpec = halvorSpecBefore_;
        EditorWindowTest::TearDown();
    }

    // count formula lines, each with samples values 1, 2, 3, ... every ten minutes.
    std::vector<line::TDLine*> addSourceLines(int count, int samples) {
        logger::setup::DArudezo& setup = logger::setup::MeasurementSetup();
        std::vector<TKanalRecord*> records;
        for (int n = 1; n <= count; ++n) {
            TKanalRecord* record = nullptr;
            setup.AddToKanalListe(-1, static_cast<std::int16_t>(-n), 0, 0, 0.0, 1.0, 1.7e308, 1.7e308, 0,
                                  QStringLiteral("F%1").arg(n), QStringLiteral("l"),
                                  QStringLiteral("Quelle %1").arg(n), QString(), 0, &record);
            records.push_back(record);
        }
        setup.createLines();
        std::vector<line::TDLine*> lines;
        for (TKanalRecord* record : records) {
            line::TDLine* l = list::MultiLine().findeKanal(record);
            for (int i = 0; i < samples; ++i) {
                line::TWertRecord r;
                line::BelegeWertRecord(r, kFirstSample + kSampleStep * i, 0, 1.0 + i);
                l->AddDatenNoAction(l->getAnzahl() + 1, r);
            }
            lines.push_back(l);
        }
        return lines;
    }
    // The lines of a derived kind (-3 average, -5 sum) in list order.
    static std::vector<line::TDLine*> linesOfKind(std::int16_t kind) {
        std::vector<line::TDLine*> out;
        for (const auto& l : list::MultiLine().snapshot()) {
            if (l->kanalRecord() && l->kanalRecord()->device() == kind)
                out.push_back(l.get());
        }
        return out;
    }

private:
    list::LoggerLineList bridge_{list::MultiLine()};
    bool halvorSpecBefore_ = false;
};

}  // namespace measuring::editors::testing
