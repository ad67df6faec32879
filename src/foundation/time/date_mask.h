#pragma once
// Date/time masks as the diagrams' labels, the mask list and the stored axis records spell them:
// d dd day, m mm month, y-runs year (two digits for y and yy, four for longer runs), h hh hour,
// n nn minute, s ss second, z zzz milliseconds (always 0 here); an m that follows an h (with only
// other characters between) is the minute. Letters are taken in either case; text in quotes and
// every other character stand as they are.

#include <QString>

#include <cstdint>

namespace foundation::time {

struct MaskFields {
    int year = 2060;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

QString formatDateMask(const QString& mask, const MaskFields& fields);
// A second of the system time scale through the date/time service.
QString formatDateMask(const QString& mask, std::int32_t secs);

}  // namespace foundation::time
