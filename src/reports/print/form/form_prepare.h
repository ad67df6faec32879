#pragma once
// Laying a form report out onto pages: the bands run over their data sets, variables are filled and
// every object gets its place on its page. The result is drawn by ui/form_output.h and exported as
// CSV here.
//
// Page breaks: a band that does not fit above the page footer starts a new page, and so does a band
// whose newPageBelow the print position has passed, or whose begin event asks for one; a band that
// opens a page never breaks again, so a band taller than a page prints once, at the top of its page.
// The data sets run once: [TOTALPAGES] is filled in a last pass, when every page is known.

#include "reports/print/form/form_report.h"

#include <QString>

#include <vector>

namespace reports::print::form {

struct PreparedObject {
    FormObject::Kind kind = FormObject::Kind::Memo;
    QString name;
    QRect rect;    // on the page, 0.1 mm (a line: from topLeft to bottomRight)
    QString text;  // a memo's text, variables filled, lines joined with CR LF
    FormFont font;
    FormAlign align = FormAlign::Left;
    std::uint8_t frame = 0;
    int penWidth = 1;
    QString pictureFile;
};

struct PreparedBand {
    BandKind kind = BandKind::MasterData;
    QString name;
    int page = 1;  // 1-based
    int top = 0;
    std::vector<PreparedObject> objects;
};

struct PreparedReport {
    QSize pageSize;
    int pageCount = 0;
    std::vector<PreparedBand> bands;  // in print order
};

PreparedReport PrepareReport(const FormReport& report);

// The memos of the printed bands as rows: a band's memos at one height, left to right, band by band.
// Page headers come once (from the first page), page footers not at all. The export filters read these.
std::vector<std::vector<const PreparedObject*>> exportRows(const PreparedReport& report);

// One line per band row (the memos of a printed band at one height, left to right), cells separated
// by ";" and lines by CR LF. A ";" inside a cell becomes "," and a line break a blank, so that every
// row keeps its columns. Page headers come once (from the first page), page footers not at all.
QString exportCsv(const PreparedReport& report);

}  // namespace reports::print::form
