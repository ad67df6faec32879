/*
 * Draws a prepared report into the print document and hands the result to a PDF file, the printer
 * or the preview. The three output functions share one path: take the print job, set the caption,
 * let DrawPreparedReport fill the document, then output it. Drawing goes straight to the
 * document's engine, where memos and lines select their own font or pen.
 */
#include "reports/print/ui/form_output.h"

#include "reports/print/ui/my_vpe.h"

namespace reports::print {
namespace {

TextAlign textAlign(form::FormAlign a) {
    switch (a) {
        case form::FormAlign::Right:
            return TextAlign::Right;
        case form::FormAlign::Center:
            return TextAlign::Center;
        case form::FormAlign::Left:
            break;
    }
    return TextAlign::Left;
}

void drawMemo(PrintEngine& e, const form::PreparedObject& o) {
    const QRect& r = o.rect;
    // The far edges are computed because QRect::right() and bottom() lie one unit short: left 100
    // and width 50 give 150 here, while right() would give 149.
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    e.SelectFont(o.font.name, o.font.size);
    e.SetFontAttr(textAlign(o.align), o.font.bold, o.font.underline, o.font.italic, false);
    QString text = o.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    e.Write(r.left(), r.top(), right, bottom, text);
    if (o.frame == 0) {
        return;
    }
    e.SetPen(o.penWidth, PenStyle::Solid, kBlack);
    if (o.frame & form::kFrameLeft) {
        e.Line(r.left(), r.top(), r.left(), bottom);
    }
    if (o.frame & form::kFrameTop) {
        e.Line(r.left(), r.top(), right, r.top());
    }
    if (o.frame & form::kFrameRight) {
        e.Line(right, r.top(), right, bottom);
    }
    if (o.frame & form::kFrameBottom) {
        e.Line(r.left(), bottom, right, bottom);
    }
}

}  // namespace

void DrawPreparedReport(tMyVPE& document, const form::PreparedReport& report) {
    document.BasisBeginDoc(report.pageSize.width() > report.pageSize.height());
    PrintEngine& e = document.VPEngine;
    // Page breaks come from the prepared layout alone, so a memo near the bottom edge must not
    // start a page of its own.
    e.SetAutoBreak(false);
    e.SetBkgOpaque(false);
    e.SetTextColor(kBlack);
    // The pages are added before the first band is drawn, so bands can select theirs in any order.
    // The opened document counts as page 1: a pageCount of 3 adds two pages, 1 adds none.
    for (int page = 2; page <= report.pageCount; ++page) {
        document.NewPage();
    }
    for (const form::PreparedBand& band : report.bands) {
        e.SetCurrentPage(band.page);
        for (const form::PreparedObject& o : band.objects) {
            switch (o.kind) {
                case form::FormObject::Kind::Memo:
                    drawMemo(e, o);
                    break;
                case form::FormObject::Kind::Picture:
                    e.Picture(o.rect.left(), o.rect.top(), o.rect.left() + o.rect.width(),
                              o.rect.top() + o.rect.height(), o.pictureFile);
                    break;
                case form::FormObject::Kind::Line:
                    e.SetPen(o.penWidth, PenStyle::Solid, kBlack);
                    e.Line(o.rect.left(), o.rect.top(), o.rect.right(), o.rect.bottom());
                    break;
            }
        }
    }
    e.SetCurrentPage(1);  // a report is read from its first page
}

bool WriteReportPdf(const form::PreparedReport& report, const QString& caption, const QString& file,
                    QWidget* mainWindow) {
    PrintJob job(mainWindow);
    if (!job) {
        return false;
    }
    job->SetCaption(caption);
    DrawPreparedReport(*job, report);
    // The result is computed before job is destroyed, so the file is written while the document is
    // still open.
    return job->VPEngine.WritePdf(file);
}

bool PrintReport(const form::PreparedReport& report, const QString& caption, QWidget* mainWindow) {
    PrintJob job(mainWindow);
    if (!job) {
        return false;
    }
    job->SetCaption(caption);
    DrawPreparedReport(*job, report);
    return job->Print();
}

bool PreviewReport(const form::PreparedReport& report, const QString& caption, QWidget* mainWindow) {
    PrintJob job(mainWindow);
    if (!job) {
        return false;
    }
    job->SetCaption(caption);
    DrawPreparedReport(*job, report);
    job.PreviewAndWait();
    // True says that the preview was shown and closed, not that anything was printed.
    return true;
}

}  // namespace reports::print
