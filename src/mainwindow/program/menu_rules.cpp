/*
 * Turns a snapshot of the program's state into the enabled flag of each menu entry. The rules read
 * nothing but the inputs handed in and change nothing outside the returned state, so equal inputs
 * give equal menus. Two conditions run through most of them: the system is open for this user, and
 * no measurement or read-out is running. While one runs, the rules are worked out a second time as
 * if idle, to tell entries blocked by the running work from those blocked for other reasons.
 */
#include "mainwindow/program/menu_rules.h"

namespace mainwindow {

QString menuEntryName(MenuEntry entry) {
    // The position in this table is the enum value, so a new entry must go in at the same place in
    // both. A name too few would still compile and leave a null at the end.
    static const char* const names[kMenuEntryCount] = {
        "PictureScreenButtons", "Hintergrund1", "KanalListe1", "FileHistory", "ModemEinstellungen1",
        "Telefonnummern1", "ZykluszeitSteuerung", "Backupmodul1", "Diagrammeinstellungen", "Kurzhilfen1",
        "Exportkonfiguration1", "Messungbeenden1", "Messungbeenden2", "Sprache", "Beenden", "Neu", "Oeffnen",
        "Konfigurationladen", "Schnittstelle", "Messungstarten", "Speicherauslesen", "AutoAbfrage", "mnuUhr",
        "Konfigurationspeichern", "Speichernunter", "MeAufbau1", "Teilmessungspeichern", "DateiInfo",
        "Zusammenfuehren", "Geraetespeicherloeschen1", "Speichern"};
    // Count itself, or a value cast from outside the range, gives a null string instead of reading
    // past the table.
    const auto i = static_cast<std::size_t>(entry);
    return i < kMenuEntryCount ? QString::fromLatin1(names[i]) : QString();
}

MenuState menuState(const MenuInputs& in) {
    MenuState s;
    s.busy = in.measuring || in.memoryReadActive;
    // The size is free exactly when the system is open for someone who is not a plain user.
    s.open = in.systemOpen && !in.roleUser;
    s.resizable = s.open;
    s.hintsChecked = in.hintsOn;
    const bool open = s.open;
    const bool idle = !s.busy;
    // Without the variant this holds for everyone; with it, the administrator role is required.
    const bool masterOk = !in.talvenorVariant || in.roleAdministrator;

    auto set = [&s](MenuEntry e, bool on) { s.enabled[static_cast<std::size_t>(e)] = on; };
    for (MenuEntry e : {MenuEntry::PictureScreenButtons, MenuEntry::Hintergrund1, MenuEntry::KanalListe1,
                        MenuEntry::ModemEinstellungen1, MenuEntry::Telefonnummern1, MenuEntry::ZykluszeitSteuerung,
                        MenuEntry::Kurzhilfen1})
        set(e, open);
    set(MenuEntry::Backupmodul1, open && in.backupReached);
    set(MenuEntry::Diagrammeinstellungen, open && in.focusedIsYt);
    set(MenuEntry::Exportkonfiguration1, open && idle);
    set(MenuEntry::Messungbeenden1, open && in.measuring);
    set(MenuEntry::Messungbeenden2, open && in.measuring);
    // A recent file opens a document as "Öffnen" does: never while a measurement or a read-out writes
    // into the open one.
    for (MenuEntry e : {MenuEntry::Sprache, MenuEntry::Beenden, MenuEntry::Neu, MenuEntry::Oeffnen,
                        MenuEntry::FileHistory, MenuEntry::Konfigurationladen, MenuEntry::Schnittstelle})
        set(e, open && idle);
    for (MenuEntry e : {MenuEntry::Messungstarten, MenuEntry::Speicherauslesen, MenuEntry::AutoAbfrage,
                        MenuEntry::mnuUhr})
        set(e, open && idle && in.measurable);
    set(MenuEntry::Konfigurationspeichern, open && idle && in.configured);
    set(MenuEntry::Speichernunter, open && (in.configured || in.loaded));
    set(MenuEntry::MeAufbau1, open && idle && masterOk);
    // A part is cut from a document: none after "Neu" (nothing configured, nothing loaded), as for
    // "Speichern unter".
    set(MenuEntry::Teilmessungspeichern, idle && (in.configured || in.loaded));
    set(MenuEntry::DateiInfo, open && in.configured);
    set(MenuEntry::Zusammenfuehren, open && idle && in.someLineHoldsData);
    set(MenuEntry::Geraetespeicherloeschen1, open && idle && in.someLineExists && masterOk && in.measurable);
    set(MenuEntry::Speichern, in.needToSave);
    // The inner call has both running flags off, so its own state is not busy and the recursion
    // ends after one level. With an open system, a measurable set-up and a measurement running,
    // Messungstarten is on when idle and off now, so it is marked. Messungbeenden1 is off when
    // idle and on now, so it is not.
    if (s.busy) {
        MenuInputs idleInputs = in;
        idleInputs.measuring = false;
        idleInputs.memoryReadActive = false;
        const MenuState idleState = menuState(idleInputs);
        for (std::size_t i = 0; i < kMenuEntryCount; ++i)
            s.notWhileBusy[i] = idleState.enabled[i] && !s.enabled[i];
    }
    return s;
}

}  // namespace mainwindow
