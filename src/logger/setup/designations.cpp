#include "logger/setup/designations.h"

#include <cstdlib>

namespace logger::setup {

namespace {

constexpr int kMaxLength = 50;

// Prefix of a derived line by the negative network address that marks it. withMeanLines: the
// standard and turbulence mean-value lines (-7, -8) have prefixes of their own; otherwise they fall
// back to "F" like every address not in the table.
QString prefixOf(std::int32_t address, bool withMeanLines) {
    switch (address) {
        case -3:
            return QStringLiteral("A");
        case -4:
            return QStringLiteral("PD");
        case -5:
            return QStringLiteral("S");
        case -6:
            return QStringLiteral("T");
        case -7:
            return withMeanLines ? QStringLiteral("STD") : QStringLiteral("F");
        case -8:
            return withMeanLines ? QStringLiteral("T") : QStringLiteral("F");
        case -10:
            return QStringLiteral("PF");
        case -11:
            return QStringLiteral("VC");
        case -12:
            return QStringLiteral("DES");
        case -13:
            return QStringLiteral("LM");
        case -14:
            return QStringLiteral("TS");
        default:
            return QStringLiteral("F");
    }
}

QString twoDigits(std::int64_t n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString ReturnChannelString(std::int32_t networkAddress, std::int32_t channel) {
    if (channel >= 0)
        return ("M" + twoDigits(channel)).left(kMaxLength);
    return (prefixOf(networkAddress, true) + twoDigits(std::llabs(channel))).left(kMaxLength);
}

QString ReturnDeviceChannelString(std::int32_t networkAddress, std::int32_t channel) {
    if (channel >= 0) {
        return ("IX" + QString::number(networkAddress) + " M" + twoDigits(channel)).left(kMaxLength);
    }
    return (prefixOf(networkAddress, false) + twoDigits(std::llabs(channel))).left(kMaxLength);
}

}  // namespace logger::setup
