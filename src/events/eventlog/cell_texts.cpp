/*
 * Turns an event record into the texts of one table row, and names the pages and columns that show
 * it. A page index leads to a kind, the kind selects a column table, and cellText picks the record
 * field for a column number of that table. The column tables and the cases in cellText are tied
 * only by position, so a column added, removed or moved in one must be changed in the other too.
 * Helpers format times, durations, values and codes; an unknown kind or column gives an empty text
 * instead of an error. Nothing is cached here, so each call reads the record and looks up
 * catalogue texts afresh.
 */
#include "events/eventlog/cell_texts.h"

#include "events/store/event_file_facade.h"
#include "foundation/text/date_words.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"

#include <QDateTime>
#include <QLocale>

#include <array>
#include <cmath>

namespace events::eventlog {
namespace {

// The index is the page number. pageCaption lists its captions in the same order, so both must
// change together.
constexpr std::array<std::uint8_t, kPageCount> kPageKinds = {
    kLimitViolation, kSensorBreak,        kUserAction,  kSystemFailure,
    kUserEvent,      kPlugInNotification, kConfigChange};

// Each heading is the catalogue's text of the event printouts' heading of that column, so the log
// and its printouts read the same in every language.
constexpr ColumnSpec kLimitColumns[] = {
    {"Zeit", 125, 1325, "StResZeit"},          {"Dauer", 70, 1313, "StResDauer"},
    {"Sensor", 230, 1420, "EvntListChannel"},  {"Kommentar", 0},
    {"Wert", 60, 1324, "StResWert"},           {"GW.Min", 60, 1316, "StResGWMinShort"},
    {"GW.Max", 60, 1315, "StResGWMaxShort"},   {"Quittiert um", 125, 1320, "StResQuitUm"},
    {"Quittiert von", 200, 1321, "StResQuitVon"}, {"Benutzerbeschreibung", 1000, 1311, "StResBenBeschr"}};
// The comment column has width 0 and no catalogue name: it is hidden, and columnHeading answers
// its built-in heading. It still occupies index 3, so the acknowledgement columns start at 4 in
// cellText.
constexpr ColumnSpec kSensorColumns[] = {{"Zeit", 125, 1325, "StResZeit"},
                                         {"Dauer", 70, 1313, "StResDauer"},
                                         {"Sensor", 230, 1420, "EvntListChannel"},
                                         {"Kommentar", 0},
                                         {"Quittiert um", 125, 1320, "StResQuitUm"},
                                         {"Quittiert von", 200, 1321, "StResQuitVon"},
                                         {"Benutzerbeschreibung", 1000, 1311, "StResBenBeschr"}};
// Two columns are hidden here, the comment and the user description. The latter still has a
// catalogue text, so its heading is translated even though the window gives it no width.
constexpr ColumnSpec kActionColumns[] = {{"Zeit", 125, 1325, "StResZeit"},
                                         {"Sensor", 230, 1420, "EvntListChannel"},
                                         {"Kommentar", 0},
                                         {"Aktion", 200, 1307, "StResAktion"},
                                         {"Ausgeführt von", 200, 1310, "StResAusgefVon"},
                                         {"Benutzerbeschreibung", 0, 1311, "StResBenBeschr"}};
// The first two columns are the failure and the restart, and the duration in the third is computed
// from them. There is no channel column in this table.
constexpr ColumnSpec kFailureColumns[] = {
    {"Ausfallzeitpunkt", 125, 1309, "StResAusfZeitpunkt"}, {"Neustart", 125, 1319, "StResNeustart"},
    {"Dauer", 70, 1313, "StResDauer"},                     {"Quittiert um", 125, 1320, "StResQuitUm"},
    {"Quittiert von", 200, 1321, "StResQuitVon"},         {"Benutzerbeschreibung", 1000, 1311, "StResBenBeschr"}};
constexpr ColumnSpec kUserColumns[] = {{"Benutzer", 150, 2802, "StUSResUser"},
                                       {"Level", 70, 1432, "StUSResLevel"},
                                       {"Zeit", 125, 1433, "StUSResTime"},
                                       {"Aktion", 150, 1434, "StUSResAktion"},
                                       {"Beschreibung", 1000, 2803, "StUSResDescription"}};
// The time in this table comes from a floating day count, unlike the second counts that the other
// tables use.
constexpr ColumnSpec kPlugInColumns[] = {{"Zeitpunkt", 125, 1435, "StResPenTime"},
                                         {"Modul", 300, 1436, "StResPenModul"},
                                         {"Status", 120, 1437, "StResPenStatus"}};
constexpr ColumnSpec kConfigColumns[] = {{"Zeit", 125, 1939, "StResEvntTime"},
                                         {"Benutzer", 125, 1940, "StResEvntUser"},
                                         {"Gerät", 150, 1941, "StResEvntDevice"},
                                         {"Beschreibung", 1000, 1942, "StResEvntDescription"}};

using foundation::text::GetText;

}  // namespace

// A page outside 0 to 6 gives 0 instead of reading past the table.
std::uint8_t kindOfPage(int page) {
    return page >= 0 && page < kPageCount ? kPageKinds[std::size_t(page)] : 0;
}

// The reverse of kindOfPage, by a search through the same table, so the two cannot disagree. A
// kind without a page gives -1.
int pageOfKind(std::uint8_t kind) {
    for (int page = 0; page < kPageCount; ++page)
        if (kPageKinds[std::size_t(page)] == kind)
            return page;
    return -1;
}

// The spans refer to constant tables with static lifetime, so a caller may keep them. An unknown
// kind gives an empty span, which makes columnHeading answer an empty text for any column.
std::span<const ColumnSpec> columnsOf(std::uint8_t kind) {
    switch (kind) {
        case kLimitViolation:
            return kLimitColumns;
        case kSensorBreak:
            return kSensorColumns;
        case kUserAction:
            return kActionColumns;
        case kSystemFailure:
            return kFailureColumns;
        case kUserEvent:
            return kUserColumns;
        case kPlugInNotification:
            return kPlugInColumns;
        case kConfigChange:
            return kConfigColumns;
        default:
            return {};
    }
}

QString columnHeading(std::uint8_t kind, int column) {
    const auto columns = columnsOf(kind);
    if (column < 0 || std::size_t(column) >= columns.size())
        return {};
    const ColumnSpec& spec = columns[std::size_t(column)];
    // A column without a catalogue name shows its built-in heading, which is UTF-8 because of
    // umlauts. Catalogue names are plain ASCII keys, so Latin-1 is enough for them.
    if (spec.name == nullptr)
        return QString::fromUtf8(spec.heading);
    return GetText(spec.id, QString::fromLatin1(spec.name));
}

// Captions are fixed texts and not catalogue entries, so they do not change with the language as
// the column headings do.
QString pageCaption(int page) {
    static const char* const captions[kPageCount] = {
        "Grenzwertverletzungen", "Fühlerbrüche", "Anwender-Aktionen", "Systemausfälle", "Benutzer",
        "Benachrichtigung",      "Konfiguration"};
    return page >= 0 && page < kPageCount ? QString::fromUtf8(captions[page]) : QString();
}

// Each kind has its own counter in the store; an unknown kind counts as 0.
std::int32_t countOf(const tEventFile& store, std::uint8_t kind) {
    switch (kind) {
        case kLimitViolation:
            return store.getOverflowCount();
        case kSensorBreak:
            return store.getSensorBrokenCount();
        case kUserAction:
            return store.GetActionCount();
        case kSystemFailure:
            return store.getPowerdownCount();
        case kPlugInNotification:
            return store.getPensCount();
        case kUserEvent:
            return store.getLoggonOffCount();
        case kConfigChange:
            return store.getConfigChangedCount();
        default:
            return 0;
    }
}

QString dateTimeText(std::int32_t secs) {
    return secs == kNoTime ? QString() : foundation::time::rlm().ReturnDateTimeString(secs);
}

// Whole days are split off and the rest is formatted as a time of day: 93784 seconds are 1 day and
// 7384 seconds, giving "1 02:03:04". Below 86400 seconds the day number and its blank are left
// out.
QString buildDauer(std::int64_t seconds) {
    if (seconds < 0)
        return QStringLiteral("00:00:00");
    const std::int64_t days = seconds / 86400;
    const QString rest = foundation::time::rlm().MakeZeitString(seconds % 86400);
    return days != 0 ? QString::number(days) + QLatin1Char(' ') + rest : rest;
}

QString durationText(std::int32_t begin, std::int32_t end) {
    if (begin == kNoTime || end == kNoTime)
        return {};
    // Widened before subtracting, because the difference of two 32-bit times can exceed 32 bits.
    return buildDauer(std::int64_t(end) - begin);
}

QString valueText(double value, int decimals, bool trailingBlank) {
    // QString::number ignores the locale, so the decimal separator is a point in every language:
    // 21.46 with one decimal gives "21.5", and a blank after it when asked for.
    QString text = QString::number(value, 'f', decimals);
    if (trailingBlank)
        text += QLatin1Char(' ');
    return text;
}

QString limitText(double value, int decimals, bool trailingBlank) {
    // The comparison is exact, so only the marker value itself counts as unset. A limit of 0 is a
    // real limit and is shown.
    return value == kNoLimit ? QString() : valueText(value, decimals, trailingBlank);
}

QString dayCountText(double dayCount) {
    // The check comes before the conversion, since llround has no defined result for NaN, infinity
    // or a product beyond its range. The bound is 31 December 9999, counted in days from the base
    // date.
    if (!std::isfinite(dayCount) || std::fabs(dayCount) > 2958465.0)
        return {};
    // Day 0 is 30 December 1899 and the fraction is the part of the day, so 1.5 stands for noon on
    // 31 December 1899. Rounding to milliseconds removes the small errors of the floating
    // fraction.
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    const QDateTime at = base.addMSecs(qint64(std::llround(dayCount * 86400000.0)));
    if (!at.isValid())
        return {};
    const QLocale locale = foundation::text::regionalLocale();
    return locale.toString(at.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(at.time(), QLocale::LongFormat);
}

// The stored code is the index into the table, so the order is part of the record format: 0 gives
// text 1252 and 3 gives text 1785. New codes may only be added at the end.
QString actionText(std::uint8_t code) {
    static const struct {
        int id;
        const char* name;
    } texts[] = {{1252, "StResEVTStart"},
                 {1253, "StResEVTStop"},
                 {1254, "StResEVTPause"},
                 {1785, "StResEVTPauseCanceled"},
                 {1786, "StResEVTPauseCanceledAuto"},
                 {1808, "StReseastPumpeAn"},
                 {1809, "StReseastPumpeAus"},
                 {1810, "StReseastMessungAn"},
                 {1811, "StReseastMessungAus"},
                 {1812, "StReseastIxonDelMem"},
                 {1813, "StReseastSoftwareStart"},
                 {1814, "StReseastSoftwareEnde"}};
    if (code >= std::size(texts))
        return QStringLiteral("n.A.");
    return GetText(texts[code].id, QString::fromLatin1(texts[code].name));
}

// Indexed by the stored code like actionText, so its order is fixed as well. An unknown code
// leaves the cell empty here.
QString userActionText(std::uint8_t code) {
    static const struct {
        int id;
        const char* name;
    } texts[] = {{1424, "StResLoggedOn"},      {1425, "StResLoggedOff"},   {1426, "StResPasswordChanged"},
                 {1427, "StResUserAdded"},     {1428, "StResUserDeleted"}, {1783, "StResUserPkOff"},
                 {1784, "StResUserpkIntruder"}};
    if (code >= std::size(texts))
        return {};
    return GetText(texts[code].id, QString::fromLatin1(texts[code].name));
}

QString plugInStatusText(std::uint8_t status) {
    switch (status) {
        case kPlugInFailed:
            return GetText(1429, QStringLiteral("StResPenFailed"));
        case kPlugInSucceeded:
            return GetText(1430, QStringLiteral("StResPenSuccess"));
        case kPlugInRunning:
            return GetText(1431, QStringLiteral("StResPenRunning"));
        default:
            return {};
    }
}

QString userLevelText(std::uint8_t level) {
    // Levels outside 1 to 3 leave the cell empty, so a record with level 0 shows no number.
    return level >= 1 && level <= 3 ? QString::number(level) : QString();
}

// Surplus texts are ignored, and surplus placeholders stay in the result as they are.
QString fillTexts(QString text, const QStringList& texts) {
    qsizetype from = 0;
    for (const QString& t : texts) {
        const qsizetype at = text.indexOf(QLatin1String("%s"), from);
        if (at < 0)
            break;
        text.replace(at, 2, t);
        // The search goes on behind the inserted text. With "%s: %s" and the texts "a%s" and "b",
        // the first insertion ends at 3, so the second fills the original placeholder and the
        // result is "a%s: b".
        from = at + t.size();
    }
    return text;
}

// Fills each line with as many words as fit before starting the next. With a width of 10 and one
// unit per character, "aaa bbb ccc dd" gives "aaa bbb" and "ccc dd", because "aaa bbb ccc"
// measures 11.
QStringList breakCommentLines(const QString& text, int width,
                              const std::function<int(const QString&)>& textWidth) {
    QStringList lines;
    if (text.isEmpty())
        return lines;
    QString line;
    // Tells "no word yet" from an empty first word. A text that starts with a blank splits into an
    // empty word first, and that word must open the line so that the blank is kept.
    bool open = false;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        if (!open) {
            line = word;
            open = true;
            continue;
        }
        // The joined line is measured as a whole, since the width of a text need not be the sum of
        // its parts. A line of exactly the given width already breaks.
        const QString longer = line + QLatin1Char(' ') + word;
        if (textWidth(longer) < width) {
            line = longer;
        } else {
            lines << line;
            line = word;
        }
    }
    if (open)
        lines << line;
    return lines;
}

// The pre-alarm flag counts only when the record carries the validity tag; without the tag its
// value is ignored.
bool isPreAlarmRow(const EventRecord& record) {
    return record.get(field::Validity) == kValidityTag && record.get(field::PreAlarm) != 0;
}

// The column numbers are the indexes of the kind's table from columnsOf, hidden columns included.
// The inner switches have no default: an unlisted column leaves them and reaches the empty text at
// the end.
QString cellText(const EventRecord& r, std::uint8_t kind, int column) {
    const int decimals = r.get(field::Decimals);
    switch (kind) {
        case kLimitViolation:
            switch (column) {
                case 0:
                    return dateTimeText(r.time());
                case 1:
                    // While the end time is not set, the duration cell stays empty.
                    return durationText(r.time(), r.get(field::EndTime));
                case 2:
                    return r.channel();
                case 3:
                    // Limit violations take their comment from Description, whereas sensor breaks
                    // and user actions take it from ShortText.
                    return r.text(field::Description);
                case 4:
                    return valueText(r.get(field::Value), decimals, true);
                case 5:
                    // An unset limit leaves its cell empty, while the measured value above is
                    // always printed.
                    return limitText(r.get(field::LowerLimit), decimals, true);
                case 6:
                    return limitText(r.get(field::UpperLimit), decimals, true);
                case 7:
                    return dateTimeText(r.get(field::AlarmAckTime));
                case 8:
                    return r.text(field::AlarmAckUser);
                case 9:
                    return r.text(field::UserText);
            }
            break;
        case kSensorBreak:
            switch (column) {
                case 0:
                    return dateTimeText(r.time());
                case 1:
                    return durationText(r.time(), r.get(field::EndTime));
                case 2:
                    return r.channel();
                case 3:
                    return r.text(field::ShortText);
                case 4:
                    return dateTimeText(r.get(field::AlarmAckTime));
                case 5:
                    return r.text(field::AlarmAckUser);
                case 6:
                    return r.text(field::UserText);
            }
            break;
        case kUserAction:
            switch (column) {
                case 0:
                    return dateTimeText(r.time());
                case 1:
                    return r.channel();
                case 2:
                    return r.text(field::ShortText);
                case 3:
                    return actionText(r.get(field::Action));
                case 4:
                    return r.text(field::ActionUser);
                case 5:
                    return r.text(field::UserText);
            }
            break;
        case kSystemFailure:
            switch (column) {
                case 0:
                    return foundation::time::rlm().ReturnDateTimeString(r.get(field::FailureTime));
                case 1:
                    return foundation::time::rlm().ReturnDateTimeString(r.get(field::RestartTime));
                // One operand is widened first, so the subtraction runs in 64 bits and cannot
                // overflow.
                case 2:
                    return foundation::time::rlm().MakeZeitString(std::int64_t(r.get(field::RestartTime)) -
                                                                  r.get(field::FailureTime));
                case 3:
                    return dateTimeText(r.get(field::FailureAckTime));
                case 4:
                    return r.text(field::FailureAckUser);
                case 5:
                    return r.text(field::UserText);
            }
            break;
        case kUserEvent:
            switch (column) {
                case 0:
                    return r.text(field::UserName);
                case 1:
                    return userLevelText(r.get(field::UserLevel));
                case 2:
                    return foundation::time::rlm().ReturnDateTimeString(r.get(field::UserTime));
                case 3:
                    return userActionText(r.get(field::UserAction));
                case 4:
                    return r.text(field::UserText);
            }
            break;
        case kPlugInNotification:
            switch (column) {
                case 0:
                    // PlugInStart is a floating day count and needs its own conversion;
                    // dateTimeText expects seconds.
                    return dayCountText(r.get(field::PlugInStart));
                case 1:
                    return r.text(field::PlugInText);
                case 2:
                    return plugInStatusText(r.get(field::PlugInStatus));
            }
            break;
        case kConfigChange:
            switch (column) {
                case 0:
                    return dateTimeText(r.time());
                case 1:
                    return r.text(field::ChangeUser);
                case 2:
                    // For this kind the device column is filled from UserText, the field that
                    // holds the user description in most other kinds. The description comes from
                    // ChangeText.
                    return r.text(field::UserText);
                case 3:
                    return r.text(field::ChangeText);
            }
            break;
        default:
            break;
    }
    return {};
}

}  // namespace events::eventlog
