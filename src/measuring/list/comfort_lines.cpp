/*
 * Turns four chosen lines and three comfort parameters into two computed channels. addComfortLines
 * first turns away incomplete parameters; addComputedLine then puts a record into the set-up, has
 * the set-up create its lines and looks the new line up by that record. Each line found is given
 * its inputs: the air velocity line for the turbulence, the whole parameter set for the PD value.
 */
#include "measuring/list/comfort_lines.h"

#include "foundation/time/markers.h"
#include "logger/setup/darudezo.h"
#include "measuring/line/dline.h"
#include "measuring/list/multi_line.h"


namespace measuring::list {

namespace {

// The set-up's further constants of the two computed channels.
constexpr double kComfortScale = 1.0;
constexpr std::int32_t kComfortUnit = 4;
constexpr std::int8_t kTurbulenceMode = -30;
constexpr std::int8_t kPdValueMode = -10;

line::TDLine* addComputedLine(const DerivedLineTarget& target, std::uint16_t address, std::int16_t number,
                              const QString& description, const QString& shortName, std::int8_t mode) {
    TKanalRecord* record = nullptr;
    // The casts keep the bit pattern: address 65530 reaches the set-up as -6 and 65532 as -4, mode
    // -30 as 226 and -10 as 246.
    if (!target.setup.AddToKanalListe(static_cast<std::int16_t>(address), number, 0, kComfortUnit, 0.0,
                                      kComfortScale, foundation::time::kNoValue, foundation::time::kNoValue, 0,
                                      shortName, QString(), description, QString(),
                                      static_cast<std::uint8_t>(mode), &record)) {
        return nullptr;
    }
    // findeKanal compares the record pointer with the lines in the list, so the lines have to be
    // created first.
    target.setup.createLines();
    return target.lines.findeKanal(record);
}

}  // namespace

int addComfortLines(const DerivedLineTarget& target, const line::TPdParams& params) {
    // Both checks run before a record is added, so a refused call leaves set-up and list
    // unchanged.
    for (double value : {params.clothing, params.metabolicRate, params.externalWork})
        if (value == foundation::time::kNoValue)
            return 0;
    for (std::int32_t handle : {params.airTemperatureLine, params.radiantTemperatureLine, params.airVelocityLine,
                                params.humidityLine})
        if (handle == -1)
            return 0;
    int made = 0;
    // The two channels do not depend on each other: a refused turbulence record still lets the PD
    // value be made, so the answer is 0, 1 or 2.
    if (line::TDLine* turbulence =
            addComputedLine(target, kTurbulenceAddress, target.setup.FindeErsteTURBUNummer(),
                            QStringLiteral("Turbulenzgrad"), QStringLiteral("T"), kTurbulenceMode)) {
        turbulence->setMeanAirChannel(params.airVelocityLine);
        ++made;
    }
    if (line::TDLine* pdValue = addComputedLine(target, kPdValueAddress, target.setup.FindeErstePdWertNummer(),
                                                QStringLiteral("Predicted Percent of Dissatisfied (PPD)"),
                                                QStringLiteral("PD"), kPdValueMode)) {
        pdValue->setPdWertVars(params);
        ++made;
    }
    return made;
}

int addComfortLinesToProgram(const line::TPdParams& params) {
    return addComfortLines({logger::setup::MeasurementSetup(), MultiLine()}, params);
}

}  // namespace measuring::list
