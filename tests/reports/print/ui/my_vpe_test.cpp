// The print document's layout, measuring and settings, checked on the text dump of its pages.
#include "print_test_support.h"

#include "foundation/settings/program_folder.h"
#include "reports/print/ui/my_vpe.h"
#include "reports/print/ui/text_layout.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace reports::print {
namespace {

const QString kSentence =
    QStringLiteral("Die Messstelle im Kühlraum meldet den Temperaturverlauf des ganzen Tages");

class MyVpeTest : public PrintLayerTest {
protected:
    // The items of the dump that are texts, in order.
    static QStringList texts(const tMyVPE& vpe) {
        // The filter goes by the item's kind within the line, so a header's text, dumped as "H
        // TEXT", would be included.
        return vpe.VPEngine.Dump().filter(QStringLiteral(" TEXT "));
    }
};

TEST_F(MyVpeTest, ArialAndCourierAreTheirLiberationTwins) {
    // QFontInfo tells which font is really used, where the QFont itself would only repeat the name
    // asked for. The Liberation fonts must be installed for this.
    EXPECT_EQ(QFontInfo(documentFont({QStringLiteral("Arial")})).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(documentFont({QStringLiteral("Courier")})).family(), "Liberation Mono");
    EXPECT_EQ(QFontInfo(documentFont({QStringLiteral("Courier New")})).family(), "Liberation Mono");
}

TEST_F(MyVpeTest, OutTextXyWritesTheLongestPrefixThatFitsAndNothingBeyondTheEdge) {
    PrintJob job;
    job->BeginDoc();
    const UnitRect client = job->GetClientRect();
    const int lineHeight = job->TextHeight(kSentence);

    // A text longer than the client width (which the measuring engine would wrap) is cut as well.
    const QString longer = QStringList(4, kSentence).join(QLatin1Char(' '));
    struct Case {
        int x;
        QString text;
        bool writes;
    };
    // Starting 40 units before the edge still leaves room for a short beginning of the text. From
    // the edge itself onwards nothing can be written.
    const Case cases[] = {{client.right - 800, kSentence, true}, {client.right - 40, kSentence, true},
                          {client.right, kSentence, false},      {client.right + 10, kSentence, false},
                          {client.left, kSentence, true},        {client.left, longer, true}};
    int y = client.top;
    for (const Case& c : cases) {
        // The size of the dump before the call shows whether an item was added, and that it was
        // only one.
        const int before = job->VPEngine.Dump().size();
        const int next = job->OutTextXy(c.x, y, c.text);
        if (!c.writes) {
            // A text that is not written takes no height either: the position comes back
            // unchanged.
            EXPECT_EQ(next, y) << c.x;
            EXPECT_EQ(job->VPEngine.Dump().size(), before) << c.x;
            continue;
        }
        EXPECT_EQ(next, y + lineHeight) << c.x;
        ASSERT_EQ(job->VPEngine.Dump().size(), before + 1) << c.x;
        const auto& item = std::get<TextItem>(job->VPEngine.model().pages[0].items.back());
        ASSERT_TRUE(c.text.startsWith(item.text)) << item.text.toStdString();
        const PrintEngine& engine = job->VPEngine;
        // Together with the next check this pins down the cut: the written part fits, and one
        // character more would pass the edge.
        EXPECT_LE(c.x + engine.MeasureLine(item.text), client.right) << c.x;
        if (item.text.size() < c.text.size()) {
            EXPECT_GT(c.x + engine.MeasureLine(c.text.left(item.text.size() + 1)), client.right) << c.x;
        }
        EXPECT_EQ(item.box.left, c.x);
        // The next text goes below this one, so the cases do not overlap.
        y = next;
    }
}

TEST_F(MyVpeTest, WritePastTheBottomGoesOnOnANewPageWithASmallerY) {
    PrintJob job;
    job->BeginDoc();
    const UnitRect client = job->GetClientRect();
    const int lineHeight = job->TextHeight(QStringLiteral("X"));
    const QString threeLines = QStringLiteral("erste Zeile\nzweite Zeile\ndritte Zeile");

    // One line fits above the bottom: it stays, the other two go to page 2 at the top.
    const int y = client.bottom - lineHeight - 5;
    const int bottom = job->Write(client.left, y, client.right, -1, threeLines);
    // After a break the returned position belongs to the new page. Callers must go on from the
    // returned value and not add a height to their old y.
    EXPECT_LT(bottom, y);
    EXPECT_EQ(job->GetPageCount(), 2);
    EXPECT_EQ(job->GetCurrentPage(), 2);
    EXPECT_EQ(job->GetTop(), client.top);
    // Two of the three lines moved, so the text ends two line heights below the top of page two.
    EXPECT_EQ(bottom, client.top + 2 * lineHeight);
    const QStringList dump = texts(*job);
    ASSERT_EQ(dump.size(), 2);
    EXPECT_TRUE(dump[0].startsWith("p1 TEXT") && dump[0].endsWith("'erste Zeile'")) << dump[0].toStdString();
    EXPECT_TRUE(dump[1].startsWith(QStringLiteral("p2 TEXT %1,%2-").arg(client.left).arg(client.top)))
        << dump[1].toStdString();

    // Starting below the bottom, the whole text moves; a text taller than a page is cut there and
    // adds one page only.
    const int moved = job->Write(client.left, client.bottom + 10, client.right, -1, QStringLiteral("unten"));
    // Nothing fits below the bottom, so no part stays on page two and the single line stands at
    // the top of page three.
    EXPECT_EQ(moved, client.top + lineHeight);
    EXPECT_EQ(job->GetPageCount(), 3);
    QStringList tall;
    for (int i = 0; i < 200; ++i) {
        tall << QStringLiteral("Zeile %1").arg(i);
    }
    const int cut = job->Write(client.left, client.bottom - 10, client.right, -1, tall.join('\n'));
    EXPECT_EQ(job->GetPageCount(), 4);
    // The returned position stops at the client's bottom, although 200 lines would reach far
    // beyond it.
    EXPECT_EQ(cut, client.bottom);
    // The pages of the model count from 0, so index 3 is the fourth page.
    const auto& last = std::get<TextItem>(job->VPEngine.model().pages[3].items.back());
    // The item keeps the full height of the text in its box, and only the clip ends at the
    // client's bottom. The rest is cut off when drawn and does not go to another page.
    EXPECT_EQ(last.clip.bottom, client.bottom);
    EXPECT_GT(last.box.bottom, client.bottom);

    // Without automatic page break (text documents) nothing moves.
    PrintEngine& engine = job->VPEngine;
    engine.SetAutoBreak(false);
    // The returned position may now lie below the client area: the line starts 5 units above the
    // bottom and runs past it.
    EXPECT_EQ(job->Write(client.left, client.bottom - 5, client.right, -1, QStringLiteral("x")),
              client.bottom - 5 + lineHeight);
    EXPECT_EQ(job->GetPageCount(), 4);
}

TEST_F(MyVpeTest, MeasuringIsCachedPerTextForgottenOnAFontChangeAndAddsNothing) {
    PrintJob job;
    job->BeginDoc();
    // Something is on the page before measuring, so the comparison at the end also shows that
    // existing items stay as they were.
    job->Write(200, 200, 1200, -1, QStringLiteral("schon da"));
    const QStringList before = job->VPEngine.Dump();

    EXPECT_EQ(job->GPTW(0), 0);
    // The average comes from seven sample letters in whole units and is rounded down before it is
    // multiplied. A sample width of 200 would give 28, and so 280 for ten characters, not 285.
    const int average = job->TextWidth(QStringLiteral("WEGXMQB")) / 7;
    EXPECT_GT(average, 0);
    EXPECT_EQ(job->GPTW(10), average * 10);

    const int small = job->TextWidth(QStringLiteral("Messwert"));
    job->Font.setSize(20);
    const int large = job->TextWidth(QStringLiteral("Messwert"));
    // The same text is measured again after a font change. A width still remembered from the
    // smaller font would fail here.
    EXPECT_GT(large, small * 3 / 2);
    job->Font.setStyle(fsBold);
    EXPECT_GT(job->TextWidth(QStringLiteral("Messwert")), large);

    // There are only 37 different texts in 1000 rounds, so most calls ask for something already
    // measured.
    for (int i = 0; i < 1000; ++i) {
        job->TextWidth(QStringLiteral("Zelle %1").arg(i % 37));
        job->TextHeight(QStringLiteral("Zelle"));
    }
    // Starts as true, so the false expected below must have been set by the call.
    bool overflow = true;
    job->TextwidthNoBreak({100, 100, 200, 400}, QStringLiteral("ein Text ohne Umbruch an der Breite"),
                          overflow);
    EXPECT_FALSE(overflow);
    EXPECT_EQ(job->VPEngine.Dump(), before);
    EXPECT_EQ(job->GetPageCount(), 1);
}

TEST_F(MyVpeTest, TextwidthNoBreakBreaksOnlyAtTheTextsOwnLineBreaks) {
    PrintJob job;
    job->BeginDoc();
    const QString text = QStringLiteral("eine lange Zeile, die weit über das Rechteck hinausgeht");
    bool overflow = true;
    const int width = job->TextwidthNoBreak({100, 100, 300, 200}, text, overflow);
    EXPECT_EQ(width, job->TextWidth(text));  // one line, wider than the rectangle
    // The rectangle is only 200 units wide, yet the text stays on one line, and its excess width
    // does not count as overflow.
    EXPECT_GT(width, 200);
    EXPECT_FALSE(overflow);
    // Overflow is about height: two lines do not fit into 10 units, which is 1 mm.
    job->TextwidthNoBreak({100, 100, 300, 110}, QStringLiteral("a\nb"), overflow);
    EXPECT_TRUE(overflow);
}

TEST_F(MyVpeTest, WithoutColoursPensDrawBlackExceptWhiteAndTextIsBlack) {
    // The settings file has to be written before the job is created; UseColors is checked right
    // after that.
    writeFile(foundation::settings::returnIniFile(), "[PRINTER]\nUseColors=0\n");
    PrintJob job;
    EXPECT_FALSE(job->UseColors);
    EXPECT_FALSE(job->LineMode);
    job->BeginDoc();
    struct Case {
        ColorRef pen;
        ColorRef drawn;
    };
    // Colours hold blue in the highest byte and red in the lowest, so 0x0000FF is red. Only pure
    // white stays white; even the light 0xC8E1E1 turns black.
    const Case cases[] = {{0x0000FF, kBlack}, {0xFFFFFF, kWhite}, {0xC8E1E1, kBlack}, {kBlack, kBlack}};
    for (const Case& c : cases) {
        job->Pen.setColor(c.pen);
        EXPECT_EQ(job->VPEngine.Pen().color, c.drawn) << std::hex << c.pen;
        job->Line(100, 100, 500, 100);
        // The line item holds its own pen, so this checks what went onto the page and not just the
        // engine's current state.
        const auto& line = std::get<LineItem>(job->VPEngine.model().pages[0].items.back());
        EXPECT_EQ(line.pen.color, c.drawn);
    }
    job->Font.setColor(0x0000FF);
    job->Write(100, 200, 900, -1, QStringLiteral("rot verlangt"));
    EXPECT_TRUE(texts(*job).back().contains(" #000000 ")) << texts(*job).back().toStdString();
}

TEST_F(MyVpeTest, WithColoursTextAndPenKeepTheirColourAndTheFontIsScaled) {
    PrintJob job;
    EXPECT_TRUE(job->UseColors);
    job->BeginDoc();
    job->Pen.setColor(0x0000FF);
    job->Font.setColor(0x00FF00);
    job->Font.setSize(11);
    job->Write(100, 200, 900, -1, QStringLiteral("farbig"));
    const QString dump = texts(*job).back();
    // The size loses its fraction after scaling, and the dump writes the colour as red, green,
    // blue.
    EXPECT_TRUE(dump.contains(" Arial 9 left #00ff00 ")) << dump.toStdString();  // 11 x 0.85 = 9.35
    EXPECT_EQ(job->VPEngine.Pen().color, 0x0000FFu);
    // A font change resets an alignment set on the engine to left.
    job->VPEngine.SetAlignment(TextAlign::Right);
    // Whoever needs another alignment must therefore set it after the font and not before.
    job->Font.setSize(12);
    EXPECT_EQ(job->VPEngine.Alignment(), TextAlign::Left);
}

TEST_F(MyVpeTest, EngineOperationsOfCallersGoIntoThePages) {
    PrintJob job;
    job->BeginDoc();
    PrintEngine& e = job->VPEngine;
    e.SetPen(3, PenStyle::Dash, 0x00FF00);
    e.Line(10, 20, 30, 40);
    const int poly = e.Polyline(3);
    // Only two of the three announced points are given before the end mark, and the dump
    // accordingly lists a polyline of 2.
    e.AddPolyPoint(poly, 1, 2);
    e.AddPolyPoint(poly, 3, 4);
    e.AddPolyPoint(poly, -1, -1);
    e.AddPolyPoint(poly, 5, 6);  // after the end: ignored
    e.NoPen();
    e.SetHatchStyle(3);
    // Negative values count from the first corner: 100 + 50 = 150 and 100 + 30 = 130.
    e.Box(100, 100, -50, -30);  // width and height
    e.SetHatchStyle(-1);
    // Without a pen the rectangle has nothing to draw, so it is missing from the expected dump.
    job->Rectangle(0, 0, 10, 10);  // no pen: no lines
    e.SetPen(1, PenStyle::Solid, kBlack);
    e.SetFontAttr(TextAlign::Center, true, false, false, false);
    // The header belongs to no single page, so it is dumped under H instead of a page number. It
    // takes the font attributes set just before.
    e.DefineHeader(0, 100, -2970, -100, QStringLiteral("Kopf"));
    const QStringList dump = e.Dump();
    EXPECT_EQ(
        dump,
        QStringList(
            {"p1 LINE 10,20-30,40 pen 3 dash #00ff00", "p1 POLY 2 1,2 3,4 pen 3 dash #00ff00",
             "p1 BOX 100,100-150,130 pen - bkg - hatch 3 #000000",
             "H TEXT 0,100-2970,200 clip 0,100-2970,200 Arial 8 bold center #000000 bkg - frame - 'Kopf'"}));
    // Left and Bottom still describe the box at 100,100-150,130. Neither the undrawn rectangle nor
    // the header, which ends at 200, has changed them.
    EXPECT_EQ(e.Left(), 100);
    EXPECT_EQ(e.Bottom(), 130);
}

TEST_F(MyVpeTest, BoxesOnGreyRestoreAWhiteTransparentBackground) {
    PrintJob job;
    job->BeginDoc();
    EXPECT_EQ(job->BoxwBkg(100, 100, 200, 200), 0);
    // With false the box is filled with white instead of grey, as the second line of the dump
    // shows.
    job->BoxLightGray(300, 100, 400, 200, false);
    const int bottom = job->WriteBoxwBkg(500, 100, 900, -1, QStringLiteral("Kasten"));
    EXPECT_EQ(bottom, 100 + job->TextHeight(QStringLiteral("Kasten")));
    const QStringList dump = job->VPEngine.Dump();
    // Three calls make four items, because WriteBoxwBkg adds a grey area first and then the framed
    // text.
    ASSERT_EQ(dump.size(), 4);
    EXPECT_TRUE(dump[0].endsWith("bkg #c8c8c8 hatch -")) << dump[0].toStdString();
    EXPECT_TRUE(dump[1].endsWith("bkg #ffffff hatch -")) << dump[1].toStdString();
    EXPECT_TRUE(dump[2].contains("bkg #e7e7e7")) << dump[2].toStdString();
    EXPECT_TRUE(dump[3].contains("bkg #e7e7e7 frame pen 1 solid #000000 'Kasten'")) << dump[3].toStdString();
    // The background mode is shared by later texts. If the grey stayed, they would get a grey area
    // behind them.
    EXPECT_FALSE(job->VPEngine.BkgMode().opaque);
    EXPECT_EQ(job->VPEngine.BkgMode().color, kWhite);
}

TEST_F(MyVpeTest, MarginsAndOrientationComeFromTheSettingsTextDocumentsAreAlwaysPortrait) {
    struct Case {
        QByteArray ini;
        UnitRect client;  // after BeginDoc
        int width;
    };
    // Margins are given in cm and become 0.1 mm. In the second case Left=2.5 gives 250, the
    // unreadable Top falls back to 100, and Right=1,5 with a comma gives 2100 - 150 = 1950. In the
    // third, Bottom=3 gives 2100 - 300 = 1800. The orientation may be in capitals or small letters
    // and is landscape when not set.
    const Case cases[] = {
        {"", {100, 100, 2870, 2000}, 2970},
        {"[PRINTER]\nLeft=2.5\nTop=abc\nRight=1,5\nOrientation=PORTRAIT\n", {250, 100, 1950, 2870}, 2100},
        {"[PRINTER]\nOrientation=landscape\nBottom=3\n", {100, 100, 2870, 1800}, 2970},
    };
    for (const Case& c : cases) {
        writeFile(foundation::settings::returnIniFile(), c.ini);
        PrintJob job;
        job->BeginDoc();
        EXPECT_EQ(job->GetClientRect(), c.client) << c.ini.toStdString();
        EXPECT_EQ(job->VPEngine.PageWidth(), c.width) << c.ini.toStdString();
        EXPECT_EQ(job->VPEngine.OutRect(), c.client);
        EXPECT_TRUE(job->VPEngine.AutoBreak());
        // The first document must be closed before the text document is begun, as a second opening
        // is refused.
        job->EndDoc();

        job->BeginTextDoc();
        EXPECT_EQ(job->VPEngine.PageWidth(), 2100);
        EXPECT_EQ(job->VPEngine.PageHeight(), 2970);
        // A text document has margins of its own, whatever the settings say: 2100 - 100 = 2000 on
        // the right and 2970 - 300 = 2670 at the bottom.
        EXPECT_EQ(job->GetClientRect(), (UnitRect{250, 300, 2000, 2670}));
        EXPECT_FALSE(job->VPEngine.AutoBreak());
    }
}

TEST_F(MyVpeTest, OperationsWithoutAnOpenDocumentDoNothing) {
    PrintJob job;
    // Write hands back the y it was given, so a caller's running position stays usable.
    EXPECT_EQ(job->Write(100, 100, 500, -1, QStringLiteral("zu früh")), 100);
    job->Line(0, 0, 10, 10);
    job->NewPage();
    EXPECT_EQ(job->GetPageCount(), 0);
    // The calls fail quietly, and only lastError tells that something went wrong.
    EXPECT_FALSE(job->VPEngine.lastError().isEmpty());
    job->BeginDoc();
    // The refused second opening leaves the open document alone: it still has its one page.
    EXPECT_FALSE(job->VPEngine.OpenDoc());  // twice
    EXPECT_EQ(job->GetPageCount(), 1);
}

}  // namespace
}  // namespace reports::print
