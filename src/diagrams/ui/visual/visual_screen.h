#pragma once
// `tVisualScreenInfo`: one picture screen of the visualisation project: a name, a background picture
// and the display items placed on it. The screen owns its items' windows (their Qt parent is the
// project's item panel). Main thread only.

#include "diagrams/ui/dia_basis.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QIODevice;
class QLabel;
class QScrollArea;

namespace diagrams::ui {

class tVisualPrj;

// One placed item.
struct VisualItemRecord {
    QPointer<TDiaBasis> view;
    std::int32_t viewNumber = 0;
    std::int16_t left = 0;  // the pop-up display's place above its square, else 0
    std::int16_t top = 0;
    std::int32_t kind = 0;
    std::int32_t lineHandle = -1;
};

class tVisualScreenInfo {
public:
    using CaptionEvent = std::function<void(const QString& caption)>;

    tVisualScreenInfo(tVisualPrj& project, const QString& picturePath, const QString& name);
    ~tVisualScreenInfo();
    tVisualScreenInfo(const tVisualScreenInfo&) = delete;
    tVisualScreenInfo& operator=(const tVisualScreenInfo&) = delete;

    const QString& GetName() const { return name_; }
    const QString& picturePath() const { return picturePath_; }
    std::int32_t handle() const { return handle_; }
    int GetCount() const { return static_cast<int>(items_.size()); }
    const VisualItemRecord& item(int index) const { return items_[static_cast<std::size_t>(index)]; }

    // Appends the record; the item's moves and size changes mark the project changed.
    VisualItemRecord& AddItem(const VisualItemRecord& record);
    // Deletes the entry and its window (nothing for an index outside the list).
    void DeleteItem(int index);
    // Deletes the first item whose window has the handle; the project's changed flag then tells
    // whether the measurement has lines. False when no item had it.
    bool DeleteView(std::int32_t diaHandle);
    std::int32_t GetHighestDiahandle(std::int32_t start) const;

    void HideAll();
    // Shows the picture (none when it cannot be read: the log names file and reason), the caption
    // "name:  file", the panel at (1, 1) at least the scroll area less 4, and the items.
    void ShowOnScreen(QScrollArea& scrollArea, QLabel& picture, const CaptionEvent& caption, QWidget& itemPanel);

    bool GetNeedToSave() const;
    void SetNeedToSave(bool value);

    // The whole screen entry: path, name, the count of stored items (pop-ups are not stored), items.
    bool SaveToFile(QIODevice& stream) const;
    // A pop-up: a digital value display whose header is hidden.
    static bool isPopup(const VisualItemRecord& record);

private:
    tVisualPrj& project_;
    QString picturePath_;
    QString name_;
    std::int32_t handle_;
    std::vector<VisualItemRecord> items_;
};

}  // namespace diagrams::ui
