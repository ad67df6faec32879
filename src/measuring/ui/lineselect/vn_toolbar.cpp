/*
 * Builds the bar's eight buttons and drives its folding from mouse events through two one-shot
 * pool timers. Entering the bar starts the show timer and leaving it starts the hide timer, each
 * cancelling the other, so only a mouse that stays or stays away has an effect. The current height
 * decides whether a fold or unfold has anything to do and whether buttons may be shown. Clicks go
 * to the handlers the owner has set, except the pin's, which the bar handles itself.
 */
#include "measuring/ui/lineselect/vn_toolbar.h"

#include "foundation/app/timer_pool.h"
#include "foundation/dialogs/validate_edit.h"
#include "measuring/ui/lineselect/toolbar_glyphs.h"


namespace measuring::lineselect {

namespace {

struct ButtonPlace {
    int left;  // -1: the right edge
    const char* hint;
};

// Indexed by THeaderButtonVisibleOption.
constexpr std::array<ButtonPlace, kToolbarButtonCount> kButtonPlaces{{
    {2, "StResVNTSpaltentitel"},            // show header
    {45, "StResVNTColumnLayoutSave"},       // save layout as standard
    {21, "StResVNTSelectAll"},              // select all
    {65, "StResVNTColumnLayoutStandard"},   // reset layout to standard
    {-1, "StResVNTHideToolbar"},            // push pin
    {89, "StResVNTSortRemove"},             // remove sorting
    {113, "StResVNTSelectAllMarked"},       // check all marked
    {132, "StResVNTUnselectAllMarked"},     // uncheck all marked
}};

// The 19-pixel button plus 2 pixels of margin: in a bar 300 wide the pin starts at 279 and ends 2
// pixels before the edge.
constexpr int kPinRightGap = 21;

}  // namespace

// --- TMySpeedButton ---

TMySpeedButton::TMySpeedButton(TVNToolbar& toolbar, QWidget* parent) : TFlatBitBtn(parent), toolbar_(toolbar) {
    SetFlat(true);
    // A click must not take the keyboard focus away from the widget that has it.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(TVNToolbar::kButtonSize, TVNToolbar::kButtonSize);
}

void TMySpeedButton::enterEvent(QEnterEvent* event) {
    toolbar_.buttonEntered();
    TFlatBitBtn::enterEvent(event);
}

// --- TVNToolbar ---

TVNToolbar::TVNToolbar(QWidget* parent) : QFrame(parent), pool_(&foundation::dialogs::editTimerPool()) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    for (int i = 0; i < kToolbarButtonCount; ++i) {
        const auto option = static_cast<THeaderButtonVisibleOption>(i);
        auto* b = new TMySpeedButton(*this, this);
        b->SetGlyph(defaultToolbarGlyph(option));
        // An explicitly hidden child stays hidden when its parent is shown, which the folded start
        // needs.
        b->hide();
        b->OnClick = [this, option](foundation::dialogs::TFlatBitBtn&) { onButton(option); };
        buttons_[static_cast<std::size_t>(i)] = b;
    }
    placeButtons();
    // No text handler is set yet, so the hints are the bare text names until the owner sets one
    // and calls this again.
    resampleAllText();
    // Set directly, because height_ already holds the folded value and DoFoldToolbar would return
    // without fixing the widget's height.
    setBarHeight(kFoldedHeight);
}

TVNToolbar::~TVNToolbar() {
    // Pending timer callbacks capture this bar and must not run after it is gone.
    pool_->removeOwner(this);
}

void TVNToolbar::InternalLoaded() {
    DoFoldToolbar();
}

QString TVNToolbar::DoGetText(int id, const QString& name) const {
    return onGetText_ ? onGetText_(id, name) : name;
}

void TVNToolbar::resampleAllText() {
    for (int i = 0; i < kToolbarButtonCount; ++i)
        buttons_[static_cast<std::size_t>(i)]->setToolTip(
            DoGetText(0, QString::fromLatin1(kButtonPlaces[static_cast<std::size_t>(i)].hint)));
}

// --- folding ---

void TVNToolbar::setBarHeight(int height) {
    height_ = height;
    setFixedHeight(height);
}

void TVNToolbar::DoFoldToolbar() {
    if (height_ == kFoldedHeight)
        return;
    // Buttons start at top 1 or lower, so without this their upper edges would show in the 5-pixel
    // strip.
    for (TMySpeedButton* b : buttons_)
        b->hide();
    setBarHeight(kFoldedHeight);
}

void TVNToolbar::DoUnfoldToolbar() {
    if (height_ == kUnfoldedHeight)
        return;
    // The height comes first: ReShowButtons does nothing unless the bar counts as unfolded.
    setBarHeight(kUnfoldedHeight);
    ReShowButtons();
}

bool TVNToolbar::ShouldBeVisible(THeaderButtonVisibleOption option) const {
    // The push pin is option 4, so its bit is 0x10 and a set of 0xEF hides just that button.
    return (visibleOptions_ & hbSet(option)) != 0;
}

void TVNToolbar::ReShowButtons() {
    if (height_ != kUnfoldedHeight)
        return;
    for (int i = 0; i < kToolbarButtonCount; ++i)
        buttons_[static_cast<std::size_t>(i)]->setVisible(ShouldBeVisible(static_cast<THeaderButtonVisibleOption>(i)));
}

void TVNToolbar::SetHeaderButtonVisibleOptions(THeaderButtonVisibleOptions options) {
    // Stored even while folded; the next unfold applies it.
    visibleOptions_ = options;
    ReShowButtons();
}

// --- auto-hide ---

void TVNToolbar::startTimer(int& handle, void (TVNToolbar::*action)()) {
    // A timer already pending keeps its original due time.
    if (handle >= 0)
        return;
    handle = pool_->add(
        interval_,
        [this, &handle, action](int, int, std::int64_t) {
            // Clears the handle before acting, which makes the timer one-shot; a handle left set
            // would make startTimer refuse every later start.
            stopTimer(handle);
            (this->*action)();
        },
        this);
}

void TVNToolbar::stopTimer(int& handle) {
    if (handle < 0)
        return;
    pool_->remove(handle);
    handle = -1;
}

void TVNToolbar::enterEvent(QEnterEvent* event) {
    stopTimer(hideTimer_);
    if (autoHide_)
        startTimer(showTimer_, &TVNToolbar::DoUnfoldToolbar);
    QFrame::enterEvent(event);
}

void TVNToolbar::leaveEvent(QEvent* event) {
    if (autoHide_)
        startTimer(hideTimer_, &TVNToolbar::DoFoldToolbar);
    // A mouse that leaves before the interval is over never unfolds the bar; the hide timer then
    // finds it folded and changes nothing.
    stopTimer(showTimer_);
    QFrame::leaveEvent(event);
}

void TVNToolbar::buttonEntered() {
    stopTimer(hideTimer_);
}

void TVNToolbar::SetAutoHide(bool on) {
    autoHide_ = on;
    // Pin down means auto-hide off.
    buttons_[hbPushPinVisible]->SetDown(!on);
    if (!on) {
        // A hide still pending from an earlier leave would fold the bar just pinned open. Turning
        // auto-hide on does not fold at once; the next leave does.
        stopTimer(hideTimer_);
        DoUnfoldToolbar();
    }
}

void TVNToolbar::SetAutoHideInterval(int ms) {
    // Read when a timer starts, so one already running keeps the old interval.
    interval_ = ms;
}

// --- buttons ---

void TVNToolbar::SetToolbarFlat(bool on) {
    flat_ = on;
    for (TMySpeedButton* b : buttons_)
        b->SetFlat(on);
}

void TVNToolbar::SetTopDelta(int value) {
    // At 3 the buttons start at top 4 and, being 19 high, just fill the unfolded height of 23.
    if (value < 0 || value > 3)
        return;
    topDelta_ = value;
    placeButtons();
}

void TVNToolbar::SetSelectAllBtnEnabled(bool on) {
    buttons_[hbSelectAllVisible]->setEnabled(on);
}

void TVNToolbar::placeButtons() {
    for (int i = 0; i < kToolbarButtonCount; ++i) {
        const int left = kButtonPlaces[static_cast<std::size_t>(i)].left;
        buttons_[static_cast<std::size_t>(i)]->move(left >= 0 ? left : width() - kPinRightGap, topDelta_ + 1);
    }
}

void TVNToolbar::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // The pin's place depends on the width, so it has to be worked out again.
    placeButtons();
}

void TVNToolbar::onButton(THeaderButtonVisibleOption option) {
    const auto call = [](const ClickHandler& h) {
        if (h)
            h();
    };
    switch (option) {
    case hbShowHeaderVisible: call(onShowHeader_); break;
    case hbSetAsStandardVisible: call(onAsStandard_); break;
    case hbSelectAllVisible: call(onSelectAll_); break;
    case hbResetLayoutVisible: call(onResetToStandard_); break;
    // Down() is the opposite of auto-hide, so passing it on inverts the setting: a pin that is
    // down turns auto-hide on and comes up.
    case hbPushPinVisible: SetAutoHide(buttons_[hbPushPinVisible]->Down()); break;  // the pin flips
    case hbResetSortVisible: call(onResetSorting_); break;
    case hbCheckAllVisible: call(onCheckAll_); break;
    case hbUnCheckAllVisible: call(onUnCheckAll_); break;
    }
}

}  // namespace measuring::lineselect
