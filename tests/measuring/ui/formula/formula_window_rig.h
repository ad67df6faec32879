/*
 * Builds a temporary program folder, fills a unit table in it, creates the measurement set-up and
 * points the global services at these objects. The line list, the variables and the store are
 * handed to the windows under test through `parts`. The constructor does the whole wiring, so a
 * test only adds lines and drives widgets. The destructor puts back the previous global line list
 * and empties the rig's own.
 */
#pragma once
// The formula windows over a set-up of their own: a program folder with a unit table, a measurement
// set-up whose lines go into a line list of the test, the formula machinery over that list, and
// device lines IX01M01 ("°C"), IX01M02 ("%H") and, when asked, IX01M03 ("°C").

#include "foundation/dialogs/dialog_test_support.h"
#include "logger/services.h"
#include "logger/setup/cycle_settings.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/sensor_table.h"
#include "logger/setup/unit_table.h"
#include "logger/tables/systemtabelle.h"
#include "measuring/formula/formula_lines_fixture.h"
#include "measuring/list/logger_line_list.h"
#include "measuring/ui/formula/formula_entry.h"
#include "measuring/ui/formula/win_calc_error.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace measuring::formula::testing {

// Codes that deviceLine gives a channel and the unitOfCode lookup turns back into text; any other
// code yields an empty string.
inline constexpr std::uint16_t kCelsiusCode = 1;
inline constexpr std::uint16_t kHumidityCode = 2;

class FormulaWindowRig {
public:
    // The tables come first because the set-up is built from them, and `parts` is filled last,
    // when the objects it points to exist.
    FormulaWindowRig() {
        dialogs_test::ensureApplication();
        qputenv("VRG_PROGRAM_DIR", folder.path().toUtf8());
        const QString dir = folder.path() + QLatin1Char('/');
        units = std::make_unique<logger::setup::TEinheitDat>(dir + "VRGEINH.DAT");
        const char* names[] = {"°C", "%H", "g/m³", "g/Kg"};
        // Index and file position both count from 1: i = 0 stores "°C" as unit 1, i = 3 stores
        // "g/Kg" as unit 4.
        for (int i = 0; i < 4; ++i) {
            logger::setup::EinheitRecord u;
            u.setIndex(i + 1);
            u.setName(QString::fromUtf8(names[i]));
            units->SaveToFilePos(u, i + 1);
        }
        sensors = std::make_unique<logger::setup::TFuehlerDat>(dir + "VRGFUEHL.DAT");
        setup = std::make_unique<logger::setup::DArudezo>(tables, cycle, dir + "VRG7IXON.DAT", *units, *sensors);
        loggerList = std::make_unique<list::LoggerLineList>(f.rig.lines);
        savedLineList_ = logger::loggerServices().lineList;
        logger::loggerServices().lineList = loggerList.get();

        LineServices& s = services();
        s.unitName = [this](std::int32_t unit) { return units->RTEinheitDat(unit); };
        s.unitOfCode = [](std::uint16_t code) {
            return code == kCelsiusCode    ? QString::fromUtf8("°C")
                   : code == kHumidityCode ? QStringLiteral("%H")
                                           : QString();
        };
        deviceLine(1, kCelsiusCode);
        deviceLine(2, kHumidityCode);

        parts.setup = setup.get();
        parts.lines = &f.rig.lines;
        parts.vars = &f.vars;
        parts.units = units.get();
        parts.store = &store;
        ui::installFormulaErrorWindow();
    }
    // Runs before any member is destroyed, so the global pointer leaves loggerList while that
    // object still exists.
    ~FormulaWindowRig() {
        ui::removeFormulaErrorWindow();
        logger::loggerServices().lineList = savedLineList_;
        f.rig.lines.FreeListe();
        qunsetenv("VRG_PROGRAM_DIR");
    }
    FormulaWindowRig(const FormulaWindowRig&) = delete;
    FormulaWindowRig& operator=(const FormulaWindowRig&) = delete;

    // Adds a line of device 1: deviceLine(2, kHumidityCode) gives channel 2 with "%H".
    line::TDLine& deviceLine(std::int16_t channel, std::uint16_t unitCode) {
        TestChannel& c = f.rig.channel();
        c.unitCode = unitCode;
        return f.rig.add(1, channel, c);
    }
    // Formulas are looked up as device -1 with the negated number as channel, so formula 3 is (-1,
    // -3).
    logger::setup::TKanalRecord* formulaRecord(int number) const {
        return setup->FindeKanalRecord(-1, static_cast<std::int16_t>(-number));
    }
    line::TDLine* formulaLine(int number) {
        return f.rig.lines.FindALineByDeviceAndChannel(-1, -number);
    }

    // A missing button fails the test but leaves only this function; the caller carries on.
    static void press(QWidget* window, const char* name) {
        auto* b = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // Joins the texts of all labels at any depth, with no separator between them.
    static QString boxText(QWidget* box) {
        QString text;
        for (const QLabel* l : box->findChildren<QLabel*>()) {
            text += l->text();
        }
        return text;
    }

    // Declared first because the initialiser of store reads its path, and so destroyed last.
    QTemporaryDir folder;
    FormulaLinesRig f;
    logger::tables::TSystemtabelle tables;
    logger::setup::TZyklus cycle;
    std::unique_ptr<logger::setup::TEinheitDat> units;
    std::unique_ptr<logger::setup::TFuehlerDat> sensors;
    std::unique_ptr<logger::setup::DArudezo> setup;
    std::unique_ptr<list::LoggerLineList> loggerList;
    TFormelDat store{folder.path() + QLatin1Char('/')};
    ui::FormulaEntryParts parts;

private:
    logger::LineList* savedLineList_ = nullptr;
};

}  // namespace measuring::formula::testing
