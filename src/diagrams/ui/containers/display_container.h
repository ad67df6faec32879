#pragma once
// `TDisplayContainer`: what the display-diagram containers share (digital display, function panel,
// bar and statistics bar diagrams with flow tiling and a speed bar; text display and wind rose with
// grid tiling and none). One display item per line in a scrolling area below the header and speed
// bar: the container owns the items, focuses one of them, fans measuring, lock, visibility and the
// need-to-save state out to them, lays them out and stores them after its window record:
//
//   window record (291 bytes), int16 N, N item blocks (each the item's own stored form), header
//   record (523 bytes)
//
// The layout (container_layout.h) runs when sizes or items change, never while painting. An item
// whose line goes leaves the list at once and is deleted after the line's destroy walk. Main thread
// only.

#include "diagrams/container_layout.h"
#include "diagrams/ui/dia_with_top.h"
#include "diagrams/ui/speed_bar.h"

#include <functional>
#include <vector>

namespace diagrams::ui {

class TDisplayContainer : public TDiaWithTop {
    Q_OBJECT
public:
    enum class Tiling { Flow, Grid };

    TDisplayContainer(QWidget* parent, Tiling tiling, bool withSpeedBar);
    ~TDisplayContainer() override;

    // ---- items (`GetLED`, `GetLEDByPointer`, `ExistLED`, `FreeLED` and their namesakes)
    int itemCount() const { return static_cast<int>(items_.size()); }
    TDiaBasis* item(int index) const;
    int itemIndex(const TDiaBasis* item) const;
    bool existItem(int index) const { return item(index) != nullptr; }
    // Frees the item at the index and focuses the highest one left; the speed bar and the
    // need-to-save state are refreshed also for an index without item.
    void FreeItem(int index);
    // Calls f(index, item) from the first item on while it answers -1; its first other answer, or -1.
    int DigiForAll(const std::function<int(int index, TDiaBasis& item)>& f) const;

    // ---- focus (text display and wind rose never focus an item)
    virtual void SetFocused(int index);
    std::int16_t GetFocused() const { return focusedItem_; }
    // The item's activate event (`SetOnTop`) and its press (`LEDLButtonDown`, `BarLButtonDown`, ...).
    void SetOnTop(TDiaBasis& item);
    void itemPressed(TDiaBasis& item);

    // ---- layout
    // Flow or grid tiling of the items in the item area (nothing inside BeginUpdate).
    virtual void tile();
    // The container takes the size that shows every item (`OptimalView`).
    void OptimalView();
    // Run by the manager once a new container shows: tile and size twice (the first size changes
    // the area the second tiling uses).
    void AfterVisible();
    // Speed bar and item area placed for the current size.
    void layoutWindow();
    TDiaBasisSpeedBar* speedBar() const { return speedBar_; }
    TDiaFlaecheScroll* scrollArea() const { return scroll_; }
    // The widget the items sit on inside the scroll area.
    QWidget* itemArea() const { return content_; }
    const ContainerGeometry& geometry() const { return geometry_; }

    // The speed bar's buttons: 2 tile, 3 optimal size, 4 next item.
    virtual void DiaBasisSpeedBarSpeedButtonpressed(int tag);
    virtual void UpdateVisibles();

    // ---- the window's operations over the items
    std::int32_t getContentsDiahandle(std::int32_t handle) const override;
    std::int16_t GetLineCount() const override { return static_cast<std::int16_t>(itemCount()); }
    void setGesperrt(bool value) override;
    bool NeedToSave() const override;
    void SetNTS(bool value) override;
    void StartMessung() override;
    void StartSpLesen() override;
    void BeendeMessung() override;
    bool AddALine(TDLine* line, int* count = nullptr) override;
    void deleteALine(TDLine* line) override;
    void DoneAddALine() override;
    void Preparepopup(QMenu& menu) override;
    void MyPaint(QPainter* painter) override;
    int PrintDiaTyp(int x, int y) override;
    int PrintDiaGrundInfo(int x, int y) override;
    int PrintDiaZusatzInfo(int x, int y) override;
    void SaveLineDatas(QIODevice& stream) override;
    bool LoadFromFile(QIODevice& stream) override;

protected:
    // The kind's item factory: a new item with the kind's settings on the item area.
    virtual TDiaBasis* makeItem() = 0;
    // The kind name of the set-up printout.
    virtual QString kindName() const = 0;
    // The smallest stored item block of the kind (bounds a stored count).
    virtual int smallestItemBlock() const = 0;
    // Whether a new item shows its line during a measurement at once (not in the bar diagram).
    virtual bool startsNewItems() const { return true; }
    // Grid tiling: the items took their cells (the text display fits its fonts to them).
    virtual void afterGridPlacement() {}
    // A sub-diagram of the bar family leaves the pop-up entries as the window base set them.
    virtual bool keepsInheritedPopup() const { return false; }
    // An item left without its line by the line's destroy walk goes (the statistics bars change
    // their line themselves and stay).
    virtual bool freesItemsWithoutLine() const { return true; }
    // Drawn after the container (the function panel's lamp).
    virtual void paintAfter(QPainter&) {}
    // The items onto the current print document.
    void printItems();
    // An item's part of UpdateVisibles (the function-panel displays' buttons).
    virtual void updateItemVisibles(TDiaBasis&) {}

    // `AddaNewLed`, `AddaNewBar`, `AddaNewWindrose`: a new item at the end of the list, focused.
    TDiaBasis* addItem(bool repaint);
    // The settings every item gets (owner, no area binding, raised bevel 1, no frame, events).
    void prepareItem(TDiaBasis& item);
    void resizeEvent(QResizeEvent* event) override;
    // The grid follows the item area's own size changes too (see the constructor).
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool mouseIsDown() const { return mouseIsDown_; }
    bool freeingItems() const { return freeingItems_; }
    // Takes the item out of the list, drops its line and registrations at once, deletes it later
    // (it may be freed inside its line's destroy walk).
    void releaseItem(int index);
    // Reads N item blocks into new items; false (the items read so far deleted) on a cut block.
    bool readItems(QIODevice& stream, std::vector<TDiaBasis*>& read);
    void adoptLoadedItems(const std::vector<TDiaBasis*>& read);

    Tiling tiling_;
    TDiaBasisSpeedBar* speedBar_ = nullptr;
    TDiaFlaecheScroll* scroll_ = nullptr;
    QWidget* content_ = nullptr;

private:
    void flowTile();
    void gridTile();
    // The item area grows to hold every item (scrolls when the window is smaller).
    void fitContent();
    void refreshSpeedBar();
    // Appends an item; a deleted item leaves the list (`Notification`).
    void trackItem(TDiaBasis* item);

    // The item and its object address, kept from while it was whole: an item that is being
    // destroyed is compared by address only.
    struct ItemEntry {
        TDiaBasis* item;
        const QObject* object;
    };
    std::vector<ItemEntry> items_;
    std::int16_t focusedItem_ = -1;
    bool freeingItems_ = false;
    bool mouseIsDown_ = false;
    ContainerGeometry geometry_;
};

}  // namespace diagrams::ui
