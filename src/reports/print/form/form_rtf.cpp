/*
 * Writes the prepared memos as one RTF table, with a table row for each row from exportRows and a
 * cell for each memo. A first pass finds the leftmost memo edge; the second writes a row's cell
 * edges, measured from there, and then its texts. Vertical positions, pictures and lines are not
 * carried over.
 */
#include "reports/print/form/form_rtf.h"

#include <algorithm>
#include <cmath>

namespace reports::print::form {
namespace {

// 0.1 mm in twips (1440 per inch).
constexpr double kTwipsPerUnit = 1440.0 / 254.0;

// CR is dropped and LF becomes the line break, so the CR LF between memo lines yields one break.
// Backslash and braces are RTF syntax and need a backslash before them. As signed numbers, U+00E9
// is written as 233 and U+FF01 as -255.
QByteArray escaped(const QString& text) {
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\r') {
            continue;
        }
        if (u == u'\n') {
            out += "\\line ";
        } else if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            // RTF's \u takes a signed 16-bit number, followed by the one-character fall-back.
            out += "\\u" + QByteArray::number(static_cast<std::int16_t>(u)) + '?';
        }
    }
    return out;
}

QByteArray alignment(FormAlign a) {
    switch (a) {
        case FormAlign::Right:
            return "\\qr";
        case FormAlign::Center:
            return "\\qc";
        case FormAlign::Left:
            break;
    }
    return "\\ql";
}

QByteArray cell(const PreparedObject& o) {
    // RTF gives font sizes in half points, so size 10 becomes 20. The font table holds one entry,
    // so the memo's font name has no effect.
    QByteArray out = "\\pard\\intbl" + alignment(o.align) + "\\f0\\fs" + QByteArray::number(o.font.size * 2);
    if (o.font.bold) {
        out += "\\b";
    }
    if (o.font.italic) {
        out += "\\i";
    }
    if (o.font.underline) {
        out += "\\ul";
    }
    out += ' ' + escaped(o.text);
    // The paragraph reset at the start of a cell leaves character formatting alone; without this,
    // bold would run on into the next cell.
    if (o.font.bold || o.font.italic || o.font.underline) {
        out += "\\plain";
    }
    return out + "\\cell\n";
}

}  // namespace

QByteArray exportRtf(const PreparedReport& report, double horizontalScale) {
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n";
    out += "\\paperw" + QByteArray::number(std::lround(report.pageSize.width() * kTwipsPerUnit)) +
           "\\paperh" + QByteArray::number(std::lround(report.pageSize.height() * kTwipsPerUnit)) + "\n";
    // Cells run from the left page edge of the rows; the leftmost memo's left edge is the table's.
    int left = report.pageSize.width();
    const auto rows = exportRows(report);
    for (const auto& cells : rows) {
        for (const PreparedObject* o : cells) {
            left = std::min(left, o->rect.left());
        }
    }
    for (const auto& cells : rows) {
        out += "\\trowd\\trgaph57\\trleft0";
        long lastEdge = 0;
        for (const PreparedObject* o : cells) {
            // With left 100 and scale 1, a memo at 1000 with width 900 ends at 1800 units, which
            // is 10205 twips.
            const double right = (o->rect.left() + o->rect.width() - left) * horizontalScale * kTwipsPerUnit;
            // Memos that overlap still get cells of their own, one twip wide at least.
            lastEdge = std::max(lastEdge + 1, std::lround(right));
            out += "\\cellx" + QByteArray::number(lastEdge);
        }
        out += '\n';
        // Same order and number as the edges just written, since RTF matches cells to edges by
        // position.
        for (const PreparedObject* o : cells) {
            out += cell(*o);
        }
        out += "\\row\n";
    }
    return out + "\\pard\\par}\n";
}

}  // namespace reports::print::form
