#pragma once
// Which entries of the main window's menu are enabled: a pure function of the program's state,
// applied at every menu refresh (WM_USER+245). No command sets an entry itself.

#include <QString>

#include <array>
#include <cstddef>

namespace mainwindow {

// The entries the rules govern, by their names in the window.
enum class MenuEntry : std::size_t {
    PictureScreenButtons,  // the picture-screen buttons and the diagram nodes of the views tree
    Hintergrund1,
    KanalListe1,
    FileHistory,
    ModemEinstellungen1,
    Telefonnummern1,
    ZykluszeitSteuerung,
    Backupmodul1,
    Diagrammeinstellungen,
    Kurzhilfen1,
    Exportkonfiguration1,
    Messungbeenden1,
    Messungbeenden2,
    Sprache,
    Beenden,
    Neu,
    Oeffnen,
    Konfigurationladen,
    Schnittstelle,
    Messungstarten,
    Speicherauslesen,
    AutoAbfrage,
    mnuUhr,
    Konfigurationspeichern,
    Speichernunter,
    MeAufbau1,
    Teilmessungspeichern,
    DateiInfo,
    Zusammenfuehren,
    Geraetespeicherloeschen1,
    Speichern,
    Count
};
inline constexpr std::size_t kMenuEntryCount = static_cast<std::size_t>(MenuEntry::Count);

// The entry's object name ("Neu", "Messungstarten"; "FileHistory" for the list of recent files).
QString menuEntryName(MenuEntry entry);

struct MenuInputs {
    bool measuring = false;
    bool memoryReadActive = false;
    bool systemOpen = true;       // the user accounts report the system open (true without accounts)
    bool roleUser = false;        // the logged-on user has the plain user role
    bool roleAdministrator = true;  // the logged-on user has the administrator role (true without accounts)
    bool talvenorVariant = false;
    bool measurable = false;      // some logger channel is switched on
    bool configured = false;      // some channel is configured
    bool loaded = false;          // some system table or device is loaded
    bool someLineHoldsData = false;
    bool someLineExists = false;
    bool backupReached = false;   // the backup module was reached
    bool focusedIsYt = false;     // the focused diagram is a Y/t diagram
    bool hintsOn = true;
    bool needToSave = false;      // the document needs saving
};

struct MenuState {
    bool busy = false;
    bool open = false;       // the system is open and the user is not of role "user"
    bool resizable = false;  // the window's size is free (else fixed at its current size)
    bool hintsChecked = false;
    std::array<bool, kMenuEntryCount> enabled{};
    // Disabled only because a measurement or a memory read-out runs: the entry says so.
    std::array<bool, kMenuEntryCount> notWhileBusy{};

    bool isEnabled(MenuEntry e) const { return enabled[static_cast<std::size_t>(e)]; }
};

MenuState menuState(const MenuInputs& in);

}  // namespace mainwindow
