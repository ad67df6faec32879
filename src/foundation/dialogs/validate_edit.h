#pragma once
// A text edit that checks its text when the user leaves it, but only when the text was changed since
// the user entered it. A rejected text is shown white on red for two seconds, with a beep, while the
// edit is disabled; then the text from before the entry comes back. Optionally the text turns a
// colour of its own on the first change until ResetChange.

#include "foundation/dialogs/validate_event.h"

#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <functional>

namespace foundation::app {
class TimerPool;
}

namespace foundation::dialogs {

// The timers of rejected entries: the notification hub's shared pool, or, while no hub exists (a
// tool that does without), a pool of this folder's own.
app::TimerPool& editTimerPool();

class TValidateEdit : public QLineEdit {
    Q_OBJECT
public:
    // How long a rejected text stays on show.
    static constexpr int kFailureDisplayMs = 2000;

    explicit TValidateEdit(QWidget* parent = nullptr);
    ~TValidateEdit() override;

    bool ColoredOnChanged() const { return coloredOnChanged_; }
    void setColoredOnChanged(bool on) { coloredOnChanged_ = on; }
    QColor ChangedColor() const { return changedColor_; }
    void setChangedColor(const QColor& color) { changedColor_ = color; }

    void setOnValidate(TValidate handler) { onValidate_ = std::move(handler); }
    void setOnResetChange(std::function<void(QObject* sender)> handler) {
        onResetChange_ = std::move(handler);
    }

    // Whether the text carries the change colour.
    bool marked() const { return marked_; }
    // Takes the change colour away (and tells OnResetChange) when the text carries it.
    void ResetChange();

    // The check of leaving: OnValidate is asked only when the user entered the edit and changed its
    // text since; otherwise the text counts as valid.
    bool isValid();
    // Leaving the edit: a valid text ends the entry; a rejected one is shown (see above). Returns
    // whether the text was valid. Runs when the focus moves on; a dialog may call it before it closes.
    bool leave();

    // Whether a rejected text is on show, waiting for the text from before to come back.
    bool showsFailure() const { return failing_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showFailure();
    void endFailure();
    void onTextChanged();

    QString entryText_;
    bool entered_ = false;
    bool coloredOnChanged_ = false;
    QColor changedColor_ = Qt::black;
    QColor colorBeforeMark_;
    bool marked_ = false;
    TValidate onValidate_;
    std::function<void(QObject*)> onResetChange_;
    QPointer<app::TimerPool> pool_;  // the pool that holds poolTimer_
    int poolTimer_ = -1;
    bool failing_ = false;
};

}  // namespace foundation::dialogs
