#pragma once
// `TVNToolbar`: the thin tool bar of the line selection list. It folds itself away to a 5-pixel strip
// and unfolds to 23 pixels 250 ms after the mouse enters it; 250 ms after the mouse leaves it folds
// again, unless the push pin holds it open (auto-hide off). Its eight 19 x 19 buttons sit at fixed
// lefts (the push pin at the right edge); `visibleOptions` decides which of them show while it is
// unfolded. The hints come through `DoGetText` (id 0 and the text name) from the owning list.
//
// The show and hide timers run in the program's shared timer pool, so tests move them on a clock of
// their own. Main thread only.

#include "foundation/dialogs/flat_bit_btn.h"

#include <QFrame>

#include <array>
#include <cstdint>
#include <functional>

namespace foundation::app {
class TimerPool;
}

namespace measuring::lineselect {

// `THeaderButtonVisibleOption`, in this order; `THeaderButtonVisibleOptions` is a set of them (one
// byte, bit n for option n). Each option also names its button.
enum THeaderButtonVisibleOption : std::uint8_t {
    hbShowHeaderVisible,
    hbSetAsStandardVisible,
    hbSelectAllVisible,
    hbResetLayoutVisible,
    hbPushPinVisible,
    hbResetSortVisible,
    hbCheckAllVisible,
    hbUnCheckAllVisible,
};
using THeaderButtonVisibleOptions = std::uint8_t;
inline constexpr int kToolbarButtonCount = 8;
inline constexpr THeaderButtonVisibleOptions kAllHeaderButtons = 0xFF;
constexpr THeaderButtonVisibleOptions hbSet(THeaderButtonVisibleOption option) {
    return static_cast<THeaderButtonVisibleOptions>(1u << option);
}

class TVNToolbar;

// `TMySpeedButton`: a flat glyph button of the program (TFlatBitBtn: glyph strip, raised edge under
// the mouse, drawn pressed while down) that knows its tool bar.
class TMySpeedButton : public foundation::dialogs::TFlatBitBtn {
    Q_OBJECT
public:
    TMySpeedButton(TVNToolbar& toolbar, QWidget* parent);
    TVNToolbar& toolbar() const { return toolbar_; }

protected:
    void enterEvent(QEnterEvent* event) override;

private:
    TVNToolbar& toolbar_;
};

class TVNToolbar : public QFrame {
    Q_OBJECT
public:
    static constexpr int kFoldedHeight = 5;
    static constexpr int kUnfoldedHeight = 23;
    static constexpr int kButtonSize = 19;

    using ClickHandler = std::function<void()>;
    using TextHandler = std::function<QString(int id, const QString& name)>;

    explicit TVNToolbar(QWidget* parent = nullptr);
    ~TVNToolbar() override;

    // After the owner was built: folds.
    virtual void InternalLoaded();
    // The text handler's answer, or the name itself without one.
    virtual QString DoGetText(int id, const QString& name) const;

    bool AutoHide() const { return autoHide_; }
    // Off unfolds the bar at once.
    void SetAutoHide(bool on);
    int AutoHideInterval() const { return interval_; }
    void SetAutoHideInterval(int ms);
    bool ToolbarFlat() const { return flat_; }
    void SetToolbarFlat(bool on);
    int TopDelta() const { return topDelta_; }
    // 0 to 3 puts the buttons at top 1 + value; other values are ignored.
    void SetTopDelta(int value);
    THeaderButtonVisibleOptions HeaderButtonVisibleOptions() const { return visibleOptions_; }
    void SetHeaderButtonVisibleOptions(THeaderButtonVisibleOptions options);
    void SetSelectAllBtnEnabled(bool on);

    void SetOnShowHeader(ClickHandler h) { onShowHeader_ = std::move(h); }
    void SetOnSelectAll(ClickHandler h) { onSelectAll_ = std::move(h); }
    void SetOnAsStandard(ClickHandler h) { onAsStandard_ = std::move(h); }
    void SetOnResetToStandard(ClickHandler h) { onResetToStandard_ = std::move(h); }
    void SetOnResetSorting(ClickHandler h) { onResetSorting_ = std::move(h); }
    void SetOnCheckAllSelected(ClickHandler h) { onCheckAll_ = std::move(h); }
    void SetOnUnCheckAllSelected(ClickHandler h) { onUnCheckAll_ = std::move(h); }
    void SetOnGetText(TextHandler h) { onGetText_ = std::move(h); }

    // Fetches all eight hints again.
    void resampleAllText();

    void DoFoldToolbar();
    void DoUnfoldToolbar();
    // Unfolded: each button shows exactly when its option is in visibleOptions.
    void ReShowButtons();
    bool ShouldBeVisible(THeaderButtonVisibleOption option) const;
    bool folded() const { return height_ == kFoldedHeight; }

    TMySpeedButton* button(THeaderButtonVisibleOption option) const { return buttons_[option]; }

    // The mouse came onto a button: the bar must not fold under it.
    void buttonEntered();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setBarHeight(int height);
    void placeButtons();
    void startTimer(int& handle, void (TVNToolbar::*action)());
    void stopTimer(int& handle);
    void onButton(THeaderButtonVisibleOption option);

    std::array<TMySpeedButton*, kToolbarButtonCount> buttons_{};
    int height_ = kFoldedHeight;
    bool autoHide_ = true;
    bool flat_ = true;
    int interval_ = 250;
    int topDelta_ = 0;
    THeaderButtonVisibleOptions visibleOptions_ = kAllHeaderButtons;
    foundation::app::TimerPool* pool_;
    int showTimer_ = -1;
    int hideTimer_ = -1;
    ClickHandler onShowHeader_, onSelectAll_, onAsStandard_, onResetToStandard_, onResetSorting_, onCheckAll_,
        onUnCheckAll_;
    TextHandler onGetText_;
};

}  // namespace measuring::lineselect
