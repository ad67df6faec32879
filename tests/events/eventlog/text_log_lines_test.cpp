// An event as a line of the text log: which of the event log's columns give its time and user, and
// that the rest follows in the log's order without the empty cells.

#include "events/eventlog/text_log_lines.h"

#include "events/eventlog/cell_texts.h"
#include "events/eventlog/event_times.h"
#include "foundation/text/lang.h"

#include <gtest/gtest.h>

namespace events::eventlog {
namespace {

using foundation::text::GetText;
using test::secs;

// The page number, not the event kind, picks the catalogue entry: page 2 gives the text for Item2.
// Expected kinds are therefore built from the tab captions in the current language, not from fixed
// German words.
QString tab(int page) {
    return GetText(0, QStringLiteral("PageControl1Item%1TPageControlTfrmEventliste").arg(page));
}

// Each record fills the time and only the fields its kind uses, so a cell that strays into another
// kind's line shows up as extra text in the comparison.
TEST(EventTextLogLine, TimeKindUserAndTheRestOfEachKind) {
    const std::int32_t t = secs(2026, 3, 1, 10, 0, 0);
    EventRecord action;
    action.set(field::Kind, std::uint8_t{kUserAction});
    action.set(field::Time, t);
    action.setText(field::Channel, QStringLiteral("Ixon 5: Kühlraum"));
    action.set(field::Action, std::uint8_t{0});
    action.setText(field::ActionUser, QStringLiteral("Otto"));

    EventRecord change;
    change.set(field::Kind, std::uint8_t{kConfigChange});
    change.set(field::Time, t);
    change.setText(field::ChangeUser, QStringLiteral("Eva"));
    change.setText(field::UserText, QStringLiteral("Gerät 3"));
    change.setText(field::ChangeText, QStringLiteral("Intervall 60 s"));

    EventRecord limit;
    limit.set(field::Kind, std::uint8_t{kLimitViolation});
    limit.set(field::Time, t);
    // An end 60 seconds after the start gives the duration cell 00:01:00, the first item of the
    // expected rest.
    limit.set(field::EndTime, t + 60);
    limit.setText(field::Channel, QStringLiteral("Ixon 5: Kühlraum"));
    limit.set(field::Value, 13.25);
    // Without a lower limit this cell is empty and is dropped together with its separator: the
    // expected line goes straight from 13.25 to 12.50.
    limit.set(field::LowerLimit, kNoLimit);
    limit.set(field::UpperLimit, 12.5);
    limit.set(field::Decimals, std::uint8_t{2});
    // The acknowledgement is split up: its user Max becomes the line's user, while its time,
    // 10:00:00 plus 120 seconds, stays in the rest as 01.03.2026 10:02:00.
    limit.set(field::AlarmAckTime, t + 120);
    limit.setText(field::AlarmAckUser, QStringLiteral("Max"));
    limit.setText(field::UserText, QStringLiteral("Tür offen"));

    // Kind 9 has no tab caption, so the number itself stands in for the kind, and user and rest
    // stay empty.
    EventRecord unknown;
    unknown.set(field::Kind, std::uint8_t{9});
    unknown.set(field::Time, t);

    const struct {
        const char* what;
        EventRecord record;
        QString kind;
        QString user;
        QString rest;
    } cases[] = {
        {"user action", action, tab(2), "Otto", "Ixon 5: Kühlraum, " + actionText(0)},
        {"configuration change", change, tab(6), "Eva", QStringLiteral("Gerät 3, Intervall 60 s")},
        {"acknowledged limit violation", limit, tab(0), "Max",
         QStringLiteral("00:01:00, Ixon 5: Kühlraum, 13.25, 12.50, 01.03.2026 10:02:00, Tür offen")},
        {"a kind the log has no tab for", unknown, "9", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textLogLine(c.record),
                  GetText(0, QStringLiteral("StResEventInNoFile")).arg("01.03.2026 10:00:00", c.kind, c.user, c.rest));
    }
}

}  // namespace
}  // namespace events::eventlog
