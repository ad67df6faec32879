/*
 * Builds the printout's sections as plain data: a heading, column steps and rows of cells, with
 * nothing drawn here. The file information and the cycle are turned into labelled rows directly;
 * the channel list walks the set-up's channel records, keeps those whose data line is active, and
 * takes sensor names and units from the tables handed in with the sources. Cells name their column
 * by index, so a change to a section's column steps must be matched in its cells.
 */
#include "logger/setup/setup_printout.h"

#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "foundation/util/number_texts.h"
#include "logger/images/value_texts.h"
#include "logger/services.h"
#include "logger/setup/darudezo.h"
#include "logger/setup/sensor_table.h"
#include "logger/setup/unit_table.h"

namespace logger::setup {

namespace {

using foundation::text::GetText;

constexpr int kEightChannelKind = 1;
constexpr int kDescriptionShown = 50;
constexpr int kSpaceBetweenChannels = 25;

QString labelWithColon(int id, const char* name) {
    return GetText(id, QString::fromLatin1(name)) + QLatin1Char(':');
}

// The sensor text of a channel record: the sensor list's name of a device channel's sensor number,
// "Formel" for a formula line, the sensor table's name for other derived lines.
QString sensorText(const TKanalRecord& record, const PrintoutSources& sources) {
    if (record.device() >= 0) {
        // A record without a channel object gives an empty text, and the drawing code then leaves
        // that cell out.
        const auto channel = record.channelObject();
        return channel ? images::GetDisplayChannel(channel->getSensorart_Benutzer(), sources.sensorList)
                       : QString();
    }
    if (DArudezo::getisFormel(record))
        return QStringLiteral("Formel");
    return sources.sensors.RTFuehlerDat(record.sensorIndex());
}

// The unit of a channel record: the unit table's name of a derived line's unit index, or the name of
// the device channel's unit code (six characters on the eight-channel logger, two elsewhere).
QString unitText(const TKanalRecord& record, const PrintoutSources& sources) {
    if (record.device() < 0)
        return sources.units.RTEinheitDat(record.unitIndex());
    const auto channel = record.channelObject();
    if (!channel)
        return {};
    // The two lookups search different fields: RtLongLong compares the characters with the unit
    // names, RtLong compares the two-byte value with the unit codes.
    return channel->getMIxonTyp() == kEightChannelKind ? sources.units.RtLongLong(channel->getEinheitLang())
                                                       : sources.units.RtLong(channel->getEinheit());
}

}  // namespace

QString limitText(double limit, int decimals, const QString& unit) {
    // Anything at or above the marker counts as no limit, and the unit is then left out as well.
    if (limit >= foundation::time::kNoValue)
        return QStringLiteral("-");
    return foundation::util::fixedText(limit, decimals) + QLatin1Char(' ') + unit;
}

PrintoutSection fileInfoSection(const DArudezo& setup) {
    // The steps put the colon 10 average characters right of the label and the value 12 right of
    // it.
    PrintoutSection section{GetText(1116, QStringLiteral("StResINTERNAPAS820")), {10, 2}, {}};
    const QString colon = QStringLiteral(":");
    const auto labelled = [&](const QString& label, const QString& value) {
        section.rows.push_back({{{0, label}, {1, colon}, {2, value}}});
    };
    if (const QString title = setup.GetTitle(); !title.isEmpty())
        labelled(GetText(1117, QStringLiteral("StResINTERNAPAS827")), title);
    if (const QString editor = setup.getBearbeiter(); !editor.isEmpty())
        labelled(GetText(1118, QStringLiteral("StResINTERNAPAS833")), editor);
    const QStringList comments = setup.getFileComment();
    for (qsizetype i = 0; i < comments.size(); ++i) {
        // An empty cell is skipped in drawing and would give its row no height, so the blank keeps
        // an empty comment line visible as a gap.
        const QString line = comments[i].isEmpty() ? QStringLiteral(" ") : comments[i];
        // Only the first comment line carries the label and colon; the others stand below it in
        // the value column.
        if (i == 0)
            labelled(GetText(1119, QStringLiteral("StResINTERNAPAS839")), line);
        else
            section.rows.push_back({{{2, line}}});
    }
    return section;
}

PrintoutSection cycleSection(std::int32_t cycleSeconds) {
    // The steps add up, so the hint in column 3 begins 11 + 2 + 19 = 32 average characters right
    // of the left edge.
    PrintoutSection section{GetText(1120, QStringLiteral("StResINTERNAPAS875")), {11, 2, 19}, {}};
    section.rows.push_back({{{0, GetText(1123, QStringLiteral("StResINTERNAPAS902"))},
                             {1, QStringLiteral(":")},
                             {2, foundation::time::rlm().returnMMSSPallund(cycleSeconds)},
                             {3, QStringLiteral("(hh:mm:ss)"), PrintoutFont::SmallItalic}}});
    return section;
}

PrintoutSection channelSection(const DArudezo& setup, const PrintoutSources& sources) {
    // Columns 0 to 3 lie at 0, 6, 16 and 34 average characters.
    PrintoutSection section{GetText(1109, QStringLiteral("StResINTERNAPAS741")), {6, 10, 18}, {}};
    const auto small = PrintoutFont::Small;
    // The three header rows use the same columns as the channel blocks below them: first
    // designation, sensor and unit, then lower and upper limit, then the description. A column
    // moved in one place must move in the other.
    section.rows.push_back({{{0, GetText(1111, QStringLiteral("StResINTERNAPAS755")), small},
                             {2, GetText(1112, QStringLiteral("StResINTERNAPAS756")), small},
                             {3, GetText(1113, QStringLiteral("StResINTERNAPAS757")), small}}});
    section.rows.push_back({{{1, labelWithColon(1304, "StResGWMin"), small},
                             {3, labelWithColon(1305, "StResGWMax"), small}}});
    section.rows.push_back({{{1, GetText(1108, QStringLiteral("StResINTERNAPAS686")), small}},
                            kSpaceBetweenChannels});
    // Without a line list the section still has its heading and the header rows.
    if (!sources.lines)
        return section;
    for (int i = 0; i < setup.channelCount(); ++i) {
        const TKanalRecord* record = setup.getpKanalrecord(i);
        // A null record becomes a null line, so the one test below skips missing records, records
        // without a data line and lines that are switched off.
        const DataLine* line = record ? sources.lines->findeKanal(record) : nullptr;
        if (!line || !line->IstKanalAktiviert(true))
            continue;
        const QString unit = unitText(*record, sources);
        const int decimals = line->getNkStellen();
        section.rows.push_back({{{0, line->getErstelletext(3)}, {2, sensorText(*record, sources)}, {3, unit}}});
        section.rows.push_back({{{1, limitText(record->lowerLimit(), decimals, unit)},
                                 {3, limitText(record->upperLimit(), decimals, unit)}}});
        const QString description = record->description().left(kDescriptionShown);
        section.rows.push_back({{{1, description.isEmpty() ? QStringLiteral(" ") : description}}});
        if (DArudezo::getisFormel(*record))
            section.rows.push_back({{{1, record->formula()}}});
        // The gap belongs below the block's last row, which is the formula if there is one and
        // otherwise the description.
        section.rows.back().spaceAfter = kSpaceBetweenChannels;
    }
    return section;
}

}  // namespace logger::setup
