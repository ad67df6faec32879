/*
 * Prints event records as tables on a paged document, by lists of one kind or as a single event,
 * with optional closing blocks. Prolog comes first, as it sets the page geometry, the line height
 * and the first page's header that the rest relies on. PrintList and PrintSingle then draw a
 * caption and pass records to Entry, which breaks the page where needed and prints cells and
 * comment. The methods share y_, the next free position, and entriesStart_, where entries begin
 * below a caption. PageNumbers belongs at the end, when the page count is final.
 */
#include "events/eventlog/ui/event_printout.h"

#include "events/eventlog/cell_texts.h"
#include "events/store/event_file_facade.h"
#include "foundation/text/lang.h"
#include "foundation/time/rlm.h"
#include "reports/print/ui/my_vpe.h"

#include <QDateTime>

#include <vector>

namespace events::eventlog {
namespace {

using foundation::text::GetText;
using reports::print::ColorRef;
using reports::print::fsBold;
using reports::print::fsUnderline;
using reports::print::kBlack;

// Red sits in the low byte, then green, then blue: 251, 138, 0 is an orange, 0x008AFB as a number.
constexpr ColorRef kPreAlarmColor = 251u | (138u << 8) | (0u << 16);

struct Cell {
    int left;
    int right;
};
// Column edges relative to x0 of each printed row.
struct RowLayout {
    std::vector<Cell> cells;
};

// Cells of a row touch: each right edge is the next left edge, and each row ends at 1750, the
// printable width x1_ - x0_ = 2000 - 250. The number of rows drives the loop in Entry, so
// printedCells must supply matching texts for each row, and headingsOf must use the same left
// edges. An unknown kind has no rows and prints no cells.
std::vector<RowLayout> rowsOf(std::uint8_t kind) {
    switch (kind) {
        case kLimitViolation:
            return {{{{0, 290}, {290, 475}, {475, 1750}}},
                    {{{0, 225}, {225, 450}, {450, 675}, {675, 965}, {965, 1750}}}};
        case kSensorBreak:
            return {{{{0, 290}, {290, 475}, {475, 1750}}}, {{{0, 290}, {290, 1750}}}};
        case kUserAction:
            return {{{{0, 290}, {290, 865}, {865, 1465}, {1465, 1750}}}};
        case kSystemFailure:
            return {{{{0, 290}, {290, 580}, {580, 715}, {715, 1005}, {1005, 1750}}}};
        case kUserEvent:
            return {{{{0, 450}, {450, 600}, {600, 890}, {890, 1240}, {1240, 1750}}}};
        case kPlugInNotification:
            return {{{{0, 290}, {290, 1325}, {1325, 1750}}}};
        case kConfigChange:
            return {{{{0, 270}, {270, 775}, {775, 1750}}}};
        default:
            return {};
    }
}

// These are the kinds whose entries end in a comment box across the full width. Entry reserves
// room for it by this answer, and headingsOf has one extra last row, the description, for the same
// four kinds; a change here has to be made there too.
bool hasComment(std::uint8_t kind) {
    return kind == kLimitViolation || kind == kSensorBreak || kind == kSystemFailure || kind == kConfigChange;
}

QString t(int id, const char* name) {
    return GetText(id, QString::fromLatin1(name));
}

// Heading rows: each row a list of (x relative to x0, text).
struct Heading {
    int x;
    QString text;
};

std::vector<std::vector<Heading>> headingsOf(std::uint8_t kind, const QString& channel) {
    switch (kind) {
        case kLimitViolation:
            return {{{0, t(1325, "StResZeit")}, {290, t(1313, "StResDauer")}, {475, channel}},
                    {{0, t(1324, "StResWert")},
                     {225, t(1316, "StResGWMinShort")},
                     {450, t(1315, "StResGWMaxShort")},
                     {675, t(1320, "StResQuitUm")},
                     {965, t(1321, "StResQuitVon")}},
                    {{0, t(1311, "StResBenBeschr")}}};
        case kSensorBreak:
            return {{{0, t(1325, "StResZeit")}, {290, t(1313, "StResDauer")}, {475, channel}},
                    {{0, t(1320, "StResQuitUm")}, {290, t(1321, "StResQuitVon")}},
                    {{0, t(1311, "StResBenBeschr")}}};
        case kUserAction:
            return {{{0, t(1325, "StResZeit")},
                     {290, channel},
                     {865, t(1307, "StResAktion")},
                     {1465, t(1310, "StResAusgefVon")}}};
        case kSystemFailure:
            return {{{0, t(1309, "StResAusfZeitpunkt")},
                     {290, t(1319, "StResNeustart")},
                     {580, t(1313, "StResDauer")},
                     {715, t(1320, "StResQuitUm")},
                     {1005, t(1321, "StResQuitVon")}},
                    {{0, t(1311, "StResBenBeschr")}}};
        case kUserEvent:
            return {{{0, t(2802, "StUSResUser")},
                     {450, t(1432, "StUSResLevel")},
                     {600, t(1433, "StUSResTime")},
                     {890, t(1434, "StUSResAktion")},
                     {1240, t(2803, "StUSResDescription")}}};
        case kPlugInNotification:
            return {{{0, t(1435, "StResPenTime")},
                     {290, t(1436, "StResPenModul")},
                     {1325, t(1437, "StResPenStatus")}}};
        case kConfigChange:
            return {{{0, t(1939, "StResEvntTime")},
                     {270, t(1940, "StResEvntUser")},
                     {775, t(1941, "StResEvntDevice")}},
                    {{0, t(1942, "StResEvntDescription")}}};
        default:
            return {};
    }
}

QString printedTime(std::int32_t secs) {
    return dateTimeText(secs);
}

}  // namespace

QString listTitle(std::uint8_t kind) {
    switch (kind) {
        case kLimitViolation:
            return t(1317, "StResGWVerletzungen");
        case kSensorBreak:
            return t(1314, "StResFuehlerBrueche");
        case kUserAction:
            return t(1308, "StResAnwAktionen");
        case kSystemFailure:
            return t(1323, "StResSysAusfaelle");
        case kUserEvent:
            return t(1438, "StResUSCaption");
        case kPlugInNotification:
            return t(1439, "StResPenCaption");
        case kConfigChange:
            return t(1955, "StResEvntConfigChanged");
        default:
            return {};
    }
}

QString singleTitle(std::uint8_t kind) {
    switch (kind) {
        case kSensorBreak:
            return t(1957, "StResEvntFB");
        case kLimitViolation:
            return t(1956, "StResEvntGW");
        case kUserAction:
            return t(1958, "StResEvntUserActions");
        case kSystemFailure:
            return t(1959, "StResEvntSystemausfall");
        case kPlugInNotification:
            return t(1960, "StResEvntBenachrichtigung");
        case kUserEvent:
            return t(1961, "StResEvntBenutzer");
        case kConfigChange:
            return t(1962, "StResEvntCfgChanged");
        default:
            return {};
    }
}

// Gives the texts of one row in the cell order of rowsOf. Kinds with a single row ignore the row
// number, and for the two-row kinds any row but 0 means the second, so the caller has to keep it
// in range.
QStringList printedCells(const EventRecord& r, std::uint8_t kind, int row) {
    const int decimals = r.get(field::Decimals);
    switch (kind) {
        case kLimitViolation:
            if (row == 0)
                return {printedTime(r.time()), durationText(r.time(), r.get(field::EndTime)), r.channel()};
            return {limitText(r.get(field::Value), decimals, false),
                    limitText(r.get(field::LowerLimit), decimals, false),
                    limitText(r.get(field::UpperLimit), decimals, false),
                    printedTime(r.get(field::AlarmAckTime)), r.text(field::AlarmAckUser)};
        case kSensorBreak:
            if (row == 0)
                return {printedTime(r.time()), durationText(r.time(), r.get(field::EndTime)), r.channel()};
            return {printedTime(r.get(field::AlarmAckTime)), r.text(field::AlarmAckUser)};
        case kUserAction:
            return {printedTime(r.time()), r.channel(), actionText(r.get(field::Action)),
                    r.text(field::ActionUser)};
        case kSystemFailure: {
            const std::int32_t failure = r.get(field::FailureTime);
            const std::int32_t restart = r.get(field::RestartTime);
            // The duration stays empty while either time is missing. Otherwise a failure at 1000
            // and a restart at 4600 pass 3600 to MakeZeitString; the subtraction is done in 64
            // bits, as the difference of two 32-bit times may not fit in 32.
            const QString duration =
                failure == kNoTime || restart == kNoTime
                    ? QString()
                    : foundation::time::rlm().MakeZeitString(std::int64_t(restart) - failure);
            return {printedTime(failure), printedTime(restart), duration,
                    printedTime(r.get(field::FailureAckTime)), r.text(field::FailureAckUser)};
        }
        case kUserEvent:
            return {r.text(field::UserName), userLevelText(r.get(field::UserLevel)),
                    foundation::time::rlm().ReturnDateTimeString(r.get(field::UserTime)),
                    userActionText(r.get(field::UserAction)), r.text(field::UserText)};
        case kPlugInNotification:
            return {dayCountText(r.get(field::PlugInStart)), r.text(field::PlugInText),
                    plugInStatusText(r.get(field::PlugInStatus))};
        case kConfigChange:
            return {printedTime(r.time()), r.text(field::ChangeUser), r.text(field::UserText)};
        default:
            return {};
    }
}

EventPrintout::EventPrintout(reports::print::tMyVPE& document, PrintoutOptions options)
    : doc_(document), options_(std::move(options)) {}

QStringList EventPrintout::BreakLines(const QString& text, int width,
                                      const std::function<int(const QString&)>& textWidth) {
    return breakCommentLines(text, width, textWidth);
}

void EventPrintout::NewPageWithHeader() {
    doc_.NewPage();
    PageHeader();
    firstList_ = false;
}

void EventPrintout::Prolog(bool signHeader) {
    doc_.SetCaption(GetText(1083, QStringLiteral("StResMULTIDIAPAS2774")));
    doc_.BeginTextDoc();
    firstList_ = true;
    top_ = 300;
    x0_ = 250;
    x1_ = 2000;
    // Measured with the font the document has at this point, before the sizes below are set. The
    // minimum of 1 makes sure that y_ moves on with each row even if the measured height is 0.
    lineHeight_ = std::max<int>(doc_.TextHeight(QStringLiteral(" ")), 1);
    pageBottom_ = doc_.GetClientRect().bottom;
    doc_.Font.setName(QStringLiteral("Arial"));
    doc_.Font.setColor(kBlack);
    doc_.Font.setSize(12);
    doc_.Font.setStyle(fsBold);
    doc_.Pen.setWidth(0);
    doc_.Font.setSize(6);
    doc_.Font.setStyle(0);
    doc_.VPEngine.DefineFooter(x0_, pageBottom_ + 100, x1_, pageBottom_ + 150,
                               GetText(1082, QStringLiteral("StResMULTIDIAPAS2701")));
    // The signature line belongs in the first page's header only. The flag is therefore up just
    // for this one PageHeader call and is lowered on an exception as well, or later pages would
    // get the line too.
    signHeader_ = signHeader;
    title_ = GetText(1306, QStringLiteral("StResEreignisProtokoll"));
    try {
        PageHeader();
    } catch (...) {
        signHeader_ = false;
        throw;
    }
    signHeader_ = false;
    // PageHeader restores the font it found, which is still the small footer font, so the font for
    // the entries has to be set here.
    doc_.Font.setName(QStringLiteral("Arial"));
    doc_.Font.setSize(9);
    doc_.Font.setStyle(0);
    doc_.Font.setColor(kBlack);
    doc_.Pen.setWidth(1);
}

// Runs for the first page and for each page break, also in the middle of a list. It saves the
// font's name, size, colour and style and puts them back, so that the caller's settings survive
// the break. The positions are absolute and lie above top_, where the captions start.
void EventPrintout::PageHeader() {
    const QString name = doc_.Font.name();
    const int size = doc_.Font.size();
    const ColorRef color = doc_.Font.color();
    const std::uint8_t style = doc_.Font.style();
    doc_.Font.setName(QStringLiteral("Arial"));
    doc_.Font.setColor(kBlack);
    doc_.Font.setSize(12);
    doc_.Font.setStyle(fsBold);
    doc_.TextOut(x0_, 100, title_);
    doc_.Font.setSize(10);
    doc_.Font.setStyle(0);
    if (!options_.isQuellis) {
        const std::int32_t at = options_.hasPrintTime ? options_.printTime : foundation::time::rlm().GMD();
        doc_.TextOut(x0_, 160, foundation::time::rlm().ReturnDateTimeString(at));
    }
    doc_.TextOut(x0_, 205,
                 GetText(1943, QStringLiteral("StResEvntPrintFrom")) + QLatin1Char(' ') + options_.userName);
    if (signHeader_) {
        doc_.Font.setStyle(fsBold);
        const QString checked = GetText(1944, QStringLiteral("StResEvntgeprueft"));
        const QString line = checked + QLatin1Char(' ') + QString(42, QLatin1Char('_'));
        const int lineWidth = doc_.TextWidth(line);
        const int lineHeight = doc_.TextHeight(line);
        const int prefixWidth = doc_.TextWidth(checked + QLatin1Char(' '));
        doc_.TextOut(x1_ - lineWidth, 205, line);
        doc_.Font.setSize(8);
        doc_.Font.setStyle(0);
        doc_.TextOut(x1_ - lineWidth + prefixWidth, 205 + lineHeight,
                     GetText(1945, QStringLiteral("StResEvntDateSign")));
        // The view line below is printed in size 10 as well, whether or not the signature line
        // came before it.
        doc_.Font.setSize(10);
    }
    if (!options_.viewLine.isEmpty())
        doc_.TextOut(x0_, 250, options_.viewLine);
    doc_.Font.setName(name);
    doc_.Font.setSize(size);
    doc_.Font.setColor(color);
    doc_.Font.setStyle(style);
    // Gives the caller a chance to handle messages on each page. The answer is ignored here; a
    // request to stop takes effect in PrintList, before the next row.
    if (options_.processMessages)
        options_.processMessages();
}

// Draws the grey box, the title and the headings from top_ down, then works out entriesStart_.
// With a line height of 35 and a title ending at 350, headings start at 355, three rows lead to
// 460, the blank line to 495, and entries start half a line lower at 512. The two kinds with three
// heading rows get the taller box. The font is left at size 9 without style, ready for the
// entries, but y_ is not yet at entriesStart_: callers set that themselves.
void EventPrintout::Caption(const QString& title, std::uint8_t kind) {
    y_ = top_;
    const int boxBottom = kind == kLimitViolation || kind == kSensorBreak ? 475 : 435;
    doc_.BoxLightGray(x0_, top_, x1_, boxBottom, true);
    doc_.Font.setStyle(fsBold);
    doc_.Font.setSize(14);
    doc_.TextOut(x0_ + 4, y_, title);
    y_ = doc_.VPEngine.Bottom() + 5;
    doc_.Font.setSize(9);
    doc_.Font.setStyle(fsBold | fsUnderline);
    for (const auto& row : headingsOf(kind, options_.channelHeading)) {
        for (const Heading& h : row)
            doc_.TextOut(x0_ + h.x + 4, y_, h.text);
        y_ += lineHeight_;
    }
    y_ += lineHeight_;
    doc_.Font.setStyle(0);
    const int captionHeight = y_ - top_;
    entriesStart_ = top_ + captionHeight + lineHeight_ / 2;
}

// Breaks the comment just to count its lines for the page check in Entry. PrintUserComment breaks
// the text again, so width, measuring function and choice of field must stay the same in both. A
// configuration change takes ChangeText because its UserText already fills the third cell.
QStringList EventPrintout::Comment(const EventRecord& record, std::uint8_t kind) const {
    const QString text =
        kind == kConfigChange ? record.text(field::ChangeText) : record.text(field::UserText);
    return BreakLines(text, x1_ - x0_ - 100,
                      [this](const QString& s) { return doc_.VPEngine.MeasureLine(s); });
}

// Prints one row at y_ and moves y_ down by a line. The box is drawn even for an empty text, which
// keeps the table closed. The cell from 290 to 475 becomes a box from 540 to 725 with its text at
// 544. Surplus texts or cells are left out, and a row outside the layout prints nothing and leaves
// y_ alone.
void EventPrintout::Cells(const QStringList& texts, std::uint8_t kind, int row) {
    const auto rows = rowsOf(kind);
    if (row >= int(rows.size()))
        return;
    const auto& cells = rows[std::size_t(row)].cells;
    const int textDy = kind == kLimitViolation ? 4 : 2;
    for (std::size_t i = 0; i < cells.size() && i < std::size_t(texts.size()); ++i) {
        doc_.BoxLightGray(x0_ + cells[i].left, y_, x0_ + cells[i].right, y_ + lineHeight_, shading_);
        if (!texts[qsizetype(i)].isEmpty())
            doc_.OutTextXy(x0_ + cells[i].left + 4, y_ + textDy, texts[qsizetype(i)]);
    }
    y_ += lineHeight_;
}

void EventPrintout::PrintUserComment(const QString& text) {
    // Measured as one line: the document's text width wraps at the page edge.
    const QStringList lines =
        BreakLines(text, x1_ - x0_ - 100, [this](const QString& s) { return doc_.VPEngine.MeasureLine(s); });
    const int n = int(lines.size());
    // One box encloses all lines. At a line height of 40, three lines give a box 120 high with
    // texts at 4, 44 and 84 below y_. An empty comment still takes one line, filled with a blank.
    doc_.BoxLightGray(x0_, y_, x1_, y_ + std::max(n, 1) * lineHeight_, shading_);
    if (lines.isEmpty()) {
        doc_.TextOut(x0_ + 4, y_ + 4, QStringLiteral(" "));
    } else {
        for (int i = 0; i < n; ++i)
            doc_.OutTextXy(x0_ + 4, y_ + 4 + i * lineHeight_, lines[i]);
    }
    y_ += std::max(n, 1) * lineHeight_;
}

// Counts the lines of the whole entry before printing, since nothing checks for the page end
// between its rows. currentCaption_ must already hold the title, because a page break repeats the
// caption.
void EventPrintout::Entry(const EventRecord& record, std::uint8_t kind) {
    const int rows = int(rowsOf(kind).size());
    int room = rows;
    if (hasComment(kind))
        room += int(Comment(record, kind).size());
    // With two rows, three comment lines, a line height of 40 and a page bottom at 2700, the entry
    // needs 200 and moves to a new page from y_ = 2450 on, as 2450 + 200 reaches 2650.
    if (y_ + room * lineHeight_ >= pageBottom_ - 50) {
        NewPageWithHeader();
        Caption(currentCaption_, kind);
        y_ = entriesStart_;
    }
    // Set after the page break, because Caption resets the style and would take the bold away. A
    // pre-alarm stays recognisable by bold type where the document uses no colours. The setting
    // outlasts the entry, so PrintList and PrintSingle reset the font after their last one.
    if (kind == kLimitViolation) {
        const bool pre = isPreAlarmRow(record);
        doc_.Font.setStyle(pre ? fsBold : 0);
        doc_.Font.setColor(pre && doc_.UseColors ? kPreAlarmColor : kBlack);
    }
    for (int row = 0; row < rows; ++row)
        Cells(printedCells(record, kind, row), kind, row);
    if (hasComment(kind))
        PrintUserComment(kind == kConfigChange ? record.text(field::ChangeText)
                                               : record.text(field::UserText));
}

// Returns false only when processMessages asks to stop; what is already printed stays in the
// document. A kind without events returns true before firstList_ is touched, so the next list with
// events can still use the first page, whose header Prolog has printed. Later lists each start a
// new page.
bool EventPrintout::PrintList(tEventFile& store, std::uint8_t kind) {
    const std::int32_t count = countOf(store, kind);
    if (count <= 0)
        return true;
    if (!firstList_)
        NewPageWithHeader();
    firstList_ = false;
    currentCaption_ = listTitle(kind);
    Caption(currentCaption_, kind);
    y_ = entriesStart_;
    shading_ = true;
    for (std::int32_t row = 1; row <= count; ++row) {
        if (options_.processMessages && options_.processMessages())
            return false;
        // The record is copied while the list is locked, because the pointer leads into the store.
        // Printing then works on the copy without holding the lock; after the unlock the pointer
        // is only compared with null.
        store.LockList();
        const EventRecord* found = store.getNamedItem(row, kind);
        const EventRecord record = found ? *found : EventRecord();
        store.UnlockList();
        if (!found)
            continue;
        // Toggled after the check for a missing record, so a skipped row does not disturb the
        // alternation. Starting from true, the first printed entry is unshaded, the second shaded,
        // and so on.
        shading_ = !shading_;
        Entry(record, kind);
    }
    if (kind == kLimitViolation) {
        doc_.Font.setColor(kBlack);
        doc_.Font.setStyle(0);
    }
    return true;
}

// Prints on the current page, below the header Prolog has made, and starts no page of its own;
// only Entry may do so if the comment needs the room.
void EventPrintout::PrintSingle(const EventRecord& record) {
    const std::uint8_t kind = record.kind();
    currentCaption_ = singleTitle(kind);
    Caption(currentCaption_, kind);
    y_ = entriesStart_;
    Entry(record, kind);
    doc_.Font.setColor(kBlack);
    doc_.Font.setStyle(0);
}

void EventPrintout::FooterQuellis() {
    y_ += 2 * lineHeight_;
    // The block reaches down to the second small label at y_ + 150, and 170 leaves room for its
    // text. With a page bottom at 2700 it moves to a new page once y_ is above 2530. No caption is
    // drawn there; entriesStart_ is still the value from the last one.
    if (pageBottom_ < y_ + 170) {
        NewPageWithHeader();
        y_ = entriesStart_;
    }
    const int size = doc_.Font.size();
    doc_.Font.setSize(11);
    const QString proof = GetText(1947, QStringLiteral("StResEvntProofAndPrint"));
    doc_.TextOut(x0_, y_, proof);
    doc_.TextOut(x0_, y_ + 110, GetText(1948, QStringLiteral("StResEvntGenehmigt")));
    // Measured in size 11, as the text was printed, so that both underlines start 20 to the right
    // of it. The size for the labels must not be set before this.
    const int w = doc_.TextWidth(proof);
    const QString underline(32, QLatin1Char('_'));
    doc_.TextOut(x0_ + w + 20, y_, underline);
    doc_.TextOut(x0_ + w + 20, y_ + 110, underline);
    doc_.Font.setSize(7);
    const QString sign = GetText(1945, QStringLiteral("StResEvntDateSign"));
    doc_.TextOut(x0_ + w + 20, y_ + 40, sign);
    doc_.TextOut(x0_ + w + 20, y_ + 150, sign);
    doc_.Font.setSize(size);
}

void EventPrintout::AssessmentBlock() {
    y_ += 2 * lineHeight_;
    // Both boxes, 600 high each, and the gap of two lines have to fit on the same page. With a
    // line height of 40 that is 1280, so at a page bottom of 2700 a new page starts once y_ is
    // above 1420.
    if (pageBottom_ < y_ + 2 * 600 + 2 * lineHeight_) {
        NewPageWithHeader();
        y_ = entriesStart_;
    }
    doc_.Font.setStyle(fsBold);
    doc_.Font.setSize(11);
    doc_.BoxLightGray(x0_, y_, x1_, y_ + 600, false);
    doc_.TextOut(x0_ + 4, y_ + 4, GetText(1949, QStringLiteral("StResEvntBeurteilung")));
    y_ += 2 * lineHeight_ + 600;
    doc_.BoxLightGray(x0_, y_, x1_, y_ + 600, false);
    doc_.TextOut(x0_ + 4, y_ + 4, GetText(1950, QStringLiteral("StResEvntWeitergehend")));
    y_ += 600;
}

// Prints three signature fields side by side. They start 520 apart and their lines are 490 long,
// which leaves gaps of 30; the last one ends at 1044 + 490 = 1534, inside the width of 1750. The
// label height is measured in size 8 because the labels below the lines are printed in that size.
void EventPrintout::SignatureBlock() {
    doc_.Font.setStyle(0);
    doc_.Font.setSize(8);
    const QString sign = GetText(1945, QStringLiteral("StResEvntDateSign"));
    const int h = doc_.TextHeight(sign);
    if (pageBottom_ < y_ + h + 204) {
        NewPageWithHeader();
        y_ = entriesStart_;
    }
    y_ += 2 * lineHeight_;
    doc_.Font.setSize(11);
    doc_.TextOut(x0_ + 4, y_, GetText(1951, QStringLiteral("StResEvntHerstellungsleiter")));
    doc_.TextOut(x0_ + 524, y_, GetText(1952, QStringLiteral("StResEvntKontrollleiter")));
    doc_.TextOut(x0_ + 1044, y_, GetText(1953, QStringLiteral("StResEvntQualitaetssicherung")));
    doc_.VPEngine.SetPen(3, reports::print::PenStyle::Solid, kBlack);
    for (int x : {4, 524, 1044})
        doc_.Line(x0_ + x, y_ + 200, x0_ + x + 490, y_ + 200);
    doc_.Font.setSize(8);
    for (int x : {4, 524, 1044})
        doc_.TextOut(x0_ + x, y_ + 204, sign);
    y_ += 204;
}

// Goes back over the finished pages and writes for example 2/5 on the second of five, ending at
// the right edge x1_. It has to wait until no more pages are added, since the total is part of
// each text. The last page is current again afterwards, but the font stays at bold 12.
void EventPrintout::PageNumbers() {
    doc_.Font.setName(QStringLiteral("Arial"));
    doc_.Font.setColor(kBlack);
    doc_.Font.setSize(12);
    doc_.Font.setStyle(fsBold);
    const int pages = doc_.GetPageCount();
    for (int n = 1; n <= pages; ++n) {
        doc_.SetCurrentPage(n);
        const QString text = QStringLiteral("%1/%2").arg(n).arg(pages);
        doc_.TextOut(x1_ - doc_.TextWidth(text), doc_.topMargin() - 50, text);
    }
}

}  // namespace events::eventlog
