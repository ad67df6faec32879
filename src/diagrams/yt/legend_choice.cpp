#include "diagrams/yt/legend_choice.h"

#include "diagrams/diagrams_settings.h"
#include "foundation/text/lang.h"

namespace diagrams::legend {

namespace {

LegendConfiguration& standard() {
    static LegendConfiguration configuration = kEmptyLegend;
    return configuration;
}

}  // namespace

const std::array<QString, kLegendColumns>& legendEntryNames() {
    static const std::array<QString, kLegendColumns> names{
        QStringLiteral("VorgabeItem0TExtListBoxTfrmLegendenSelect"),
        QStringLiteral("VorgabeItem1TExtListBoxTfrmLegendenSelect"),
        QStringLiteral("VorgabeItem2TExtListBoxTfrmLegendenSelect"),
        QStringLiteral("VorgabeItem3TExtListBoxTfrmLegendenSelect"),
        QStringLiteral("VorgabeItem4TExtListBoxTfrmLegendenSelect"),
        QStringLiteral("VorgabeItem6TExtListBoxTfrmLegendenSelect"),
        QStringLiteral("VorgabeItem7TExtListBoxTfrmLegendenSelect")};
    return names;
}

std::uint8_t ReturnItemEntry(const QString& text) {
    // Compared without regard to case; no upper-casing first, which would turn "ß" into "SS".
    const QString& upper = text;
    if (upper.isEmpty())
        return kNoColumn;
    const auto& names = legendEntryNames();
    for (int code = 0; code < kLegendColumns; ++code) {
        // The language database knows every language's text while a form uses it; without it (at
        // start-up) the built-in text still recognises what the program wrote.
        if (!foundation::text::GetDBaseTextLanguageIndependant(names[code], upper).isEmpty() ||
            foundation::text::GetText(0, names[code]).compare(upper, Qt::CaseInsensitive) == 0)
            return static_cast<std::uint8_t>(code);
    }
    return kNoColumn;
}

LegendConfiguration ReturnSelectedLegendeConfig(const QStringList& entries) {
    LegendConfiguration configuration = kEmptyLegend;
    for (int pos = 0; pos < kLegendColumns && pos < entries.size(); ++pos)
        configuration[pos] = ReturnItemEntry(entries.at(pos));
    return configuration;
}

const LegendConfiguration& standardLegendConfiguration() {
    return standard();
}

void ReadStandard() {
    // A hand-edited section may list more than the seven columns a legend has: the rest is ignored.
    standard() = ReturnSelectedLegendeConfig(readLegendStandardEntries(kLegendColumns));
}

void writeStandard(const QStringList& entries) {
    writeLegendStandardEntries(entries);
    ReadStandard();
}

}  // namespace diagrams::legend
