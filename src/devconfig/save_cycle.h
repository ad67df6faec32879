#pragma once
// The rules of the cycle settings dialog: the measuring cycle the network allows, the saving mode of
// the three [ZYKLUS] saving values and the check of the number of cycles between saves.

#include "foundation/settings/accessors.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace logger::tables {
class TSystemtabelle;
}

namespace devconfig {

enum class SaveMode { Never = 0, AfterCycles = 1, PeriodicFiles = 2 };

// Periodic files when on, else after a number of cycles when on, else never.
SaveMode saveModeOf(const foundation::settings::SaveSettings& settings);

// Seconds of the measuring cycle: the greatest common storage rate of the logging channels of all
// tables, at least 1 s.
std::int32_t networkCycleSeconds(const logger::tables::TSystemtabelle& tables);

// The number of cycles between saves: a whole number from 1 to 32767 (the value is kept in 16 bits).
std::optional<std::int16_t> parseSaveAfter(const QString& text);

}  // namespace devconfig
