/*
 * Builds the page model from drawing calls. OpenDoc starts a document with one empty page, and the
 * object methods append items to the current page, each taking a copy of the font, pen, colours
 * and alignment set at that moment. Texts are measured with TextBlock, and placeText moves what
 * does not fit onto a new page. Object and page calls go through needsDocument first, because
 * without an open document there is no page to add to. current_ counts pages from 0, while callers
 * count from 1.
 */
#include "reports/print/ui/print_engine.h"

#include "reports/print/ui/text_layout.h"

#include <QImage>
#include <QPicture>
#include <QRect>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace reports::print {
namespace {

// A corner given as -n is n units from the other corner.
int resolveCorner(int start, int end) {
    // With start 100, an end of -50 gives 150. Text methods test for -1 before calling this, since
    // there it means a free width or height.
    return end < 0 ? start - end : end;
}

int roundUnits(double mm10) {
    // Rounds rather than truncates, so that a millimetre value just below a whole unit, such as
    // 2158.9999, still gives 2159.
    return static_cast<int>(std::lround(mm10));
}

}  // namespace

PrintEngine::PrintEngine() {
    model_.pageSize = QSize(PageWidth(), PageHeight());
    // The output rectangle, which governs wrapping and page breaks, starts as the whole sheet.
    // SetPageFormat and SetPageOrientation update only the model's page size.
    outRect_ = {0, 0, PageWidth(), PageHeight()};
}

// Guards the calls that need a page. On refusal the caller returns a neutral value: the text
// methods give back y, Polyline gives -1, Picture false. Print reports under the name "Write", as
// it goes through that method.
bool PrintEngine::needsDocument(const char* operation) {
    if (open_) {
        return true;
    }
    lastError_ = QStringLiteral("%1: no document is open").arg(QLatin1String(operation));
    qWarning("print engine: %s", qPrintable(lastError_));
    return false;
}

// ---- document

bool PrintEngine::OpenDoc() {
    // A second OpenDoc leaves the open document as it is. A successful one clears pages, headers
    // and polyline handles, but keeps the font, pen and other settings.
    if (open_) {
        lastError_ = QStringLiteral("OpenDoc: a document is open already");
        qWarning("print engine: %s", qPrintable(lastError_));
        return false;
    }
    open_ = true;
    model_.pages.assign(1, Page{});
    model_.headers.clear();
    model_.footers.clear();
    model_.pageSize = QSize(PageWidth(), PageHeight());
    polylines_.clear();
    current_ = 0;
    last_ = {};
    return true;
}

// Leaves the model without any page, so current_ points at nothing until the next OpenDoc, and
// earlier polyline handles are void.
void PrintEngine::CloseDoc() {
    open_ = false;
    model_.pages.clear();
    model_.headers.clear();
    model_.footers.clear();
    polylines_.clear();
    current_ = 0;
}

void PrintEngine::SetPageFormat(const QPageSize& size) {
    // An invalid size becomes A4. The model has one page size, so a change applies to the pages
    // already filled too.
    pageFormat_ = size.isValid() ? size : QPageSize(QPageSize::A4);
    model_.pageSize = QSize(PageWidth(), PageHeight());
}

void PrintEngine::SetPageOrientation(bool landscape) {
    landscape_ = landscape;
    model_.pageSize = QSize(PageWidth(), PageHeight());
}

int PrintEngine::PageWidth() const {
    const QSizeF mm = pageFormat_.size(QPageSize::Millimeter);
    // Only the landscape flag decides which side is the width, however the format itself is
    // stated: 210 x 297 mm gives 2970 in landscape and 2100 in portrait.
    return roundUnits((landscape_ ? std::max(mm.width(), mm.height()) : std::min(mm.width(), mm.height())) *
                      10);
}

int PrintEngine::PageHeight() const {
    const QSizeF mm = pageFormat_.size(QPageSize::Millimeter);
    return roundUnits((landscape_ ? std::min(mm.width(), mm.height()) : std::max(mm.width(), mm.height())) *
                      10);
}

// ---- pages

void PrintEngine::SetCurrentPage(int page) {
    if (!needsDocument("SetCurrentPage")) {
        return;
    }
    // A page outside 1 to PageCount() is ignored and the current page stays.
    if (page >= 1 && page <= PageCount()) {
        current_ = page - 1;
    }
}

void PrintEngine::PageBreak() {
    if (!needsDocument("PageBreak")) {
        return;
    }
    // The new page goes to the end of the document, not behind the current page: with three pages
    // and page 1 current, it becomes page 4 and the current one.
    model_.pages.emplace_back();
    current_ = PageCount() - 1;
}

// ---- settings

void PrintEngine::SelectFont(const QString& name, int size) {
    font_.name = name;
    font_.size = size;
}

void PrintEngine::SetFontAttr(TextAlign align, bool bold, bool underline, bool italic, bool strikeOut) {
    align_ = align;
    font_.bold = bold;
    font_.underline = underline;
    font_.italic = italic;
    font_.strikeOut = strikeOut;
}

void PrintEngine::SetPen(int width, PenStyle style, ColorRef color) {
    pen_ = {width, style, color};
}

// A clear pen counts as no frame at all, so the item stores none.
std::optional<PenSpec> PrintEngine::framePen() const {
    return pen_.visible() ? std::optional<PenSpec>(pen_) : std::nullopt;
}

// ---- objects

void PrintEngine::addItem(PageItem item) {
    model_.pages[static_cast<std::size_t>(current_)].items.push_back(std::move(item));
}

// The clip starts equal to the box; placeText narrows it for a text that is taller than the page.
TextItem PrintEngine::textItem(const UnitRect& box, const QString& text, bool framed) const {
    TextItem t;
    t.box = box;
    t.clip = box;
    t.text = text;
    t.font = font_;
    t.color = textColor_;
    t.align = align_;
    t.background = background_;
    if (framed) {
        t.frame = framePen();
    }
    return t;
}

// Measures as Print would place the text, but without page breaks, and adds nothing. It works
// without an open document and depends on the font and alignment now set.
UnitRect PrintEngine::MeasurePrint(int x, int y, const QString& text) const {
    const TextBlock block(text, font_, freeWrap(x), align_);
    return {x, y, x + block.widthUnits(), y + block.heightUnits()};
}

int PrintEngine::MeasureLine(const QString& text) const {
    return TextBlock(text, font_, std::nullopt, align_).widthUnits();
}

std::optional<double> PrintEngine::freeWrap(int x) const {
    // A text that starts at or beyond the right edge runs on in one line instead of breaking after
    // every character.
    const int room = outRect_.right - x;
    return room > 0 ? std::optional<double>(room) : std::nullopt;
}

int PrintEngine::Print(int x, int y, const QString& text) {
    return Write(x, y, -1, -1, text);
}

int PrintEngine::Write(int x, int y, int x2, int y2, const QString& text) {
    return needsDocument("Write") ? placeText(x, y, x2, y2, text, false) : y;
}

int PrintEngine::WriteBox(int x, int y, int x2, int y2, const QString& text) {
    return needsDocument("WriteBox") ? placeText(x, y, x2, y2, text, true) : y;
}

// Sizes the text, places it and returns the bottom edge, where the caller can go on writing; after
// a break that is a position on the new page. An x2 or y2 of -1 takes width or height from the
// text. Given x 100 and x2 -300, the right edge is 400 and lines wrap at 300.
int PrintEngine::placeText(int x, int y, int x2, int y2, const QString& text, bool framed) {
    const bool freeWidth = x2 == -1;
    const bool freeHeight = y2 == -1;
    const int right = freeWidth ? 0 : resolveCorner(x, x2);
    const std::optional<double> wrap =
        freeWidth ? freeWrap(x) : std::optional<double>(std::max(0, right - x));
    const TextBlock block(text, font_, wrap, align_);
    UnitRect box{x, y, freeWidth ? x + block.widthUnits() : right, 0};
    box.bottom = freeHeight ? y + block.heightUnits() : resolveCorner(y, y2);

    if (!autoBreak_ || box.bottom <= outRect_.bottom) {
        addItem(textItem(box, text, framed));
        last_ = box;
        return box.bottom;
    }

    // The lines that fit stay here; the rest goes onto a new page.
    QString rest = text;
    int restHeight = box.height();
    // Only a text of free height is split between lines; one with a fixed height moves to the new
    // page as a whole, as does a text whose first line does not fit.
    if (freeHeight) {
        int fitting = 0;
        while (fitting < block.lineCount() && y < outRect_.bottom &&
               y + static_cast<int>(std::ceil(block.lineBottom(fitting) - 1e-6)) <= outRect_.bottom) {
            ++fitting;
        }
        if (fitting > 0) {
            const int bottom = y + static_cast<int>(std::ceil(block.lineBottom(fitting - 1) - 1e-6));
            addItem(textItem({box.left, y, box.right, bottom}, block.linesText(0, fitting), framed));
            rest = block.linesText(fitting, block.lineCount());
            // Measured again at the width of the box, because the rest will be laid out at that
            // width on the new page.
            restHeight = TextBlock(rest, font_, box.width(), align_).heightUnits();
        }
    }
    PageBreak();
    UnitRect moved{box.left, outRect_.top, box.right, outRect_.top + restHeight};
    // Made before the cut below, so the item's box keeps its full height and only the clip is
    // shortened: a rest of 3500 on a page from 0 to 2970 keeps its box down to 3500 and shows down
    // to 2970.
    TextItem item = textItem(moved, rest, framed);
    if (moved.bottom > outRect_.bottom) {
        // Taller than the page: cut, so that the text never breaks pages without end.
        moved.bottom = std::max(outRect_.top, outRect_.bottom);
        item.clip = moved;
    }
    addItem(std::move(item));
    last_ = moved;
    return moved.bottom;
}

void PrintEngine::Line(int x1, int y1, int x2, int y2) {
    if (needsDocument("Line") && pen_.visible()) {
        addItem(LineItem{{x1, y1}, {x2, y2}, pen_});
    }
}

bool PrintEngine::Picture(int x1, int y1, int x2, int y2, const QString& file) {
    if (!needsDocument("Picture")) {
        return false;
    }
    PageItem item{std::in_place_type<PictureItem>};
    auto& picture = std::get<PictureItem>(item);
    // Loaded before the item is added, so a file that cannot be read leaves the page unchanged.
    // The pixels are kept from now on, and later changes to the file have no effect.
    if (!picture.image.load(file)) {
        return false;
    }
    picture.rect = UnitRect{x1, y1, x2, y2};
    picture.file = file;
    addItem(std::move(item));
    return true;
}

void PrintEngine::Drawing(int x1, int y1, int x2, int y2, const QPicture& picture, const QRect& source) {
    if (!needsDocument("Drawing") || source.isEmpty()) {
        return;
    }
    addItem(DrawingItem{UnitRect{x1, y1, x2, y2}, source, picture});
    last_ = UnitRect{x1, y1, x2, y2};
}

int PrintEngine::Polyline(int count) {
    if (!needsDocument("Polyline")) {
        return -1;
    }
    auto& items = model_.pages[static_cast<std::size_t>(current_)].items;
    // The handle is an index into polylines_, which notes page and item by number. A pointer would
    // dangle as soon as the vectors grow, and points may still arrive after other items or pages
    // were added. items.size() is read before the item is appended and so is its index.
    polylines_.push_back({static_cast<std::size_t>(current_), items.size(), false});
    auto& item = std::get<PolylineItem>(items.emplace_back(std::in_place_type<PolylineItem>));
    item.pen = pen_;
    // The count only reserves memory; more or fewer points may follow.
    item.points.reserve(static_cast<std::size_t>(std::max(0, count)));
    return static_cast<int>(polylines_.size()) - 1;
}

void PrintEngine::AddPolyPoint(int handle, int x, int y) {
    if (!needsDocument("AddPolyPoint") || handle < 0 || handle >= static_cast<int>(polylines_.size())) {
        return;
    }
    OpenPolyline& open = polylines_[static_cast<std::size_t>(handle)];
    if (open.ended) {
        return;
    }
    // The point -1,-1 is the end mark and is not stored; later points for this handle are ignored.
    if (x == -1 && y == -1) {
        open.ended = true;
        return;
    }
    std::get<PolylineItem>(model_.pages[open.page].items[open.item]).points.emplace_back(x, y);
}

void PrintEngine::Box(int x1, int y1, int x2, int y2) {
    if (!needsDocument("Box")) {
        return;
    }
    // Relative corners are resolved against the first corner as given, and only then are the edges
    // sorted: x1 500 with x2 100 becomes 100 to 500, x1 100 with x2 -50 becomes 100 to 150.
    x2 = resolveCorner(x1, x2);
    y2 = resolveCorner(y1, y2);
    const UnitRect rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    addItem(BoxItem{rect, framePen(), background_, hatch_});
    last_ = rect;
}

// Sizes a header or footer by the same rules as placeText, but never breaks the page, so the box
// may reach beyond the output rectangle.
UnitRect PrintEngine::definitionBox(int x, int y, int x2, int y2, const QString& text) const {
    const bool freeWidth = x2 == -1;
    const std::optional<double> wrap =
        freeWidth ? freeWrap(x) : std::optional<double>(std::max(0, resolveCorner(x, x2) - x));
    const TextBlock block(text, font_, wrap, align_);
    const int right = freeWidth ? 0 : resolveCorner(x, x2);
    return {x, y, freeWidth ? x + block.widthUnits() : right,
            y2 == -1 ? y + block.heightUnits() : resolveCorner(y, y2)};
}

void PrintEngine::DefineHeader(int x, int y, int x2, int y2, const QString& text) {
    if (needsDocument("DefineHeader")) {
        // Each call adds another header with the settings of this moment, never framed. It is kept
        // beside the pages, so neither the current page nor last_ plays a part; DefineFooter works
        // the same way.
        model_.headers.push_back(textItem(definitionBox(x, y, x2, y2, text), text, false));
    }
}

void PrintEngine::DefineFooter(int x, int y, int x2, int y2, const QString& text) {
    if (needsDocument("DefineFooter")) {
        model_.footers.push_back(textItem(definitionBox(x, y, x2, y2, text), text, false));
    }
}

}  // namespace reports::print
