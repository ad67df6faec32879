// Table cells of the printouts (value list, report table) side by side, written as PDF and read back
// with pdftotext: a right-aligned row number and the left-aligned time in the next cell stay two
// words, framed or on the grey box of a coloured value.
#include "print_test_support.h"

#include "reports/print/ui/cell_box_drawing.h"
#include "reports/print/ui/my_vpe.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace reports::print {
namespace {

class CellBoxDrawingTest : public PrintLayerTest {};

TEST_F(CellBoxDrawingTest, ARightAlignedNumberAndTheLeftAlignedTimeBesideItStayApart) {
    const QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cells.pdf"));
    PrintJob job;
    job->BeginDoc();
    job->UseColors = false;
    const UnitRect client = job->GetClientRect();
    // Row 1 in black; row 2 with a red time, which goes on the grey box without colours.
    const int numberWidth = 200;
    const int timeWidth = 500;
    for (const auto& [row, colour] : {std::pair{1, kBlack}, {2, ColorRef{0x0000FF}}}) {
        const int top = client.top + row * 60;
        printCell(*job, {client.left, top, client.left + numberWidth, top + 60}, QString::number(row),
                  TextAlign::Right, kBlack, false, 11);
        printCell(*job, {client.left + numberWidth, top, client.left + numberWidth + timeWidth, top + 60},
                  QStringLiteral("15.12.2026 1%1:00:00").arg(row), TextAlign::Left, colour, false, 11);
    }
    ASSERT_TRUE(job->VPEngine.WritePdf(pdf));

    const QString text =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (int row : {1, 2}) {
        EXPECT_TRUE(text.contains(
            QRegularExpression(QStringLiteral("(^|\\s)%1\\s+15\\.12\\.2026 1%1:00:00").arg(row))))
            << "row " << row << ":\n"
            << text.toStdString();
    }
}

}  // namespace
}  // namespace reports::print
