#include "events/eventlog/text_log_lines.h"

#include "events/eventlog/cell_texts.h"
#include "events/store/event_file_facade.h"
#include "foundation/text/lang.h"

namespace events::eventlog {
namespace {

constexpr int kNoColumn = -1;

// The event log's columns of a kind that hold the event's time and its user (who acted, logged on,
// changed the configuration, or acknowledged the alarm); every other column belongs to the text.
struct KindColumns {
    std::uint8_t kind;
    int time;
    int user;
};
constexpr KindColumns kKindColumns[] = {
    {kSensorBreak, 0, 5},        {kLimitViolation, 0, 8},          {kUserAction, 0, 4},
    {kSystemFailure, 0, 4},      {kPlugInNotification, 0, kNoColumn}, {kUserEvent, 2, 0},
    {kConfigChange, 0, 1},
};

// The event log's tab of each page, as the window shows it.
constexpr const char* kTabNames[kPageCount] = {
    "PageControl1Item0TPageControlTfrmEventliste", "PageControl1Item1TPageControlTfrmEventliste",
    "PageControl1Item2TPageControlTfrmEventliste", "PageControl1Item3TPageControlTfrmEventliste",
    "PageControl1Item4TPageControlTfrmEventliste", "PageControl1Item5TPageControlTfrmEventliste",
    "PageControl1Item6TPageControlTfrmEventliste"};

const KindColumns* columnsOfKind(std::uint8_t kind) {
    for (const KindColumns& c : kKindColumns)
        if (c.kind == kind)
            return &c;
    return nullptr;
}

}  // namespace

QString textLogLine(const EventRecord& record) {
    const std::uint8_t kind = record.kind();
    const KindColumns* columns = columnsOfKind(kind);
    const int page = pageOfKind(kind);
    const QString kindText = page < 0 ? QString::number(kind)
                                      : foundation::text::GetText(0, QString::fromLatin1(kTabNames[page]));
    QString time = dateTimeText(record.time());
    QString user;
    QStringList rest;
    if (columns) {
        const int count = int(columnsOf(kind).size());
        for (int column = 0; column < count; ++column) {
            const QString cell = cellText(record, kind, column).trimmed();
            if (column == columns->time)
                time = cell;
            else if (column == columns->user)
                user = cell;
            else if (!cell.isEmpty())
                rest << cell;
        }
    }
    return foundation::text::GetText(0, QStringLiteral("StResEventInNoFile"))
        .arg(time, kindText, user, rest.join(QStringLiteral(", ")));
}

QStringList textLogLines(tEventFile& store) {
    QStringList lines;
    store.adapter().forEachRecord([&lines](const EventRecord& record) { lines << textLogLine(record); });
    return lines;
}

}  // namespace events::eventlog
