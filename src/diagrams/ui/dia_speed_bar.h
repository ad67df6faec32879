#pragma once
// `TDiaSpeedBar`: the strip of 24x24 flat buttons above the diagram area, and the owner of five
// submenus (Diagramme, Visualisierung, Ausgabe, Auswerten, Optionen) that it merges into the menu bar
// of its host window. Every button and menu item carries a command tag (diagrams/toolbar_commands.h);
// a click hands (bar, tag) to OnCommand. After every command and state change the manager calls
// SetAllSelectable, which enables the commands by the rules of diagrams/toolbar_rules.h.
//
// The menu items are actions of the host window (named, with the properties "Tag" and "GroupIndex"),
// so the window's translation labels them with its other entries; the bar translates its buttons
// itself (Language). Files: dia_speed_bar.cpp (buttons, enabling, geometry), dia_speed_bar_menu.cpp
// (menus, merging, translation). Main thread only.

#include "diagrams/toolbar_rules.h"
#include "diagrams/ui/multi_dia.h"
#include "foundation/controls/canvas_panel.h"
#include "foundation/text/ui/language_wizard.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace foundation::controls {
class TMultiDiaSpeedButton;
}

namespace diagrams::ui {

class TDiaSpeedBar : public foundation::controls::TCanvasPanel,
                     public DiagramToolbar,
                     public foundation::text::ui::WizardLanguageClient {
    Q_OBJECT
public:
    using SpeedButton = foundation::controls::TMultiDiaSpeedButton;

    // parent: the host window (or a widget on it). Creates the 40 buttons; the menus come with Loaded.
    explicit TDiaSpeedBar(QWidget* parent = nullptr);
    ~TDiaSpeedBar() override;

    // `MultiDia`: the manager; never owned.
    QPointer<TMultiDia> MultiDia;
    // `OnCommand`: receives (the bar, the tag) of a clicked button or item.
    std::function<void(TDiaSpeedBar& sender, std::int32_t tag)> OnCommand;
    // While OnCommand runs: the clicked button or menu item (a printout from a menu item asks for the
    // printer first).
    QObject* commandSender() const { return commandSender_; }
    // The bar is being designed: no enabling, no checking.
    bool designing = false;

    // Binds the manager of the host window, builds the menus, settles the buttons at Yoffset and
    // trims what the program does not offer.
    void Loaded();
    void MakeAppendMenu();
    void DoMerge(bool merge);
    void TagCom(QObject* sender);

    // ---- DiagramToolbar
    void SetAllSelectable() override;
    void SetTagSelectable(std::int32_t tag, bool value) override { SetTagSelectable(tag, value, true); }
    void SetChecked(std::int32_t tag, bool value) override;
    QAbstractButton* getSpeed(std::int32_t tag) const override;
    void ChangeTo(int mode) override;

    // enableMode false: hides instead (Value is not read).
    void SetTagSelectable(std::int32_t tag, bool value, bool enableMode);
    std::int16_t Yoffset() const { return yOffset_; }
    void SetYoffset(std::int16_t value);
    void MoveButtons(int dy);
    void ForProgramm();
    void asWendrikVersion();
    // Hides the commands with the tag, closing the row up behind hidden buttons.
    void hideClosingUp(std::int32_t tag);

    // `Language`: mode Translate reads the buttons' captions and hints, Collect records them.
    void Language(foundation::text::ui::TLanguageWizard& wizard,
                  foundation::text::ui::WizardMode mode) override;

    const std::vector<SpeedButton*>& buttons() const { return buttons_; }
    // The top-level submenus in merge order (empty until Loaded).
    std::vector<QMenu*> submenus() const;
    QMenu* diagramListMenu() const { return diagramList_; }
    // The menu items with the tag among the host window's actions.
    QList<QAction*> itemsWithTag(std::int32_t tag) const;

private:
    using TaggedItems = std::multimap<std::int32_t, QAction*>;
    TaggedItems taggedItems() const;
    static QList<QAction*> itemsOf(const TaggedItems& items, std::int32_t tag);
    void setTagSelectable(std::int32_t tag, bool value, bool enableMode, const TaggedItems& items);
    void hideItems(std::int32_t tag);
    void InitStandardSpeedButtons();
    void buildMenu();
    QWidget* host() const;
    toolbar::ToolbarState currentState() const;
    toolbar::BarLayout layout() const;
    void applyLayout(const toolbar::BarLayout& layout);
    void staticTrimming();

    std::vector<SpeedButton*> buttons_;
    // The host window may free its menus first.
    std::vector<QPointer<QMenu>> submenus_;
    QPointer<QMenu> diagramList_;
    std::vector<QPointer<QAction>> items_;
    std::int16_t yOffset_ = 0;
    QPointer<QMenuBar> mergedInto_;
    QPointer<QObject> commandSender_;
    bool wendrikDone_ = false;
};

}  // namespace diagrams::ui
