/*
 * Translates a window's help context into a page number and finds the file that holds the page.
 * The numbering (MapData) works without the disk; the file side tests that a page exists before it
 * hands out a path, so an empty result means there is nothing to show. helpPageForContext joins
 * the two, with folder and language passed in rather than looked up.
 */
#include "mainwindow/program/help_map.h"

#include "foundation/settings/program_folder.h"
#include "foundation/text/lang.h"
#include "foundation/util/file_lookup.h"

#include <QFileInfo>

#include <map>

namespace mainwindow {

namespace {

// Several contexts may share a page: 8010 and 8020 both lead to 83. A context must be listed once
// only, since the map keeps the first of two entries with the same key and drops the other
// silently.
const std::map<std::int32_t, std::int32_t>& helpPages() {
    static const std::map<std::int32_t, std::int32_t> pages{
        {110, 10},    {630, 66},    {730, 77},    {800, 80},    {980, 126},   {1250, 125},  {1270, 145},
        {1300, 130},  {1310, 147},  {1320, 148},  {1340, 134},  {1440, 163},  {1610, 161},  {1620, 162},
        {1621, 300},  {2010, 195},  {2020, 194},  {2030, 197},  {2040, 196},  {2050, 199},  {2060, 200},
        {2070, 186},  {2080, 198},  {2105, 81},   {2110, 13},   {2117, 168},  {2119, 174},  {2205, 21},
        {2210, 22},   {2215, 19},   {2220, 20},   {3000, 189},  {8010, 83},   {8020, 83},   {8050, 122},
        {8060, 85},   {8070, 85},   {8080, 183},  {8090, 183},  {8100, 184},  {8110, 31},   {8115, 32},
        {8120, 32},   {9400, 175},  {12700, 127}, {15000, 87},  {15200, 88},  {15300, 97},  {16000, 122},
        {225, 225},
    };
    return pages;
}

// Contexts that the table does not list end up here too, so a new window without an entry still
// gets a page number.
constexpr std::int32_t kDefaultPage = 1;

QString existing(const QString& folder, const QString& name) {
    const QString path = foundation::util::findFileNoCase(folder, name);
    // Tested again after the lookup, so that a folder of that name does not pass as a page.
    return QFileInfo(path).isFile() ? path : QString();
}

QString pageFile(const QString& folder, const QString& stem) {
    const QString html = existing(folder, stem + QStringLiteral(".html"));
    return html.isEmpty() ? existing(folder, stem + QStringLiteral(".pdf")) : html;
}

}  // namespace

std::int32_t MapData(std::int32_t context, bool german) {
    // Decided before the table: 221 gives 221 in German and 1 otherwise. 225 is an ordinary table
    // entry and keeps its number in every language.
    if (context >= 220 && context <= 222)
        return german ? context : kDefaultPage;
    const auto& pages = helpPages();
    const auto it = pages.find(context);
    return it != pages.end() ? it->second : kDefaultPage;
}

std::int32_t MapData(std::int32_t context) {
    return MapData(context, IsGerman());
}

bool IsGerman() {
    const auto switcher = foundation::text::LangClass().Switcher();
    return switcher && switcher->CurrentLanguage() == foundation::text::lGerman;
}

QString helpFolder() {
    // No separator is put between the two parts, so the program folder or the text has to bring
    // it.
    return foundation::settings::programmPfad() + foundation::text::GetText(1180, QStringLiteral("StResHelpFile")) +
           QLatin1Char('/');
}

QString helpPageForContext(const QString& folder, std::int32_t context, bool german) {
    return pageFile(folder, QString::number(MapData(context, german)));
}

QString helpIndexPage(const QString& folder) {
    return pageFile(folder, QStringLiteral("index"));
}

QString helpOnHelpPage(const QString& folder) {
    return pageFile(folder, QStringLiteral("helponhelp"));
}

}  // namespace mainwindow
