/*
 * Maps the interval settings of sums and means to keys in two INI sections. The struct readers
 * start from a default-built struct and pass its members as fallbacks, so the defaults live in the
 * header alone. The writers use the same key names, and the two sides must be changed together.
 */
#include "measuring/measuring_settings.h"

#include "foundation/settings/ini.h"

#include <QString>

namespace measuring {

namespace {
namespace measuring_ini = foundation::settings;
const QString kSumSection = QStringLiteral("SUMMEN");
const QString kMeanSection = QStringLiteral("HALVOR");
}  // namespace

bool SumsTakeInnerSamples() {
    return measuring_ini::ReadIniBoolean(kSumSection, QStringLiteral("INNER"), true);
}

bool MeansTakeInnerSamples() {
    return measuring_ini::ReadIniBoolean(kMeanSection, QStringLiteral("SQUEEZE"), true);
}

IntervalChoiceSetting readSumInterval() {
    IntervalChoiceSetting s;
    // The member is both fallback and target: without the key it stays at 3600.
    s.individualSeconds =
        measuring_ini::ReadIniLongInt(kSumSection, QStringLiteral("Interval"), s.individualSeconds);
    s.type = measuring_ini::ReadIniInteger(kSumSection, QStringLiteral("IType"), s.type);
    return s;
}

void writeSumInterval(const IntervalChoiceSetting& interval) {
    // If this write throws, IType is not written and keeps its old value in the file.
    measuring_ini::WriteIniLongInt(kSumSection, QStringLiteral("Interval"), interval.individualSeconds);
    measuring_ini::WriteIniInteger(kSumSection, QStringLiteral("IType"), interval.type);
}

MeanEditorSetting readMeanEditorSetting() {
    MeanEditorSetting s;
    s.interval.individualSeconds =
        measuring_ini::ReadIniLongInt(kMeanSection, QStringLiteral("IInt"), s.interval.individualSeconds);
    s.windowSeconds = measuring_ini::ReadIniLongInt(kMeanSection, QStringLiteral("GInt"), s.windowSeconds);
    // The sums section has an IType key too; the section name keeps the two apart.
    s.interval.type = measuring_ini::ReadIniInteger(kMeanSection, QStringLiteral("IType"), s.interval.type);
    return s;
}

void writeMeanEditorSetting(const MeanEditorSetting& setting) {
    measuring_ini::WriteIniLongInt(kMeanSection, QStringLiteral("IInt"), setting.interval.individualSeconds);
    measuring_ini::WriteIniLongInt(kMeanSection, QStringLiteral("GInt"), setting.windowSeconds);
    measuring_ini::WriteIniInteger(kMeanSection, QStringLiteral("IType"), setting.interval.type);
    // MeanEditorSetting has no field for these two keys, so each write turns them off whatever the
    // file held.
    measuring_ini::WriteIniBoolean(kMeanSection, QStringLiteral("STABW"), false);
    measuring_ini::WriteIniBoolean(kMeanSection, QStringLiteral("TURBU"), false);
}

}  // namespace measuring
