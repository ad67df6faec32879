// A page header with a chain of child bands: the whole head opens every page, before the content.
#include "reports/print/form/form_prepare.h"

#include <gtest/gtest.h>

namespace reports::print::form {
namespace {

TEST(FormPageHead, TheHeadersChildBandsOpenEveryPage) {
    FormReport report(QStringLiteral("frHead"));
    FormBand& header = report.addBand(BandKind::PageHeader, QStringLiteral("Band1"), 50);
    // Child bands are linked by name, and the name may be set before the band exists: Band1 leads
    // to Child1, which leads to Child2.
    header.child = QStringLiteral("Child1");
    header.memo(QStringLiteral("Memo1"), 0, 0, 500, 40, QStringLiteral("Kopf"));
    FormBand& first = report.addBand(BandKind::Child, QStringLiteral("Child1"), 100);
    first.child = QStringLiteral("Child2");
    first.memo(QStringLiteral("Memo2"), 0, 0, 500, 40, QStringLiteral("Titel"));
    report.addBand(BandKind::Child, QStringLiteral("Child2"), 30).memo(QStringLiteral("Memo3"), 0, 0, 500, 20,
                                                                      QStringLiteral("Linie"));
    // Eight rows of 500 take 4000, more than one page holds, which forces the second page where
    // the head has to appear again.
    FormBand& rows = report.addBand(BandKind::MasterData, QStringLiteral("Band2"), 500);
    rows.dataSet = QStringLiteral("frDSRows");
    rows.memo(QStringLiteral("Memo4"), 0, 0, 500, 40, QStringLiteral("Zeile"));
    int row = 0;
    // The four callbacks are, in order, first row, next row, previous row and end reached. They
    // share the local counter by reference, so it must outlive PrepareReport; rows 0 to 7 are
    // printed and 8 is the end.
    report.dataSets[QStringLiteral("frDSRows")] = FormDataSet{[&row] { row = 0; }, [&row] { ++row; },
                                                              [&row] { --row; }, [&row] { return row >= 8; }};

    const PreparedReport prepared = PrepareReport(report);
    ASSERT_EQ(prepared.pageCount, 2);
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        QStringList order;
        // -1 means that no data row was seen on this page yet, so only the topmost row sets the
        // value.
        int firstRowTop = -1;
        for (const PreparedBand& b : prepared.bands) {
            if (b.page != page) {
                continue;
            }
            order << b.name;
            if (b.name == QStringLiteral("Band2") && firstRowTop < 0) {
                firstRowTop = b.top;
            }
        }
        // Only the first three bands are compared, as the number of rows that follow differs
        // between the pages.
        EXPECT_EQ(order.mid(0, 3), (QStringList{"Band1", "Child1", "Child2"}));
        // Top margin 100 plus the heights 50, 100 and 30 gives 280. A child band left out on page
        // 2 would move the first row up and fail here.
        EXPECT_EQ(firstRowTop, 100 + 50 + 100 + 30) << "the rows start below the whole head";
    }
}

}  // namespace
}  // namespace reports::print::form
