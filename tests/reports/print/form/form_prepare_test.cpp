// Laying form reports out onto pages: bands over master and detail data, variables, page numbers,
// hidden bands, page breaks, and the CSV export.
#include "reports/print/form/form_prepare.h"

#include "report_fixture.h"

#include <gtest/gtest.h>

namespace form_test {
namespace {

// The texts of the printed memos, "page:text" in print order.
QStringList printed(const PreparedReport& r) {
    QStringList out;
    for (const PreparedBand& b : r.bands) {
        for (const PreparedObject& o : b.objects) {
            // Objects of other kinds are skipped, so the list holds texts alone.
            if (o.kind == FormObject::Kind::Memo) {
                out << QStringLiteral("%1:%2").arg(b.page).arg(o.text);
            }
        }
    }
    return out;
}

// Looks in print order and returns null if the page lacks the band, so callers assert before using
// it. The pointer leads into the report's own list and is valid only as long as the report is.
const PreparedBand* firstBand(const PreparedReport& r, const QString& name, int page) {
    for (const PreparedBand& b : r.bands) {
        if (b.name == name && b.page == page) {
            return &b;
        }
    }
    return nullptr;
}

TEST(FormPrepare, MasterAndDetailOverTwoPages) {
    TwoLevelReport t;
    const PreparedReport r = PrepareReport(*t.report);
    ASSERT_EQ(r.pageCount, 2);
    const QStringList texts = printed(r);
    EXPECT_TRUE(texts.contains(QStringLiteral("1:Bericht Test "))) << "an unanswered variable prints empty";
    EXPECT_TRUE(texts.contains(QStringLiteral("1:Linie L1")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1:Kind L1")));
    EXPECT_FALSE(texts.contains(QStringLiteral("2:Kind L2"))) << "the hidden child band is absent";
    EXPECT_TRUE(texts.contains(QStringLiteral("2:Linie L2")))
        << "the second line passes y 1000 and starts a new page";
    // The value rows under the first line count up from 100, so 107 is its eighth row; the rows
    // under the second line start at 200.
    EXPECT_TRUE(texts.contains(QStringLiteral("1:107")));
    EXPECT_TRUE(texts.contains(QStringLiteral("2:207")));
    // Page 1 already carries the total of 2, which is known only when all rows have been laid out.
    EXPECT_TRUE(texts.contains(QStringLiteral("1:1/2")));
    EXPECT_TRUE(texts.contains(QStringLiteral("2:2/2")));
    // Counts entries equal to the whole text, so a footer repeated after each line would show up
    // as 2.
    EXPECT_EQ(texts.count(QStringLiteral("2:Ende; der Linien")), 1)
        << "the master footer after the last line";

    const PreparedBand* header2 = firstBand(r, QStringLiteral("Band1"), 2);
    ASSERT_NE(header2, nullptr) << "every page has its header";
    EXPECT_EQ(header2->top, 100);
    const PreparedBand* line2 = firstBand(r, QStringLiteral("Band2"), 2);
    ASSERT_NE(line2, nullptr);
    EXPECT_EQ(line2->top, 200);
    // Object positions are absolute on the page: the memo's offset in its band plus the left
    // margin of 100 and the band's top of 200.
    EXPECT_EQ(line2->objects.front().rect, QRect(100, 200, 900, 80)) << "left margin and band position";
    const PreparedBand* footer1 = firstBand(r, QStringLiteral("Band7"), 1);
    ASSERT_NE(footer1, nullptr);
    // Page height 2970 less the bottom margin of 100 and the footer's own height of 100, so 2770,
    // even when the rows end further up.
    EXPECT_EQ(footer1->top, 2970 - 100 - 100) << "the footer sits at the page's bottom margin";
}

TEST(FormPrepare, ABandThatDoesNotFitStartsANewPage) {
    TwoLevelReport t;
    t.masters = 1;
    t.details = 60;
    const PreparedReport r = PrepareReport(*t.report);
    // 23 value rows fit between the header, line and child (down to 380) and the footer (at 2770).
    ASSERT_EQ(r.pageCount, 3);
    int rowsOnPage1 = 0;
    for (const PreparedBand& b : r.bands) {
        // No band may run into the bottom margin, which begins at 2970 - 100 = 2870. The summary
        // band is 400 high; the others are taken as 100.
        EXPECT_LE(b.top + (b.kind == BandKind::Summary ? 400 : 100), 2870) << b.name.toStdString();
        if (b.name == QStringLiteral("Band4") && b.page == 1) {
            ++rowsOnPage1;
        }
    }
    // From 380, 23 rows of 100 end at 2680, and a 24th would end at 2780, past the footer's top at
    // 2770. Later pages hold at most 25 rows below the header, so the remaining 37 need two more
    // pages.
    EXPECT_EQ(rowsOnPage1, 23);
    EXPECT_TRUE(printed(r).contains(QStringLiteral("3:3/3")));
}

TEST(FormPrepare, CsvHasOneRowPerBandRow) {
    TwoLevelReport t;
    t.masters = 1;
    t.details = 2;
    const QString csv = exportCsv(PrepareReport(*t.report));
    // Memos of a band are joined by semicolons, so the semicolon inside "Ende; der Linien" becomes
    // a comma to keep it one column. Each row ends in CR LF, the trailing blank of the title
    // stays, and page numbers are left out.
    EXPECT_EQ(csv, QStringLiteral("Bericht Test \r\nLinie L1\r\nKind L1\r\nMinimum;100\r\nMinimum;101\r\n"
                                  "Ende, der Linien\r\n"));
}

}  // namespace
}  // namespace form_test
