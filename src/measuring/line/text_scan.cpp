/*
 * Finds a line's value in an instrument's text output, in one of two layouts. For labelled text,
 * ExtractAndAddmesswert runs ScanOver on the buffer, cuts out the field between the two positions
 * and hands on a number, a marker or, for a text line, the text. For module tables,
 * ScanPlaceTabForModul must first read the header, because ScanOverTabForModul relies on the
 * ScanColumn it leaves in the line's text scan state.
 */
#include "measuring/line/text_scan.h"

#include "foundation/text/leading_zeros.h"
#include "foundation/util/ansi.h"
#include "foundation/util/text_fields.h"
#include "measuring/line/dline.h"

#include <cmath>
#include <optional>

namespace ft = foundation::time;

namespace measuring::line {

namespace {

constexpr int kLastTextLength = 255;

// 1-based position of the pattern in the whole buffer; 0 when absent.
int positionInBuffer(const QByteArray& pattern, const QByteArray& buffer) {
    return static_cast<int>(buffer.indexOf(pattern)) + 1;
}

QByteArray paddedNumber(int number, int width) {
    return foundation::text::FLeadZero(QString::number(number), width).toLatin1();
}

// The whole text as a finite number.
std::optional<double> scannedNumber(const QByteArray& text) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

// The label's position and length: 3 digits before 2, ":" before "!".
struct LabelHit {
    int position = 0;
    int length = 0;
};

// The leading blank keeps channel 1 from matching inside a longer number such as "101:". Channel 1
// is tried as " 001:", " 001!", " 01:" and " 01!", and the first form present wins even if another
// stands earlier in the buffer.
LabelHit findChannelLabel(int channel, const QByteArray& buffer) {
    for (int width : {3, 2}) {
        for (char end : {':', '!'}) {
            const QByteArray label = ' ' + paddedNumber(channel, width) + end;
            if (const int p = positionInBuffer(label, buffer); p > 0) {
                return {p, static_cast<int>(label.size())};
            }
        }
    }
    return {};
}

}  // namespace

void ScanOver(TDLine& line, const QByteArray& buffer) {
    TDLineTextScan& scan = line.textScan();
    const LabelHit hit = findChannelLabel(line.getKanalNumber(), buffer);
    scan.ScanStart = 0;
    scan.ScanEnd = 0;
    if (hit.position == 0) {
        return;
    }
    // One character after the label is skipped.
    const int start = hit.position + hit.length + 1;
    if (start > buffer.size()) {
        return;
    }
    // In " 001: 12,5 " the label is at 1 with length 5, so start is 7 and the blank at position 11
    // becomes the end. A blank at start itself does not end the value. With no blank behind it,
    // end equals start, which the caller takes as not found.
    const qsizetype blank = buffer.indexOf(' ', start);  // from position start + 1 on
    scan.ScanStart = static_cast<std::uint16_t>(start);
    scan.ScanEnd = static_cast<std::uint16_t>(blank < 0 ? start : blank + 1);
}

void ExtractAndAddmesswert(TDLine& line, const QByteArray& buffer) {
    if (line.getKanalNumber() < 0) {
        return;
    }
    TDLineTextScan& scan = line.textScan();
    ScanOver(line, buffer);
    const int start = scan.ScanStart;
    const int end = scan.ScanEnd;
    scan.ScanStart = 0;
    scan.ScanEnd = 0;
    const bool textLine = line.composition().IsTextLine != 0;
    const bool found = start != 0 && buffer.size() >= start && buffer.size() >= end && start < end;
    if (found) {
        QByteArray field = buffer.mid(start - 1, end - start);
        if (textLine) {
            scan.LastText = foundation::util::fromAnsi(field).left(kLastTextLength);
            return;
        }
        if (const qsizetype comma = field.indexOf(','); comma >= 0) {
            field[comma] = '.';
        }
        // Drops what stands before the first sign or digit, such as a second padding blank; with
        // nothing left the conversion fails and the no-value marker follows.
        qsizetype skip = 0;
        while (skip < field.size() &&
               !(field[skip] == '+' || field[skip] == '-' || (field[skip] >= '0' && field[skip] <= '9'))) {
            ++skip;
        }
        if (const auto value = scannedNumber(field.mid(skip))) {
            line.OnlineAddDatenWert(*value);
            return;
        }
    }
    if (textLine) {
        scan.LastText.clear();
    } else {
        line.OnlineAddDatenWert(ft::kNoValue);
    }
}

void ScanPlaceTabForModul(TDLine& line, const QByteArray& header, std::int16_t /*module*/) {
    TDLineTextScan& scan = line.textScan();
    const std::int16_t device = line.getGeraet();
    // Device 3 with channel 7 gives "0307:", device 0 with channel 7 just "07:".
    const QByteArray label =
        (device == 0 ? QByteArray() : paddedNumber(device, 2)) + paddedNumber(line.getKanalNumber(), 2) + ':';
    scan.ScanColumn = 0;
    if (const int p = foundation::util::SearchBlock(label, header); p > 0) {
        scan.ScanColumn = static_cast<std::int16_t>(foundation::util::CountInBlock(";", header, p));
    }
    scan.ScanStart = 0;
    scan.ScanEnd = 0;
}

void ScanOverTabForModul(TDLine& line, const QByteArray& row) {
    const std::int16_t column = line.textScan().ScanColumn;
    if (column == 0) {
        return;
    }
    QByteArray copy = row;  // the row stays as it is for the other lines
    const QByteArray field = foundation::util::FindReturnAndDelete(column, copy, false).trimmed();
    if (field.isEmpty()) {
        // Withdraws the pending sample so that an earlier row's value does not stand in for this
        // one.
        line.samples()->PendingValid = 0;
        return;
    }
    const std::int32_t index = line.getAnzahl() + 1;
    line.AddDatenWertTemporaer(index, scannedNumber(field).value_or(ft::kNoValue));
}

}  // namespace measuring::line
