// TDiaBasis: painting, printing, the set-up printout, the pop-up rules and the clipboard.

#include "diagrams/layout_units.h"
#include "diagrams/ui/colours.h"
#include "diagrams/ui/dia_basis.h"
#include "diagrams/ui/dia_parts.h"
#include "foundation/app/global_notify.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "reports/print/ui/my_vpe.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QMenu>
#include <QPainter>
#include <QPicture>

namespace diagrams::ui {

namespace {

using reports::print::MyVPE;

// An action without a number as data yields 0, which matches none of the tags tested below.
int tagOf(const QAction* action) {
    return action->data().toInt();
}

}  // namespace

QRect TDiaBasis::GetClientRect() const {
    if (printing_ && MyVPE()) {
        const reports::print::UnitRect r = MyVPE()->GetClientRect();
        // Keeps one text line free above the frame on paper; paintFrame writes the file name
        // there.
        const int h = MyVPE()->TextHeight(QStringLiteral("EqWg"));
        // The page rectangle ends behind its last unit while QRect includes its last one: left 0
        // and right 500 become 0 to 499, still 500 wide.
        return QRect(QPoint(r.left, r.top + h), QPoint(r.right - 1, r.bottom - 1));
    }
    return rect();
}

QRect TDiaBasis::RectAnpassen(const QRect& r, bool) const {
    // Adds up the same widths paintFrame draws, so both must change together. Framed with an outer
    // bevel of width 1 gives u3 + 2; an inner bevel adds 2 more, its own width and the ring of
    // background before it.
    int inset = diaUnits().u3;
    if (Framed)
        inset += 1;
    if (BevelOuter != 0)
        inset += BevelWidth;
    if (BevelInner != 0)
        inset += 1 + BevelWidth;
    // An embedded window ends where its host's unit row begins.
    return r.adjusted(inset, inset, -inset, Embedded ? 0 : -inset);
}

void TDiaBasis::Frame3D(QPainter& p, QRect& r, const QColor& top, const QColor& bottom, int width) {
    frame3D(p, r, top, bottom, width);
}

void TDiaBasis::FocusFrame3D(QPainter& p, const QRect& r, int width, const QColor& bottom,
                             const QColor& top) {
    // Works on a copy because Frame3D takes its rectangle by reference. Note the colour order:
    // bottom comes before top here, the other way round in Frame3D.
    QRect frame = r;
    Frame3D(p, frame, top, bottom, width);
}

void TDiaBasis::paintFrame(QPainter* painter) {
    QRect r = GetClientRect();
    filledArea_ = QRect();
    const QFontInfo info(font());
    // The layout units follow the output: text height of the print document on paper, pixel size
    // of the actual font on screen. They are shared beyond this window, which is why
    // PrintOrPreview puts them back.
    recomputeDiaUnits(printing_ && MyVPE() ? MyVPE()->TextHeight(QStringLiteral("EqWg")) : info.pixelSize());
    if (painter) {
        QPainter& p = *painter;
        const QColor background = toQColor(BackGroundColor, palette());
        // Without a frame nothing is filled here, so filledArea_ stays empty and the drawing code
        // cannot count on a background.
        if (NoFrame) {
            p.setBrush(background);
            p.setPen(Qt::black);
        } else {
            const QColor light = toQColor(clBtnHighlight, palette());
            const QColor shadow = toQColor(clBtnShadow, palette());
            if (Framed) {
                Frame3D(p, r, toQColor(FrameColor, palette()), toQColor(FrameColor, palette()), 1);
            }
            if (BevelOuter != 0) {
                // A lowered bevel has the shadow colour at the top and the highlight at the
                // bottom; other values than 1 are drawn raised.
                const bool lowered = BevelOuter == 1;
                Frame3D(p, r, lowered ? shadow : light, lowered ? light : shadow, BevelWidth);
            }
            if (BevelInner != 0) {
                // The ring of background between the two bevels, the extra 1 in RectAnpassen.
                Frame3D(p, r, background, background, 1);
                const bool lowered = BevelInner == 1;
                Frame3D(p, r, lowered ? shadow : light, lowered ? light : shadow, BevelWidth);
            }
            p.fillRect(r, background);
            filledArea_ = r;
        }
        p.setBrush(Qt::NoBrush);
    } else if (auto* doc = MyVPE(); doc && !NoFrame) {
        doc->Pen.setWidth(2);
        doc->Pen.setColor(0);
        // Adds back the 1 that GetClientRect took off, since the document expects the edges behind
        // the last unit.
        doc->Rectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        doc->Pen.setWidth(1);
        doc->Font.setColor(0);
        const int h = doc->TextHeight(QStringLiteral("EqWg"));
        if (auto* hub = foundation::app::GlobalNotify())
            doc->TextOut(r.left(), r.top() - h, hub->currentFile());
    }
    if (auto* hub = foundation::app::GlobalNotify())
        hub->DoCall();
}

void TDiaBasis::MyPaint(QPainter* painter) {
    paintFrame(painter);
}

void TDiaBasis::PaintOnCanvas(QPainter& p) {
    if (printing_)
        return;
    // The focus frame goes over the finished picture, not into the kept bitmap, so losing the
    // focus leaves no yellow behind in it.
    if (focused_ && DrawsFocusFrame())
        FocusFrame3D(p, rect(), 2, Qt::yellow, Qt::yellow);
    repaintNeeded_ = false;
    forceApply_ = false;
}

QImage TDiaBasis::renderImage() {
    QImage image(size(), QImage::Format_RGB32);
    // A new QImage has undefined contents, so parts the drawing leaves out would show random
    // pixels.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font());
    MyPaint(&p);
    PaintOnCanvas(p);
    return image;
}

void TDiaBasis::paintEvent(QPaintEvent*) {
    if (locked_ || autoEvaluation_ || printing_)
        return;
    // The drag rectangle is taken away before painting and shown again at the end only as it was
    // before; while a frame is dragged, nothing is painted in between.
    const bool wasShown = HideFCRect();
    if (!frameDragging()) {
        QPainter p(this);
        if (UseBitMap) {
            // A new bitmap holds no picture yet, so a size change forces a full drawing.
            if (bitmap_.size() != size()) {
                bitmap_ = QImage(size(), QImage::Format_RGB32);
                repaintNeeded_ = true;
            }
            if (repaintNeeded_) {
                QPainter b(&bitmap_);
                b.setFont(font());
                MyPaint(&b);
            }
            p.drawImage(0, 0, bitmap_);
            if (FreeBitMap) {
                // PaintOnCanvas clears the flag again below. What forces the next drawing is the
                // empty bitmap, whose size no longer matches the window.
                bitmap_ = QImage();
                repaintNeeded_ = true;
            }
        } else {
            MyPaint(&p);
        }
        PaintOnCanvas(p);
        // Has to follow PaintOnCanvas, which clears the flag; without a bitmap there is no picture
        // to reuse.
        if (!UseBitMap)
            repaintNeeded_ = true;
    }
    ShowFCRect(wasShown);
}

void TDiaBasis::Preparepopup(QMenu& menu) {
    // Starts with everything disabled and unchecked, so an item is available only if a rule
    // afterwards enables it.
    for (QAction* action : menu.actions()) {
        action->setEnabled(false);
        action->setChecked(false);
    }
    const bool may = foundation::SystemOffenAndNotIsUser();
    for (QAction* action : menu.actions()) {
        const int tag = tagOf(action);
        if (tag == 59 && may)
            action->setEnabled(true);
        // With the permission but without data in any line, 59 is enabled and 56 is not.
        if (tag == 56 && may && LinesGotData())
            action->setEnabled(true);
        if (tag == 24 || tag == 25 || tag == 168 || tag == 169) {
            action->setEnabled(false);
            action->setVisible(false);
        }
    }
}

void TDiaBasis::contextMenuEvent(QContextMenuEvent* event) {
    // The manager switches the menu off while the focused diagram zooms by itself.
    if (!PopupMenu || PopupMenu->property("AutoPopup") == QVariant(false))
        return;
    if (OnPopup)
        OnPopup(*this);
    else
        Preparepopup(*PopupMenu);
    PopupMenu->popup(event->globalPos());
}

void TDiaBasis::PrintOrPreview(bool newPage) {
    auto* doc = MyVPE();
    if (!doc)
        return;
    if (newPage)
        doc->NewPage();
    doc->Font.setName(font().family());
    doc->Font.setSize(font().pointSize());
    // The pass sizes with the paper's layout units; the screen's windows size with theirs between
    // paints (an optimal size, a layout), so they come back.
    const DiaUnits screenUnits = diaUnits();
    // While set, GetClientRect and paintFrame measure by the page, and paintEvent leaves the
    // screen alone. It is still set when PreviewNow fires EndDruck.
    printing_ = true;
    PreviewNow();
    printing_ = false;
    diaUnits() = screenUnits;
}

void TDiaBasis::printRecording(const QRect& area, const QRect& source,
                               const std::function<void(QPainter&)>& paint) {
    auto* doc = MyVPE();
    if (!doc || source.isEmpty())
        return;
    QPicture picture;
    {
        // The inner block ends the painter, which completes the recording before it is handed on.
        QPainter p(&picture);
        paint(p);
    }
    doc->VPEngine.Drawing(area.left(), area.top(), area.right(), area.bottom(), picture, source);
}

void TDiaBasis::PreviewNow() {
    MyPaint(nullptr);
    if (EndDruck)
        EndDruck(*this);
}

namespace {

// `PrintString`: the text at (x, y); y becomes the y below it, or the page top when it moved on.
void printString(reports::print::tMyVPE& doc, int x, int& y, const QString& text) {
    if (text.isEmpty())
        return;
    const int below = doc.OutTextXy(x, y, text);
    // A result above the starting y reveals the page change: from 900, a result of 940 is used as
    // it is, while 60 is replaced by the page top.
    y = below < y ? doc.GetClientRect().top : below;
}

}  // namespace

int TDiaBasis::PrintMessAufbau(int x, int y) {
    auto* doc = MyVPE();
    if (!doc)
        return y;
    // Each part returns the y below it, or a negative value if it printed nothing; then the next
    // part starts at the same y.
    int r = PrintDiaTyp(x, y);
    y = r < 0 ? y : r;
    r = PrintDiaGrundInfo(x, y);
    y = r < 0 ? y : r;
    r = PrintDiaZusatzInfo(x, y);
    y = r < 0 ? y : r;
    // The column positions build on each other, so a wider one moves those to its right. No text
    // starts at c1, which leaves the first column the room up to c2.
    const int c0 = x + 30;
    const int c1 = c0 + doc->GPTW(6);
    const int c2 = c1 + doc->GPTW(10);
    const int c3 = c2 + doc->GPTW(18);
    const int c4 = c3 + doc->GPTW(6);
    printString(*doc, x, y, foundation::text::GetText(1101, QStringLiteral("StResDIABASISPAS1099")));
    for (TDLine* line : GettDLineList()) {
        // All columns of a line start at the same y. The last column with text sets where the next
        // row begins, and a line without texts takes up no row.
        const int rowY = y;
        int next = rowY;
        auto column = [&](int cx, const QString& text) {
            if (text.isEmpty())
                return;
            int yy = rowY;
            printString(*doc, cx, yy, text);
            next = yy;
        };
        const TDLineView view(*line);
        column(c0, view.getErstelletext(3));
        column(c2, view.getErstelletext(4));
        column(c3, view.getErstelletext(8));
        if (Kennung() == 1)
            column(c4, QStringLiteral("(Y%1)").arg(view.GetAchse(getContentsDiahandle(Diahandle))));
        y = next;
    }
    return y;
}

void TDiaBasis::CopyToClipboard() {
    const bool wasFocused = focused_;
    // Keeps the yellow focus frame out of the copied picture. The field is switched directly
    // because DBasisDoSetFocus would also raise the window and mark it for saving.
    focused_ = false;
    const QImage image = renderImage();
    focused_ = wasFocused;
    QApplication::clipboard()->setImage(image);
}

}  // namespace diagrams::ui
