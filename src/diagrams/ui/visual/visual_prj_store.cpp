// The project as part of a document: new, empty, saved and read as the visualisation block, and its
// need to be saved.

#include "diagrams/ui/visual/visual_prj.h"

#include "diagrams/ui/dia_basis.h"
#include "diagrams/visual/visual_block.h"
#include "foundation/app/user_messages.h"
#include "foundation/text/lang.h"
#include "foundation/util/handles.h"

#include <QIODevice>

namespace diagrams::ui {

void tVisualPrj::Neu() {
    // Pop-ups belong to the screens that go: close them, so that no expiry later finds an item of
    // the next document by its handle.
    DeleteWholeTempList();
    projectName_ = foundation::text::GetText(1265, QStringLiteral("StResEmptyProject"));
    current_ = nullptr;
    screens_.clear();
    ShowProjectTree();
    setVisual(0);
    changed_ = false;
    partlyRead_ = false;
    clearPicture();
}

void tVisualPrj::ClearAll() {
    Neu();
    auto* lines = services().lines;
    SetNTS(lines && lines->HasLines());
}

bool tVisualPrj::SaveToFile(QIODevice& stream) {
    if (!visual::writeVisualHead(stream, getScreenCount()))
        return false;
    for (const auto& screen : screens_)
        if (!screen->SaveToFile(stream))
            return false;
    changed_ = false;
    return true;
}

bool tVisualPrj::loadItem(QIODevice& stream) {
    const auto head = visual::readItemHead(stream);
    if (!head)
        return false;
    VisualItemRecord* record = nullptr;
    switch (head->kind) {
    case visual::kItemDigitalDisplay:
        record = AddViewItem(head->lineHandle);
        break;
    case visual::kItemSquareRow:
        record = AddSquareView(true);
        break;
    case visual::kItemWindRose:
        record = addRosenItem(head->lineHandle);
        break;
    case visual::kItemBar:
        record = addVisuBarItem(head->lineHandle);
        break;
    default:
        record = addSimpleItem(head->lineHandle);
        break;
    }
    if (!record || !record->view)
        return false;
    record->lineHandle = head->lineHandle;
    if (record->view->LoadFromFile(stream))
        return true;
    // A cut item block: the window read nothing and holds no line; it goes again.
    current_->DeleteItem(current_->GetCount() - 1);
    return false;
}

bool tVisualPrj::loadScreens(QIODevice& stream, int screenCount) {
    for (int s = 0; s < screenCount; ++s) {
        const auto head = visual::readScreenHead(stream);
        if (!head)
            return false;
        AddDrawing(head->picturePath, head->name);
        setVisualByName(head->name);
        const auto items = visual::readItemCount(stream);
        if (!items)
            return false;
        for (int i = 0; i < *items; ++i)
            if (!loadItem(stream))
                return false;
    }
    return true;
}

bool tVisualPrj::LoadFromFile(QIODevice& stream) {
    int screenCount = 0;
    const visual::BlockRead head = visual::readVisualHead(stream, screenCount);
    if (head == visual::BlockRead::NoTag)
        return true;
    DeleteWholeTempList();
    loading_ = true;
    const bool whole = head == visual::BlockRead::Read && loadScreens(stream, screenCount);
    loading_ = false;
    current_ = nullptr;
    // Screens read while loading were never shown; only the last one is.
    for (const auto& screen : screens_)
        screen->HideAll();
    if (!screens_.empty())
        setVisual(getScreenCount() - 1);
    ShowProjectTree();
    AdjustToHighestDiaHandle();
    SetNTS(false);
    SetNeedToSave(false);
    if (!whole) {
        partlyRead_ = true;
        const QString text = foundation::text::GetText(0, QStringLiteral("StResVisualBlockDamaged")).arg(getScreenCount());
        reportDamaged(text);
        foundation::app::logMessage(text);
    }
    return whole;
}

bool tVisualPrj::LayoutfileStreamIn(QIODevice* stream) {
    if (!stream)
        return true;
    Neu();
    const bool whole = LoadFromFile(*stream);
    SetNTS(true);
    return whole;
}

bool tVisualPrj::NeedToSave() const {
    if (changed_)
        return true;
    for (const auto& screen : screens_)
        if (screen->GetNeedToSave())
            return true;
    return false;
}

void tVisualPrj::SetNTS(bool value) {
    changed_ = value;
    if (value)
        notifyNeedToSave();
}

void tVisualPrj::SetNeedToSave(bool value) {
    changed_ = value;
    for (const auto& screen : screens_)
        screen->SetNeedToSave(value);
}

void tVisualPrj::AdjustToHighestDiaHandle() {
    std::int32_t highest = -1;
    for (const auto& screen : screens_)
        highest = screen->GetHighestDiahandle(highest);
    // The counter holds the next handle to give: equal to a loaded handle would give it twice.
    if (highest >= 0 && foundation::util::GetActuelDiaHandle() <= highest)
        foundation::util::SetDiaHandleTo(highest + 1);
}

}  // namespace diagrams::ui
