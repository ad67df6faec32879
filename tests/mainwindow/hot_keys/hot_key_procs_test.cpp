#include "mainwindow/hot_keys/hot_key_procs.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace mainwindow {
namespace {

// The catalogue as a test controls it: every entry's text is its name with a prefix.
QString testCatalogueText(int id, const QString& name) {
    return QStringLiteral("%1 %2").arg(id).arg(name);
}

std::vector<HotKeyProc> listed(const THotKeyProcs& procs) {
    std::vector<HotKeyProc> out;
    procs.EnumHotKeyProcs([&out](const HotKeyProc& p) { out.push_back(p); });
    return out;
}

// Every procedure registered at start: the window comes to the front first, then exactly the
// procedure of the pressed id runs; an id without procedure does nothing at all.
TEST(HotKeyProcs, APressedKeyRaisesTheWindowThenRunsTheProcedureOfItsId) {
    std::vector<QString> log;
    THotKeyProcs procs([&log] { log.push_back(QStringLiteral("raise")); });
    for (const HotKeyCatalogueEntry& entry : hotKeyCatalogue())
        EXPECT_TRUE(procs.registerHotKeyProc(
            entry.id, [&log, id = entry.id] { log.push_back(QString::number(id)); }, testCatalogueText));

    for (const std::int32_t id : {1, 2, 3, 4, 5, 6, 7}) {
        log.clear();
        procs.HotKeyPressed(id);
        EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("raise"), QString::number(id)})) << id;
    }
    for (const std::int32_t unknown : {0, 8, -1}) {
        log.clear();
        procs.HotKeyPressed(unknown);
        EXPECT_TRUE(log.empty()) << unknown;
    }
}

// The table the configuration window lists: ids 1, 2, 3, 4, 7, 5, 6 under the catalogue entries
// 1850 to 1856. A procedure without owner is not listed and its key does nothing; registering an id
// again replaces its procedure in its place; ids outside the table are refused.
TEST(HotKeyProcs, TheTableListsTheRegisteredProceduresInTheOrderOfTheirCatalogueEntries) {
    THotKeyProcs procs;
    int ran = 0;
    for (const HotKeyCatalogueEntry& entry : hotKeyCatalogue()) {
        const bool owned = entry.id != hot_key::kPrintSelectedEvent;
        procs.registerHotKeyProc(entry.id, owned ? THotKeyProcs::Procedure([&ran] { ++ran; }) : nullptr,
                                 testCatalogueText);
    }
    EXPECT_FALSE(procs.registerHotKeyProc(
        8, [&ran] { ++ran; }, testCatalogueText));

    const std::vector<HotKeyProc> all = listed(procs);
    const std::vector<std::int32_t> ids{1, 2, 4, 7, 5, 6};
    const std::vector<int> catalogue{1850, 1851, 1853, 1854, 1855, 1856};
    ASSERT_EQ(all.size(), ids.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].id, ids[i]);
        EXPECT_EQ(all[i].catalogueId, catalogue[i]);
        EXPECT_EQ(all[i].displayText,
                  testCatalogueText(catalogue[i], QStringLiteral("StResHotkeys%1").arg(catalogue[i] - 1849)));
    }
    EXPECT_FALSE(procs.isRegistered(hot_key::kPrintSelectedEvent));
    procs.HotKeyPressed(hot_key::kPrintSelectedEvent);
    EXPECT_EQ(ran, 0);

    int replaced = 0;
    procs.registerHotKeyProc(
        hot_key::kPrintAllEvents, [&replaced] { ++replaced; }, testCatalogueText);
    procs.HotKeyPressed(hot_key::kPrintAllEvents);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(listed(procs)[2].id, hot_key::kPrintAllEvents);
    EXPECT_EQ(listed(procs).size(), ids.size());
}

// After a language change each procedure takes its entry's text in the new language, but keeps its
// text when the catalogue answers nothing or "No StrRes found".
TEST(HotKeyProcs, ALanguageChangeTakesTheNewTextsExceptEmptyOrMissingOnes) {
    THotKeyProcs procs;
    for (const HotKeyCatalogueEntry& entry : hotKeyCatalogue())
        procs.registerHotKeyProc(
            entry.id, [] {}, testCatalogueText);

    struct Case {
        int catalogueId;
        QString answer;
        QString shown;
    };
    const Case cases[] = {
        {1850, QStringLiteral("Show the event log"), QStringLiteral("Show the event log")},
        {1851, QString(), testCatalogueText(1851, QStringLiteral("StResHotkeys2"))},
        {1852, QStringLiteral("No StrRes found"), testCatalogueText(1852, QStringLiteral("StResHotkeys3"))},
        {1853, QStringLiteral("Print all events"), QStringLiteral("Print all events")},
        {1854, QStringLiteral("No StrRes found "), QStringLiteral("No StrRes found ")},
    };
    std::map<int, QString> answers;
    for (const Case& c : cases)
        answers[c.catalogueId] = c.answer;
    std::vector<QString> asked;
    procs.LanguageChanged([&](int id, const QString& name) {
        asked.push_back(name);
        const auto it = answers.find(id);
        return it != answers.end() ? it->second : testCatalogueText(id, name) + QStringLiteral(" (en)");
    });

    EXPECT_EQ(asked.size(), hotKeyCatalogue().size());
    std::map<int, QString> shown;
    for (const HotKeyProc& p : listed(procs))
        shown[p.catalogueId] = p.displayText;
    for (const Case& c : cases)
        EXPECT_EQ(shown[c.catalogueId], c.shown) << c.catalogueId;
    EXPECT_EQ(shown[1855],
              testCatalogueText(1855, QStringLiteral("StResHotkeys6")) + QStringLiteral(" (en)"));
}

}  // namespace
}  // namespace mainwindow
