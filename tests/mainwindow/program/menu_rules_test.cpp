/*
 * Checks how menuState turns a MenuInputs into the window's menu state. The first test compares
 * the complete set of enabled entries for a table of program states, the second the notWhileBusy
 * marks, and the third the busy, open, resizable and hint flags together with the entry names. The
 * inputs are plain values: a situation is copied from a simpler one and a few fields changed, so a
 * new default in MenuInputs shifts many expectations at once.
 */
#include "mainwindow/program/menu_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace mainwindow {
namespace {

using E = MenuEntry;

// Turns the flag array into a set, so that one comparison catches both a missing entry and one
// enabled by mistake.
std::set<E> enabledEntries(const MenuState& s) {
    std::set<E> on;
    for (std::size_t i = 0; i < kMenuEntryCount; ++i)
        if (s.enabled[i])
            on.insert(static_cast<E>(i));
    return on;
}

// Entries that only depend on the system being open.
const std::set<E> kOpenOnly = {E::PictureScreenButtons, E::Hintergrund1, E::KanalListe1, E::ModemEinstellungen1,
                               E::Telefonnummern1, E::ZykluszeitSteuerung, E::Kurzhilfen1};
// Open and not busy: the recent files open a document as "Öffnen" does.
const std::set<E> kIdle = {E::Exportkonfiguration1, E::Sprache, E::Beenden, E::Neu, E::Oeffnen, E::FileHistory,
                           E::Konfigurationladen, E::Schnittstelle, E::MeAufbau1};

std::set<E> unite(std::initializer_list<std::set<E>> sets) {
    std::set<E> all;
    for (const auto& s : sets)
        all.insert(s.begin(), s.end());
    return all;
}

TEST(MenuRules, EntriesFollowTheState) {
    struct Case {
        const char* what;
        MenuInputs in;
        std::set<E> expected;
    };
    MenuInputs idle;  // no accounts: open, administrator
    MenuInputs measurable = idle;
    measurable.measurable = true;
    // The fullest state, and the base of most cases below: each copy changes only the fields its
    // case is about, so a differing result can be traced to them.
    MenuInputs loaded = idle;
    loaded.configured = true;
    loaded.loaded = true;
    loaded.someLineHoldsData = true;
    loaded.someLineExists = true;
    loaded.measurable = true;
    loaded.needToSave = true;
    loaded.backupReached = true;
    loaded.focusedIsYt = true;
    MenuInputs measuring = loaded;
    measuring.measuring = true;
    MenuInputs reading = loaded;
    reading.memoryReadActive = true;
    MenuInputs plainUser = loaded;
    plainUser.roleUser = true;
    plainUser.roleAdministrator = false;
    MenuInputs locked = loaded;
    locked.systemOpen = false;
    MenuInputs talvenorMain = loaded;  // a main user under the Talvenor variant
    talvenorMain.talvenorVariant = true;
    talvenorMain.roleAdministrator = false;
    MenuInputs mainUser = loaded;  // the same without the variant
    mainUser.roleAdministrator = false;

    // The two Messungbeenden entries are left out even here, because they are expected only while
    // a measurement runs.
    const std::set<E> all = unite({kOpenOnly, kIdle,
                                   {E::Backupmodul1, E::Diagrammeinstellungen, E::Messungstarten,
                                    E::Speicherauslesen, E::AutoAbfrage, E::mnuUhr, E::Konfigurationspeichern,
                                    E::Speichernunter, E::DateiInfo, E::Zusammenfuehren,
                                    E::Geraetespeicherloeschen1, E::Speichern, E::Teilmessungspeichern}});
    // Built without kIdle: a running read-out also takes away starting, merging and partial
    // saving, while Speichern, Speichernunter and DateiInfo stay enabled.
    std::set<E> busy = unite({kOpenOnly,
                              {E::Backupmodul1, E::Diagrammeinstellungen, E::Speichernunter, E::DateiInfo,
                               E::Speichern}});
    std::set<E> whileMeasuring = unite({busy, {E::Messungbeenden1, E::Messungbeenden2}});
    // Only the variant and the missing administrator role together remove these two entries;
    // mainUser below lacks the role as well and still expects the full set.
    std::set<E> talvenor = all;
    talvenor.erase(E::MeAufbau1);
    talvenor.erase(E::Geraetespeicherloeschen1);

    MenuInputs withoutData = loaded;  // a set-up with lines, nothing measured yet
    withoutData.someLineHoldsData = false;
    std::set<E> noData = all;
    noData.erase(E::Zusammenfuehren);
    // With loaded as the only change, Speichernunter and Teilmessungspeichern become available,
    // but Speichern does not, as needToSave keeps its default.
    MenuInputs tablesOnly = idle;  // a document of loaded tables, no channel configured
    tablesOnly.loaded = true;

    const std::vector<Case> cases = {
        {"idle, nothing loaded (after Datei > Neu): no document to cut a part from", idle,
         unite({kOpenOnly, kIdle})},
        {"lines without data: a document", withoutData, noData},
        {"loaded tables: a document", tablesOnly,
         unite({kOpenOnly, kIdle, {E::Speichernunter, E::Teilmessungspeichern}})},
        {"a channel switched on", measurable,
         unite({kOpenOnly, kIdle, {E::Messungstarten, E::Speicherauslesen, E::AutoAbfrage, E::mnuUhr}})},
        {"everything loaded", loaded, all},
        {"measuring", measuring, whileMeasuring},
        {"reading memories", reading, busy},
        {"plain user: only saving and partial saving", plainUser, {E::Teilmessungspeichern, E::Speichern}},
        {"system locked", locked, {E::Teilmessungspeichern, E::Speichern}},
        {"Talvenor, main user", talvenorMain, talvenor},
        {"main user without the variant", mainUser, all},
    };
    for (const Case& c : cases)
        EXPECT_EQ(enabledEntries(menuState(c.in)), c.expected) << c.what;
}

// The entries a measurement or read-out greys are marked, so that they can say why; those greyed for
// another reason as well are not.
TEST(MenuRules, EntriesGreyedOnlyByAMeasurementOrReadOutAreMarked) {
    // Collects the marked entries and checks on the way that none is marked and enabled at once,
    // which would explain a greying that isn't there.
    auto marked = [](const MenuInputs& in) {
        const MenuState s = menuState(in);
        std::set<E> on;
        for (std::size_t i = 0; i < kMenuEntryCount; ++i) {
            if (s.notWhileBusy[i])
                on.insert(static_cast<E>(i));
            EXPECT_FALSE(s.notWhileBusy[i] && s.enabled[i]) << i;
        }
        return on;
    };
    MenuInputs idle;
    EXPECT_TRUE(marked(idle).empty());
    // Messungstarten is greyed here too but stays unmarked: measurable is not set, so it would be
    // grey even without the measurement. The read-out case below sets measurable, and the four
    // entries that depend on it join the marked ones.
    MenuInputs measuring;
    measuring.measuring = true;
    EXPECT_EQ(marked(measuring), kIdle) << "nothing loaded: only what needs no more than an idle program";
    MenuInputs reading = measuring;
    reading.measuring = false;
    reading.memoryReadActive = true;
    reading.measurable = true;
    EXPECT_EQ(marked(reading),
              unite({kIdle, {E::Messungstarten, E::Speicherauslesen, E::AutoAbfrage, E::mnuUhr}}));
    // Partial saving is the one entry here that needs no open system, only a document, which
    // configured supplies. The measurement is therefore its sole obstacle, and it alone is marked.
    MenuInputs locked = measuring;
    locked.systemOpen = false;
    locked.configured = true;
    EXPECT_EQ(marked(locked), (std::set<E>{E::Teilmessungspeichern})) << "the rest waits for the log-on too";
}

TEST(MenuRules, BusyOpenAndSize) {
    MenuInputs in;
    in.memoryReadActive = true;
    MenuState s = menuState(in);
    EXPECT_TRUE(s.busy);
    EXPECT_TRUE(s.open);
    EXPECT_TRUE(s.resizable);
    // Setting roleUser is enough to make open false; roleAdministrator is left at its default, and
    // the read-out is still active.
    in.roleUser = true;  // the window keeps its size for a plain user
    s = menuState(in);
    EXPECT_FALSE(s.open);
    EXPECT_FALSE(s.resizable);
    in.hintsOn = false;
    EXPECT_FALSE(menuState(in).hintsChecked);
    EXPECT_EQ(menuEntryName(E::Geraetespeicherloeschen1), "Geraetespeicherloeschen1");
    EXPECT_EQ(menuEntryName(E::Speichern), "Speichern");
}

}  // namespace
}  // namespace mainwindow
