/*
 * Converts one variable to and from its fixed-size record: the name field takes bytes 0 to 10 and
 * the formula field bytes 11 to 266. The buffer starts zeroed, so unused bytes stay zero. Decoding
 * does not check the length; the caller must pass a full record.
 */
#include "measuring/formula/vars_block.h"

#include "foundation/util/ansi.h"

#include <span>

namespace measuring::formula {

namespace fu = foundation::util;

QByteArray encodeVarRecord(const QString& name, const QString& formula) {
    QByteArray record(kVarRecordSize, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(record.data());
    fu::writeShortString(std::span<std::uint8_t>(bytes, kVarNameSize), name);
    fu::writeShortString(std::span<std::uint8_t>(bytes + kVarNameSize, kVarFormulaSize), formula);
    return record;
}

void decodeVarRecord(const QByteArray& record, QString& name, QString& formula) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.constData());
    name = fu::readShortString(std::span<const std::uint8_t>(bytes, kVarNameSize));
    formula = fu::readShortString(std::span<const std::uint8_t>(bytes + kVarNameSize, kVarFormulaSize));
}

}  // namespace measuring::formula
