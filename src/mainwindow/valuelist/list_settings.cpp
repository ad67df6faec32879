/*
 * Reads and writes the value list's settings as single keys of the program INI file. Each read
 * function has a write function that must use the same section and key names, or a saved choice
 * would not be found again. Nothing is cached here, so each call goes to the settings functions.
 */
#include "mainwindow/valuelist/list_settings.h"

#include "foundation/settings/ini.h"

namespace mainwindow::valuelist {

namespace fs = foundation::settings;

namespace {
const QString kValueListSection = QStringLiteral("VALUELIST");
const QString kPrintTextsSection = QStringLiteral("VLISTCFG");
// Header rows are counted from 0 in the array but from 1 in the file: index 0 is stored as
// Header_1.
QString headerKey(int i) {
    return QStringLiteral("Header_%1").arg(i + 1);
}
}  // namespace

std::array<bool, 3> readHeaderRows() {
    std::array<bool, 3> visible{};
    for (int i = 0; i < 3; ++i)
        visible[static_cast<std::size_t>(i)] = fs::ReadIniBoolean(kValueListSection, headerKey(i), true);
    return visible;
}

void writeHeaderRows(const std::array<bool, 3>& visible) {
    for (int i = 0; i < 3; ++i)
        fs::WriteIniBoolean(kValueListSection, headerKey(i), visible[static_cast<std::size_t>(i)]);
}

ValueListPrintTexts readPrintTexts() {
    // Texts without a key come back empty and useCustom as false, so a user who never saved a page
    // header of their own gets the standard setting.
    ValueListPrintTexts t;
    t.header = fs::ReadIniString(kPrintTextsSection, QStringLiteral("HEADER"), QString());
    t.line1 = fs::ReadIniString(kPrintTextsSection, QStringLiteral("ZEILE1"), QString());
    t.line2 = fs::ReadIniString(kPrintTextsSection, QStringLiteral("ZEILE2"), QString());
    t.useCustom = fs::ReadIniBoolean(kPrintTextsSection, QStringLiteral("USECUSTOM"), false);
    return t;
}

void writePrintTexts(const ValueListPrintTexts& t) {
    fs::WriteIniString(kPrintTextsSection, QStringLiteral("HEADER"), t.header);
    fs::WriteIniString(kPrintTextsSection, QStringLiteral("ZEILE1"), t.line1);
    fs::WriteIniString(kPrintTextsSection, QStringLiteral("ZEILE2"), t.line2);
    fs::WriteIniBoolean(kPrintTextsSection, QStringLiteral("USECUSTOM"), t.useCustom);
}

// The caller passes the current time so that both ends get the same default when neither key
// exists.
ValueFilterSetting readValueFilter(double now) {
    const QString section = QStringLiteral("uMWFilter");
    ValueFilterSetting f;
    f.first = fs::ReadIniFloat(section, QStringLiteral("First"), now);
    f.last = fs::ReadIniFloat(section, QStringLiteral("Last"), now);
    // The struct's own initial value, 0, serves as the default for a missing key.
    f.filterType = fs::ReadIniInteger(section, QStringLiteral("FilterType"), f.filterType);
    return f;
}

void writeValueFilter(const ValueFilterSetting& filter) {
    const QString section = QStringLiteral("uMWFilter");
    fs::WriteIniFloat(section, QStringLiteral("First"), filter.first);
    fs::WriteIniFloat(section, QStringLiteral("Last"), filter.last);
    fs::WriteIniInteger(section, QStringLiteral("FilterType"), filter.filterType);
}

}  // namespace mainwindow::valuelist
