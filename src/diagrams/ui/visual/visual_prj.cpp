/*
 * Keeps the list of picture screens and the project tree in step, and decides which screen is
 * current. The tree nodes made here carry the screen's handle in Data and its name in Text. A
 * click, a name or an index ends in setVisual, which hides the old screen, selects the new one's
 * node and then shows its picture and items. Selecting a node leads back into setVisual, so
 * current_ has to change before the tree does. Adding or deleting a screen rebuilds the tree from
 * screens_.
 */
#include "diagrams/ui/visual/visual_prj.h"

#include "foundation/controls/od_tree_view.h"
#include "foundation/text/lang.h"
#include "foundation/util/ansi.h"

#include <QLabel>
#include <QScrollArea>

namespace diagrams::ui {

using foundation::controls::TODTreeViewItem;

namespace {

// An expired pop-up can stay open for about this much longer, until the next tick finds it.
constexpr int kPopupCheckMs = 250;

}  // namespace

// One function object shared by all projects, empty until someone assigns through the returned
// reference.
tVisualPrj::SquareDialog& tVisualPrj::squareDialog() {
    static SquareDialog dialog;
    return dialog;
}

tVisualPrj::tVisualPrj(QScrollArea& scrollArea, QLabel& picture, QWidget& itemPanel,
                       foundation::controls::TODCustomTreeView& tree, CaptionEvent caption, QObject* parent)
    : QObject(parent),
      scrollArea_(&scrollArea),
      picture_(&picture),
      itemPanel_(&itemPanel),
      tree_(&tree),
      caption_(std::move(caption)),
      projectName_(foundation::text::GetText(1265, QStringLiteral("StResEmptyProject"))) {
    QPalette palette = itemPanel.palette();
    palette.setColor(QPalette::Window, Qt::white);
    itemPanel.setPalette(palette);
    // Without this flag Qt would not fill the panel with the white set in its palette.
    itemPanel.setAutoFillBackground(true);
    tree.OnClick = [this](auto&) { TreeViewClick(); };
    ShowProjectTree();
    popupCheck_.setInterval(kPopupCheckMs);
    // Only connected here; TempListAdd starts the timer with the first pop-up.
    connect(&popupCheck_, &QTimer::timeout, this, &tVisualPrj::TempListWalkThough);
}

tVisualPrj::~tVisualPrj() {
    // Must run while screens_ still exists, because closing a pop-up searches the screens for its
    // window.
    DeleteWholeTempList();
    // The handler captures this, so a tree that outlives the project must lose it; a tree that
    // went first has left tree_ null.
    if (tree_)
        tree_->OnClick = {};
}

// Appends the screen without making it current. The pointer stays valid while other screens are
// added, since the vector holds only owning pointers, and ends when this screen is deleted.
tVisualScreenInfo* tVisualPrj::AddDrawing(const QString& picturePath, const QString& name) {
    screens_.push_back(std::make_unique<tVisualScreenInfo>(*this, picturePath, name));
    ShowProjectTree();
    SetNTS(true);
    return screens_.back().get();
}

tVisualScreenInfo* tVisualPrj::getVisualScreenInfo(int index) const {
    return index >= 0 && index < getScreenCount() ? screens_[static_cast<std::size_t>(index)].get() : nullptr;
}

// The first match wins; -1 for no match can go straight to setVisual, which then finds no screen.
int tVisualPrj::FindScreenIndexByName(const QString& name) const {
    const QString wanted = foundation::util::upperAnsi(name);
    for (int i = 0; i < getScreenCount(); ++i)
        if (foundation::util::upperAnsi(screens_[static_cast<std::size_t>(i)]->GetName()) == wanted)
            return i;
    return -1;
}

void tVisualPrj::setVisual(int index) {
    tVisualScreenInfo* screen = getVisualScreenInfo(index);
    // Ends the nested call that comes back through GotoKey and SetCurrentItem. With current_ null
    // it does not return, so an empty project still gets its picture and caption cleared.
    if (current_ && current_ == screen)
        return;
    if (current_)
        current_->HideAll();
    if (screen) {
        // Set before GotoKey: the nested call compares against it and would otherwise recurse.
        current_ = screen;
        GotoKey(screen->handle());
        // During loading a screen only becomes current so that items can be placed on it;
        // LoadFromFile shows the last one afterwards.
        if (!loading_ && scrollArea_ && picture_ && itemPanel_)
            screen->ShowOnScreen(*scrollArea_, *picture_, caption_, *itemPanel_);
    } else {
        // Nothing to show: the previous screen stays current with its items hidden.
        clearPicture();
        if (caption_)
            caption_(QString());
    }
}

void tVisualPrj::setVisualByName(const QString& name) {
    setVisual(FindScreenIndexByName(name));
}

void tVisualPrj::GotoKey(std::int32_t screenHandle) {
    TODTreeViewItem* found = nullptr;
    if (tree_)
        for (TODTreeViewItem* node = tree_->Root()->FirstChild; node; node = node->NextSibling)
            if (node->Data == screenHandle) {
                found = node;
                break;
            }
    // With no matching node this passes null, which leaves the current screen as it is.
    SetCurrentItem(found);
}

void tVisualPrj::SetCurrentItem(TODTreeViewItem* node) {
    if (tree_)
        tree_->SetCurrentItem(node);
    if (node)
        setVisualByName(node->Text);
}

TODTreeViewItem* tVisualPrj::GetCurrentItem() const {
    return tree_ ? tree_->GetCurrentItem() : nullptr;
}

void tVisualPrj::TreeViewClick() {
    if (TODTreeViewItem* node = GetCurrentItem())
        setVisualByName(node->Text);
}

void tVisualPrj::ShowProjectTree() {
    if (!tree_)
        return;
    const TODTreeViewItem* selected = tree_->GetCurrentItem();
    const std::int32_t selectedHandle = selected ? selected->Data : 0;
    // Kept apart from the handle, because 0 also stands for no selection and could equal a node's
    // Data.
    const bool hadSelection = selected != nullptr;
    tree_->Clear();
    TODTreeViewItem* reselect = nullptr;
    for (const auto& screen : screens_) {
        TODTreeViewItem* node = tree_->AddItem(nullptr, screen->GetName());
        node->Data = screen->handle();
        if (hadSelection && node->Data == selectedHandle)
            reselect = node;
    }
    // Calls the tree directly, not this class's SetCurrentItem, so a rebuild never switches the
    // screen.
    if (reselect)
        tree_->SetCurrentItem(reselect);
}

void tVisualPrj::DeleteCurrent() {
    if (current_)
        DeleteADrawing(current_->GetName());
}

// The name may be a reference into the screen being deleted, as DeleteCurrent passes it, so it
// must not be read after the erase.
void tVisualPrj::DeleteADrawing(const QString& name) {
    const int index = FindScreenIndexByName(name);
    if (index == -1)
        return;
    const bool wasCurrent = current_ && current_->handle() == screens_[static_cast<std::size_t>(index)]->handle();
    screens_.erase(screens_.begin() + index);
    SetNTS(true);
    // The screen is already destroyed; setVisual would call HideAll through the old pointer.
    if (wasCurrent)
        current_ = nullptr;
    ShowProjectTree();
    if (wasCurrent) {
        // Nodes follow the order of screens_: deleting the current B from A, B, C shows A.
        TODTreeViewItem* first = tree_ ? tree_->Root()->FirstChild : nullptr;
        if (first) {
            SetCurrentItem(first);
        } else {
            clearPicture();
            if (caption_)
                caption_(QString());
        }
    } else if (current_) {
        GotoKey(current_->handle());
    }
}

void tVisualPrj::clearPicture() {
    if (picture_)
        picture_->setPixmap(QPixmap());
}

}  // namespace diagrams::ui
