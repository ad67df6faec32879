#pragma once
// The flow reports over a set-up of their own: the formula windows' rig (program folder, unit table,
// measurement set-up, line list with the formula machinery, device lines IX01M01 "°C" and IX01M02
// "%H"), a flow line IX01M03 in "L/S", a logger image of device 1 with its descriptions, a report list
// in the program folder, and the wizard's parts over all of it. Texts are German
// (tables/german_report_texts.h).

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/time/rlm.h"
#include "logger/images/image_factory.h"
#include "logger/images/ixon200.h"
#include "measuring/ui/formula/formula_window_rig.h"
#include "reports/flow/ui/report_form.h"
#include "reports/tables/alle_reports.h"
#include "reports/tables/german_report_texts.h"

#include <QAbstractButton>
#include <QDir>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace reports::flow::testing {

using measuring::formula::testing::FormulaWindowRig;
using measuring::line::TDLine;

inline constexpr std::uint16_t kFlowCode = 3;  // the unit code of "L/S" lines
inline constexpr int kFlowUnit = 5;            // "L/S" in the unit table

inline std::int32_t secs(int day, int month, int year, int hour = 0, int minute = 0) {
    return foundation::time::rlm().ConvertDateTimeToSecs(month, day, 0, minute, hour, year);
}
inline double dateValue(std::int32_t s) {
    return foundation::time::rlm().ConvertSecsToDateTimeValue(s);
}

class FlowRig {
public:
    FlowRig() {
        logger::setup::EinheitRecord u;
        u.setIndex(kFlowUnit);
        u.setName(QStringLiteral("L/S"));
        w.units->SaveToFilePos(u, kFlowUnit);
        measuring::services().unitOfCode = [](std::uint16_t code) {
            switch (code) {
                case measuring::formula::testing::kCelsiusCode:
                    return QString::fromUtf8("°C");
                case measuring::formula::testing::kHumidityCode:
                    return QStringLiteral("%H");
                case kFlowCode:
                    return QStringLiteral("L/S");
                default:
                    return QString();
            }
        };
        flow = &w.deviceLine(3, kFlowCode);

        w.tables.Add(QStringLiteral("Halle"));
        auto image = logger::images::createImageForTypeCode(1);
        image->Setkennung(1);
        image->SetGeraetebeschreibung("  Pumpwerk Nord                         ");
        image->SetKanalBeschreibung(1, " Zulauf Becken 1                        ");
        w.tables.addCanID(w.tables.GetHandle(0), 1, 1);
        w.tables.SetEEPromData(1, *image);

        parts.setup = w.setup.get();
        parts.lines = &w.f.rig.lines;
        parts.vars = &w.f.vars;
        parts.units = w.units.get();
        parts.sink = &w.f.sink;
        parts.systemTables = &w.tables;
        parts.reports = &reports;
    }
    ~FlowRig() = default;
    FlowRig(const FlowRig&) = delete;
    FlowRig& operator=(const FlowRig&) = delete;

    // value v every 10 minutes from `from` to `until`.
    static void fill(TDLine& line, double v, std::int32_t from, std::int32_t until) {
        for (std::int32_t t = from; t <= until; t += 600) {
            measuring::line::TWertRecord r;
            measuring::line::BelegeWertRecord(r, t, 0, v);
            line.AddDaten(line.getAnzahl() + 1, r);
        }
    }
    static std::int32_t handleOf(const TDLine& line) {
        return measuring::line::TDLineView(line).LineHandle();
    }
    // Formula channels in the set-up (device -1).
    int formulaChannels() const {
        int n = 0;
        for (int i = 0; i < w.setup->channelCount(); ++i) {
            n += w.setup->getpKanalrecord(i)->device() == -1 ? 1 : 0;
        }
        return n;
    }
    QString reportFile(const QString& name) const {
        tables::TSelbrookReportClass d;
        d.SetReportName(name);
        return d.CreateFileName();
    }

    // A wizard over the rig whose reports are kept, not previewed.
    std::unique_ptr<ui::TfrmReportForm> open() {
        auto wizard = std::make_unique<ui::TfrmReportForm>(parts, nullptr);
        wizard->showReport = [this](const FlowReportResult& result, QWidget*) { shown.push_back(result); };
        wizard->show();
        return wizard;
    }
    static void forwardTo(ui::TfrmReportForm& wizard, int page) {
        for (int guard = 0; wizard.page() < page && guard < 8; ++guard) {
            ASSERT_TRUE(wizard.forwardButton()->isEnabled()) << "stuck on page " << wizard.page();
            wizard.forwardButton()->click();
        }
        ASSERT_EQ(wizard.page(), page);
    }
    static void check(ui::TfrmReportForm& wizard, int row, bool on = true) {
        wizard.lineList()->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    FormulaWindowRig w;
    TDLine* flow = nullptr;
    tables::TAlleReports reports;
    FlowReportParts parts;
    std::vector<FlowReportResult> shown;

private:
    reports::testing::GermanReportTexts texts_;
};

}  // namespace reports::flow::testing
