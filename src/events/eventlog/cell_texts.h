#pragma once
// What the event log shows of a record: the pages and their kinds, the columns of each kind with their
// headings and widths, and the text of every cell. The window, its printout and the tests share these
// rules. Catalogue texts are looked up when asked for, so they follow the current language.

#include "events/store/event_record.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <span>

namespace events {
class tEventFile;
}

namespace events::eventlog {

inline constexpr int kPageCount = 7;

// Page index -> kind shown (page 0 limit violations, 1 sensor breaks, 2 user actions, 3 system
// failures, 4 users, 5 plug-in notifications, 6 configuration changes), and back (-1 for no kind).
std::uint8_t kindOfPage(int page);
int pageOfKind(std::uint8_t kind);

struct ColumnSpec {
    const char* heading;  // the form's heading
    int width;            // pixels; 0 hides the column
    int id = 0;           // the catalogue text shown as the heading, where there is one
    const char* name = nullptr;
};
std::span<const ColumnSpec> columnsOf(std::uint8_t kind);
// The heading as shown.
QString columnHeading(std::uint8_t kind, int column);
// The tab caption of a page.
QString pageCaption(int page);

// The number of events of a kind in the store (the store's per-kind count).
std::int32_t countOf(const tEventFile& store, std::uint8_t kind);

// dd.mm.yyyy hh:nn:ss; empty for no time.
QString dateTimeText(std::int32_t secs);
// Duration "d hh:nn:ss" (days only when not 0); 00:00:00 for a negative duration.
QString buildDauer(std::int64_t seconds);
// The duration from begin to end; empty when either is no time.
QString durationText(std::int32_t begin, std::int32_t end);
// Fixed-point with the decimals; trailing blank as the window writes it.
QString valueText(double value, int decimals, bool trailingBlank);
// A limit: empty for an unset limit (1.7e308).
QString limitText(double value, int decimals, bool trailingBlank);
// A floating day count in the system's short date and long time format; empty when it cannot be.
QString dayCountText(double dayCount);

// Catalogue texts of the codes: "n.A." for an unknown action, empty for an unknown user action,
// plug-in status or level.
QString actionText(std::uint8_t code);
QString userActionText(std::uint8_t code);
QString plugInStatusText(std::uint8_t status);
QString userLevelText(std::uint8_t level);

// The text of a cell of the window's table of a kind.
QString cellText(const EventRecord& record, std::uint8_t kind, int column);

// Fills the "%s" of a catalogue text with the texts, in order; a text is never searched again.
QString fillTexts(QString text, const QStringList& texts);

// Comment breaking of the printout: words split at blanks; a line takes the next word while it stays
// below width; a word wider than the line stands alone (the print layer cuts it at the page edge).
QStringList breakCommentLines(const QString& text, int width,
                              const std::function<int(const QString&)>& textWidth);

// A limit record that counts as a pre-alarm (validity tag and pre-alarm flag).
bool isPreAlarmRow(const EventRecord& record);

}  // namespace events::eventlog
