#pragma once
// Five sum lines for the line selection list tests, whose texts come from the services: a name
// (column 0), a unit and a sensor text (one of them empty), and a description.

#include "measuring/line/line_fixture.h"
#include "measuring/lineselect/line_select_model.h"

#include <array>
#include <memory>
#include <vector>

namespace measuring::testing {

struct SelectionLineTexts {
    const char* name;
    const char* unit;
    const char* sensor;
};

inline constexpr std::array<SelectionLineTexts, 5> kSelectionLines{{
    {"charlie", "°C", "Pt100"},
    {"alpha", "%h", ""},  // no sensor text
    {"Beta", "°F", "Pt1000"},
    {"delta", "%H", "Cap"},
    {"echo", "°c", "Pt100"},
}};

class SelectionLines {
public:
    SelectionLines() {
        LineServices& s = services();
        s.channelDescription = [](std::int16_t, std::int16_t channel) { return text(-channel - 1).name; };
        s.unitName = [](std::int32_t unit) { return text(unit).unit; };
        s.derivedSensorName = [](std::int32_t sensor) { return text(sensor).sensor; };
        for (std::size_t i = 0; i < kSelectionLines.size(); ++i) {
            auto record = std::make_unique<TKanalRecord>(derivedRecord(-5, static_cast<std::int16_t>(-static_cast<int>(i) - 1)));
            record->setUnitIndex(static_cast<std::int32_t>(i));
            record->setSensorIndex(static_cast<std::int32_t>(i));
            record->setDescription(QStringLiteral("Description %1").arg(i));
            lines.push_back(std::make_unique<line::TDLine>(record.get()));
            records.push_back(std::move(record));
            source.push_back(lines.back().get());
        }
    }

    line::TDLine* line(int i) const { return lines[static_cast<std::size_t>(i)].get(); }
    // The numbers of the lines in the rows of the model, top to bottom.
    std::vector<int> rowOrder(const lineselect::LineSelectModel& model) const {
        std::vector<int> order;
        for (int r = 0; r < model.rowCount(); ++r) {
            for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
                if (lines[static_cast<std::size_t>(i)].get() == model.lineAt(r))
                    order.push_back(i);
            }
        }
        return order;
    }

    ScopedServices scoped;
    std::vector<std::unique_ptr<TKanalRecord>> records;
    std::vector<std::unique_ptr<line::TDLine>> lines;
    lineselect::LineList source;

private:
    struct Texts {
        QString name, unit, sensor;
    };
    static Texts text(int i) {
        const SelectionLineTexts& t = kSelectionLines[static_cast<std::size_t>(i)];
        return {QString::fromUtf8(t.name), QString::fromUtf8(t.unit), QString::fromUtf8(t.sensor)};
    }
};

}  // namespace measuring::testing
