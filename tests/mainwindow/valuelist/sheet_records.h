#pragma once
// The test's own record walker for spreadsheet files: every cell record of a file in file order, for
// files that readers refuse (rows from 16384 on) and for checks of the record kinds themselves.

#include "foundation/util/ansi.h"
#include "foundation/util/le_bytes.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace valuelist_test {

struct RecordCell {
    std::uint16_t type = 0;  // 1 blank, 2 integer, 3 number, 4 label, 5 boolean
    int row = 0;
    int column = 0;
    double number = 0;  // integer and number records
    QString text;       // label records, read as Windows-1252
};

struct SheetRecords {
    std::vector<RecordCell> cells;
    bool endsWithEof = false;
    bool wellFormed = true;  // the records fill the file exactly
};

inline SheetRecords walkSheetRecords(const QByteArray& bytes) {
    using foundation::util::getLE;
    SheetRecords sheet;
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             static_cast<std::size_t>(bytes.size()));
    std::size_t at = 0;
    while (at + 4 <= data.size()) {
        const auto type = getLE<std::uint16_t>(data, at);
        const auto length = getLE<std::uint16_t>(data, at + 2);
        if (at + 4 + length > data.size())
            break;
        const std::span<const std::uint8_t> body = data.subspan(at + 4, length);
        sheet.endsWithEof = type == 0x000A;
        if (type >= 0x0001 && type <= 0x0005 && length >= 7) {
            RecordCell cell;
            cell.type = type;
            cell.row = getLE<std::uint16_t>(body, 0);
            cell.column = getLE<std::uint16_t>(body, 2);
            if (type == 0x0002)
                cell.number = getLE<std::uint16_t>(body, 7);
            else if (type == 0x0003)
                cell.number = getLE<double>(body, 7);
            else if (type == 0x0004)
                cell.text = foundation::util::fromAnsi(
                    QByteArrayView(reinterpret_cast<const char*>(body.data()) + 8, body[7]));
            else if (type == 0x0005)
                cell.number = body[7];
            sheet.cells.push_back(cell);
        }
        at += 4 + length;
    }
    sheet.wellFormed = at == data.size();
    return sheet;
}

inline QByteArray fileBytes(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

}  // namespace valuelist_test
