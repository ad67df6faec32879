/*
 * Converts axis parameters to their fixed-size text record and back. Both directions share the
 * offset tables of the value axes but repeat the offsets of the time axis and header as plain
 * numbers, so those must be changed in both functions together. Encoding fills a zeroed buffer.
 * Parsing works on a copy of the current values and hands it out only when no integer field
 * failed, so the caller's values are never half changed.
 */
#include "diagrams/yt/axis_params.h"

#include "diagrams/yt/yt_record.h"
#include "foundation/text/numbers_from_text.h"

#include <optional>

namespace diagrams {

namespace {

// Offsets by axis index. They have to be looked up, not calculated: axis 3 runs in steps of 21
// from 273 to 378, but the format of axis 1 sits at 168, behind the bounds of axis 2 at 126 and
// 147.
constexpr int kApLower[3] = {21, 126, 273};
constexpr int kApUpper[3] = {42, 147, 294};
constexpr int kApMain[3] = {63, 189, 315};
constexpr int kApAux[3] = {84, 210, 336};
constexpr int kApGrid[3] = {105, 231, 357};
constexpr int kApFormat[3] = {168, 252, 378};

// The text is cut before its length is written, so the length byte and the bytes agree; the
// largest capacity, 255, just fits into that byte.
void putApText(QByteArray& b, int at, int capacity, const QString& text) {
    const QByteArray bytes = text.toLatin1().left(capacity);
    b[at] = static_cast<char>(bytes.size());
    b.replace(at + 1, bytes.size(), bytes);
}

QString getApText(const QByteArray& b, int at, int capacity) {
    const int n = std::min<int>(static_cast<std::uint8_t>(b[at]), capacity);
    return QString::fromLatin1(b.constData() + at + 1, n);
}

QString apBool(bool v) {
    return v ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// Only the exact marker value becomes the word; apReadBound() turns it back and accepts no other
// spelling as the marker.
QString apBound(double v) {
    return v == kNoValue ? QStringLiteral("NAN") : axisParamNumber(v);
}

double apReadBound(const QString& text) {
    return text == QLatin1String("NAN") ? kNoValue : foundation::text::TextToFloat(text);
}

}  // namespace

QString axisParamNumber(double value) {
    // Gives up digits until the text fits, because cutting the text would lose the exponent.
    // -1.23456789012345e-100 has 22 characters with 15 digits and fits with 13.
    for (int precision = 15; precision > 1; --precision) {
        QString text = QString::number(value, 'g', precision);
        if (text.size() <= 20)
            return text;
    }
    return QString::number(value, 'g', 1);
}

QByteArray encodeAxisParams(const AxisParams& p) {
    QByteArray b(kAxisParamsSize, '\0');
    for (int i = 0; i < 3; ++i) {
        const AxisParams::Axis& a = p.axes[static_cast<std::size_t>(i)];
        putApText(b, kApLower[i], 20, apBound(a.lower));
        putApText(b, kApUpper[i], 20, apBound(a.upper));
        putApText(b, kApMain[i], 20, axisParamNumber(a.main));
        putApText(b, kApAux[i], 20, axisParamNumber(a.aux));
        putApText(b, kApGrid[i], 20, apBool(a.gridAux));
        putApText(b, kApFormat[i], 20, QString::number(a.format));
    }
    putApText(b, 399, 20, QString::number(p.mainIndex));
    putApText(b, 420, 20, QString::number(p.auxIndex));
    putApText(b, 441, 20, apBool(p.gridAux));
    putApText(b, 462, 50, p.format);
    putApText(b, 513, 20, apBool(p.relative));
    putApText(b, 534, 255, p.header);
    putApText(b, 790, 40, p.fontName);
    putApText(b, 831, 20, QString::number(p.fontSize));
    putApText(b, 852, 20, QString::number(p.fontStyle));
    // The record counts alignments from 1: 0, 1 and 2 become "1", "2" and "3". Reading takes any
    // text other than "2" and "3" as 0.
    const char* alignment = p.alignment == 0 ? "1" : p.alignment == 1 ? "2" : "3";
    putApText(b, 873, 20, QString::fromLatin1(alignment));
    return b;
}

std::variant<AxisParams, AxisParamsError> parseAxisParams(const QByteArray& record,
                                                          const AxisParams& current) {
    // A longer record is cut and a shorter one padded with zeros, so the offsets below stay in
    // range and absent fields read as empty.
    QByteArray b = record.left(kAxisParamsSize);
    b.resize(kAxisParamsSize, '\0');
    AxisParams p = current;
    std::optional<AxisParamsError> error;
    // An integer field: empty keeps the value; anything but an integer refuses the record.
    auto integer = [&](int at, const QString& name, auto& target) {
        const QString text = getApText(b, at, 20).trimmed();
        // After the first failure the remaining integer fields are skipped, so the error names the
        // first bad field in reading order.
        if (text.isEmpty() || error)
            return;
        bool ok = false;
        const int v = text.toInt(&ok);
        if (!ok) {
            error = AxisParamsError{name};
            return;
        }
        target = static_cast<std::remove_reference_t<decltype(target)>>(v);
    };
    for (int i = 0; i < 3; ++i) {
        AxisParams::Axis& a = p.axes[static_cast<std::size_t>(i)];
        const QString axis = QStringLiteral("axis %1 ").arg(i + 1);
        // Unlike the integer fields, an empty bound or interval does not keep the current value.
        a.lower = apReadBound(getApText(b, kApLower[i], 20));
        a.upper = apReadBound(getApText(b, kApUpper[i], 20));
        a.main = foundation::text::TextToFloat(getApText(b, kApMain[i], 20));
        a.aux = foundation::text::TextToFloat(getApText(b, kApAux[i], 20));
        // Only the exact text "TRUE" switches this on; an empty field switches it off.
        a.gridAux = getApText(b, kApGrid[i], 20) == QLatin1String("TRUE");
        integer(kApFormat[i], axis + QStringLiteral("label format"), a.format);
    }
    integer(399, QStringLiteral("time axis main interval"), p.mainIndex);
    integer(420, QStringLiteral("time axis auxiliary interval"), p.auxIndex);
    p.gridAux = getApText(b, 441, 20) == QLatin1String("TRUE");
    // The field can hold 50 characters, but only the first 30 are taken over.
    p.format = getApText(b, 462, 50).left(30);
    p.relative = getApText(b, 513, 20) == QLatin1String("TRUE");
    p.header = getApText(b, 534, 255);
    p.fontName = getApText(b, 790, 40);
    integer(831, QStringLiteral("header font size"), p.fontSize);
    integer(852, QStringLiteral("header font style"), p.fontStyle);
    const QString alignment = getApText(b, 873, 20);
    p.alignment = alignment == QLatin1String("2") ? 1 : alignment == QLatin1String("3") ? 2 : 0;
    if (error)
        return *error;
    return p;
}

}  // namespace diagrams
