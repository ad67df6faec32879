// TDisplayContainer: item list, focus, fan-out, layout and the stored form of the display containers.

#include "diagrams/ui/containers/display_container.h"

#include "diagrams/layout_units.h"
#include "diagrams/services.h"
#include "diagrams/ui/items/bar_led_basis.h"
#include "diagrams/window_record.h"
#include "foundation/services.h"
#include "foundation/text/lang.h"
#include "reports/print/ui/my_vpe.h"

#include <QEvent>
#include <QIODevice>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QtEndian>

#include <algorithm>

namespace diagrams::ui {

namespace {

// The set-up printout's text at (x, y); the y below it (the page's top after a page break).
int containerPrintAt(reports::print::tMyVPE& doc, int x, int y, const QString& text) {
    // An empty text still takes one line's height, so the rows below keep their distance.
    if (text.isEmpty())
        return y + doc.TextHeight(QStringLiteral("WgEq"));
    const int below = doc.OutTextXy(x, y, text);
    // A returned y above the starting one is the sign that the text went onto a new page.
    return below < y ? doc.GetClientRect().top : below;
}

TDLine* firstLineOf(const TDiaBasis& item) {
    const auto& lines = item.GettDLineList();
    return lines.empty() ? nullptr : lines.front();
}

}  // namespace

TDisplayContainer::TDisplayContainer(QWidget* parent, Tiling tiling, bool withSpeedBar)
    : TDiaWithTop(parent), tiling_(tiling) {
    SetDrawOnSizeing(true);
    scroll_ = new TDiaFlaecheScroll(this);
    scroll_->DiaBasis = this;
    // The container sizes content_ itself in fitContent, so the scroll area must not stretch it.
    scroll_->setWidgetResizable(false);
    content_ = new QWidget;
    content_->setBackgroundRole(QPalette::Button);
    content_->setAutoFillBackground(true);
    // Hands content_, made without a parent, to the scroll area, which owns it from here on.
    scroll_->setWidget(content_);
    scroll_->hide();
    // A hidden scroll area sizes its viewport only once it shows: a grid tiled while the container is
    // hidden (a document being read) takes the viewport's first size, a few pixels, and the
    // container's own size does not change again when it shows. The viewport's resize tiles anew.
    scroll_->viewport()->installEventFilter(this);
    // Without a speed bar the pointer stays null, which layoutWindow, OptimalView and
    // refreshSpeedBar test for.
    if (withSpeedBar) {
        speedBar_ = new TDiaBasisSpeedBar(this);
        speedBar_->Diabasis = this;
        speedBar_->OnSpeedButtonPressed = [this](TDiaBasisSpeedBar&, int tag) {
            DiaBasisSpeedBarSpeedButtonpressed(tag);
        };
        speedBar_->hide();
    }
    TDiaBasis::SetNTS(false);
}

TDisplayContainer::~TDisplayContainer() {
    // While this is set, LineDeleted and tile() do nothing, so no item is freed twice or placed
    // during the teardown.
    freeingItems_ = true;
    // Backwards, because each deletion also removes its entry from items_ through the destroyed
    // signal; going forwards, the indexes would shift under the loop.
    for (int i = itemCount() - 1; i >= 0; --i)
        delete item(i);
    items_.clear();
    freeingItems_ = false;
}

// ---- items ----------------------------------------------------------------------------------------

TDiaBasis* TDisplayContainer::item(int index) const {
    // Callers pass focusedItem_ straight in, and its -1 for no focus comes back as null here.
    if (index < 0 || index >= itemCount())
        return nullptr;
    return items_[static_cast<std::size_t>(index)].item;
}

int TDisplayContainer::itemIndex(const TDiaBasis* wanted) const {
    for (int i = 0; i < itemCount(); ++i)
        if (wanted && items_[static_cast<std::size_t>(i)].item == wanted)
            return i;
    return -1;
}

// Used for new and for loaded items alike, so both get the same look and callbacks. The callbacks
// hold this container; releaseItem takes them off again before the item is left to the event loop.
void TDisplayContainer::prepareItem(TDiaBasis& it) {
    it.AreaBound = false;
    it.SetDrawOnSizeing(false);
    it.UseBitMap = true;
    // The grid kinds manage their items' places: the mouse neither moves nor sizes them.
    it.FreeBitMap = tiling_ == Tiling::Grid;
    it.setMouseMoveOff(tiling_ == Tiling::Grid);
    it.BevelInner = 0;
    it.BevelOuter = 2;
    it.BevelWidth = 1;
    it.Framed = false;
    it.OnSetOnTop = [this](TDiaBasis& sender) { SetOnTop(sender); };
    // The line's destroy walk may reach the item before the container: an item left without its
    // line goes then (its line must not stay behind in any form).
    it.LineDeleted = [this](TDiaBasis& sender, int) {
        // An item that is no longer in the list, or a container being destroyed, gives -1 and
        // nothing more happens.
        const int index = freeingItems_ ? -1 : itemIndex(&sender);
        if (index >= 0 && freesItemsWithoutLine() && sender.GettDLineList().empty()) {
            FreeItem(index);
            tile();
        }
    };
    // Displays and bars take their own size from these settings.
    if (auto* display = dynamic_cast<TBarLedBasis*>(&it))
        display->CalcWidthAndHeight();
}

TDiaBasis* TDisplayContainer::addItem(bool repaint) {
    TDiaBasis* it = makeItem();
    prepareItem(*it);
    // Must come before SetFocused, which finds the item by its place in the list.
    trackItem(it);
    SetFocused(itemCount() - 1);
    refreshSpeedBar();
    it->show();
    // With repaint false the item is shown but gets its place only with the next tile().
    if (repaint) {
        tile();
        update();
    }
    SetNTS(true);
    return it;
}

void TDisplayContainer::trackItem(TDiaBasis* it) {
    // Kept as both item and QObject pointer: destroyed is sent when only the QObject part is left,
    // so the entry has to be found by that address.
    items_.push_back({it, it});
    connect(it, &QObject::destroyed, this, [this](QObject* gone) {
        std::erase_if(items_, [gone](const ItemEntry& e) { return e.object == gone; });
    });
}

void TDisplayContainer::releaseItem(int index) {
    TDiaBasis* it = item(index);
    if (!it)
        return;
    // Out of the list first: should dropping the line below report back through LineDeleted,
    // itemIndex no longer finds the item and no second release starts.
    items_.erase(items_.begin() + index);
    // Keeps the index on the same item: with focus on 3, releasing 1 gives 2, while releasing 3
    // itself gives -1.
    if (focusedItem_ >= index)
        focusedItem_ = static_cast<std::int16_t>(focusedItem_ == index ? -1 : focusedItem_ - 1);
    // Its line may be destroying itself right now: drop the line and its registrations at once and
    // leave the widget to the event loop.
    it->FreeListe();
    it->OnSetOnTop = nullptr;
    it->LineDeleted = nullptr;
    it->hide();
    it->deleteLater();
}

void TDisplayContainer::FreeItem(int index) {
    if (TDiaBasis* it = item(index)) {
        // Remembered as a pointer, because releaseItem shifts the indexes.
        TDiaBasis* focusedBefore = item(focusedItem_);
        releaseItem(index);
        if (!freeingItems_) {
            if (focusedBefore && focusedBefore != it)
                focusedBefore->DBasisDoSetFocus(false);
            // Cleared so that SetFocused sees a change and gives the focus to the last item. With
            // four items and focus on 1, freeing 2 takes the focus frame from 1 and puts it on the
            // new last index 2.
            focusedItem_ = -1;
            for (int i = itemCount() - 1; i >= 0; --i) {
                if (existItem(i)) {
                    SetFocused(i);
                    break;
                }
            }
        }
    }
    refreshSpeedBar();
    SetNTS(true);
}

// Calls f for the items in list order while it answers -1; any other answer ends the walk and is
// returned. The count is read anew in each round, so a callback that removes an item does not run
// past the end, but the item that moves up into its place is skipped.
int TDisplayContainer::DigiForAll(const std::function<int(int, TDiaBasis&)>& f) const {
    int result = -1;
    for (int i = 0; result == -1 && i < itemCount(); ++i)
        if (TDiaBasis* it = item(i))
            result = f(i, *it);
    return result;
}

// ---- focus ----------------------------------------------------------------------------------------

void TDisplayContainer::SetFocused(int index) {
    // Past the end wraps to the first item, which the speed bar's step to the next item relies on:
    // with three items and focus on 2, index 3 becomes 0.
    if (index >= itemCount())
        index = 0;
    if (index != focusedItem_ && existItem(index)) {
        item(index)->DBasisDoSetFocus(true);
        if (TDiaBasis* before = item(focusedItem_))
            before->DBasisDoSetFocus(false);
        focusedItem_ = static_cast<std::int16_t>(index);
    }
    // Also reached when the focus did not move, so calling this always marks the container and its
    // items as changed.
    SetNTS(true);
}

void TDisplayContainer::SetOnTop(TDiaBasis& it) {
    SetFocused(itemIndex(&it));
    it.SetNTS(true);
}

void TDisplayContainer::itemPressed(TDiaBasis&) {
    // A press on an item is also a press on this window: it asks its owner to be brought to the
    // front unless it already has the focus.
    if (!focused() && OnSetOnTop)
        OnSetOnTop(*this);
    SetNTS(true);
}

// ---- layout ---------------------------------------------------------------------------------------

void TDisplayContainer::tile() {
    // Between BeginUpdate and EndUpdate nothing is placed, so whoever changes items in that span
    // must tile afterwards.
    if (freeingItems_ || UpdateCount() > 0)
        return;
    if (tiling_ == Tiling::Flow)
        flowTile();
    else
        gridTile();
}

void TDisplayContainer::flowTile() {
    scroll_->resetit();
    std::vector<QSize> sizes;
    std::vector<TDiaBasis*> placed;
    for (int i = 0; i < itemCount(); ++i) {
        if (TDiaBasis* it = item(i)) {
            // The two lists grow together, so position i of the result below belongs to placed[i].
            sizes.push_back(it->size());
            placed.push_back(it);
        }
    }
    const std::vector<QPoint> at = flowPositions(sizes, scroll_->viewport()->width());
    // Flow tiling only moves the items and keeps their sizes; the grid, by contrast, gives each
    // item the size of its cell.
    for (std::size_t i = 0; i < placed.size(); ++i)
        placed[i]->SetBounds(at[i].x(), at[i].y(), sizes[i].width(), sizes[i].height());
    fitContent();
    refreshSpeedBar();
    SetNTS(true);
}

void TDisplayContainer::gridTile() {
    scroll_->resetit();
    std::vector<TDiaBasis*> placed;
    for (int i = 0; i < itemCount(); ++i)
        if (TDiaBasis* it = item(i))
            placed.push_back(it);
    const std::vector<QRect> cells =
        gridCells(static_cast<int>(placed.size()), QRect(QPoint(0, 0), scroll_->viewport()->size()));
    // Indexes the cells by item, so gridCells must return at least as many rectangles as it was
    // asked for.
    for (std::size_t i = 0; i < placed.size(); ++i)
        placed[i]->MySetBounds(cells[i].x(), cells[i].y(), cells[i].width(), cells[i].height());
    afterGridPlacement();
    fitContent();
}

void TDisplayContainer::fitContent() {
    // Starts from the viewport, so the content never gets smaller than it. A 300x200 viewport with
    // an item ending at (350, 120) gives 350x200, and only the horizontal direction scrolls.
    QSize extent = scroll_->viewport()->size();
    for (int i = 0; i < itemCount(); ++i)
        if (TDiaBasis* it = item(i))
            extent = extent.expandedTo(QSize(it->x() + it->width(), it->y() + it->height()));
    if (content_->size() != extent)
        content_->resize(extent);
}

void TDisplayContainer::OptimalView() {
    if (UpdateCount() > 0)
        return;
    // Taken before the window is resized, since resizing a grid container tiles it anew and
    // changes the items' geometry.
    std::vector<QRect> rects;
    for (int i = 0; i < itemCount(); ++i)
        if (TDiaBasis* it = item(i))
            rects.push_back(it->geometry());
    const QSize best = optimalContainerSize(rects, getHeaderHeight(), speedBar_ != nullptr);
    SetBounds(x(), y(), best.width(), best.height());
    // The fixed margins may leave the item area short of the items (this window's frame, bar or font
    // take more room): it grows by what is missing, so no scroll bar shows.
    layoutWindow();
    QSize extent(0, 0);
    for (const QRect& r : rects)
        extent = extent.expandedTo(QSize(r.x() + r.width(), r.y() + r.height()));
    // Measured against the viewport without scroll bars and never negative. Items reaching 400x300
    // in a 390x310 viewport lack 10x0, so the window only gets wider.
    const QSize lack = (extent - scroll_->maximumViewportSize()).expandedTo(QSize(0, 0));
    if (lack.width() > 0 || lack.height() > 0)
        SetBounds(x(), y(), width() + lack.width(), height() + lack.height());
}

void TDisplayContainer::AfterVisible() {
    layoutWindow();
    // Two rounds, because each step depends on the other: tile() arranges by the viewport's size,
    // and OptimalView then changes that size to suit the arrangement. The second round arranges
    // the items for the new size.
    tile();
    OptimalView();
    tile();
    OptimalView();
}

void TDisplayContainer::layoutWindow() {
    const QRect inner = RectAnpassen(QRect(0, 0, width(), height()), true);
    const int s = diaUnits().u3;
    // Kept in a member because MyPaint draws the frame from it later; a size change must pass
    // through here before the frame fits again.
    geometry_ = containerGeometry(inner, size(), s, speedBar_ ? speedBar_->height() : 0);
    if (speedBar_) {
        speedBar_->setGeometry(geometry_.speedBar);
        speedBar_->show();
    }
    scroll_->setGeometry(geometry_.scrollArea);
    scroll_->show();
    fitContent();
}

void TDisplayContainer::resizeEvent(QResizeEvent* event) {
    TDiaWithTop::resizeEvent(event);
    layoutWindow();
    // The grid fills the item area: it follows every size change.
    if (tiling_ == Tiling::Grid)
        tile();
}

bool TDisplayContainer::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed: it still goes to the base class, and the viewport handles it as
    // usual.
    if (tiling_ == Tiling::Grid && event->type() == QEvent::Resize && watched == scroll_->viewport())
        tile();
    return TDiaWithTop::eventFilter(watched, event);
}

void TDisplayContainer::refreshSpeedBar() {
    if (speedBar_)
        speedBar_->SetAllSelectable();
}

void TDisplayContainer::DiaBasisSpeedBarSpeedButtonpressed(int tag) {
    if (!focused() && OnSetOnTop)
        OnSetOnTop(*this);
    switch (tag) {
    case 2: tile(); break;
    case 3: OptimalView(); break;
    case 4:
        // May run past the last item; SetFocused wraps it, which is why the focus is read again
        // below instead of being computed.
        SetFocused(GetFocused() + 1);
        if (TDiaBasis* it = item(GetFocused()))
            scroll_->ensureWidgetVisible(it, 0, 0);
        break;
    default: break;
    }
}

void TDisplayContainer::UpdateVisibles() {
    refreshSpeedBar();
    DigiForAll([this](int, TDiaBasis& it) {
        updateItemVisibles(it);
        return -1;
    });
}

// ---- the window's operations over the items -------------------------------------------------------

std::int32_t TDisplayContainer::getContentsDiahandle(std::int32_t handle) const {
    // Starts from the caller's value and raises it to the highest item handle: 5 passed in with
    // items 3 and 9 gives 9.
    DigiForAll([&handle](int, TDiaBasis& it) {
        handle = std::max(handle, it.Diahandle);
        return -1;
    });
    return handle;
}

void TDisplayContainer::setGesperrt(bool value) {
    TDiaWithTop::setGesperrt(value);
    DigiForAll([value](int, TDiaBasis& it) {
        it.setGesperrt(value);
        return -1;
    });
}

bool TDisplayContainer::NeedToSave() const {
    if (TDiaWithTop::NeedToSave())
        return true;
    // The first changed item answers 1 and ends the walk; if none has changed, the result stays
    // -1.
    return DigiForAll([](int, TDiaBasis& it) { return it.NeedToSave() ? 1 : -1; }) == 1;
}

void TDisplayContainer::SetNTS(bool value) {
    // The mark goes down to the items in both directions: setting it marks them all, and clearing
    // it clears their own changes too.
    DigiForAll([value](int, TDiaBasis& it) {
        it.SetNTS(value);
        return -1;
    });
    TDiaWithTop::SetNTS(value);
}

void TDisplayContainer::StartMessung() {
    // The window starts before its items; BeendeMessung runs the other way round, items first and
    // then the window.
    TDiaWithTop::StartMessung();
    DigiForAll([](int, TDiaBasis& it) {
        it.StartMessung();
        return -1;
    });
}

void TDisplayContainer::StartSpLesen() {
    DigiForAll([](int, TDiaBasis& it) {
        it.StartSpLesen();
        return -1;
    });
}

void TDisplayContainer::BeendeMessung() {
    DigiForAll([](int, TDiaBasis& it) {
        it.BeendeMessung();
        return -1;
    });
    TDiaWithTop::BeendeMessung();
}

bool TDisplayContainer::AddALine(TDLine* line, int* count) {
    // When the base class refuses the line, no item is made for it.
    if (!TDiaWithTop::AddALine(line, count))
        return false;
    TDiaBasis* it = addItem(true);
    // Started before it takes the line: a start clears the item's limit state, which would show the
    // first value in black until the next cycle's limit check.
    if (measuring_ && startsNewItems())
        it->StartMessung();
    it->AddALine(line);
    SetNTS(true);
    return true;
}

void TDisplayContainer::deleteALine(TDLine* line) {
    for (int i = 0; i < itemCount(); ++i) {
        int position = -1;
        TDiaBasis* it = item(i);
        if (it && line && it->isInLineList(line, position)) {
            // Ends at the first item holding the line: FreeItem shifts the entries after it, so
            // the loop must not go on with this index.
            FreeItem(i);
            SetNTS(true);
            tile();
            break;
        }
    }
    // The line is registered twice, with its item and with the container (see AddALine), so the
    // container's own entry goes as well.
    TDiaWithTop::deleteALine(line);
}

void TDisplayContainer::DoneAddALine() {
    TDiaWithTop::DoneAddALine();
    // A hidden container has no proper viewport size to arrange by, so only a visible one is
    // placed here, in the same two rounds as in AfterVisible.
    if (isVisible()) {
        tile();
        OptimalView();
        tile();
        OptimalView();
    }
}

void TDisplayContainer::Preparepopup(QMenu& menu) {
    TDiaWithTop::Preparepopup(menu);
    // A kind that keeps the inherited menu gets the base class's enabling unchanged.
    if (keepsInheritedPopup())
        return;
    const bool may = foundation::SystemOffenAndNotIsUser();
    const bool data = LinesGotData();
    for (QAction* action : menu.actions()) {
        const int tag = action->data().toInt();
        // Sets the state both ways, so it overrides what the base class decided. Action 50 is
        // touched only when the lines have data; without data it keeps the state it had.
        if (tag == 43 || tag == 48 || (tag == 50 && data))
            action->setEnabled(may);
    }
}

void TDisplayContainer::MyPaint(QPainter* painter) {
    TDiaWithTop::MyPaint(painter);
    // Tested before the null check below, because the printout makes its own recording and does
    // not need this painter.
    if (printing_) {
        printItems();
        return;
    }
    if (!painter)
        return;
    // The sunken frame around the item area (placed by layoutWindow, not here).
    QRect frame = geometry_.frame.adjusted(0, 0, 1, 1);
    Frame3D(*painter, frame, QColor(0x80, 0x80, 0x80), QColor(0xFF, 0xFF, 0xFF), 1);
    paintAfter(*painter);
}

// The items keep one paint routine for screen and paper: each paints as it shows, recorded, and the
// recording goes onto the page below the header, the items' arrangement scaled to fit.
void TDisplayContainer::printItems() {
    // The union of the item rectangles, not the viewport, is what gets scaled, so items scrolled
    // out of view are printed too. Items of no size are left out here and in the loop below alike.
    QRect source;
    for (int i = 0; i < itemCount(); ++i) {
        if (const TDiaBasis* it = item(i); it && !it->geometry().isEmpty())
            source = source.united(it->geometry());
    }
    printRecording(RectAnpassen(GetClientRect(), true), source, [this](QPainter& p) {
        for (int i = 0; i < itemCount(); ++i) {
            TDiaBasis* it = item(i);
            if (!it || it->geometry().isEmpty())
                continue;
            // Saved and restored around each item, so that one item's offset, clip and font do not
            // carry over to the next.
            p.save();
            p.translate(it->geometry().topLeft());
            // Keeps an item inside its own rectangle, as its widget would on screen; otherwise it
            // could paint over its neighbours.
            p.setClipRect(QRect(QPoint(0, 0), it->size()));
            p.setFont(it->font());
            it->MyPaint(&p);
            p.restore();
        }
    });
}

// ---- set-up printout ------------------------------------------------------------------------------

int TDisplayContainer::PrintDiaTyp(int x, int y) {
    auto* doc = reports::print::MyVPE();
    // Without a print document nothing is written and y comes back unchanged, so the caller's next
    // block starts at the same place.
    if (!doc)
        return y;
    using foundation::text::GetText;
    doc->Font.setSize(9);
    doc->Font.setStyle(0);
    // Three columns: the label at x, the colon at x1 and the value at x2. All three are printed at
    // the same y, and the value's return gives the next row.
    const int x1 = x + doc->GPTW(13), x2 = x1 + doc->GPTW(2);
    y = containerPrintAt(*doc, x, y, GetText(1085, QStringLiteral("StResDIAPAS2422")));
    containerPrintAt(*doc, x, y, GetText(1086, QStringLiteral("StResDIAPAS2423")));
    containerPrintAt(*doc, x1, y, QStringLiteral(":"));
    return containerPrintAt(*doc, x2, y, kindName());
}

int TDisplayContainer::PrintDiaGrundInfo(int x, int y) {
    auto* doc = reports::print::MyVPE();
    if (!doc)
        return y;
    doc->Font.setSize(9);
    doc->Font.setStyle(0);
    const int x1 = x + doc->GPTW(13), x2 = x1 + doc->GPTW(2);
    containerPrintAt(*doc, x, y, foundation::text::GetText(1089, QStringLiteral("StResDIAPAS2448")));
    containerPrintAt(*doc, x1, y, QStringLiteral(":"));
    // At most the first 255 characters of the header text are printed.
    return containerPrintAt(*doc, x2, y, GetHbText().left(255));
}

int TDisplayContainer::PrintDiaZusatzInfo(int, int y) {
    return y + 10;
}

// ---- stored form ----------------------------------------------------------------------------------

void TDisplayContainer::SaveLineDatas(QIODevice& stream) {
    // The count is stored as 16 bits, little-endian on every machine, and the items follow in list
    // order. The loop runs to this same n, so the count and the blocks belong together.
    const auto n = static_cast<qint16>(itemCount());
    const qint16 le = qToLittleEndian(n);
    stream.write(reinterpret_cast<const char*>(&le), 2);
    for (int i = 0; i < n; ++i)
        if (TDiaBasis* it = item(i))
            it->SaveToFile(stream);
}

// Builds the items into read without entering them in items_, so the container stays untouched
// until the whole document has been read. When it returns false, the items already in read still
// belong to the caller, who must delete them.
bool TDisplayContainer::readItems(QIODevice& stream, std::vector<TDiaBasis*>& read) {
    const std::optional<QByteArray> count = readExactly(stream, 2);
    if (!count)
        return false;
    const auto stored = qFromLittleEndian<qint16>(count->constData());
    if (stored < 0)
        reportDamaged(QStringLiteral("display diagram: negative item count"));
    // The header record follows the items, so its bytes are not available to them.
    const std::int64_t left = stream.bytesAvailable() - kHeaderRecordSize;
    const int n = boundedItemCount(stored, left, smallestItemBlock());
    // Refused before a single widget is built: a damaged count could otherwise ask for thousands
    // of items.
    if (stored > 0 && n < stored) {
        reportDamaged(QStringLiteral("display diagram: more items than the document holds"));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        TDiaBasis* it = makeItem();
        prepareItem(*it);
        if (!it->LoadFromFile(stream)) {
            // This item is not in read yet, so the caller's clean-up would miss it.
            delete it;
            reportDamaged(QStringLiteral("display diagram: item block cut"));
            return false;
        }
        it->hide();
        read.push_back(it);
    }
    return true;
}

void TDisplayContainer::adoptLoadedItems(const std::vector<TDiaBasis*>& read) {
    for (TDiaBasis* it : read) {
        trackItem(it);
        // Every new item was focused once; its own record left it without the focus frame.
        focusedItem_ = static_cast<std::int16_t>(itemCount() - 1);
        // The base class's version on purpose: the container's own AddALine would make a second
        // item for a line that already has its loaded one.
        if (TDLine* line = firstLineOf(*it))
            TDiaWithTop::AddALine(line);
        it->show();
    }
    refreshSpeedBar();
}

// Reads in two stages: first the window record, the items and the header record, then, only if all
// of them are complete, the change to this window. On failure the stream goes back to where it
// started and the window keeps its state.
bool TDisplayContainer::LoadFromFile(QIODevice& stream) {
    const qint64 start = stream.pos();
    std::vector<TDiaBasis*> read;
    const std::optional<QByteArray> record = readExactly(stream, kWindowRecordSize);
    bool whole = record && readItems(stream, read);
    // Read only when the items were complete, since otherwise the stream does not stand at the
    // header.
    const std::optional<QByteArray> header = whole ? readExactly(stream, kHeaderRecordSize) : std::nullopt;
    whole = whole && header;
    if (!whole) {
        // Nothing half read stays: the items read so far go with their registrations.
        for (TDiaBasis* it : read)
            delete it;
        stream.seek(start);
        reportDamaged(QStringLiteral("display diagram"));
        return false;
    }
    // Holds back tile() while the stored base is applied and the items are taken over.
    BeginUpdate();
    // Empty line references, because the lines come in with their items; adoptLoadedItems
    // registers them with the container.
    applyStoredBase(StoredBase{decodeWindowRecord(*record), LineRefsRead{}});
    adoptLoadedItems(read);
    EndUpdate();
    applyHeader(decodeHeaderRecord(*header));
    // Last, because the steps above may set the mark; it also clears the items, so a document just
    // read does not count as changed.
    SetNTS(false);
    return true;
}

// ---- mouse ----------------------------------------------------------------------------------------

void TDisplayContainer::mousePressEvent(QMouseEvent* event) {
    // While the system is not open the press goes no further, not even to the base class, and
    // mouseIsDown_ stays as it was.
    if (!foundation::SystemOffen())
        return;
    mouseIsDown_ = true;
    TDiaWithTop::mousePressEvent(event);
}

void TDisplayContainer::mouseReleaseEvent(QMouseEvent* event) {
    mouseIsDown_ = false;
    TDiaWithTop::mouseReleaseEvent(event);
}

void TDisplayContainer::mouseMoveEvent(QMouseEvent* event) {
    // No hint while a button pressed on this window is held, so it does not get in the way of
    // moving or sizing.
    if (!mouseIsDown_)
        ShowHintForUserArea(event->position().toPoint());
    TDiaWithTop::mouseMoveEvent(event);
}

}  // namespace diagrams::ui
