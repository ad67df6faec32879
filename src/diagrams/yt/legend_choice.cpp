#include "diagrams/yt/legend_choice.h"

#include "foundation/settings/ini_document.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"

namespace diagrams::legend {

namespace {

const QString kLegendSection = QStringLiteral("LEGENDE");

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
    const foundation::settings::IniDocument doc =
        foundation::settings::IniFile(foundation::settings::returnIniFile()).load();
    const int count = static_cast<std::int16_t>(doc.value(kLegendSection, QStringLiteral("COUNT")).value_or(QString()).toInt());
    QStringList entries;
    // A hand-edited section may list more than the seven columns a legend has: the rest is ignored.
    for (int i = 0; i < count && i < kLegendColumns; ++i)
        entries << doc.value(kLegendSection, QString::number(i)).value_or(QString());
    standard() = ReturnSelectedLegendeConfig(entries);
}

void writeStandard(const QStringList& entries) {
    foundation::settings::IniFile(foundation::settings::returnIniFile())
        .update([&](foundation::settings::IniDocument& doc) {
            doc.eraseSection(kLegendSection);
            doc.setValue(kLegendSection, QStringLiteral("COUNT"), QString::number(entries.size()));
            for (qsizetype i = 0; i < entries.size(); ++i)
                doc.setValue(kLegendSection, QString::number(i), entries.at(i));
        });
    ReadStandard();
}

}  // namespace diagrams::legend
