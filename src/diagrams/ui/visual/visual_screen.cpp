/*
 * Holds the display items of one picture screen and shows, hides, deletes and saves them together.
 * Each record watches its window through a QPointer, so a window destroyed elsewhere turns null
 * and is skipped. Moves and deletions report back to the project, which keeps the changed flag.
 * ShowOnScreen loads the picture anew each time, sizes the shared panel and label to it and then
 * reveals the items. Saving leaves pop-ups out of both the count and the items.
 */
#include "diagrams/ui/visual/visual_screen.h"

#include "diagrams/services.h"
#include "diagrams/ui/dia_with_top.h"
#include "diagrams/ui/visual/background_picture.h"
#include "diagrams/ui/visual/picture_reasons.h"
#include "diagrams/ui/visual/visual_prj.h"
#include "diagrams/view_handles.h"
#include "diagrams/visual/visual_block.h"
#include "foundation/app/user_messages.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace diagrams::ui {

// Path and name are cut to 255 characters. The project is held by reference and must outlive the
// screen.
tVisualScreenInfo::tVisualScreenInfo(tVisualPrj& project, const QString& picturePath, const QString& name)
    : project_(project), picturePath_(picturePath.left(255)), name_(name.left(255)), handle_(GetScreenHandle()) {}

tVisualScreenInfo::~tVisualScreenInfo() {
    // If the panel was destroyed first, it took its child windows with it and the pointers are
    // null, which delete accepts.
    for (auto& record : items_)
        delete record.view.data();
}

// The returned reference points into the vector, so the next added or deleted item can invalidate
// it.
VisualItemRecord& tVisualScreenInfo::AddItem(const VisualItemRecord& record) {
    items_.push_back(record);
    if (record.view) {
        // Copied so that the handler captures the project and not this screen or the record, which
        // moves when the vector grows.
        tVisualPrj* project = &project_;
        record.view->OnMovedOrResized = [project](TDiaBasis&, std::int32_t, const AreaRect&) { project->SetNTS(true); };
    }
    return items_.back();
}

void tVisualScreenInfo::DeleteItem(int index) {
    if (index < 0 || index >= GetCount())
        return;
    // Fetched before the erase destroys the record; the window is then deleted when the list no
    // longer mentions it.
    TDiaBasis* view = items_[static_cast<std::size_t>(index)].view.data();
    items_.erase(items_.begin() + index);
    delete view;
}

bool tVisualScreenInfo::DeleteView(std::int32_t diaHandle) {
    for (int i = 0; i < GetCount(); ++i) {
        const auto& view = items_[static_cast<std::size_t>(i)].view;
        if (view && view->Diahandle == diaHandle) {
            DeleteItem(i);
            auto* lines = services().lines;
            project_.SetNTS(lines && lines->HasLines());
            // Leaves at once, since the deletion has shifted the indexes the loop runs on.
            return true;
        }
    }
    return false;
}

// The start value lets the caller chain screens: start 7 with handles 5 and 12 gives 12, and a
// screen without items returns 7.
std::int32_t tVisualScreenInfo::GetHighestDiahandle(std::int32_t start) const {
    for (const auto& record : items_)
        if (record.view)
            start = std::max(start, record.view->Diahandle);
    return start;
}

void tVisualScreenInfo::HideAll() {
    for (const auto& record : items_)
        if (record.view)
            record.view->SetisVisible(false);
}

void tVisualScreenInfo::ShowOnScreen(QScrollArea& scrollArea, QLabel& picture, const CaptionEvent& caption,
                                     QWidget& itemPanel) {
    // Qt stacks override cursors, so any return added before the restore at the end would leave
    // the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BackgroundPicture background = loadBackgroundPicture(picturePath_);
    if (!background.error.isEmpty())
        foundation::app::logMessage(pictureLogLine(picturePath_, background.error));
    const int width = background.image.width();
    const int height = background.image.height();
    if (caption)
        caption((name_ + QStringLiteral(":  ") + QFileInfo(picturePath_).fileName()).left(255));
    // Scrolled back first, so that the bars agree with the panel's place at (1, 1).
    scrollArea.horizontalScrollBar()->setValue(0);
    scrollArea.verticalScrollBar()->setValue(0);
    const QWidget* parent = itemPanel.parentWidget();
    // A parent 800 wide gives 796 for a picture of 600, while a picture of 798 keeps 798. A null
    // picture counts as 0, so the panel then follows the parent.
    const int panelWidth = parent && parent->width() > width + 4 ? parent->width() - 4 : width;
    const int panelHeight = parent && parent->height() > height + 4 ? parent->height() - 4 : height;
    itemPanel.setGeometry(1, 1, panelWidth, panelHeight);
    scrollArea.setFrameShape(QFrame::Box);
    scrollArea.setLineWidth(1);
    picture.setGeometry(1, 1, width, height);
    picture.setPixmap(background.image.isNull() ? QPixmap() : QPixmap::fromImage(background.image));
    // Keeps the picture behind the items, which are its siblings on the panel.
    picture.lower();
    for (const auto& record : items_)
        if (record.view)
            record.view->SetisVisible(true);
    QApplication::restoreOverrideCursor();
}

bool tVisualScreenInfo::GetNeedToSave() const {
    return std::any_of(items_.begin(), items_.end(),
                       [](const VisualItemRecord& r) { return r.view && r.view->NeedToSave(); });
}

void tVisualScreenInfo::SetNeedToSave(bool value) {
    for (const auto& record : items_)
        if (record.view)
            record.view->SetNTS(value);
}

// A record whose window is gone fails the cast and is no pop-up, so callers check the view
// separately.
bool tVisualScreenInfo::isPopup(const VisualItemRecord& record) {
    const auto* top = qobject_cast<const TDiaWithTop*>(record.view.data());
    return record.kind == visual::kItemDigitalDisplay && top && !top->ShowHeader();
}

bool tVisualScreenInfo::SaveToFile(QIODevice& stream) const {
    // Must use the same test as the loop below: the reader expects exactly this many items.
    const auto stored = std::count_if(items_.begin(), items_.end(),
                                      [](const VisualItemRecord& r) { return r.view && !isPopup(r); });
    if (!visual::writeScreenHead(stream, picturePath_, name_) || !visual::writeItemCount(stream, static_cast<int>(stored)))
        return false;
    for (const auto& record : items_) {
        if (!record.view || isPopup(record))
            continue;
        // Kind and line handle come first because loadItem needs them to create the window that
        // reads the rest.
        if (!visual::writeItemHead(stream, record.kind, record.lineHandle))
            return false;
        record.view->SaveToFile(stream);
    }
    return true;
}

}  // namespace diagrams::ui
