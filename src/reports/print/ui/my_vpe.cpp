/*
 * Implements the print document and the job that owns it. PrintJob creates the document and makes
 * it current; a begin method then opens both engines, drawing goes to VPEngine, and measuring_
 * answers size questions. Changes of Font and Pen reach both engines through their events, because
 * a measured size holds for the page only when both have the same settings. Closing the preview
 * comes back through CloseNotify, which ends the wait in PreviewAndWait.
 */
#include "reports/print/ui/my_vpe.h"

#include "foundation/dialogs/message_box.h"
#include "platform/event_wait.h"
#include "reports/print/printer_settings.h"
#include "reports/print/ui/preview_form.h"
#include "reports/print/ui/printer_setup.h"

#include <QCoreApplication>
#include <QFile>

#include <cmath>

namespace reports::print {
namespace {

// Hands out a reference to the one pointer, so PrintJob can set and clear it while MyVPE only
// reads it.
tMyVPE*& current() {
    static tMyVPE* document = nullptr;
    return document;
}

constexpr ColorRef kBoxGrey = 0xC8C8C8;
constexpr ColorRef kWriteBoxGrey = 0xE7E7E7;

}  // namespace

tMyVPE::tMyVPE(QWidget* mainWindow) : preview_(std::make_unique<TfrmPreviewForm>(mainWindow)) {
    preview_->closeNotify = [this] { CloseNotify(); };
    preview_->setVPE(&VPEngine);
    Font.OnChange = [this] { Fontchange(); };
    Pen.OnChange = [this] { PenChange(); };

    const PrinterSettings s = readPrinterSettings();
    left_ = marginUnits(s.left);
    right_ = marginUnits(s.right);
    top_ = marginUnits(s.top);
    bottom_ = marginUnits(s.bottom);
    Orientation = s.orientation;
    UseColors = s.useColors;
    LineMode = UseColors;
    // The engines start with the document's font and pen.
    Fontchange();
    PenChange();
}

tMyVPE::~tMyVPE() {
    // Detaches the preview from the engine before the members are destroyed.
    preview_->setVPE(nullptr);
}

// ---- document

void tMyVPE::BasisBeginDoc(bool landscape) {
    VPEngine.OpenDoc();
    measuring_.OpenDoc();
    // The set-up file goes in before the paper format is asked for below, so that the format can
    // follow the printer chosen there.
    if (QFile::exists(printerSetupFile())) {
        VPEngine.SetupPrinter(printerSetupFile(), 0);
    }
    VPEngine.SetPageFormat(VPEngine.DevPaperFormat());
    VPEngine.SetPageOrientation(landscape);
}

// Call it after the page format, orientation and margins are set, since the rectangle is derived
// from them. Both engines get the same one, so text wraps alike when measured and when drawn.
void tMyVPE::applyOutputRect() {
    const UnitRect client = GetClientRect();
    VPEngine.SetOutRect(client);
    measuring_.SetOutRect(client);
}

void tMyVPE::BeginDoc() {
    BasisBeginDoc(isLandscape(Orientation));
    VPEngine.SetAutoBreak(true);
    measuring_.SetAutoBreak(true);
    applyOutputRect();
}

void tMyVPE::BeginTextDoc() {
    BasisBeginDoc(false);
    VPEngine.SetAutoBreak(false);
    measuring_.SetAutoBreak(false);
    // These replace the margins read from the settings. On a sheet of 2100 x 2970 the client
    // rectangle becomes left 250, top 300, right 2000, bottom 2670.
    left_ = 250;
    right_ = 100;
    top_ = 300;
    bottom_ = 300;
    applyOutputRect();
}

void tMyVPE::EndDoc() {
    preview_->hide();
    VPEngine.CloseDoc();
    measuring_.CloseDoc();
}

bool tMyVPE::Print() {
    QString error;
    if (VPEngine.PrintDoc(&error)) {
        // A file name here means that the output went to a file, and the user is told which.
        if (!VPEngine.printedFile().isEmpty()) {
            tellPrintedFile(VPEngine.printedFile());
        }
        return true;
    }
    tellPrintOutcome(error, foundation::dialogs::mt::Error);
    return false;
}

void tMyVPE::Preview() {
    // Allows one new close notification for this showing.
    closeNotified_ = false;
    preview_->showPreview();
}

void tMyVPE::HidePreview() {
    preview_->hide();
    // Lets the hiding take effect at once. Other waiting events run here too.
    QCoreApplication::processEvents();
}

void tMyVPE::SetCaption(const QString& text) {
    preview_->setsCaption(text);
    VPEngine.SetDocTitle(text);
}

UnitRect tMyVPE::GetClientRect() const {
    return {left_, top_, VPEngine.PageWidth() - right_, VPEngine.PageHeight() - bottom_};
}

void tMyVPE::NewPage() {
    VPEngine.PageBreak();
    penPosition_ = QPoint(0, 0);
}

// ---- text

void tMyVPE::TextOut(int x, int y, const QString& text) {
    VPEngine.Print(x, y, text);
}

int tMyVPE::Write(int x, int y, int x2, int y2, const QString& text) {
    return VPEngine.Write(x, y, x2, y2, text);
}

int tMyVPE::WriteBox(int x, int y, int x2, int y2, const QString& text) {
    return VPEngine.WriteBox(x, y, x2, y2, text);
}

int tMyVPE::WriteBoxwBkg(int x, int y, int x2, int y2, const QString& text) {
    // The grey is set just for this box. White and transparent come back afterwards, or later
    // texts would be drawn on a grey ground.
    VPEngine.SetBkgColor(kWriteBoxGrey);
    VPEngine.SetBkgOpaque(true);
    VPEngine.Box(x, y, x2, y2);
    const int bottom = VPEngine.WriteBox(x, y, x2, y2, text);
    VPEngine.SetBkgColor(kWhite);
    VPEngine.SetBkgOpaque(false);
    return bottom;
}

int tMyVPE::OutTextXy(int x, int y, const QString& text) {
    const int right = GetClientRect().right;
    QString line = text;
    // Measured as one line: a text longer than the client width would wrap on the measuring engine and
    // seem to fit, then run past the edge.
    while (!line.isEmpty() && x + measuring_.MeasureLine(line) > right) {
        // A character outside the basic plane takes two UTF-16 units. Both go together, so no half
        // character is left at the end.
        line.chop(line.size() >= 2 && line.back().isLowSurrogate() ? 2 : 1);
    }
    if (line.isEmpty()) {
        return y;
    }
    return Write(x, y, -right, -1, line);
}

const UnitRect& tMyVPE::measured(const QString& text) {
    // The flag tells whether a measurement is stored; an empty measuredText_ could not, since an
    // empty text may be asked for too. The returned reference shows the new values after the next
    // measurement.
    if (!measuredValid_ || text != measuredText_) {
        measuredRect_ = measuring_.MeasurePrint(100, 100, text);
        measuredText_ = text;
        measuredValid_ = true;
    }
    return measuredRect_;
}

std::int16_t tMyVPE::TextWidth(const QString& text) {
    return static_cast<std::int16_t>(measured(text).width());
}

std::int16_t tMyVPE::TextHeight(const QString& text) {
    return static_cast<std::int16_t>(measured(text).height());
}

std::int16_t tMyVPE::TextwidthNoBreak(const UnitRect& rect, const QString& text, bool& overflow) {
    // Whatever happens, the measuring engine gets its page break and client rectangle back.
    struct Restore {
        tMyVPE& self;
        ~Restore() {
            self.measuring_.SetAutoBreak(true);
            self.measuring_.SetOutRect(self.GetClientRect());
        }
    } restore{*this};
    // The right edge moves out by 5000 units (50 cm), so that lines do not wrap at rect's own
    // width.
    measuring_.SetOutRect({rect.left, rect.top, rect.right + 5000, rect.bottom});
    measuredRect_ = measuring_.MeasurePrint(rect.left, rect.top, text);
    // measuredRect_ now holds a size taken in another rectangle. Unless it is forgotten, TextWidth
    // could return it for the same text.
    measuredText_.clear();
    measuredValid_ = false;
    overflow = measuredRect_.height() > rect.height();
    return static_cast<std::int16_t>(measuredRect_.width());
}

int tMyVPE::GPTW(std::uint8_t n) {
    // The division comes first and drops the remainder: a width of 200 gives 28 per character, so
    // ten characters make 280, not 285.
    return (TextWidth(QStringLiteral("WEGXMQB")) / 7) * n;
}

// ---- lines and boxes

void tMyVPE::MoveTo(int x, int y) {
    penPosition_ = QPoint(x, y);
}

// The end point becomes the next start, so successive calls draw a connected line. Rectangle
// relies on this and leaves the pen at its first corner.
void tMyVPE::LineTo(int x, int y) {
    VPEngine.Line(penPosition_.x(), penPosition_.y(), x, y);
    penPosition_ = QPoint(x, y);
}

void tMyVPE::Line(int x1, int y1, int x2, int y2) {
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void tMyVPE::Rectangle(int x1, int y1, int x2, int y2) {
    MoveTo(x1, y1);
    LineTo(x2, y1);
    LineTo(x2, y2);
    LineTo(x1, y2);
    LineTo(x1, y1);
}

void tMyVPE::FrameRect(const UnitRect& rect) {
    Rectangle(rect.left, rect.top, rect.right, rect.bottom);
}

int tMyVPE::BoxwBkg(int x1, int y1, int x2, int y2) {
    BoxLightGray(x1, y1, x2, y2, true);
    return 0;
}

void tMyVPE::BoxLightGray(int x1, int y1, int x2, int y2, bool gray) {
    // With gray false the box is still filled, in white, rather than left transparent.
    VPEngine.SetBkgColor(gray ? kBoxGrey : kWhite);
    VPEngine.SetBkgOpaque(true);
    VPEngine.Box(x1, y1, x2, y2);
    VPEngine.SetBkgColor(kWhite);
    VPEngine.SetBkgOpaque(false);
}

// ---- events

void tMyVPE::CloseNotify() {
    if (closeNotified_) {
        return;
    }
    // Set before the handler runs, so a second close event raised from inside it is ignored.
    closeNotified_ = true;
    if (VPEngine.OnDestroyWindow) {
        VPEngine.OnDestroyWindow(*this);
    }
}

void tMyVPE::Fontchange() {
    // The engines get 85 % of the document's size, rounded to a whole number: 12 becomes 10.2 and
    // then 10.
    const int size = static_cast<int>(std::nearbyint(Font.size() * 0.85));
    const ColorRef color = UseColors ? Font.color() : kBlack;
    for (PrintEngine* engine : {&VPEngine, &measuring_}) {
        engine->SelectFont(Font.name(), size);
        engine->SetTextColor(color);
        engine->SetFontAttr(TextAlign::Left, Font.bold(), (Font.style() & fsUnderline) != 0,
                            (Font.style() & fsItalic) != 0, false);
    }
    // The stored size belongs to the old font.
    measuredValid_ = false;
    measuredText_.clear();
}

void tMyVPE::PenChange() {
    // The nested call finds the pen black already, so it goes no deeper. A white pen stays white.
    if (!UseColors && Pen.color() != kWhite) {
        Pen.setColor(kBlack);  // raises the event once more when it changes
    }
    for (PrintEngine* engine : {&VPEngine, &measuring_}) {
        engine->SetPen(Pen.width(), Pen.style(), Pen.color());
    }
}

// ---- the current document and its job

tMyVPE* MyVPE() {
    return current();
}

PrintJob::PrintJob(QWidget* mainWindow) {
    if (current()) {
        return;  // one job at a time
    }
    document_ = std::make_unique<tMyVPE>(mainWindow);
    // Set after the constructor has succeeded; if it throws, no document is current.
    current() = document_.get();
}

PrintJob::~PrintJob() {
    // A job that got no document must leave the running job's document alone.
    if (!document_) {
        return;
    }
    if (document_->VPEngine.IsOpen()) {
        document_->EndDoc();
    }
    // Emptied before the document is freed, so MyVPE never returns a freed one.
    current() = nullptr;
    document_.reset();
}

void PrintJob::PreviewAndWait(const PrintEngine::DestroyWindowEvent& handler) {
    bool closed = false;
    platform::WaitPoint point;
    // The job must hold a document. The handler is installed before the window shows, so an early
    // close is not missed, and it is removed after the wait because it refers to local variables
    // of this call.
    document_->VPEngine.OnDestroyWindow = [&](tMyVPE& sender) {
        if (handler) {
            handler(sender);
        }
        closed = true;
        point.wake();
    };
    document_->Preview();
    platform::waitFor(
        point, [&closed] { return closed; }, platform::Deadline::never());
    document_->VPEngine.OnDestroyWindow = nullptr;
}

}  // namespace reports::print
