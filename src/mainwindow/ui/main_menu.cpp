// TfrmMain: the menu. The entries the program shows, with their designed (German) captions; the
// form translation gives them the captions of the chosen language. An entry is enabled when the menu
// rules allow it and a command is installed for it; entries whose parts come later stay disabled
// until those parts install their commands (mainServices().commands).

#include "mainwindow/ui/main_window.h"

#include "diagrams/ui/dia_speed_bar.h"
#include "diagrams/ui/file_info_dialog.h"
#include "diagrams/ui/multi_dia.h"
#include "foundation/app/lock_rule.h"
#include "foundation/app/ui/lock_walk.h"
#include "foundation/app/ui/splash_form.h"
#include "foundation/dialogs/language_choice.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "foundation/util/colorref.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/systemtabelle.h"
#include "logger/tables/ui/system_list.h"
#include "mainwindow/program/help_map.h"
#include "mainwindow/program/main_services.h"
#include "mainwindow/program/main_settings.h"
#include "mainwindow/ui/help_viewer.h"
#include "mainwindow/ui/hot_keys/hot_key_configuration.h"
#include "mainwindow/ui/system_editor_wiring.h"
#include "mainwindow/ui/valuelist/own_lists.h"
#include "mainwindow/ui/views/views_panel.h"

#include <QColorDialog>
#include <QMenuBar>

#include <array>
#include <utility>

namespace mainwindow::ui {

namespace {
// These codes are used twice: as the parameter of the posted kFormCall message and as the key that
// hasFormCall looks up in mainServices().formCalls. Both uses must agree, or the entry stays
// disabled although a handler is registered.
constexpr platform::WParam kMenuFormulaEntryCall = 1183;
constexpr platform::WParam kMenuCycleSettingsCall = 1184;
constexpr int kAfterToolbarMenus = 90;

// The evaluation editors the diagram manager opens, through the window's command table.
using EditorOpener = std::function<void()> diagrams::ui::ManagerWindows::*;
// Pairs each opener member of the manager's window table with the name of the command it runs.
// wireSpeedBar walks the table; a name for which hasCommand answers false makes the opener do
// nothing.
constexpr std::array<std::pair<EditorOpener, const char*>, 4> kManagerEditors = {{
    {&diagrams::ui::ManagerWindows::editVariables, "SpeedBarEditVars"},
    {&diagrams::ui::ManagerWindows::editRules, "SpeedBarEditRules"},
    {&diagrams::ui::ManagerWindows::meanValues, "SpeedBarCalcMittel"},
    {&diagrams::ui::ManagerWindows::sums, "SpeedbarCalcSumme"},
}};
// A code that is registered with an empty function counts as missing, so an entry is not enabled
// for a call that nobody would answer.
bool hasFormCall(platform::WParam code) {
    const auto& calls = mainServices().formCalls;
    const auto it = calls.find(code);
    return it != calls.end() && it->second;
}
}  // namespace

// Without a parent the menu goes on the menu bar, otherwise it becomes a submenu of the parent.
QMenu* TfrmMain::addMenu(QMenu* parent, const char* name, const char* caption) {
    QMenu* menu =
        parent ? parent->addMenu(QString::fromUtf8(caption)) : menuBar()->addMenu(QString::fromUtf8(caption));
    // Menu and menu action both get the name because both are looked up by it: applyMenuState
    // finds "Datei1" as a QMenu, while menuAction and the rule loop work with the actions.
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    actions_[QString::fromLatin1(name)] = menu->menuAction();
    // Submenus report here as well as top-level menus, which is why menuShown counts instead of
    // keeping a flag.
    connect(menu, &QMenu::aboutToShow, this, [this] { menuShown(true); });
    connect(menu, &QMenu::aboutToHide, this, [this] { menuShown(false); });
    // QMenu does not show the tool tips of its actions by default; without this the "not while
    // busy" reason set in applyMenuState would stay invisible.
    menu->setToolTipsVisible(true);
    return menu;
}

// The name is the entry's identity: it is the object name, the key in actions_ and the key under
// which commands and rules are looked up. It must be unique, since a second entry of the same name
// would replace the first in actions_. Without a menu the entry stands directly on the menu bar.
QAction* TfrmMain::addEntry(QMenu* menu, const char* name, const char* caption) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    if (menu)
        menu->addAction(action);
    else
        menuBar()->addAction(action);
    actions_[action->objectName()] = action;
    // The action keeps only the name, and runCommand looks the command up at each click. A command
    // may therefore be installed, replaced or removed long after the menu was built.
    connect(action, &QAction::triggered, this, [this, n = action->objectName()] { runCommand(n); });
    return action;
}

void TfrmMain::buildMenu() {
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = addMenu(nullptr, "Datei1", "&Datei");
    addEntry(file, "Neu", "&Neu");
    addEntry(file, "Oeffnen", "Ö&ffnen...");
    addEntry(file, "Speichern", "&Speichern");
    addEntry(file, "Speichernunter", "Speichern &unter...");
    file->addSeparator();
    addEntry(file, "Konfigurationladen", "Konfiguration &laden...");
    addEntry(file, "Konfigurationspeichern", "Konfiguration s&peichern...");
    addEntry(file, "Teilmessungspeichern", "&Teilmessung speichern...");
    addEntry(file, "Zusammenfuehren", "&Zusammenführen...");
    addEntry(file, "DateiInfo", "Datei&info...");
    file->addSeparator();
    addEntry(file, "Druckereinrichten", "&Drucker einrichten...");
    file->addSeparator();
    addEntry(file, "Beenden", "&Beenden");

    QMenu* measure = addMenu(nullptr, "Messung1", "&Messung");
    addEntry(measure, "Messungstarten", "Messung &starten");
    addEntry(measure, "Messungbeenden1", "Messung &beenden");
    measure->addSeparator();
    addEntry(measure, "Speicherauslesen", "Speicher &auslesen...");
    addEntry(measure, "AutoAbfrage", "Automatische &Abfrage...");
    addEntry(measure, "mnuUhr", "&Uhren stellen");
    addEntry(measure, "Geraetespeicherloeschen1", "Gerätespeicher &löschen...");
    measure->addSeparator();
    addEntry(measure, "ZykluszeitSteuerung", "&Zykluszeit...");

    QMenu* settings = addMenu(nullptr, "Einstellungen1", "&Einstellungen");
    addEntry(settings, "Schnittstelle", "&Schnittstelle...");
    addEntry(settings, "ModemEinstellungen1", "&Modem...");
    addEntry(settings, "Telefonnummern1", "&Telefonnummern...");
    addEntry(settings, "MeAufbau1", "Mess&aufbau...");
    addEntry(settings, "KanalListe1", "&Kanalliste");
    addEntry(settings, "Exportkonfiguration1", "&Exportkonfiguration...");
    addEntry(settings, "Backupmodul1", "&Backupmodul...");
    settings->addSeparator();
    // This submenu has no command of its own; applyMenuState derives its availability from its two
    // children.
    QMenu* diagrams = addMenu(settings, "Diagrammeinstellungen", "&Diagrammeinstellungen");
    addEntry(diagrams, "Laden1", "&Laden...");
    addEntry(diagrams, "Speichern1", "&Speichern...");
    addEntry(settings, "DiaZyklus1", "&Zykluseinstellungen für Diagramme...");
    addEntry(settings, "Hintergrund1", "&Hintergrundfarbe...");
    // Qt flips the check mark itself on a click; the command then sets it from the core's hint
    // state, so mark and state agree again.
    addEntry(settings, "Kurzhilfen1", "K&urzhilfen")->setCheckable(true);
    addEntry(settings, "Sprache", "S&prache...");

    // The diagram toolbar's menus stand between the settings and these two (its groups are 80 to 84).
    addEntry(nullptr, "Messungbeenden2", "Messung be&enden!")->setProperty("GroupIndex", kAfterToolbarMenus);

    QMenu* help = addMenu(nullptr, "Hilfe1", "&Hilfe");
    help->menuAction()->setProperty("GroupIndex", kAfterToolbarMenus);
    // Only the help shows nothing but itself: every other entry opens, changes or writes something and
    // is disabled while the system is locked (foundation/app/ui/lock_walk.h).
    for (QAction* shows : {addEntry(help, "Inhalt", "&Inhalt"), addEntry(help, "Hilfeverwenden", "&Hilfe verwenden"),
                           addEntry(help, "Info", "&Info...")})
        foundation::app::markUsableWhileLocked(*shows);
}

// Fills the commands the window carries out itself. For a name listed here hasCommand and
// runCommand do not look at mainServices().commands at all, so a service command of the same name
// would have no effect. An entry in ownCommandAvailable_ is needed only where the command is not
// always available.
void TfrmMain::installOwnCommands() {
    ownCommands_["Beenden"] = [this] { close(); };
    ownCommands_["Kurzhilfen1"] = [this] {
        // The core's state is flipped first; the check mark and the stored setting are then both
        // taken from it, so the three cannot differ.
        core_->setHintsOn(!core_->hintsOn());
        setHintsShown(core_->hintsOn());
        writeHints(core_->hintsOn());
    };
    ownCommands_["Hintergrund1"] = [this] {
        const QColor current = foundation::util::fromColorRef(readBackgroundColour());
        const QColor chosen = QColorDialog::getColor(current, this);
        // Cancelling the colour dialog returns an invalid colour; neither the display nor the
        // stored setting is touched then.
        if (!chosen.isValid())
            return;
        const std::uint32_t colorref = foundation::util::toColorRef(chosen);
        setDiagramAreaColour(colorref);
        writeBackgroundColour(colorref);
    };
    ownCommands_["Inhalt"] = [this] { showHelpIndex(core_->helpFile()); };
    ownCommands_["Hilfeverwenden"] = [this] { showHelpOnHelp(core_->helpFile()); };
    ownCommands_["Sprache"] = [this] {
        foundation::dialogs::TfrmSprache dialog(this);
        dialog.exec();
        // Runs however the dialog ended, so that the help file matches the language in force
        // afterwards.
        core_->setHelpFile(helpFolder());
    };
    ownCommands_["MeAufbau1"] = [this] {
        namespace tables = logger::tables;
        tables::ui::TfrmAllSystem dialog(tables::SystemTables(), logger::setup::MeasurementSetup(), this);
        // The editor has to be attached before exec(), which returns only when the dialog is
        // closed.
        attachSystemEditor(dialog);
        dialog.exec();
    };
    // The cycle settings are a form call: while the engine is inside an exchange they wait for it.
    ownCommands_["ZykluszeitSteuerung"] = [this] {
        core_->target().post(foundation::main_messages::kFormCall, kMenuCycleSettingsCall);
    };
    // Posting a call that has no handler would achieve nothing, so the entry is available only
    // once a handler for this code is registered.
    ownCommandAvailable_["ZykluszeitSteuerung"] = [] { return hasFormCall(kMenuCycleSettingsCall); };
    // The formula entry is a form call too; operator access and at least one line.
    ownCommands_["SpeedBarEditFormula"] = [this] {
        core_->target().post(foundation::main_messages::kFormCall, kMenuFormulaEntryCall);
    };
    ownCommandAvailable_["SpeedBarEditFormula"] = [] {
        // The function may not be installed yet, and calling an empty std::function throws; that
        // is why it is tested just before the call.
        const std::function<bool()>& lines = mainServices().state.someLineExists;
        return hasFormCall(kMenuFormulaEntryCall) && foundation::SystemOffenAndNotIsUser() && lines && lines();
    };
    ownCommands_["DateiInfo"] = [this] {
        diagrams::ui::TfrmFileInfo dialog(nullptr, this);
        dialog.exec();
    };
    ownCommands_["Info"] = [this] {
        foundation::app::ui::TfrmBrannorSplash about(this);
        about.ShowModal();
    };
}

// Tells whether a command could run now. Own commands are decided by ownCommandAvailable_ alone.
// Other commands need a non-empty function in mainServices().commands and, if commandEnabled has a
// rule for the name, its consent; a missing or empty rule means yes.
bool TfrmMain::hasCommand(const QString& name) const {
    if (ownCommands_.count(name)) {
        const auto available = ownCommandAvailable_.find(name);
        return available == ownCommandAvailable_.end() || available->second();
    }
    const auto& commands = mainServices().commands;
    const auto it = commands.find(name);
    if (it == commands.end() || !it->second)
        return false;
    const auto& rules = mainServices().commandEnabled;
    const auto rule = rules.find(name);
    return rule == rules.end() || !rule->second || rule->second();
}

// Decides whether an entry is visible at all, where hasCommand decides whether it is enabled.
// Without a rule the entry is shown.
bool TfrmMain::commandOffered(const QString& name) const {
    const auto& offered = mainServices().commandOffered;
    const auto it = offered.find(name);
    return it == offered.end() || !it->second || it->second();
}

// Does not ask hasCommand: a caller that is not a menu action, which Qt triggers only while
// enabled, has to check first if availability matters. A name without a command only refreshes the
// menu.
void TfrmMain::runCommand(const QString& name) {
    if (const auto own = ownCommands_.find(name); own != ownCommands_.end()) {
        own->second();
    } else {
        const auto& commands = mainServices().commands;
        if (const auto it = commands.find(name); it != commands.end() && it->second)
            it->second(this);
    }
    // A command may have changed what the menu rules depend on, so the entries are brought up to
    // date at once.
    core_->UpdateMenuItems();
}

// Returns null when neither the menu nor the window's direct children hold an action of this name,
// so callers have to test the result. The search stays with direct children so that an equally
// named action deeper in the window is not taken by mistake.
QAction* TfrmMain::menuAction(const QString& name) const {
    const auto it = actions_.find(name);
    if (it != actions_.end())
        return it->second;
    // The toolbar's items are the window's actions too.
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// Connects toolbar, diagram manager and window in both directions. It needs the toolbar and the
// manager to exist, so the constructor calls it after buildCentralArea and wireDiagramManager.
void TfrmMain::wireSpeedBar() {
    DiaSpeedBar1->SetYoffset(-1);
    DiaSpeedBar1->Loaded();
    MultiDia->setToolbar(DiaSpeedBar1);
    MultiDia->ApplyDiaSpeedBar();
    // A toolbar click goes to the manager first, with the tag and the item that sent it; through
    // CallSpeedBarFunction below, the manager can pass a tag on to the window.
    DiaSpeedBar1->OnCommand = [multi = MultiDia](diagrams::ui::TDiaSpeedBar& bar, std::int32_t tag) {
        multi->CallFromSpeedBar(tag, bar.commandSender());
    };
    MultiDia->CallSpeedBarFunction = [this](diagrams::ui::TMultiDia&, std::int32_t tag, bool& handled) {
        speedBarCommand(tag, handled);
    };
    // Starting and stopping from the diagrams take the same path as the menu entries, including
    // the menu refresh at the end of runCommand.
    MultiDia->OnMessungStarten = [this] { runCommand(QStringLiteral("Messungstarten")); };
    MultiDia->OnMessungStoppen = [this] { runCommand(QStringLiteral("Messungbeenden1")); };
    for (const auto& [opener, name] : kManagerEditors) {
        MultiDia->windows.*opener = [this, entry = QString::fromLatin1(name)] {
            // Availability is checked when the editor is opened, not when it is wired, because
            // commands may be installed later and runCommand does not check it.
            if (hasCommand(entry))
                runCommand(entry);
        };
    }
    MultiDia->setDiagramListMenu(DiaSpeedBar1->diagramListMenu());
    DiaSpeedBar1->ChangeTo(0);
    DiaSpeedBar1->ForProgramm();
    DiaSpeedBar1->SetAllSelectable();
}

// Counts open menus because a submenu opens while its parent is still open. Opening
// "Einstellungen1" gives 1, its submenu "Diagrammeinstellungen" 2; closing the submenu gives 1, so
// the menu loop still holds, and closing the parent gives 0 and ends it. The lower bound of 0
// absorbs a hide without a counted show.
void TfrmMain::menuShown(bool open) {
    openMenus_ = std::max(0, openMenus_ + (open ? 1 : -1));
    core_->setInMenuLoop(openMenus_ > 0);
}

// Works in passes, the later ones overriding the earlier: first every entry by its command alone,
// then the entries that have a menu rule, then the recent files. Only after that does a locked
// system take hold of the commands again. The window's size limits change only when followSizeRule
// is set.
void TfrmMain::applyMenuState(const MenuState& state, bool followSizeRule) {
    // The lock goes over every window's commands: released before the rules below decide, held after
    // them, so that what nobody ruled (a page's buttons, a pop-up menu's entries) is greyed while locked.
    const bool locked = !state.open;
    if (!locked)
        foundation::app::ui::releaseCommands(foundation::app::ui::windowsUnderLock());
    // Entries without a rule are enabled when they have a command.
    for (const auto& [name, action] : actions_) {
        // Entries that open a submenu have no command, so hasCommand would grey them; they are
        // left to the rule loop below.
        if (action->menu())
            continue;
        action->setVisible(commandOffered(name));
        action->setEnabled(hasCommand(name));
    }
    const QString notWhileBusy = foundation::text::GetText(0, QStringLiteral("StResNotWhileBusy"));
    // The index serves both as the MenuEntry value and as the position in state.enabled and
    // state.notWhileBusy, so the enum's values must run from 0 without gaps and in the order of
    // those arrays.
    for (std::size_t i = 0; i < kMenuEntryCount; ++i) {
        QAction* action = menuAction(menuEntryName(static_cast<MenuEntry>(i)));
        if (!action)
            continue;
        bool available = hasCommand(action->objectName());
        if (QMenu* sub = action->menu()) {
            // A submenu is available as soon as one child has a command. If "Laden1" has none but
            // "Speichern1" has one, "Diagrammeinstellungen" can still be opened.
            available = false;
            for (QAction* child : sub->actions())
                available = available || hasCommand(child->objectName());
        }
        // The rule and the command must both agree, which replaces the plain hasCommand result of
        // the first pass.
        action->setEnabled(state.enabled[i] && available);
        // A greyed entry says why where the reason is the running measurement or read-out.
        action->setToolTip(state.notWhileBusy[i] && available ? notWhileBusy : QString());
    }
    // The recent files of "Datei" have one rule together.
    const auto history = static_cast<std::size_t>(MenuEntry::FileHistory);
    if (QMenu* file = findChild<QMenu*>(QStringLiteral("Datei1"))) {
        for (QAction* recent : file->actions()) {
            if (!recent->objectName().startsWith(QLatin1String("DateiHistory")))
                continue;
            // One flag covers every recent file, however many there are; they are recognised by
            // the beginning of their object name.
            recent->setEnabled(state.enabled[history]);
            recent->setToolTip(state.notWhileBusy[history] ? notWhileBusy : QString());
        }
    }
    if (QAction* hints = menuAction(QStringLiteral("Kurzhilfen1")))
        hints->setChecked(state.hintsChecked);
    Panel2->EnabledDiagrammNodes(!state.busy);
    if (locked)
        foundation::app::ui::holdCommands(foundation::app::ui::windowsUnderLock());
    if (followSizeRule) {
        if (state.resizable) {
            // setFixedSize in the other branch sets minimum and maximum together, so both have to
            // be lifted again to make the window resizable.
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        } else {
            setFixedSize(size());
        }
    }
}

}  // namespace mainwindow::ui
