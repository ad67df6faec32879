#pragma once
// `tVisualPrj`: the visualisation project of the open document: its picture screens, which one is
// shown, the pop-up displays of status squares, and the visualisation block stored at the end of
// documents and layout files.
//
// The main window hands it the picture-screen scroll area, the item panel inside it, the picture
// label inside the panel, the project tree and the caption callback. Pop-ups close 2 s (program
// seconds, TRlm::GMD) after the last mouse button, wheel or key input: an application event filter
// moves their expiry on, and a check timer closes expired ones (never from inside an event that is
// being delivered, which may be on its way to the pop-up).
//
// Files: visual_prj.cpp (screens, selection, tree), visual_prj_items.cpp (placing items, pop-ups),
// visual_prj_store.cpp (document operations, the block). Main thread only.

#include "diagrams/services.h"
#include "diagrams/ui/visual/visual_screen.h"
#include "diagrams/visual/popup_list.h"
#include "events/users/activity_filter.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QLabel;
class QMenu;
class QScrollArea;

namespace foundation::controls {
class TODCustomTreeView;
class TODTreeViewItem;
}  // namespace foundation::controls

namespace diagrams::ui {

class tSquareView;

class tVisualPrj : public QObject {
    Q_OBJECT
public:
    using CaptionEvent = tVisualScreenInfo::CaptionEvent;
    // Opens the square settings dialog on a row (page 0 the row's lines, 1 their signs).
    using SquareDialog = std::function<void(TDiaBasis& row, int page)>;

    tVisualPrj(QScrollArea& scrollArea, QLabel& picture, QWidget& itemPanel,
               foundation::controls::TODCustomTreeView& tree, CaptionEvent caption, QObject* parent = nullptr);
    ~tVisualPrj() override;

    // The context menu of every item and of the pop-up displays (set by the main window).
    QPointer<QMenu> itemMenu;
    QPointer<QMenu> tempItemMenu;
    // Before an item's menu opens: the main window learns the clicked item and prepares its entries.
    std::function<void(TDiaBasis& item, QMenu& menu)> OnItemPopup;
    // The square settings dialog; without it a row is placed without asking.
    static SquareDialog& squareDialog();

    // ---- screens
    tVisualScreenInfo* AddDrawing(const QString& picturePath, const QString& name);
    void setVisual(int index);
    void setVisualByName(const QString& name);
    void GotoKey(std::int32_t screenHandle);
    void SetCurrentItem(foundation::controls::TODTreeViewItem* node);
    foundation::controls::TODTreeViewItem* GetCurrentItem() const;
    void TreeViewClick();
    tVisualScreenInfo* getVisualScreenInfo(int index) const;
    int getScreenCount() const { return static_cast<int>(screens_.size()); }
    int FindScreenIndexByName(const QString& name) const;
    bool getExist(const QString& name) const { return FindScreenIndexByName(name) != -1; }
    tVisualScreenInfo* currentScreen() const { return current_; }
    void ShowProjectTree();
    void DeleteCurrent();
    void DeleteADrawing(const QString& name);
    const QString& projectName() const { return projectName_; }

    // ---- items (each none without a current screen; the record is valid until the screen's item
    // list changes)
    VisualItemRecord* AddALine(TDLine* line, bool loading);
    VisualItemRecord* addSimpleView(TDLine* line, bool loading);
    VisualItemRecord* addRosenDia(TDLine* line, bool loading);
    VisualItemRecord* addVisuBalken(TDLine* line, bool loading);
    VisualItemRecord* AddSquareView(bool noDialog);
    VisualItemRecord* AddViewItem(std::int32_t lineHandle);
    VisualItemRecord* addSimpleItem(std::int32_t lineHandle);
    VisualItemRecord* addRosenItem(std::int32_t lineHandle);
    VisualItemRecord* addVisuBarItem(std::int32_t lineHandle);
    void SquarePara(TDiaBasis& row, int page);
    void svDblClick(tSquareView& row, std::int32_t index, TDLine& line);
    void DeleteView(std::int32_t diaHandle);

    // ---- pop-ups
    void TempListAdd(std::int32_t diaHandle);
    void TempListUpdate();
    void TempListWalkThough();
    void TempListDeletebyHandle(std::int32_t diaHandle);
    void DeleteWholeTempList();
    bool popupsActive() const { return popups_.active(); }

    // ---- document
    void Neu();
    void ClearAll();
    bool SaveToFile(QIODevice& stream);
    // False when the block was cut or damaged: the screens read so far stay, the damage is logged and
    // the document counts as partly read.
    bool LoadFromFile(QIODevice& stream);
    bool LayoutfileStreamIn(QIODevice* stream);
    bool LayoutfileStreamOut(QIODevice& stream) { return SaveToFile(stream); }
    bool NeedToSave() const;
    void SetNTS(bool value);
    void SetNeedToSave(bool value);
    void AdjustToHighestDiaHandle();
    bool partlyRead() const { return partlyRead_; }

private:
    template <typename Item>
    VisualItemRecord* placeItem(TDLine* line, bool loading, std::int32_t kind);
    VisualItemRecord* addByLineHandle(std::int32_t lineHandle, VisualItemRecord* (tVisualPrj::*add)(TDLine*, bool));
    void prepareItem(TDiaBasis& item);
    void setItemMenu(TDiaBasis& item, QMenu* menu);
    QPoint visibleTopLeft() const;
    void clearPicture();
    bool loadScreens(QIODevice& stream, int screenCount);
    bool loadItem(QIODevice& stream);

    QPointer<QScrollArea> scrollArea_;
    QPointer<QLabel> picture_;
    QPointer<QWidget> itemPanel_;
    QPointer<foundation::controls::TODCustomTreeView> tree_;
    CaptionEvent caption_;
    std::vector<std::unique_ptr<tVisualScreenInfo>> screens_;
    tVisualScreenInfo* current_ = nullptr;
    QString projectName_;
    visual::PopupList popups_;
    QTimer popupCheck_;
    // Key, mouse-button and wheel input anywhere in the program keeps the pop-ups open.
    events::users::ActivityFilter input_{[this] {
        if (popups_.active())
            TempListUpdate();
    }};
    bool changed_ = false;
    bool loading_ = false;
    bool partlyRead_ = false;
};

}  // namespace diagrams::ui
