// TDiaSpeedBar: the buttons, the enabling and the bar's geometry.

#include "diagrams/ui/dia_speed_bar.h"

#include "diagrams/services.h"
#include "diagrams/toolbar_commands.h"
#include "diagrams/ui/bitmap_cache.h"
#include "foundation/app/lock_rule.h"
#include "foundation/controls/speed_buttons.h"
#include "foundation/services.h"
#include "logger/setup/darudezo.h"
#include "logger/tables/systemtabelle.h"
#include "reports/print/ui/my_vpe.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

namespace diagrams::ui {

namespace {

constexpr int kBarHeight = 32;
constexpr char kTag[] = "Tag";

// An object without the property reads as tag 0, so a caller that must tell "no tag" from tag 0
// has to test the property first, as taggedItems does.
std::int32_t commandTagOf(const QObject* object) {
    return object->property(kTag).toInt();
}

}  // namespace

TDiaSpeedBar::TDiaSpeedBar(QWidget* parent) : TCanvasPanel(parent) {
    setFixedHeight(kBarHeight);
    InitStandardSpeedButtons();
}

// Unmerges first, while the submenus still exist. The QPointers are null for whatever the host
// window has already freed, and deleting null does nothing. The manager's toolbar is cleared only
// if it is still this bar, so a bar that took its place stays registered.
TDiaSpeedBar::~TDiaSpeedBar() {
    DoMerge(false);
    for (const QPointer<QAction>& item : items_)
        delete item.data();
    for (const QPointer<QMenu>& menu : submenus_)
        delete menu.data();
    delete diagramList_.data();
    if (MultiDia && MultiDia->toolbar() == this)
        MultiDia->setToolbar(nullptr);
}

// Fills buttons_ in the order of barButtons() and takes each left edge from the same index of
// standardBarLayout(), so both lists must run in parallel. layout() and applyLayout() rely on this
// order later.
void TDiaSpeedBar::InitStandardSpeedButtons() {
    const toolbar::BarLayout places = toolbar::standardBarLayout();
    std::size_t i = 0;
    for (const toolbar::ButtonSpec& spec : toolbar::barButtons()) {
        auto* b = new SpeedButton(this);
        b->setObjectName(QString::fromLatin1(spec.name));
        b->setProperty(kTag, spec.tag);
        if (toolbar::usableWhileLocked(spec.tag))
            foundation::app::markUsableWhileLocked(*b);
        b->setGeometry(places[i++].left, toolbar::kButtonTop + yOffset_, toolbar::kButtonSize,
                       toolbar::kButtonSize);
        b->setAutoFillBackground(false);  // transparent
        b->setToolTip(QString::fromUtf8(spec.hint));
        b->setIcon(diagramGlyphIcon(QString::fromLatin1(spec.glyph), spec.oneImage));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        connect(b, &QToolButton::clicked, this, [this, b] { TagCom(b); });
        buttons_.push_back(b);
    }
    // getSpeed answers null for a tag without a button, and its results are used unchecked here:
    // these four tags must stay in barButtons().
    for (std::int32_t tag : {toolbar::kTagStart, toolbar::kTagStop, toolbar::kTagForAll, toolbar::kTagSmartZoom})
        getSpeed(tag)->setCheckable(true);
    // Start and stop are one group in which both may be up: pressing one releases the other.
    QAbstractButton* start = getSpeed(toolbar::kTagStart);
    QAbstractButton* stop = getSpeed(toolbar::kTagStop);
    // Releasing the other button emits toggled(false), which the opposite handler ignores, so the
    // two connections cannot call each other endlessly.
    connect(start, &QAbstractButton::toggled, stop, [stop](bool down) {
        if (down)
            stop->setChecked(false);
    });
    connect(stop, &QAbstractButton::toggled, start, [start](bool down) {
        if (down)
            start->setChecked(false);
    });
    stop->setChecked(true);
}

QWidget* TDiaSpeedBar::host() const {
    return window();
}

// A manager assigned beforehand is kept; otherwise the first one found below the host window is
// taken. The menus are built before the trimming, which looks for its items among the host's
// actions. The detour over -1 cancels out: a stored offset of 3 moves the buttons by -4 and then
// by +4.
void TDiaSpeedBar::Loaded() {
    if (!MultiDia && host())
        MultiDia = host()->findChild<TMultiDia*>();
    MakeAppendMenu();
    const std::int16_t stored = yOffset_;
    SetYoffset(-1);
    SetYoffset(stored);
    staticTrimming();
}

// Only the bar's kind of button and actions are accepted as senders. The sender is readable
// through commandSender() during the callback only and is null again afterwards.
void TDiaSpeedBar::TagCom(QObject* sender) {
    if (!sender || !OnCommand)
        return;
    if (!qobject_cast<SpeedButton*>(sender) && !qobject_cast<QAction*>(sender))
        return;
    commandSender_ = sender;
    OnCommand(*this, commandTagOf(sender));
    commandSender_ = nullptr;
}

// ---- enabling -----------------------------------------------------------------------------------

toolbar::ToolbarState TDiaSpeedBar::currentState() const {
    // Needs a bound manager, which SetAllSelectable checks before calling. Without a line list its
    // two flags keep their defaults, and without a read-out callback readOut is false.
    toolbar::ToolbarState s;
    s.designing = designing;
    s.systemOpen = foundation::SystemOffen();
    s.namedPlainUser = !foundation::AktiverBenutzer().isEmpty() && foundation::RoleIsUser();
    s.administrator = foundation::RoleIsMaster();
    s.diagrams = MultiDia->GetAnzahlDias();
    s.focusedLineDia = MultiDia->isLineDia();
    s.focusedYt = MultiDia->IsYTDia();
    s.focusedHasData = MultiDia->DiaContainsData();
    s.focusedHasLines = MultiDia->DiaHasLines();
    if (DiagramLines* lines = services().lines) {
        s.lineListHasLines = lines->HasLines();
        s.lineListHasData = lines->HasDatas();
    }
    s.measuring = MultiDia->measuring();
    s.readOut = services().memoryReadOut && services().memoryReadOut();
    s.printDocument = reports::print::MyVPE() != nullptr;
    s.somethingToMeasure = logger::tables::SystemTables().SomethingtoMeasure();
    s.particleCounter = logger::tables::SystemTables().HasPartikel();
    s.channelsInitialised = logger::setup::MeasurementSetup().getSomeChannelsInit();
    s.autozoom = MultiDia->DiaIsInSmartZoom();
    s.recallX = MultiDia->DiaCouldRecallX();
    s.recallY = MultiDia->DiaCouldRecallY();
    s.talvenor = services().talvenorAdaptation;
    s.halvor = services().halvorAdaptation;
    return s;
}

void TDiaSpeedBar::SetAllSelectable() {
    if (!MultiDia)
        return;
    MultiDia->UpdateAllDias();
    const toolbar::ToolbarEnabling enabling = toolbar::toolbarEnabling(currentState());
    // Collected once and handed to every call below, so the host's children are not walked again
    // for each tag.
    const TaggedItems items = taggedItems();
    for (const auto& [tag, on] : enabling.enabled)
        setTagSelectable(tag, on, true, items);
    if (QAbstractButton* zoom = getSpeed(toolbar::kTagSmartZoom))
        zoom->setChecked(enabling.smartZoomDown);
    MultiDia->setPopupAutoPopup(enabling.popupAutoPopup);
    for (std::int32_t tag : toolbar::alwaysHiddenTags())
        setTagSelectable(tag, false, false, items);
    if (services().wendrikAdaptation)
        asWendrikVersion();
}

TDiaSpeedBar::TaggedItems TDiaSpeedBar::taggedItems() const {
    // The menu items are the host window's own actions; a submenu counts by its menu action.
    TaggedItems items;
    // A multimap, as several actions may share one tag. Only direct children of the host window
    // are considered: an action owned by a menu is not found here.
    const QWidget* h = host();
    if (!h)
        return items;
    auto consider = [&items](QAction* action) {
        if (action && action->property(kTag).isValid())
            items.emplace(commandTagOf(action), action);
    };
    for (QObject* child : h->children()) {
        if (auto* action = qobject_cast<QAction*>(child))
            consider(action);
        else if (auto* menu = qobject_cast<QMenu*>(child))
            consider(menu->menuAction());
    }
    return items;
}

QList<QAction*> TDiaSpeedBar::itemsWithTag(std::int32_t tag) const {
    return itemsOf(taggedItems(), tag);
}

QList<QAction*> TDiaSpeedBar::itemsOf(const TaggedItems& items, std::int32_t tag) {
    QList<QAction*> out;
    const auto [from, to] = items.equal_range(tag);
    for (auto it = from; it != to; ++it)
        out << it->second;
    return out;
}

void TDiaSpeedBar::SetTagSelectable(std::int32_t tag, bool value, bool enableMode) {
    setTagSelectable(tag, value, enableMode, taggedItems());
}

// Handles the buttons and the menu items of one tag. With enableMode false they are hidden, and
// enabling them later does not show them again. An exception ends the work for this tag only, so a
// caller's loop goes on with the next one.
void TDiaSpeedBar::setTagSelectable(std::int32_t tag, bool value, bool enableMode, const TaggedItems& items) {
    if (designing)
        return;
    // A failing command leaves the others as they are.
    try {
        for (SpeedButton* b : buttons_) {
            if (commandTagOf(b) != tag)
                continue;
            if (!enableMode) {
                // Leaves a gap in the row; hideClosingUp is the way to hide a button and move the
                // others up.
                b->setHidden(true);
                continue;
            }
            const bool wasDisabled = !b->isEnabled();
            b->setEnabled(value);
            // The stop button shows the stopped state again when it comes back.
            if (tag == toolbar::kTagStop && wasDisabled && value) {
                // Setting an already checked button emits nothing. Going through unchecked makes
                // toggled(true) fire, which releases the start button.
                b->setChecked(false);
                b->setChecked(true);
            }
        }
        for (QAction* item : itemsOf(items, tag)) {
            if (enableMode)
                item->setEnabled(value);
            else if (item->isVisible())
                item->setVisible(false);
        }
    } catch (...) {
    }
}

// Marks menu items only; the bar's buttons keep their state.
void TDiaSpeedBar::SetChecked(std::int32_t tag, bool value) {
    if (designing)
        return;
    for (QAction* item : itemsWithTag(tag)) {
        item->setCheckable(true);
        item->setChecked(value);
    }
}

QAbstractButton* TDiaSpeedBar::getSpeed(std::int32_t tag) const {
    for (SpeedButton* b : buttons_)
        if (commandTagOf(b) == tag)
            return b;
    return nullptr;
}

// ---- geometry -----------------------------------------------------------------------------------

void TDiaSpeedBar::SetYoffset(std::int16_t value) {
    // Moves by the difference, so going from 2 to 5 shifts every button down by 3. MoveButtons
    // called on its own does not change yOffset_, and later offsets then count from the shifted
    // position.
    if (value != yOffset_)
        MoveButtons(value - yOffset_);
    yOffset_ = value;
}

void TDiaSpeedBar::MoveButtons(int dy) {
    for (SpeedButton* b : buttons_)
        b->move(b->x(), b->y() + dy);
}

toolbar::BarLayout TDiaSpeedBar::layout() const {
    toolbar::BarLayout out;
    // Asks isHidden rather than isVisible, because a button on a bar not yet shown is not visible
    // although nobody hid it.
    for (const SpeedButton* b : buttons_)
        out.push_back({commandTagOf(b), b->x(), !b->isHidden(), b->width()});
    return out;
}

// Places are matched to buttons by index, not by tag, so an entry must keep its position in the
// list. The vertical position stays as SetYoffset left it.
void TDiaSpeedBar::applyLayout(const toolbar::BarLayout& places) {
    for (std::size_t i = 0; i < buttons_.size() && i < places.size(); ++i) {
        buttons_[i]->move(places[i].left, buttons_[i]->y());
        buttons_[i]->setHidden(!places[i].visible);
    }
}

void TDiaSpeedBar::hideItems(std::int32_t tag) {
    for (QAction* item : itemsWithTag(tag))
        item->setVisible(false);
}

// Works on the row as it stands now, so calls for several tags build on one another: each starts
// from the positions the previous one left.
void TDiaSpeedBar::hideClosingUp(std::int32_t tag) {
    toolbar::BarLayout places = layout();
    toolbar::hideClosingUp(places, tag);
    applyLayout(places);
    hideItems(tag);
}

void TDiaSpeedBar::staticTrimming() {
    const toolbar::StaticTrimming trim =
        toolbar::staticTrimming(services().talvenorAdaptation, services().halvorAdaptation);
    for (std::int32_t tag : trim.disabled)
        SetTagSelectable(tag, false);
    for (std::int32_t tag : trim.hidden)
        hideClosingUp(tag);
}

void TDiaSpeedBar::ForProgramm() {
    for (std::int32_t tag : toolbar::programHiddenTags())
        hideClosingUp(tag);
}

void TDiaSpeedBar::asWendrikVersion() {
    // Once: the row's moves would add up.
    if (wendrikDone_)
        return;
    wendrikDone_ = true;
    toolbar::BarLayout places = layout();
    const std::vector<std::int32_t> hidden = toolbar::wendrikLayout(places);
    // Places the buttons; the menu items are not part of the layout and are hidden separately by
    // the returned tags.
    applyLayout(places);
    for (std::int32_t tag : hidden)
        hideItems(tag);
}

}  // namespace diagrams::ui
