#pragma once
// The print engine of the print document: it keeps the pages of one document (page_model.h), the
// current text, pen, background and hatch settings, the header and footer definitions and the page
// set-up for the printer, and renders the pages onto a printer, a PDF file or the preview.
//
// Units are 0.1 mm from the top-left corner of the sheet. Where a rectangle is given by two corners, a
// negative x2 or y2 is a width or height counted from x or y; for texts, -1 as x2 lets the text take
// its own width (up to the right edge of the output rectangle) and -1 as y2 its own height.
//
// With automatic page break on, a text that passes the bottom of the output rectangle is split
// between its lines: what does not fit goes onto a new page, starting at the top of the output
// rectangle, and the bottom returned lies on that page (smaller than the y given). What does not fit
// there either is cut at the bottom, so that one text never adds more than one page.
//
// Drawing operations need an open document; used without one they do nothing and leave a warning in
// the log (lastError tells which). Main thread only.

#include "reports/print/ui/page_model.h"

#include <QPageSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace reports::print {

class tMyVPE;

// The printer set-up kept in "pgst.cfg".
struct PrinterSetup {
    QString printerName;  // the printer it was made for
    QPageSize pageSize = QPageSize(QPageSize::A4);
    bool landscape = false;
    int duplex = 0;  // QPrinter::DuplexMode
    bool color = true;
    int resolution = 600;  // dots per inch
};

class PrintEngine {
public:
    // The preview of the document was closed; sender is the print document.
    using DestroyWindowEvent = std::function<void(tMyVPE& sender)>;

    PrintEngine();

    // ---- document
    // False (and nothing changes) when a document is open already.
    bool OpenDoc();
    // Ends the document and drops its pages.
    void CloseDoc();
    bool IsOpen() const { return open_; }
    void SetDocTitle(const QString& title) { title_ = title; }
    QString DocTitle() const { return title_; }

    // The sheet: a paper format and the orientation, in 0.1 mm as oriented.
    void SetPageFormat(const QPageSize& size);
    void SetPageOrientation(bool landscape);
    bool PageLandscape() const { return landscape_; }
    int PageWidth() const;
    int PageHeight() const;

    // The output rectangle: where texts flow by default and where automatic page breaks happen.
    void SetOutRect(const UnitRect& rect) { outRect_ = rect; }
    UnitRect OutRect() const { return outRect_; }
    void SetAutoBreak(bool on) { autoBreak_ = on; }
    bool AutoBreak() const { return autoBreak_; }

    // ---- pages (1-based)
    int PageCount() const { return static_cast<int>(model_.pages.size()); }
    int CurrentPage() const { return current_ + 1; }
    // A number outside 1 .. PageCount changes nothing.
    void SetCurrentPage(int page);
    // Adds a page at the end and makes it the current one.
    void PageBreak();

    // ---- text settings
    void SelectFont(const QString& name, int size);
    void SetFontAttr(TextAlign align, bool bold, bool underline, bool italic, bool strikeOut);
    void SetAlignment(TextAlign align) { align_ = align; }
    void SetTextColor(ColorRef color) { textColor_ = color; }
    const TextFont& Font() const { return font_; }
    TextAlign Alignment() const { return align_; }
    ColorRef TextColor() const { return textColor_; }

    // ---- pen, background, hatch
    void SetPen(int width, PenStyle style, ColorRef color);
    void PenSize(int width) { pen_.width = width; }
    void SetPenStyle(PenStyle style) { pen_.style = style; }
    void SetPenColor(ColorRef color) { pen_.color = color; }
    // No frame lines until the next SetPen or SetPenStyle.
    void NoPen() { pen_.style = PenStyle::Clear; }
    const PenSpec& Pen() const { return pen_; }
    void SetBkgOpaque(bool opaque) { background_.opaque = opaque; }
    void SetBkgColor(ColorRef color) { background_.color = color; }
    const Background& BkgMode() const { return background_; }
    void SetHatchStyle(int style) { hatch_.style = style; }
    void SetHatchColor(ColorRef color) { hatch_.color = color; }

    // ---- objects; texts return the bottom of what they wrote
    // The text at (x, y), as wide as it is up to the output rectangle's right edge.
    int Print(int x, int y, const QString& text);
    int Write(int x, int y, int x2, int y2, const QString& text);
    // The same in a frame of the current pen.
    int WriteBox(int x, int y, int x2, int y2, const QString& text);
    void Line(int x1, int y1, int x2, int y2);
    // Opens a polyline and returns its handle; AddPolyPoint adds its points, (-1, -1) ends it.
    int Polyline(int count);
    void AddPolyPoint(int handle, int x, int y);
    // A rectangle framed with the current pen, filled with the background when it is opaque and
    // hatched when a hatch style is set.
    void Box(int x1, int y1, int x2, int y2);
    // The picture of a file into the rectangle, its proportions kept; false (nothing added) when the
    // file cannot be read as a picture.
    bool Picture(int x1, int y1, int x2, int y2, const QString& file);
    // A recorded drawing's part `source` into the rectangle, its proportions kept; nothing for an
    // empty source.
    void Drawing(int x1, int y1, int x2, int y2, const QPicture& picture, const QRect& source);
    // Texts drawn on every page, also on pages made before.
    void DefineHeader(int x, int y, int x2, int y2, const QString& text);
    void DefineFooter(int x, int y, int x2, int y2, const QString& text);

    // The rectangle of the last object (the part on its last page for a text split by a page break).
    int Left() const { return last_.left; }
    int Top() const { return last_.top; }
    int Right() const { return last_.right; }
    int Bottom() const { return last_.bottom; }

    // The rectangle a Print at (x, y) would take, without adding anything to the document (the page
    // break is not applied). Works also without an open document.
    UnitRect MeasurePrint(int x, int y, const QString& text) const;
    // The width of text laid out without wrapping (it breaks only at its own line breaks).
    int MeasureLine(const QString& text) const;

    // ---- output
    // Zoom of the preview (1 = 100 %).
    void SetScale(double scale) { scale_ = scale; }
    double Scale() const { return scale_; }
    bool IsPrinting() const { return printing_; }
    // Every page, one after the other, onto a device whose page layout the engine sets (sheet size and
    // orientation, no margins). False when the device cannot be painted on.
    bool RenderTo(QPagedPaintDevice& device);
    // Draws page `page` (1-based) with the painter in units of 0.1 mm.
    void RenderPage(QPainter& painter, int page) const;
    bool WritePdf(const QString& file);

    // The printer set-up (printer_setup.cpp). Mode 0 applies "file" when it exists and otherwise
    // makes it from the printer's defaults; mode 2 shows the printer dialog and stores the choice in
    // the file. False when the dialog was cancelled or the file could not be written.
    bool SetupPrinter(const QString& file, int mode, QWidget* parent = nullptr);
    const PrinterSetup& printerSetup() const { return setup_; }
    bool printerSetupLoaded() const { return setupLoaded_; }
    // The paper format of the printer: the set-up's when one is loaded, else the printer's default,
    // else A4.
    QPageSize DevPaperFormat() const;
    // Prints on the program's printer with the set-up; false with a message when there is no printer
    // or printing failed.
    bool PrintDoc(QString* error);
    // The file the last PrintDoc wrote for the PDF file printer; empty after printing on a printer
    // (or into the unattended PDF folder).
    const QString& printedFile() const { return printedFile_; }
    // Prints on a printer that the caller set up (its page layout is set here).
    bool PrintOn(QPrinter& printer, QString* error);

    DestroyWindowEvent OnDestroyWindow;

    const PageModel& model() const { return model_; }
    QStringList Dump() const { return dumpPageModel(model_); }
    QString lastError() const { return lastError_; }

private:
    bool needsDocument(const char* operation);
    // The width a text of free width wraps at when it starts at x: up to the output rectangle's right.
    std::optional<double> freeWrap(int x) const;
    int placeText(int x, int y, int x2, int y2, const QString& text, bool framed);
    void addItem(PageItem item);
    TextItem textItem(const UnitRect& box, const QString& text, bool framed) const;
    UnitRect definitionBox(int x, int y, int x2, int y2, const QString& text) const;
    std::optional<PenSpec> framePen() const;

    PageModel model_;
    bool open_ = false;
    int current_ = 0;  // index of the current page
    QString title_;
    QPageSize pageFormat_ = QPageSize(QPageSize::A4);
    bool landscape_ = false;
    UnitRect outRect_;
    bool autoBreak_ = true;

    TextFont font_;
    TextAlign align_ = TextAlign::Left;
    ColorRef textColor_ = kBlack;
    PenSpec pen_;
    Background background_;
    Hatch hatch_;
    UnitRect last_;

    struct OpenPolyline {
        std::size_t page;
        std::size_t item;
        bool ended;
    };
    std::vector<OpenPolyline> polylines_;

    double scale_ = 1.0;
    bool printing_ = false;
    PrinterSetup setup_;
    bool setupLoaded_ = false;
    QString lastError_;
    QString printedFile_;
};

}  // namespace reports::print
