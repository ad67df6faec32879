#pragma once
// The unit names that device channels are shown and checked with. The set-up's unit table
// ("VRGEINH.DAT", setup/unit_table.h) answers them; the images know them only by this interface.

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace logger::images {

class UnitNames {
public:
    virtual ~UnitNames() = default;
    // The unit whose two-character code is the code (its two bytes in memory order); empty when none.
    virtual QString RtLong(std::uint16_t code) const = 0;
    // The unit named like an eight-channel logger's six-character unit; empty when none.
    virtual QString RtLongLong(QByteArrayView code) const = 0;
    // The two-character code of the unit of that name; two blanks when none.
    virtual QString RtKurz(const QString& name) const = 0;
};

}  // namespace logger::images
