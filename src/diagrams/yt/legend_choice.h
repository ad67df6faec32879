#pragma once
// The legend columns a Y/t diagram shows, as eight codes (0 device address, 1 channel, 2 sensor type,
// 3 value, 4 unit, 5 description, 6 formula, 7 nothing; position 7 always 7), and the program-wide
// standard that new diagrams start with, kept in [LEGENDE] as COUNT and the entry texts "0", "1", ...
// in the language they were written in. No window here; the standard is read and written on the
// main thread.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace diagrams::legend {

using LegendConfiguration = std::array<std::uint8_t, 8>;
inline constexpr std::uint8_t kNoColumn = 7;
inline constexpr LegendConfiguration kEmptyLegend{7, 7, 7, 7, 7, 7, 7, 7};
// Positions 0 to 6 hold columns; the eighth stays empty.
inline constexpr int kLegendColumns = 7;

// The catalogue names of the dialog's entry texts, in code order (the comment entry, item 5, is no
// column and is left out).
const std::array<QString, kLegendColumns>& legendEntryNames();

// The code of an entry text, in any language the catalogue holds; 7 for an empty or unknown text.
std::uint8_t ReturnItemEntry(const QString& text);
// The codes of the texts at their positions; texts after the seventh are ignored.
LegendConfiguration ReturnSelectedLegendeConfig(const QStringList& entries);

// The standard configuration; empty until ReadStandard ran.
const LegendConfiguration& standardLegendConfiguration();
// Reads [LEGENDE] of the program's settings file into the standard configuration.
void ReadStandard();
// Replaces [LEGENDE] with the entry texts and reads the standard again.
void writeStandard(const QStringList& entries);

}  // namespace diagrams::legend
