#pragma once
// The event log printout: a portrait text document on the print layer with one list per event kind
// (or one single entry), a page header on every page, optional customer footers and "n/N" page
// numbers. Coordinates are 0.1 mm. This class draws; the window decides when (its print commands,
// the close protocol, preview or printer).
//
// Main thread only; between entries it lets the caller's processMessages run, so a close request can
// cancel the printout after the current entry.

#include "events/store/event_record.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace reports::print {
class tMyVPE;
}

namespace events {
class tEventFile;
}

namespace events::eventlog {

struct PrintoutOptions {
    bool isDunmore = false;
    bool isQuellis = false;
    // The header's print time: the current time unless set.
    bool hasPrintTime = false;
    std::int32_t printTime = 0;
    // The heading of the channel column (the window's column 2 heading).
    QString channelHeading;
    // The logged-on user.
    QString userName;
    // The header's view line (filter bounds or the data file's name); empty: none.
    QString viewLine;
    // Runs pending messages; answers whether the printout is to stop.
    std::function<bool()> processMessages;
};

class EventPrintout {
public:
    EventPrintout(reports::print::tMyVPE& document, PrintoutOptions options);

    // Caption, engine state, footer line, first header (with the inspection line when signHeader).
    void Prolog(bool signHeader);
    // One kind's list; nothing for a kind without events. False when cancelled.
    bool PrintList(tEventFile& store, std::uint8_t kind);
    // The caption of a single entry and the entry.
    void PrintSingle(const EventRecord& record);
    void FooterQuellis();
    void AssessmentBlock();
    void SignatureBlock();
    void PageNumbers();

    // Comment breaking: words split at blanks; a line takes the next word while it stays below
    // width; a word wider than the line stands alone (the layer cuts it at the page edge).
    static QStringList BreakLines(const QString& text, int width,
                                  const std::function<int(const QString&)>& textWidth);

    int lineHeight() const { return lineHeight_; }
    bool shading() const { return shading_; }
    void setShading(bool on) { shading_ = on; }

private:
    void PageHeader();
    void Caption(const QString& title, std::uint8_t kind);
    void Entry(const EventRecord& record, std::uint8_t kind);
    void NewPageWithHeader();
    void PrintUserComment(const QString& text);
    void Cells(const QStringList& texts, std::uint8_t kind, int row);
    QStringList Comment(const EventRecord& record, std::uint8_t kind) const;

    reports::print::tMyVPE& doc_;
    PrintoutOptions options_;
    int x0_ = 250;
    int x1_ = 2000;
    int top_ = 300;
    int lineHeight_ = 40;
    int y_ = 0;
    int pageBottom_ = 0;
    int entriesStart_ = 0;
    bool shading_ = false;
    bool firstList_ = true;
    bool signHeader_ = false;
    QString title_;
    QString currentCaption_;
};

// Titles and cell texts of the printed lists.
QString listTitle(std::uint8_t kind);
QString singleTitle(std::uint8_t kind);
// The texts of an entry's rows (row 0, and row 1 of the limit and sensor-break lists).
QStringList printedCells(const EventRecord& record, std::uint8_t kind, int row);

}  // namespace events::eventlog
