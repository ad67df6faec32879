/*
 * Turns the saving settings, the channels' storage rates and a typed number into the values of the
 * cycle dialog.
 */
#include "devconfig/save_cycle.h"

#include "foundation/time/cycle_seconds.h"
#include "logger/tables/systemtabelle.h"

#include <limits>

namespace devconfig {

SaveMode saveModeOf(const foundation::settings::SaveSettings& settings) {
    if (settings.saveAsPart)
        return SaveMode::PeriodicFiles;
    return settings.saveAfterInit ? SaveMode::AfterCycles : SaveMode::Never;
}

std::int32_t networkCycleSeconds(const logger::tables::TSystemtabelle& tables) {
    return foundation::time::CalcBrannorCycle(tables.getSmallestSaveRate());
}

std::optional<std::int16_t> parseSaveAfter(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Text such as " 12 " gives 12, while an empty text or 32768 gives no value; the range test
    // must precede the cast, as 16 bits end at 32767.
    if (!ok || value < 1 || value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

}  // namespace devconfig
