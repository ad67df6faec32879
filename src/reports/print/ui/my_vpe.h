#pragma once
// The print document: every printout of the program (diagrams, value list, reports, event log,
// measurement set-up) builds its pages through it and then previews or prints them.
//
// One print job at a time: the job creates the document, which is then the program's current one
// (MyVPE), draws, previews or prints, ends the document and frees it; MyVPE is then empty again. Drawing
// code elsewhere reads MyVPE instead of receiving the document. PrintJob does the creating and freeing,
// also when the job fails half-way.
//
// Units are 0.1 mm from the top-left corner of the sheet. The document measures texts on a second
// engine that is never shown, so measuring while laying out adds nothing to the pages; the last measured
// text and its rectangle are kept, and any font change forgets them.
//
// Main thread only.

#include "reports/print/ui/document_style.h"
#include "reports/print/ui/print_engine.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace reports::print {

class TfrmPreviewForm;

class tMyVPE {
public:
    // Reads [PRINTER]: margins, orientation and colours. The preview window is made here, hidden.
    explicit tMyVPE(QWidget* mainWindow = nullptr);
    ~tMyVPE();
    tMyVPE(const tMyVPE&) = delete;
    tMyVPE& operator=(const tMyVPE&) = delete;

    // The document's engine; callers use its operations directly where the document wraps none.
    PrintEngine VPEngine;
    // Every change is handed to both engines (Fontchange, PenChange).
    DocumentFont Font;
    DocumentPen Pen;
    // [PRINTER] Orientation as read, "Landscape" or "Portrait" by default.
    QString Orientation;
    // When false every text is black and every pen that is not white draws black. Callers read it to
    // choose their colours.
    bool UseColors = true;
    // Shaded areas are drawn as lines in their colour (true) or as one hatched box (false); set from
    // UseColors, since hatching is what shows on a black-and-white printout.
    bool LineMode = true;

    std::int16_t leftMargin() const { return left_; }
    std::int16_t rightMargin() const { return right_; }
    std::int16_t topMargin() const { return top_; }
    std::int16_t bottomMargin() const { return bottom_; }

    TfrmPreviewForm* PreviewForm() const { return preview_.get(); }

    // ---- document
    // Opens the document on both engines with the printer set-up of "pgst.cfg" when it exists and the
    // printer's paper format.
    void BasisBeginDoc(bool landscape);
    // Orientation from the settings, automatic page break, the client rectangle as output rectangle.
    void BeginDoc();
    // Page-long text printouts: portrait, no automatic page break, margins left 2.5, right 1, top 3,
    // bottom 3 cm for the rest of the document's life.
    void BeginTextDoc();
    // Hides the preview and closes the document on both engines.
    void EndDoc();
    // Prints on the program's printer without a dialog. When there is no printer or printing fails, a
    // message box says so and the answer is false.
    bool Print();
    // Shows the preview window with the pages (at the engine's scale and current page).
    void Preview();
    void HidePreview();
    void SetCaption(const QString& text);
    UnitRect GetClientRect() const;
    int GetPageCount() const { return VPEngine.PageCount(); }
    int GetCurrentPage() const { return VPEngine.CurrentPage(); }
    void SetCurrentPage(int page) { VPEngine.SetCurrentPage(page); }
    // Page break; the pen position returns to (0, 0).
    void NewPage();
    // The top of the last object: where to go on after an automatic page break.
    int GetTop() const { return VPEngine.Top(); }

    // ---- text
    void TextOut(int x, int y, const QString& text);
    int Write(int x, int y, int x2, int y2, const QString& text);
    int WriteBox(int x, int y, int x2, int y2, const QString& text);
    // WriteBox on a light grey box (RGB 231, 231, 231).
    int WriteBoxwBkg(int x, int y, int x2, int y2, const QString& text);
    // One line that never passes the client rectangle's right edge: characters are removed from the
    // end until it fits, measured as one line. Nothing left: nothing is written and y comes back. Otherwise
    // the bottom of the written text, smaller than y when it went onto a new page.
    int OutTextXy(int x, int y, const QString& text);
    std::int16_t TextWidth(const QString& text);
    std::int16_t TextHeight(const QString& text);
    // The width of text at rect's top-left corner breaking only at its own line breaks; overflow tells
    // whether it is taller than rect.
    std::int16_t TextwidthNoBreak(const UnitRect& rect, const QString& text, bool& overflow);
    // The width of n average characters: (TextWidth("WEGXMQB") div 7) * n.
    int GPTW(std::uint8_t n);

    // ---- lines and boxes
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Line(int x1, int y1, int x2, int y2);
    // The outline as four lines (x1, y1) -> (x2, y1) -> (x2, y2) -> (x1, y2) -> (x1, y1).
    void Rectangle(int x1, int y1, int x2, int y2);
    void FrameRect(const UnitRect& rect);
    // A box on grey (RGB 200, 200, 200); 0.
    int BoxwBkg(int x1, int y1, int x2, int y2);
    void BoxLightGray(int x1, int y1, int x2, int y2, bool gray);

    // The preview window was closed: the engine's destroy-window handler runs, once per Preview.
    void CloseNotify();

    // The change events of Font and Pen.
    void Fontchange();
    void PenChange();

private:
    void applyOutputRect();
    const UnitRect& measured(const QString& text);

    PrintEngine measuring_;
    std::unique_ptr<TfrmPreviewForm> preview_;
    std::int16_t left_ = 100;
    std::int16_t right_ = 100;
    std::int16_t top_ = 100;
    std::int16_t bottom_ = 100;
    QPoint penPosition_;
    UnitRect measuredRect_;
    QString measuredText_;
    bool measuredValid_ = false;
    bool closeNotified_ = false;
};

// The current print document; nullptr while no print job runs.
tMyVPE* MyVPE();

// One print job. It makes a new document the current one and, when it ends, also by an exception,
// ends the document, frees it and empties MyVPE. While another job runs it makes none (false).
class PrintJob {
public:
    explicit PrintJob(QWidget* mainWindow = nullptr);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    explicit operator bool() const { return document_ != nullptr; }
    tMyVPE* operator->() const { return document_.get(); }
    tMyVPE& operator*() const { return *document_; }

    // Shows the preview and waits, with events running, until the user closes it; handler (when
    // given) runs first, as the engine's destroy-window event.
    void PreviewAndWait(const PrintEngine::DestroyWindowEvent& handler = {});

private:
    std::unique_ptr<tMyVPE> document_;
};

}  // namespace reports::print
