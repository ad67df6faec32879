#pragma once
// The open-windows list ("Fensterliste"): a small tool window that lists the captions of the window
// list and shows a window again on a double-click. While it is open it is the list window's change
// handler of the window list; it puts the handler it replaced back when it goes, so that several of
// them opened one after the other restore each other in reverse order.

#include "foundation/app/ui/window_list.h"

#include <QWidget>

#include <functional>

class QListWidget;

namespace foundation::app::ui {

class TfrmFensterliste : public QWidget {
    Q_OBJECT
public:
    using CloseEvent = std::function<void(TfrmFensterliste* sender)>;

    // Places itself as stored in "FensterListe" (centred without a stored place) and fills the list.
    explicit TfrmFensterliste(QWidget* parent = nullptr);
    ~TfrmFensterliste() override;

    // Called when the window goes.
    void SetOnCloseEvent(CloseEvent handler) { onClose_ = std::move(handler); }
    QListWidget* list() const { return list_; }

private:
    void refill();
    void showSelected();

    QListWidget* list_;
    TWindowList::ChangeEvent previous_;
    CloseEvent onClose_;
};

// Opens a new open-windows list (the diagram tool bar's command); it frees itself when closed.
TfrmFensterliste* ShowFensterliste(QWidget* parent = nullptr);

}  // namespace foundation::app::ui
