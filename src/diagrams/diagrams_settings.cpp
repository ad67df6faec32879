/*
 * Translates two INI sections into string lists and back. Readers take a missing key as empty text
 * and a missing or non-numeric COUNT as 0. Writers erase the section and fill it again inside one
 * update, and the numbering must match on both sides: legend entries start at 0, masks at H1.
 */
#include "diagrams/diagrams_settings.h"

#include "foundation/settings/ini_document.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folder.h"

#include <cstdint>

namespace diagrams {

namespace {
namespace fs = foundation::settings;
const QString kLegendSection = QStringLiteral("LEGENDE");
const QString kMaskSection = QStringLiteral("DATETIMEFORMAT");
}  // namespace

QStringList readLegendStandardEntries(int atMost) {
    const fs::IniDocument doc = fs::IniFile(fs::returnIniFile()).load();
    // The cast wraps large numbers: 40000 becomes -25536, and the loop then reads nothing.
    const int count =
        static_cast<std::int16_t>(doc.value(kLegendSection, QStringLiteral("COUNT")).value_or(QString()).toInt());
    QStringList entries;
    for (int i = 0; i < count && i < atMost; ++i)
        entries << doc.value(kLegendSection, QString::number(i)).value_or(QString());
    return entries;
}

void writeLegendStandardEntries(const QStringList& entries) {
    fs::IniFile(fs::returnIniFile()).update([&](fs::IniDocument& doc) {
        // Without erasing first, going from five entries to three would leave the old keys 3 and 4
        // behind.
        doc.eraseSection(kLegendSection);
        doc.setValue(kLegendSection, QStringLiteral("COUNT"), QString::number(entries.size()));
        for (qsizetype i = 0; i < entries.size(); ++i)
            doc.setValue(kLegendSection, QString::number(i), entries.at(i));
    });
}

QStringList readDateMaskEntries(const QString& iniFile) {
    const fs::IniDocument doc = fs::IniFile(iniFile).load();
    const int count = doc.value(kMaskSection, QStringLiteral("COUNT")).value_or(QString()).toInt();
    QStringList masks;
    // A gap in the numbering yields an empty string, so the result has COUNT elements;
    // loadDateMasks drops the empty ones.
    for (int i = 1; i <= count; ++i)
        masks << doc.value(kMaskSection, QStringLiteral("H%1").arg(i)).value_or(QString());
    return masks;
}

void writeDateMaskEntries(const QString& iniFile, const QStringList& masks) {
    fs::IniFile(iniFile).update([&](fs::IniDocument& doc) {
        doc.eraseSection(kMaskSection);
        doc.setValue(kMaskSection, QStringLiteral("COUNT"), QString::number(masks.size()));
        for (qsizetype i = 0; i < masks.size(); ++i)
            doc.setValue(kMaskSection, QStringLiteral("H%1").arg(i + 1), masks.at(i));
    });
}

}  // namespace diagrams
