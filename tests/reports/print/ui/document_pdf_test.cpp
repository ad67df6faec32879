// A three-page document through the print layer, written as PDF and checked with poppler's tools: page
// count and size, texts written by going back to each page, the footer on every page, the cut line.
// The pages are also rendered as PNG files and the preview window is saved for review.
#include "print_test_support.h"

#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/services.h"
#include "foundation/settings/ini.h"
#include "reports/print/printer_settings.h"
#include "reports/print/ui/my_vpe.h"
#include "reports/print/ui/preview_form.h"
#include "reports/print/ui/printer_setup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace reports::print {
namespace {

const QString kFooter = QStringLiteral("VRG7 Testdokument - Fußzeile");
const QString kLongLine = QStringLiteral(
    "Messstelle Kühlraum 3: Temperaturverlauf über die gesamte Messdauer mit allen Grenzwerten "
    "und Voralarmen, ungekürzt ausgegeben bis zum rechten Rand");

// Builds the document of this file on the current print document: three landscape pages.
void buildThreePages(tMyVPE& vpe) {
    // BeginDoc has to come first: writing, drawing or starting a page without an open document
    // adds nothing.
    vpe.BeginDoc();
    vpe.SetCaption(QStringLiteral("Druckschicht Testdokument"));
    const UnitRect client = vpe.GetClientRect();
    PrintEngine& engine = vpe.VPEngine;

    vpe.Font.setSize(10);
    // The negative third and fourth values are a width and a height, not coordinates. With the
    // client area 100,100-2870,2000 the footer takes 100,2020 to 2870,2080, just below the area
    // the body texts may use. It is defined once and must then show on all three pages.
    engine.DefineFooter(client.left, client.bottom + 20, -client.width(), -60, kFooter);

    vpe.Font.setSize(14);
    vpe.Font.setStyle(fsBold);
    // A bottom of -1 lets the height follow the text. Write returns where the text ended, so each
    // following block starts at y + 40, 4 mm below the one before, however many lines that one
    // took.
    int y =
        vpe.Write(client.left, client.top, client.right, -1, QStringLiteral("Seite eins: Texte und Kästen"));
    vpe.Font.setStyle(0);
    vpe.Font.setSize(10);
    y = vpe.Write(
        client.left, y + 40, client.left + 900, -1,
        QStringLiteral("Ein langer Absatz, der im Rahmen von neun Zentimetern Breite umbrochen wird, "
                       "damit die Zeilen des Umbruchs in der Vorschau und im PDF zu sehen sind."));
    y = vpe.WriteBox(client.left, y + 40, client.left + 900, -1, QStringLiteral("Text in einem Rahmen"));
    // Here the bottom is given, so the box is 100 units (10 mm) high whatever the text needs.
    y = vpe.WriteBoxwBkg(client.left, y + 40, client.left + 900, y + 140,
                         QStringLiteral("Rahmen auf hellem Grau"));
    vpe.BoxwBkg(client.left, y + 40, client.left + 400, y + 240);
    // Hatch style and colour stay on the engine until changed. Only the box below gets the
    // hatching; without the -1 after it, later boxes would be hatched too.
    engine.SetHatchStyle(3);
    engine.SetHatchColor(kBlack);
    engine.Box(client.left + 500, y + 40, client.left + 900, y + 240);
    engine.SetHatchStyle(-1);
    vpe.Pen.setWidth(5);
    vpe.Pen.setColor(0x0000FF);  // red
    // Polyline announces five points and returns the handle under which AddPolyPoint files them.
    const int poly = engine.Polyline(5);
    const int x0 = client.left + 1100;
    for (const auto& [dx, dy] : {std::pair{0, 600}, {200, 300}, {400, 500}, {600, 200}, {800, 450}}) {
        engine.AddPolyPoint(poly, x0 + dx, client.top + dy);
    }
    // The pair -1, -1 is no point but the end mark; points added to this handle afterwards are
    // ignored.
    engine.AddPolyPoint(poly, -1, -1);
    // The pen is shared state, so it goes back to thin black before anything else is drawn.
    vpe.Pen.setWidth(1);
    vpe.Pen.setColor(kBlack);
    // OutTextXy does not wrap: it cuts the text at the right client edge, here 1200 units (12 cm)
    // away. The cut line test finds these words by their height, so the 900 has to match the one
    // there, and no other text of page one may stand at that height.
    vpe.OutTextXy(client.right - 1200, client.top + 900, kLongLine);

    vpe.NewPage();
    vpe.Write(client.left, client.top, client.right, -1, QStringLiteral("Seite zwei"));
    vpe.NewPage();
    vpe.Write(client.left, client.top, client.right, -1, QStringLiteral("Seite drei"));

    // Page numbers once the document is complete.
    const int pages = vpe.GetPageCount();
    // Pages count from 1. SetCurrentPage makes an earlier page the target again, and what is
    // written is added to what the page already holds. The total is known only now, which is why
    // the numbers are not written along with the pages.
    for (int page = 1; page <= pages; ++page) {
        vpe.SetCurrentPage(page);
        // The alignment stays on the engine until it is set again or the font changes.
        // Right-aligned in the last 600 units, the number ends at the client edge on the height of
        // the page's title; the reset below keeps later texts left-aligned.
        engine.SetAlignment(TextAlign::Right);
        vpe.Write(client.right - 600, client.top, client.right, -1,
                  QStringLiteral("Seite %1 / %2").arg(page).arg(pages));
        engine.SetAlignment(TextAlign::Left);
    }
}

class DocumentPdfTest : public PrintLayerTest {};

TEST_F(DocumentPdfTest, ThreeLandscapeA4PagesNumberedAfterwardsWithTheFooterOnEach) {
    // The file goes into the screenshot folder and not into a temporary one, so it is still there
    // to look at after the run.
    const QString pdf = screenshotFolder() + QStringLiteral("/print_layer_document.pdf");
    PrintJob job;
    // Everything below dereferences the job, so the test stops here if there is none.
    ASSERT_TRUE(job);
    buildThreePages(*job);
    ASSERT_TRUE(job->VPEngine.WritePdf(pdf));

    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    // The line end in the pattern keeps a count such as 30 from passing as 3.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
    // The A4 remark does not tell the orientation, so the two numbers are captured and compared
    // separately.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts \\(A4\\)")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // 297 mm / 25.4 x 72 = 841.89 points, and 210 mm gives 595.28 in the same way.
    EXPECT_NEAR(size.captured(1).toDouble(), 841.89, 0.5);  // landscape: the long side across
    EXPECT_NEAR(size.captured(2).toDouble(), 595.28, 0.5);

    for (int page = 1; page <= 3; ++page) {
        // The same number for -f and -l limits the output to one page, and the final dash sends
        // the text to standard output, where runTool picks it up.
        const QString text = runTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                      QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("%1 / 3").arg(page))) << page << text.toStdString();
        EXPECT_TRUE(text.contains(kFooter)) << page << text.toStdString();
    }
    const QString pageTwo =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                              QStringLiteral("2"), pdf, QStringLiteral("-")});
    // Going back to number the pages must not move or mix their contents: page two still has its
    // own title and not that of page one.
    EXPECT_TRUE(pageTwo.contains(QStringLiteral("Seite zwei")));
    EXPECT_FALSE(pageTwo.contains(QStringLiteral("Seite eins")));

    // pdftoppm appends a dash, the page number and the extension to the name given, so page two
    // ends in -2.png.
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                         pdf, screenshotFolder() + QStringLiteral("/print_layer_page")});
    EXPECT_TRUE(QFile::exists(screenshotFolder() + QStringLiteral("/print_layer_page-2.png")));

    // The scale and the current page are set before the preview opens, and the window has to take
    // over the zoom. 0.75 has an exact binary value, so comparing with EXPECT_EQ works.
    job->VPEngine.SetScale(0.75);
    job->SetCurrentPage(1);
    job->Preview();
    // Lets the window handle its pending show and paint events before it is examined and saved as
    // a picture.
    QApplication::processEvents();
    EXPECT_EQ(job->PreviewForm()->pageCount(), 3);
    EXPECT_EQ(job->PreviewForm()->pageView()->zoomFactor(), 0.75);
    EXPECT_EQ(job->PreviewForm()->windowTitle(), "Druckschicht Testdokument");
    dialogs_test::saveScreenshot(job->PreviewForm(), QStringLiteral("print_layer_preview"));
}

TEST_F(DocumentPdfTest, ACutLineEndsAtOrLeftOfTheClientEdgeInThePdf) {
    // The folder and the PDF in it are deleted when the test ends.
    const QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cut.pdf"));
    PrintJob job;
    buildThreePages(*job);
    ASSERT_TRUE(job->VPEngine.WritePdf(pdf));
    // Document units are 0.1 mm, 254 to the inch, and PDF points are 72 to the inch. A right edge
    // of 2870 becomes 2870 x 72 / 254 = 813.54 points.
    const double clientRightPt = job->GetClientRect().right * 72.0 / 254.0;

    // With -bbox the tool lists each word with its rectangle in points, measured from the top left
    // of the page.
    const QString boxes = runTool(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                   QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    // The words of the cut line are the only ones on its height.
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    // The same height as in buildThreePages: with a client top of 100 this is 1000 units, or
    // 283.46 points.
    const double lineTopPt = (job->GetClientRect().top + 900) * 72.0 / 254.0;
    double rightmost = 0;
    QStringList words;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Three points of play allow for the difference between the top of the line and the top
        // the tool reports for its words.
        if (std::abs(m.captured(2).toDouble() - lineTopPt) < 3.0) {
            rightmost = std::max(rightmost, m.captured(3).toDouble());
            words << m.captured(4);
        }
    }
    ASSERT_FALSE(words.isEmpty()) << boxes.toStdString();
    // The tool returns single words. Joined with one blank they must be the beginning of the full
    // line; the cut goes by characters, so the last word may be incomplete.
    EXPECT_TRUE(kLongLine.startsWith(words.join(QLatin1Char(' ')))) << words.join(' ').toStdString();
    // Being shorter than the full line proves that something was cut off.
    EXPECT_LT(words.join(QLatin1Char(' ')).size(), kLongLine.size());
    EXPECT_LE(rightmost, clientRightPt + 0.01);
    EXPECT_GT(rightmost, clientRightPt - 30);  // the longest prefix that fits, not much less
}

TEST_F(DocumentPdfTest, APrinterInPdfModeRunsThePrinterPath) {
    const QTemporaryDir dir;
    PrintJob job;
    buildThreePages(*job);
    // PdfFormat lets a QPrinter work with no printer installed, so PrintOn can be tested apart
    // from WritePdf, which the other tests use for their files.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printer.pdf")));
    QString error;
    ASSERT_TRUE(job->VPEngine.PrintOn(printer, &error)) << error.toStdString();
    // The printing state must be over as soon as PrintOn has returned.
    EXPECT_FALSE(job->VPEngine.IsPrinting());
    const QString info = runTool(QStringLiteral("pdfinfo"), {printer.outputFileName()});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)")));
    const QString text =
        runTool(QStringLiteral("pdftotext"), {printer.outputFileName(), QStringLiteral("-")});
    // This text comes from the last step of building the document, so the numbers added afterwards
    // reach the printer path as well.
    EXPECT_TRUE(text.contains(QStringLiteral("3 / 3")));
}

// [PRINTER] PdfFolder: printing writes the next free file of the folder, even without any printer,
// and never shows a message.
TEST_F(DocumentPdfTest, APdfFolderTakesEachPrintoutAsTheNextNumberedFile) {
    const QString pdfFolder = folder() + QStringLiteral("pdf/");
    // The setting is written before the jobs are created. With no printer installed, the folder
    // alone must be enough for Print to succeed.
    foundation::settings::WriteIniString(QStringLiteral("PRINTER"), QStringLiteral("PdfFolder"), pdfFolder);
    installPrinters({}, {});
    // Both rounds print the same document. The second finds print-0001.pdf from the first and has
    // to move on to 0002.
    for (const char* name : {"print-0001.pdf", "print-0002.pdf"}) {
        PrintJob job;
        buildThreePages(*job);
        ASSERT_TRUE(job->Print());
        const QString info = runTool(QStringLiteral("pdfinfo"), {pdfFolder + QLatin1String(name)});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << name;
    }
}

// A system without any printer prints into the PDF file printer's file; a file already there is kept
// and the printout takes the next free name beside it. The file printer is also the program's printer
// when chosen among installed printers. Each time the user is told the file's name and its folder,
// printed from the document and from the preview's "Drucken" alike.
TEST_F(DocumentPdfTest, WithoutAnyPrinterEachPrintoutIsANewPdfFileWithItsText) {
    const QString file = folder() + QStringLiteral("out/Ausdruck.pdf");
    setPdfPrintFile(file);
    // The installed printers, the first of which becomes the system's default, the printer chosen
    // for the program, the file expected below folder(), and whether to print from the preview.
    struct Case {
        QStringList installed;
        QString own;
        QString written;
        bool fromPreview;
    };
    // The order matters, because each case finds the files of the cases before it: Ausdruck.pdf is
    // new, then -0001 and -0002 are the next free names.
    const Case cases[] = {
        {{}, {}, QStringLiteral("out/Ausdruck.pdf"), false},
        {{}, {}, QStringLiteral("out/Ausdruck-0001.pdf"), true},
        {{QStringLiteral("Office")}, kPdfFilePrinter, QStringLiteral("out/Ausdruck-0002.pdf"), false},
    };
    for (const Case& c : cases) {
        // value(0) gives an empty name for an empty list, where first() would not be allowed.
        installPrinters(c.installed, c.installed.value(0));
        setProgramPrinterSetting(c.own);
        // In the last case Office is the system's default, yet the file printer chosen for the
        // program wins.
        EXPECT_EQ(currentPrinterName(), kPdfFilePrinter);
        // Must exist before printing starts: the message box is modal, and without an answer the
        // call would not come back.
        dialogs_test::BoxAnswerer messages("OK");
        PrintJob job;
        buildThreePages(*job);
        if (c.fromPreview) {
            job->Preview();
            // Nothing is returned to check here, so the message and the written file below show
            // whether it worked.
            job->PreviewForm()->printDocument();
        } else {
            EXPECT_TRUE(job->Print()) << c.written.toStdString();
        }
        ASSERT_EQ(messages.count(), 1) << c.written.toStdString();
        const QFileInfo written(folder() + c.written);
        EXPECT_TRUE(messages.lastText().contains(written.fileName()) &&
                    messages.lastText().contains(QDir::toNativeSeparators(written.absolutePath())))
            << "no word of where: " << messages.lastText().toStdString();
        const QString text =
            runTool(QStringLiteral("pdftotext"), {folder() + c.written, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("3 / 3")))
            << c.written.toStdString() << ": " << text.toStdString();
    }
}

TEST_F(DocumentPdfTest, WithoutThePrinterPrintingFailsWithAMessageAndTheDocumentStays) {
    // One document serves all cases, so each failed printout is also followed by another attempt
    // on the same pages.
    PrintJob job;
    buildThreePages(*job);
    EXPECT_EQ(job->VPEngine.PageWidth(), 2970);  // A4 without a printer
    EXPECT_EQ(job->VPEngine.PageHeight(), 2100);
    struct Case {
        QStringList installed;
        QString own;
        QString message;
    };
    // The last case has no printer at all but a chosen name that does not exist. The PDF file
    // printer does not step in for it; the name is reported as not installed.
    const Case cases[] = {
        // Printers, but none the system's default and none chosen.
        {{QStringLiteral("Office")}, {}, QStringLiteral("kein Drucker")},
        {{QStringLiteral("Office")}, QStringLiteral("Gone"), QStringLiteral("nicht installiert")},
        {{}, QStringLiteral("Gone"), QStringLiteral("nicht installiert")},
    };
    for (const Case& c : cases) {
        installPrinters(c.installed, {});
        setProgramPrinterSetting(c.own);
        QString shown;
        // Has to be set up before Print, which blocks while its box is open. The function collects
        // the texts of the box's labels and closes it, so that Print can return.
        dialogs_test::whenModal([&shown](QWidget* box) {
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                shown += label->text();
            }
            box->close();
        });
        EXPECT_FALSE(job->Print());
        EXPECT_TRUE(shown.contains(c.message)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.own)) << shown.toStdString();
        EXPECT_EQ(job->GetPageCount(), 3);
        EXPECT_FALSE(job->VPEngine.IsPrinting());
    }
}

// A job copy of the program (the part switch's printout) has nobody to answer a box: a printout into
// the file and a printout that fails each end without one, so the job ends by itself.
TEST_F(DocumentPdfTest, AJobCopyTellsThePrintoutsOutcomeWithoutABox) {
    foundation::g_jobCopy = true;
    // The flag is global to the process. The guard resets it on every way out of the test, so that
    // the tests after it get their boxes again.
    const auto restore = qScopeGuard([] { foundation::g_jobCopy = false; });
    const QString file = folder() + QStringLiteral("job/Ausdruck.pdf");
    setPdfPrintFile(file);
    struct Case {
        QString own;
        bool printed;
    };
    // The printing case comes first: the file it leaves is the one the final check finds in the
    // failing case too.
    const Case cases[] = {{{}, true}, {QStringLiteral("Gone"), false}};
    for (const Case& c : cases) {
        installPrinters({}, {});
        setProgramPrinterSetting(c.own);
        // No box is expected. Should one appear, it is answered and counted, so the test fails
        // instead of hanging.
        dialogs_test::BoxAnswerer messages("OK");
        PrintJob job;
        buildThreePages(*job);
        EXPECT_EQ(job->Print(), c.printed) << c.own.toStdString();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
        EXPECT_EQ(QFileInfo::exists(file), true);
    }
}

// A window's recorded painting goes onto the page as drawing, not as a picture: its words stay text in
// the PDF, and the recording's part fills the rectangle with its proportions kept, centred.
TEST_F(DocumentPdfTest, ARecordedDrawingKeepsItsTextsAndFitsItsRectangleCentred) {
    const QRect source(100, 50, 400, 100);  // 4 : 1
    QPicture picture;
    {
        // The recording is complete only when the painter has ended, which the closing brace of
        // this block sees to.
        QPainter p(&picture);
        // Each word gets one half of the source and is aligned to its outer edge, x = 100 and x =
        // 500. In the PDF the two words thus mark the left and right edge of the fitted drawing.
        p.drawText(QRect(source.left(), source.top(), 200, 100), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Links"));
        p.drawText(QRect(source.left() + 200, source.top(), 200, 100), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Rechts"));
    }
    struct Case {
        UnitRect rect;
        UnitRect fitted;  // where the recording's part lands
    };
    // First case: 1000 / 400 = 2.5, so the height is 250 and (1000 - 250) / 2 = 375 stays free
    // above, giving a top of 675. Second case: 200 / 100 = 2, so the width is 800 and (2000 - 800)
    // / 2 = 600 stays free on the left, giving 900.
    const Case cases[] = {
        {{300, 300, 1300, 1300}, {300, 675, 1300, 925}},  // as wide as the rectangle, centred in height
        {{300, 300, 2300, 500}, {900, 300, 1700, 500}},   // as high as the rectangle, centred in width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rectText(c.rect).toStdString());
        const QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("drawing.pdf"));
        PrintJob job;
        job->BeginDoc();
        job->VPEngine.Drawing(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom, picture, source);
        // The page model keeps the rectangle as asked for, not the fitted one. The source's right
        // and bottom are position plus size, 500 and 150, whereas QRect::right() would say 499.
        EXPECT_EQ(job->VPEngine.Dump().filter(QStringLiteral(" DRAW ")),
                  QStringList(QStringLiteral("p1 DRAW %1 from 100,50-500,150").arg(rectText(c.rect))));
        ASSERT_TRUE(job->VPEngine.WritePdf(pdf));

        const QString boxes =
            runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                           "yMax=\"([0-9.]+)\">([^<]*)</word>"));
        std::map<QString, QRectF> found;
        for (auto it = word.globalMatch(boxes); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            found[m.captured(5)] = QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        }
        // The tool finds a word only if it is text in the PDF; a drawing turned into a picture
        // would leave nothing to find here.
        ASSERT_EQ(found.count(QStringLiteral("Links")), 1u) << boxes.toStdString();
        ASSERT_EQ(found.count(QStringLiteral("Rechts")), 1u) << boxes.toStdString();
        const auto pt = [](int units) { return units * 72.0 / 254.0; };
        const QRectF fitted(QPointF(pt(c.fitted.left), pt(c.fitted.top)),
                            QPointF(pt(c.fitted.right), pt(c.fitted.bottom)));
        // One twenty-fifth of the fitted width: 11.3 points for 1000 units and 9.1 for 800.
        const double slack = pt(c.fitted.width()) / 25;  // the glyphs' side bearings
        EXPECT_NEAR(found[QStringLiteral("Links")].left(), fitted.left(), slack);
        EXPECT_NEAR(found[QStringLiteral("Rechts")].right(), fitted.right(), slack);
        for (const QRectF& box : {found[QStringLiteral("Links")], found[QStringLiteral("Rechts")]}) {
            // The vertical position grows downwards, so a word inside the drawing has a larger top
            // and a smaller bottom than the drawing itself.
            EXPECT_GT(box.top(), fitted.top());
            EXPECT_LT(box.bottom(), fitted.bottom());
        }
    }
}

}  // namespace
}  // namespace reports::print
