#pragma once
// The window list: the program's open tool windows (value lists, event lists, unacknowledged-event
// windows, pump control, reports, the device window), so that the main window can show them in its
// views tree and the user can bring a hidden window back.
//
// A tool window joins the list through a TWindowListInvoker when it is created and leaves it when it
// is destroyed. While the main window listens (its change handler is set), the invoker turns the
// window's minimising into hiding: the window leaves the screen and the task bar, stays in the list
// and can be shown again from there.
//
// Main thread only.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

namespace foundation::app::ui {

// Kinds of change.
namespace window_change {
inline constexpr std::uint8_t kAdded = 0;
inline constexpr std::uint8_t kShown = 1;
inline constexpr std::uint8_t kHidden = 2;
inline constexpr std::uint8_t kRemoved = 3;
inline constexpr std::uint8_t kCaptionChanged = 4;
}  // namespace window_change

class TWindowList {
public:
    using ChangeEvent =
        std::function<void(TWindowList* sender, QWidget* window, const QString& caption, std::uint8_t kind)>;

    virtual ~TWindowList() = default;

    // Appends the entry (a window may be listed twice) and tells kind 0.
    void Add(const QString& caption, QWidget* window);
    // Removes the window's first entry when listed and tells kind 3 with an empty caption, also when
    // the window was not listed.
    void RemoveItem(QWidget* window);
    // When listed: the entry takes the new caption and kind 4 is told.
    void CaptionChanged(const QString& caption, QWidget* window);
    // Shows the window of the entry (normal again when it was minimised), brings it to the front and
    // tells kind 1 with an empty caption. An index outside the list does nothing.
    void ShowItem(int index);
    // The same for a listed window, found by the window itself; nothing for one that is not listed.
    void ShowItem(QWidget* window);

    int GetCount() const { return static_cast<int>(entries_.size()); }
    // nullptr outside 0 .. GetCount() - 1, and for a window that is gone.
    QWidget* GetObject(int index) const;
    QString caption(int index) const;
    // Appends every caption, in list order.
    void FillVisualList(QStringList& captions) const;

    // The main window's handler; an empty one stops listening.
    void Setchanged(ChangeEvent handler) { changed_ = std::move(handler); }
    // The open-windows list window's handler; that window keeps the one it replaced and puts it back.
    void Setwlistchanged(ChangeEvent handler) { wlistChanged_ = std::move(handler); }
    const ChangeEvent& wlistchanged() const { return wlistChanged_; }
    // The main window listens.
    bool getIsConnected() const { return static_cast<bool>(changed_); }

    // Calls the main window's handler, then the list window's, each when set.
    virtual void DoChanged(QWidget* window, std::uint8_t kind, const QString& caption);

private:
    struct Entry {
        QString caption;
        QPointer<QWidget> window;
        QWidget* key;  // the window's address, kept to find the entry of a window already gone
    };
    int indexOf(const QWidget* window) const;

    std::vector<Entry> entries_;
    ChangeEvent changed_;
    ChangeEvent wlistChanged_;
};

// The program's list, created on first use; lives until the program ends.
TWindowList& AllWindowList();

// Placed on a tool window: joins it to the list and, while the main window listens, hides the window
// instead of minimising it (kind 2).
class TWindowListInvoker : public QObject {
    Q_OBJECT
public:
    explicit TWindowListInvoker(QObject* parent = nullptr) : QObject(parent) {}
    ~TWindowListInvoker() override;

    // Watches window and lists it under its current caption.
    void Hook(QWidget* window);
    // Stops watching (when it watched) and removes the window from the list.
    void unHook(QWidget* window);
    bool hooked() const { return key_ != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    QWidget* key_ = nullptr;  // the hooked window, also once it is being destroyed
};

}  // namespace foundation::app::ui
