#pragma once
// The axis parameter record: 896 bytes of short texts (a length byte and a fixed capacity) through
// which a Y/t diagram exchanges its three value axes, its time axis and its header look with the
// store of named axis configurations. Numbers are written with "." and read with "." or ","
// (the rule of every settings text), so a record written under one language reads under another.
//
// Reading parses the whole record first: an integer field that holds no integer makes the whole
// record refused (nothing applied) with the field's name; an empty integer field keeps the current
// value. A bound or interval that is no number counts as 0; "NAN" is the no-value marker.

#include "diagrams/axis/axis_records.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <variant>

namespace diagrams {

inline constexpr int kAxisParamsSize = 896;

struct AxisParams {
    struct Axis {
        double lower = 0;
        double upper = 100;
        double main = 20;
        double aux = 5;
        bool gridAux = true;
        std::int16_t format = 1;
    };
    std::array<Axis, 3> axes{};
    std::int16_t mainIndex = 7;
    std::int16_t auxIndex = 6;
    bool gridAux = true;
    QString format = QStringLiteral("hh:nn:ss");
    bool relative = false;
    QString header;
    QString fontName = QStringLiteral("Arial");
    std::int32_t fontSize = 9;
    std::int32_t fontStyle = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
    std::uint8_t alignment = 2;  // the header's: 0 left, 1 right, 2 centred
};

// The record; offset 0 (the configuration's key) and the last two bytes stay zero.
QByteArray encodeAxisParams(const AxisParams& params);

// The field that refused the record.
struct AxisParamsError {
    QString field;
};
// current gives the values of empty integer fields.
std::variant<AxisParams, AxisParamsError> parseAxisParams(const QByteArray& record,
                                                          const AxisParams& current);

// The text of a number in a field of at most 20 characters.
QString axisParamNumber(double value);

}  // namespace diagrams
