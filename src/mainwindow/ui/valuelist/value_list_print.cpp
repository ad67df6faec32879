/*
 * Lays out a value table on paper and runs the print job around it. printValueList() sets the
 * process-wide flag, opens the job and the progress window and calls buildValueListPages(), which
 * hands over to ValueListPages: that measures the layout, computes the statistics and then draws
 * cell by cell, adding pages as the cells need them. Because events are processed while drawing,
 * the user can cancel, and a second print request can arrive; the flag turns the latter away. The
 * preview opens only for a complete, uncancelled document.
 */
#include "mainwindow/ui/valuelist/value_list_print.h"

#include "events/eventlog/cell_texts.h"
#include "foundation/app/global_notify.h"
#include "foundation/colors/limit_colors.h"
#include "foundation/text/date_words.h"
#include "foundation/text/lang.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"
#include "foundation/util/number_texts.h"
#include "reports/print/ui/cell_box_drawing.h"
#include "reports/print/ui/my_vpe.h"
#include "reports/print/ui/page_ing_status.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QWidget>

#include <cmath>

namespace mainwindow::ui {

namespace ft = foundation::time;
using foundation::text::GetText;
using reports::print::ColorRef;
using reports::print::kBlack;
using reports::print::setPrintFont;
using reports::print::setPrintPen;
using reports::print::TextAlign;
using reports::print::tMyVPE;
using valuelist::CellBox;
using valuelist::MainListTable;
using valuelist::PrintLayout;

namespace {

bool g_valueListPrinting = false;

// Header row 0 shows device and channel, row 1 sensor and unit, row 2 the name.
constexpr int kPrintHeaderMasks[3] = {3, 12, 128};

// Builds the pages of one printout. It holds references to the document, the source and the status
// function, so these must outlive it, and source.table must not be null. build() is good for one
// run, since computeStatistics() appends to stats_.
class ValueListPages {
public:
    ValueListPages(tMyVPE& doc, const ValueListPrintSource& source,
                   const std::function<void(const QString&)>& status)
        : doc_(doc), src_(source), table_(*source.table), status_(status) {}

    // Layout and statistics come first, because the page header needs the row height and page
    // total and the statistics rows need their values. goToPage() draws headers only for pages it
    // adds, so the first page gets its header here.
    bool build(const std::function<bool()>& cancelled) {
        const std::vector<valuelist::TDLine*>& lines = table_.lines();
        layout_ = valueListLayout(doc_, table_.visibleHeaderRows(), static_cast<int>(lines.size()),
                                  table_.rowEntryCount());
        entries_ = table_.rowEntryCount();
        computeStatistics();
        drawPageHeader(1);
        for (int a = 0; a < layout_.printedRows; ++a) {
            for (int c = 0; c < layout_.lines; ++c) {
                if (cancelled && cancelled())
                    return false;
                drawCell(a, c);
                // Lets a click on cancel get through without the cost of processing events at
                // every cell. In row 0 and column 0 the product is 0, so events run each time; in
                // row 10 they run at columns 0, 5, 10 and so on.
                if ((c * a) % 50 == 0)
                    QCoreApplication::processEvents();
            }
        }
        if (layout_.lines == 0) {
            // No line: the row numbers and times alone.
            for (int a = 0; a < layout_.printedRows; ++a) {
                if (cancelled && cancelled())
                    return false;
                goToPage(valuelist::pageOfCell(layout_, a, 0));
                drawRowCells(a);
            }
        }
        return true;
    }

private:
    // Adds one entry per line, in the order of table_.lines(), holding minimum, maximum and mean
    // in this order; drawRowCells() and drawValueCell() rely on the same order.
    void computeStatistics() {
        // Whole-line statistics for a free list; otherwise over the rows as the table shows them.
        const bool whole = !src_.filtered && !src_.boundToDiagram;
        for (valuelist::TDLine* line : table_.lines()) {
            std::array<double, 3> s{};
            if (whole) {
                const valuelist::TDLineView view(*line);
                s = {view.GetWholeStatisticMin(), view.GetWholeStatisticMax(),
                     view.GetWholeStatisticMittel()};
            } else {
                for (int k = 0; k < 3; ++k)
                    s[static_cast<std::size_t>(k)] = table_.statistic(*line, k);
            }
            stats_.push_back(s);
        }
    }

    // Drawing goes row by row across the columns, so it returns to earlier pages when the columns
    // spread over several. Missing pages are added one at a time with their headers; an existing
    // page is only made current. With 2 pages present, asking for page 4 adds 3 and 4.
    void goToPage(int page) {
        while (doc_.GetPageCount() < page) {
            doc_.NewPage();
            drawPageHeader(doc_.GetPageCount());
        }
        doc_.SetCurrentPage(page);
    }

    // The first column on a page also draws the row number and time, and the first row on a page
    // the column headings. With 5 columns per page, columns 0, 5 and 10 bring the row cells along.
    void drawCell(int a, int c) {
        goToPage(valuelist::pageOfCell(layout_, a, c));
        if (c % layout_.columnsPerPage == 0)
            drawRowCells(a);
        if (a % layout_.rowsPerPage == 0)
            drawHeaderCells(c);
        drawValueCell(a, c);
    }

    // Indexes less than entries_ are data rows, numbered from 1; those after them are the
    // statistics. With 100 entries, index 101 gives name 1, the maximum. The layout may add at
    // most three such rows, as there are no more names.
    void drawRowCells(int a) {
        const bool data = a < entries_;
        reports::print::printCell(doc_, valuelist::rowNumberBox(layout_, a),
                  data ? QString::number(a + 1) : QStringLiteral(" "), TextAlign::Right, kBlack, false, 11);
        QString time;
        if (data) {
            time = table_.timeText(table_.rowEntry(a));
        } else {
            static const std::pair<int, const char*> names[3] = {
                {1258, "StResMin"}, {1259, "StResMax"}, {1260, "StResMittel"}};
            const auto& n = names[a - entries_];
            time = GetText(n.first, QString::fromLatin1(n.second));
        }
        reports::print::printCell(doc_, valuelist::timeBox(layout_, a), time, TextAlign::Left, kBlack, !data, 11);
    }

    // shown counts the visible header rows, so that hidden ones leave no gap: with row 1 hidden,
    // row 2 goes into box 1 but keeps its own text mask. The thick line goes under the last box
    // drawn.
    void drawHeaderCells(int c) {
        valuelist::TDLine* line = table_.lines()[static_cast<std::size_t>(c)];
        int shown = 0;
        CellBox last{};
        for (int r = 0; r < MainListTable::kHeaderRows; ++r) {
            if (!table_.headerRowVisible(r))
                continue;
            last = valuelist::headerBox(layout_, shown++, c);
            const QString text = valuelist::TDLineView(*line).getErstelletext(kPrintHeaderMasks[r]);
            reports::print::printCell(doc_, last, text, TextAlign::Left, kBlack, true, headingSize(text, last));
        }
        if (shown == 0)
            return;
        setPrintPen(doc_, 3);
        doc_.Line(last.left, last.bottom, last.right, last.bottom);
        setPrintPen(doc_, 1);
    }

    // The heading's font size: 11 points, smaller where the heading is wider than its column, so that
    // "IX01/Kühlraum" is not cut after the device; below 7 points it is no longer read, and wraps.
    int headingSize(const QString& text, const CellBox& box) {
        constexpr int kSize = 11;
        constexpr int kSmallestSize = 7;
        const int room = box.right - box.left - 2 * reports::print::kCellTextInset;
        int size = kSize;
        // Sizes 11 to 8 are measured, in bold as printed; if none fits, the loop ends at 7 without
        // measuring it.
        for (; size > kSmallestSize; --size) {
            setPrintFont(doc_, size, true);
            if (doc_.TextWidth(text) <= room)
                break;
        }
        return size;
    }

    void drawValueCell(int a, int c) {
        valuelist::TDLine* line = table_.lines()[static_cast<std::size_t>(c)];
        QString text;
        ColorRef color = kBlack;
        bool bold = false;
        if (a < entries_) {
            valuelist::TWertAnZeitRecord v;
            if (table_.valueAt(*line, table_.rowEntry(a), v)) {
                // Values that compWrongData() marks are printed in black even in a limits-only
                // list, where other values with state 0 are left out.
                if (ft::compWrongData(v.value)) {
                    text = MainListTable::valueText(*line, v.value);
                } else if (!(table_.onlyLimits() && v.state == 0)) {
                    text = MainListTable::valueText(*line, v.value);
                    // States 1 to 4 take colours 0 to 3, so state 3 uses LimitColors()[2]; other
                    // states stay black.
                    if (v.state >= 1 && v.state <= 4)
                        color = foundation::colors::LimitColors()[v.state - 1u].color;
                }
            }
        } else {
            bold = true;
            const double value = stats_[static_cast<std::size_t>(c)][static_cast<std::size_t>(a - entries_)];
            if (!ft::compWrongData(value)) {
                text = foundation::util::fixedText(value, valuelist::TDLineView(*line).getNkStellen());
                color = MainListTable::statisticColor(*line, value).value_or(kBlack);
            }
        }
        reports::print::printCell(doc_, valuelist::valueBox(layout_, a, c), text, TextAlign::Right, color, bold, 11);
    }

    void drawPageHeader(int page) {
        const reports::print::UnitRect client = doc_.GetClientRect();
        const int x = client.left + 10;
        const int t0 = client.top;
        setPrintFont(doc_, 14, true);
        // This one height, taken in 14 point bold, spaces the header lines in the three variants
        // below, whatever their own font size: with h = 60 they start 10, 80 and 140 units from
        // the top.
        const int h = doc_.TextHeight(QStringLiteral("QWgqy"));
        doc_.VPEngine.SetAlignment(TextAlign::Left);
        const QString fileCaption = GetText(1201, QStringLiteral("StResMainListPrintList"));
        if (src_.texts.useCustom) {
            setPrintFont(doc_, 16, false);
            if (!src_.texts.header.isEmpty())
                doc_.TextOut(x, t0 + 10, src_.texts.header);
            setPrintFont(doc_, 12, false);
            if (!src_.texts.line1.isEmpty())
                doc_.TextOut(x, t0 + h + 20, src_.texts.line1);
            doc_.TextOut(x, t0 + 2 * h + 20, fileCaption + QLatin1Char(' ') + src_.currentFile);
        } else if (src_.filtered) {
            setPrintFont(doc_, 16, false);
            doc_.TextOut(x, t0 + 10, GetText(1835, QStringLiteral("StResFilteredValueList")));
            setPrintFont(doc_, 12, false);
            auto& rlm = ft::rlm();
            doc_.TextOut(x, t0 + h + 20,
                         GetText(1095, QStringLiteral("StResDIAPAS2517")) + QLatin1Char(' ') +
                             rlm.ReturnDateTimeString(table_.timeRangeFrom()) + QLatin1Char(' ') +
                             GetText(1096, QStringLiteral("StResDIAPAS2519")) + QLatin1Char(' ') +
                             rlm.ReturnDateTimeString(table_.timeRangeTo()));
            const QString caption = GetText(2014, QStringLiteral("StResMainlistJoined"));
            doc_.TextOut(x, t0 + 2 * h + 20,
                         caption + QLatin1Char(' ') + shortened(caption, src_.dataPath, h));
        } else {
            setPrintFont(doc_, 16, false);
            doc_.TextOut(x, t0 + 10, foundation::text::dateInWords(QDate::currentDate()));
            setPrintFont(doc_, 12, false);
            if (!src_.diagramTitle.isEmpty())
                doc_.OutTextXy(x, t0 + h + 20,
                               GetText(1203, QStringLiteral("StResMainListDiagrammTitel")) +
                                   QLatin1Char(' ') + src_.diagramTitle);
            doc_.TextOut(x, t0 + 2 * h + 20,
                         fileCaption + QLatin1Char(' ') + shortened(fileCaption, src_.currentFile, h));
        }
        setPrintFont(doc_, 10, false);
        setPrintPen(doc_, 3);
        doc_.Rectangle(client.left, client.top, client.right, client.bottom);
        doc_.Line(client.left, t0 + valuelist::kPrintHeaderBand, client.right,
                  t0 + valuelist::kPrintHeaderBand);
        setPrintPen(doc_, 1);
        const QString number = QStringLiteral("- %1 -").arg(page);
        const int w = static_cast<int>(
            std::nearbyint(1.15 * doc_.TextWidth(QStringLiteral("WW") + number + QStringLiteral("WW"))));
        doc_.VPEngine.SetAlignment(TextAlign::Right);
        doc_.Write(client.right - w - 10, t0 + valuelist::kPrintHeaderBand - layout_.rowHeight,
                   client.right - 10, t0 + valuelist::kPrintHeaderBand, number);
        doc_.VPEngine.SetAlignment(TextAlign::Left);
        if (status_)
            status_(
                events::eventlog::fillTexts(GetText(1202, QStringLiteral("StResMainListBuildPage")),
                                            {QString::number(page), QString::number(layout_.totalPages())}));
    }

    // The path shortened to what fits beside its caption in the header line.
    QString shortened(const QString& caption, const QString& path, int h) {
        // The same left edge and top as the third header line. The caller must have set that
        // line's font already, since the width is measured in the current one.
        const reports::print::UnitRect client = doc_.GetClientRect();
        const reports::print::UnitRect rect{client.left + 10, client.top + 2 * h + 20, client.right - 80,
                                            client.top + valuelist::kPrintHeaderBand};
        return valuelist::shortenPrintPath(path, [&](const QString& candidate) {
            bool overflow = false;
            const int width = doc_.TextwidthNoBreak(rect, caption + QLatin1Char(' ') + candidate, overflow);
            return !overflow && width <= rect.width();
        });
    }

    tMyVPE& doc_;
    const ValueListPrintSource& src_;
    MainListTable& table_;
    const std::function<void(const QString&)>& status_;
    PrintLayout layout_;
    int entries_ = 0;
    std::vector<std::array<double, 3>> stats_;
};

}  // namespace

// Measures sample texts in 11 point bold, the style of the statistics rows, so that these fit as
// well as the lighter data rows. The font stays set on the document afterwards.
PrintLayout valueListLayout(tMyVPE& doc, int headerRows, int lines, int rows) {
    setPrintFont(doc, 11, true);
    valuelist::PrintTextMeasures m;
    m.rowNumberText = doc.TextWidth(QStringLiteral("88888888"));
    m.timeText = doc.TextWidth(QStringLiteral("88.88.8888 88:88:88.88"));
    m.valueText = doc.TextWidth(QStringLiteral("88888888,88"));
    m.valueHeight = doc.TextHeight(QStringLiteral("88888888,88"));
    const reports::print::UnitRect client = doc.GetClientRect();
    return valuelist::computePrintLayout(m, {client.left, client.top, client.right, client.bottom},
                                         headerRows, lines, rows);
}

bool buildValueListPages(tMyVPE& doc, const ValueListPrintSource& source,
                         const std::function<bool()>& cancelled,
                         const std::function<void(const QString&)>& status) {
    // goToPage() alone begins pages; an automatic break would add some that the layout does not
    // count.
    doc.VPEngine.SetAutoBreak(false);
    setPrintPen(doc, 3);
    setPrintFont(doc, 11, false);
    ValueListPages pages(doc, source, status);
    return pages.build(cancelled);
}

bool valueListPrintRunning() {
    return g_valueListPrinting;
}

void printValueList(QWidget& window, ValueListPrintSource source, const std::function<void(bool busy)>& busy) {
    if (reports::print::MyVPE() != nullptr || g_valueListPrinting)
        return;
    g_valueListPrinting = true;
    busy(true);
    auto* hub = foundation::app::GlobalNotify();
    {
        // The inner block ends the job before the flag is cleared, so that no new printout starts
        // while the old document still exists.
        reports::print::PrintJob job(&window);
        if (job) {
            job->SetCaption(GetText(1083, QStringLiteral("StResMULTIDIAPAS2774")));
            job->BeginDoc();
            source.texts = valuelist::readPrintTexts();
            source.currentFile = hub ? hub->currentFile() : QString();
            bool cancel = false;
            bool complete = false;
            {
                // Lives in its own block, so that the progress window is gone before the preview
                // opens.
                reports::print::TfrmPageIngStatus progress(&window);
                progress.show();
                if (hub)
                    hub->setUserCancel([&cancel] { cancel = true; });
                try {
                    complete = buildValueListPages(
                        *job, source, [&cancel] { return cancel; },
                        [&progress](const QString& t) { progress.setVariable1String(t); });
                } catch (...) {
                    // The stored callback refers to the local cancel, so it must be removed before
                    // that goes out of scope, on this path as on the normal one.
                    if (hub)
                        hub->setUserCancel({});
                    g_valueListPrinting = false;
                    busy(false);
                    throw;
                }
                if (hub)
                    hub->setUserCancel({});
            }
            // cancel is tested as well, because it can still be set after cancelled was last
            // asked, while events are processed for the last cell.
            if (complete && !cancel) {
                // Building ends on the page of the last cell drawn; the preview should begin at
                // the first.
                job->SetCurrentPage(1);
                job.PreviewAndWait([](tMyVPE& sender) { sender.HidePreview(); });
            }
        }
    }
    g_valueListPrinting = false;
    busy(false);
}

}  // namespace mainwindow::ui
