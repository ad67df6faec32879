#pragma once
// The command table of the diagram toolbar: every button and menu item carries a numbered command
// tag, and the manager, the main window and the diagrams' pop-up menu dispatch by the same numbers.
// Here: the buttons in their order on the bar, and the five submenus with their items. Pure data.

#include <QString>

#include <cstdint>
#include <span>

namespace diagrams::toolbar {

// The tags the bar itself treats specially.
inline constexpr std::int32_t kTagStart = 20;
inline constexpr std::int32_t kTagStop = 21;
inline constexpr std::int32_t kTagForAll = 42;
inline constexpr std::int32_t kTagDayChange = 52;
inline constexpr std::int32_t kTagSmartZoom = 167;
inline constexpr std::int32_t kTagDiagramList = 7;

// Standard button size and the row's first left position.
inline constexpr int kButtonSize = 24;
inline constexpr int kFirstLeft = 3;
inline constexpr int kGroupGap = 3;
inline constexpr int kButtonTop = 4;

struct ButtonSpec {
    std::int32_t tag;
    const char* name;   // object name, catalogue key
    const char* glyph;  // resource name of its picture
    const char* hint;   // default hint (German)
    bool oneImage;      // the picture has no disabled half
    bool groupStart;    // a group gap stands before this button
};

// The 40 buttons from the left.
std::span<const ButtonSpec> barButtons();

// Radio group of start and stop; the toggles of "Dia-Übergreifend" and "Autozoom".
inline constexpr int kStartStopGroup = 100;
inline constexpr int kForAllGroup = 102;
inline constexpr int kSmartZoomGroup = 103;

enum class Submenu { Diagramme, Visualisierung, Ausgabe, Auswerten, Optionen, DiagramList };

struct SubmenuSpec {
    Submenu menu;
    const char* name;
    const char* caption;
    int groupIndex;
};

// The five top-level submenus in merge order.
std::span<const SubmenuSpec> barSubmenus();

struct MenuItemSpec {
    Submenu menu;       // DiagramList: under "Diagrammliste..."
    const char* name;
    const char* caption;  // "-" for a separator
    std::int32_t tag;     // 0 for a separator without a command
    bool holdsDiagramList = false;  // "Diagrammliste...": the submenu of the diagram list
};

// Every item of every submenu in order.
std::span<const MenuItemSpec> barMenuItems();

inline bool isSeparator(const MenuItemSpec& item) {
    return item.caption[0] == '-' && item.caption[1] == '\0';
}

}  // namespace diagrams::toolbar
