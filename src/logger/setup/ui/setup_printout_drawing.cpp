/*
 * Writes worked-out sections into the current print document and hands the vertical position on
 * from cell to row to section. A returned position above the one before means that the text went
 * on to a new page, and writing continues from there. The font is state of the document, so it is
 * set before the texts that need it and goes back to plain after each row.
 */
#include "logger/setup/ui/setup_printout_drawing.h"

#include "logger/images/sensor_list.h"
#include "logger/services.h"
#include "logger/setup/darudezo.h"
#include "reports/print/ui/my_vpe.h"

#include <algorithm>

namespace logger::setup::ui {

namespace {

using reports::print::MyVPE;
using reports::print::tMyVPE;

constexpr int kHeadingIndent = 20;
constexpr int kBelowHeading = 10;
constexpr int kBelowSection = 30;
constexpr int kPlainPoints = 9;
constexpr int kSmallPoints = 6;

void setFont(tMyVPE& doc, int points, std::uint8_t style) {
    doc.Font.setSize(points);
    doc.Font.setStyle(style);
}

void setFont(tMyVPE& doc, PrintoutFont font) {
    switch (font) {
    case PrintoutFont::Plain:
        return setFont(doc, kPlainPoints, 0);
    case PrintoutFont::Small:
        return setFont(doc, kSmallPoints, 0);
    case PrintoutFont::SmallItalic:
        return setFont(doc, kSmallPoints, reports::print::fsItalic);
    }
}

// The cells of one row at the row's top line; the position below the lowest cell.
int printRow(tMyVPE& doc, const PrintoutRow& row, const std::vector<int>& columns, int y) {
    int rowY = y;
    int next = y;
    for (const PrintoutCell& cell : row.cells) {
        if (cell.text.isEmpty())
            continue;
        setFont(doc, cell.font);
        // Cells of a row share one top line, whatever their heights. at() throws if a cell names a
        // column for which the section has no step.
        const int below = doc.OutTextXy(columns.at(static_cast<std::size_t>(cell.column)), rowY, cell.text);
        if (below < rowY) {
            // The cell went on to a new page; the rest of the row follows it there.
            rowY = doc.GetTop();
            // Assigned, not compared: the old value belongs to the page just left. With next at
            // 2750 and below at 150, a maximum would keep 2750 on the new page.
            next = below;
        } else {
            next = std::max(next, below);
        }
    }
    setFont(doc, PrintoutFont::Plain);
    return next + row.spaceAfter;
}

PrintoutSources programSources(const DArudezo& setup) {
    // The values stand in the order of the fields of PrintoutSources. A null line list is allowed;
    // channelSection then gives only its header rows.
    return {setup.units(), setup.sensors(), images::IxonSensoren(), loggerServices().lineList, setup.cycleSeconds()};
}

}  // namespace

void PrintString(int x, int& y, const QString& text) {
    tMyVPE* doc = MyVPE();
    if (!doc || text.isEmpty())
        return;
    const int below = doc->OutTextXy(x, y, text);
    y = below < y ? doc->GetTop() : below;
}

int printSection(const PrintoutSection& section, int x, int y) {
    tMyVPE* doc = MyVPE();
    if (!doc)
        return y;
    setFont(*doc, kPlainPoints, reports::print::fsBold | reports::print::fsUnderline);
    PrintString(x - kHeadingIndent, y, section.heading);
    y += kBelowHeading;
    setFont(*doc, PrintoutFont::Plain);
    std::vector<int> columns{x};
    // Each step counts from the column before: steps 10 and 2 give x, x + GPTW(10) and x +
    // GPTW(10) + GPTW(2).
    for (const std::uint8_t step : section.columnSteps)
        columns.push_back(columns.back() + doc->GPTW(step));
    for (const PrintoutRow& row : section.rows)
        y = printRow(*doc, row, columns, y);
    return y + kBelowSection;
}

int PrintFileInfo(const DArudezo& setup, int x, int y) {
    return printSection(fileInfoSection(setup), x, y);
}

int PrintZyklus(const DArudezo& setup, int x, int y) {
    return printSection(cycleSection(setup.cycleSeconds()), x, y);
}

int PrintChannels(const DArudezo& setup, int x, int y) {
    return printSection(channelSection(setup, programSources(setup)), x, y);
}

int PrintMessAufbau(const DArudezo& setup, int x, int y) {
    // Each part starts at the position the one before returned, which already includes the space
    // below a section.
    y = PrintFileInfo(setup, x, y);
    y = PrintZyklus(setup, x, y);
    return PrintChannels(setup, x, y);
}

}  // namespace logger::setup::ui
