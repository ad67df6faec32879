/*
 * Lays a form report out into bands with fixed page positions, then flattens the result into rows
 * and CSV text. PrepareReport drives a Preparer: run walks the layout, printBand decides on page
 * breaks, and place copies a band at the print position y_ and moves y_ down. Memo texts are
 * filled at the moment of placing, so they take the current page and the current data set record.
 * exportRows and exportCsv read only the prepared result.
 */
#include "reports/print/form/form_prepare.h"

#include "foundation/time/rlm.h"
#include "foundation/util/ansi.h"

#include <algorithm>
#include <map>

namespace reports::print::form {
namespace {

// Stands for [TOTALPAGES] until the number of pages is known (a character of the private use area,
// which no layout or variable holds).
constexpr QChar kTotalPagesMark(0xE000);
// Child chains deeper than this are a layout fault (a band that names itself, directly or not).
constexpr int kMaxChildDepth = 32;

// Good for one run: the page counter is not reset and run moves the result out. It keeps a
// reference to the report and pointers to its bands, so the report must outlive it.
class Preparer {
public:
    explicit Preparer(const FormReport& report) : report_(report) {
        for (const FormBand& b : report_.bands()) {
            if (b.kind == BandKind::PageHeader && header_ == nullptr) {
                header_ = &b;
            } else if (b.kind == BandKind::PageFooter && footer_ == nullptr) {
                footer_ = &b;
            }
        }
        // Lowest y that content may reach, and the top of the footer. A sheet 2970 high with a
        // bottom margin of 100 and a footer of 80 gives 2790.
        bottom_ =
            report_.pageSize.height() - report_.margins.bottom() - (footer_ != nullptr ? footer_->height : 0);
    }

    PreparedReport run() {
        out_.pageSize = report_.pageSize;
        startPage();
        const auto& bands = report_.bands();
        // Bands are picked by kind, so a title prints before the master bands wherever it stands
        // in the layout.
        for (const FormBand& b : bands) {
            if (b.kind == BandKind::ReportTitle) {
                printBand(b, 0);
            }
        }
        for (std::size_t i = 0; i < bands.size(); ++i) {
            if (bands[i].kind == BandKind::MasterData) {
                runMaster(i);
            }
        }
        for (const FormBand& b : bands) {
            if (b.kind == BandKind::Summary) {
                printBand(b, 0);
            }
        }
        finishPage();
        out_.pageCount = page_;
        const QString total = QString::number(page_);
        // The count is final only after the last page is closed. Memos placed earlier carry the
        // mark in their text until this pass.
        for (PreparedBand& band : out_.bands) {
            for (PreparedObject& o : band.objects) {
                o.text.replace(kTotalPagesMark, total);
            }
        }
        return std::move(out_);
    }

private:
    void startPage() {
        ++page_;
        y_ = report_.margins.top();
        if (header_ != nullptr) {
            // The header goes straight to place, not through printBand: it raises no OnBeginBand
            // and cannot cause a page break, which would lead back into startPage.
            place(*header_);
            // The page header's child bands belong to the head of every page.
            const FormBand* child = header_;
            // The bound ends the walk when a child chain leads back to itself.
            for (int depth = 0; depth < kMaxChildDepth && !child->child.isEmpty(); ++depth) {
                child = report_.band(child->child);
                if (child == nullptr) {
                    break;
                }
                place(*child);
            }
        }
        // While y_ still equals this value, printBand regards the page as empty.
        contentTop_ = y_;
    }

    void finishPage() {
        if (footer_ != nullptr) {
            // Moves the footer to its fixed place however little the page holds. The old position
            // is lost, so content may follow only after startPage has reset y_.
            y_ = bottom_;
            place(*footer_);
        }
    }

    void printBand(const FormBand& band, int depth) {
        if (depth > kMaxChildDepth) {
            return;
        }
        // The event carries the page and position before a possible break, so a band that then
        // moves to a new page prints at other values than its handler saw.
        BandBeginEvent event{band, page_, y_, true, false};
        if (report_.OnBeginBand) {
            report_.OnBeginBand(event);
        }
        if (!event.visible) {
            return;
        }
        // Without this check a band taller than the page would leave a page with nothing but
        // header and footer before it.
        const bool pageIsEmpty = y_ == contentTop_;
        const bool below = band.newPageBelow && y_ > *band.newPageBelow;
        // A band may end exactly at bottom_: with bottom_ 2790 and height 50 it still fits at y
        // 2740 and breaks at 2741.
        if (!pageIsEmpty && (event.newPage || below || y_ + band.height > bottom_)) {
            finishPage();
            startPage();
        }
        place(band);
        if (!band.child.isEmpty()) {
            if (const FormBand* child = report_.band(band.child)) {
                // The child gets its own begin event and its own break test, so it can land on the
                // page after its parent.
                printBand(*child, depth + 1);
            }
        }
    }

    // A data set counts only if First, Next and Eof are all set; otherwise the result is null and
    // the band prints once, as if it named none. Prior is not needed.
    const FormDataSet* dataSet(const QString& name) const {
        const auto it = report_.dataSets.find(name);
        return it != report_.dataSets.end() && it->second.First && it->second.Next && it->second.Eof
                   ? &it->second
                   : nullptr;
    }

    // Every record of the band's data set, or once without one; after each record `each`.
    void overRecords(const FormBand& band, const std::function<void()>& each) {
        const FormDataSet* records = band.dataSet.isEmpty() ? nullptr : dataSet(band.dataSet);
        if (records == nullptr) {
            printBand(band, 0);
            each();
            return;
        }
        // An empty data set prints nothing. The callback runs before Next, so the master still
        // stands on its record while its details print.
        for (records->First(); !records->Eof(); records->Next()) {
            printBand(band, 0);
            each();
        }
    }

    // The master band at index with the detail band and the master footer that follow it in the layout.
    void runMaster(std::size_t index) {
        const auto& bands = report_.bands();
        const FormBand* detail = nullptr;
        const FormBand* footer = nullptr;
        // The search stops at the next master band, so a detail or footer belongs to the nearest
        // master before it; the first of each kind wins.
        for (std::size_t i = index + 1; i < bands.size() && bands[i].kind != BandKind::MasterData; ++i) {
            if (bands[i].kind == BandKind::DetailData && detail == nullptr) {
                detail = &bands[i];
            } else if (bands[i].kind == BandKind::MasterFooter && footer == nullptr) {
                footer = &bands[i];
            }
        }
        overRecords(bands[index], [&] {
            if (detail != nullptr) {
                // Starts the detail set again with First for each master record.
                overRecords(*detail, [] {});
            }
        });
        // Prints after the loop, and so also when the master had no records.
        if (footer != nullptr) {
            printBand(*footer, 0);
        }
    }

    // Blanks around the name and its case do not matter: "[ page# ]" gives the page number. The
    // built-in names are tested first, so OnGetValue is never asked for them.
    QString valueOf(const QString& name) const {
        const QString upper = foundation::util::upperAnsi(name.trimmed());
        if (upper == QStringLiteral("PAGE#")) {
            return QString::number(page_);
        }
        if (upper == QStringLiteral("TOTALPAGES")) {
            return QString(kTotalPagesMark);
        }
        if (upper == QStringLiteral("DATE")) {
            foundation::time::TRlm& rlm = foundation::time::rlm();
            return rlm.returnDateString4DigitYear(rlm.GMD());
        }
        if (report_.OnGetValue) {
            return report_.OnGetValue(upper).value_or(QString());
        }
        return {};
    }

    // Every "[NAME]" of the text replaced by its value; a "[" without "]" stays as it is.
    QString filled(const QString& text) const {
        QString out;
        qsizetype i = 0;
        while (i < text.size()) {
            const qsizetype open = text.indexOf(QLatin1Char('['), i);
            // The first "]" after the "[" closes the name. In "Nr [A] of [B" the value of A is
            // inserted and " of [B" is kept. Inserted values are not searched again, so a bracket
            // inside a value prints as it is.
            const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
            if (close < 0) {
                out += text.mid(i);
                break;
            }
            out += text.mid(i, open - i) + valueOf(text.mid(open + 1, close - open - 1));
            i = close + 1;
        }
        return out;
    }

    void place(const FormBand& band) {
        PreparedBand& b = out_.bands.emplace_back();
        b.kind = band.kind;
        b.name = band.name;
        b.page = page_;
        b.top = y_;
        const QPoint origin(report_.margins.left(), y_);
        for (const FormObject& o : band.objects) {
            PreparedObject& p = b.objects.emplace_back();
            p.kind = o.kind;
            p.name = o.name;
            p.rect = o.rect.translated(origin);
            p.font = o.font;
            p.align = o.align;
            p.frame = o.frame;
            p.penWidth = o.penWidth;
            p.pictureFile = o.pictureFile;
            if (o.kind == FormObject::Kind::Memo) {
                p.text = filled(o.text());
            }
        }
        // Only the band's height counts; an object reaching below it does not push the next band
        // down.
        y_ += band.height;
    }

    const FormReport& report_;
    const FormBand* header_ = nullptr;
    const FormBand* footer_ = nullptr;
    PreparedReport out_;
    int page_ = 0;
    int y_ = 0;
    int contentTop_ = 0;
    int bottom_ = 0;
};

QString csvCell(QString text) {
    text.replace(QLatin1Char(';'), QLatin1Char(','));
    // The pair is replaced before the single characters, so CR LF gives one blank and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

}  // namespace

PreparedReport PrepareReport(const FormReport& report) {
    return Preparer(report).run();
}

// The rows point into the report passed in, which must stay alive and unchanged while they are
// used.
std::vector<std::vector<const PreparedObject*>> exportRows(const PreparedReport& report) {
    std::vector<std::vector<const PreparedObject*>> out;
    for (const PreparedBand& band : report.bands) {
        if (band.kind == BandKind::PageFooter || (band.kind == BandKind::PageHeader && band.page > 1)) {
            continue;
        }
        std::map<int, std::vector<const PreparedObject*>> rows;
        for (const PreparedObject& o : band.objects) {
            if (o.kind == FormObject::Kind::Memo) {
                // The map orders the rows from top to bottom. Memos share a row only if their tops
                // are equal: 100 and 101 make two rows.
                rows[o.rect.top()].push_back(&o);
            }
        }
        for (auto& [top, cells] : rows) {
            // Stable, so memos with the same left edge keep their layout order.
            std::stable_sort(cells.begin(), cells.end(),
                             [](const PreparedObject* a, const PreparedObject* b) {
                                 return a->rect.left() < b->rect.left();
                             });
            out.push_back(std::move(cells));
        }
    }
    return out;
}

QString exportCsv(const PreparedReport& report) {
    QString out;
    for (const std::vector<const PreparedObject*>& cells : exportRows(report)) {
        QStringList texts;
        for (const PreparedObject* o : cells) {
            texts << csvCell(o->text);
        }
        out += texts.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return out;
}

}  // namespace reports::print::form
