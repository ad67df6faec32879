/*
 * Shows a window with a turning globe and two status lines while a logger's memory is read out.
 * While it exists it takes over the status and text handlers of the global notifier: numeric codes
 * turn the globe or reveal the cancel button, and texts go to the lines. A timer turns the globe
 * as well, so it moves between status codes. The destructor gives the handlers back, so the
 * window's lifetime has to span the read-out. The frame number outlives the window.
 */
#include "devconfig/ui/reading_status.h"

#include "foundation/app/global_notify.h"
#include "foundation/app/lock_rule.h"
#include "foundation/app/timer_pool.h"
#include "foundation/controls/named_widget.h"
#include "foundation/dialogs/form_helpers.h"
#include "foundation/dialogs/printer_status.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/text/ui/widget_texts.h"
#include "platform/tick_clock.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace devconfig::ui {

namespace {

using foundation::controls::named;

// One globe for every read-out: the next read-out turns it on from where the last one stopped.
int g_readingFrame = 1;

// Holds the replaceable source of the globe's pictures. While it is empty, the constructor uses
// the printer status window's pictures.
TfrmReadingStatus::FrameSource& readingFrameSource() {
    static TfrmReadingStatus::FrameSource source;
    return source;
}

}  // namespace

TfrmReadingStatus::TfrmReadingStatus(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      imgSpin_(named(new QLabel(this), "ImgSpin")),
      title_(named(new QLabel(QStringLiteral("Bitte warten, Meßgerätespeicher wird ausgelesen"), this),
                   "Titel")),
      line1_(named(new QLabel(this), "Zeile1")),
      line2_(named(new QLabel(this), "Zeile2")),
      cancel_(named(new QPushButton(QStringLiteral("&Abbruch"), this), "BitBtn1")) {
    using foundation::dialogs::arialFont;
    setObjectName(QStringLiteral("frmReadingStatus"));
    foundation::app::markUsableWhileLocked(*cancel_);  // stopping a read-out is always possible
    setWindowTitle(QStringLiteral("Speicherauslesen"));
    title_->setFont(arialFont(14, true));
    for (QLabel* l : {line1_, line2_}) {
        l->setFont(arialFont(12, false));
        l->setMinimumWidth(340);
        // The status lines show what the engine publishes: they keep their texts.
        l->setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);
    }
    // Stays hidden and disabled until status code 3 arrives in Call.
    cancel_->hide();
    cancel_->setEnabled(false);
    auto* layout = new QGridLayout(this);
    layout->addWidget(imgSpin_, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(title_, 0, 1);
    layout->addWidget(line1_, 1, 1);
    layout->addWidget(line2_, 2, 1);
    layout->addWidget(cancel_, 3, 1, Qt::AlignRight);
    // The click only reports the cancel to the notifier. The window stays open until its owner
    // releases it.
    connect(cancel_, &QPushButton::clicked, this, [] {
        if (auto* hub = foundation::app::GlobalNotify())
            hub->UserHasCanceled();
    });

    auto* hub = foundation::app::GlobalNotify();
    if (hub) {
        // Read before the next line replaces it, because the destructor puts it back. It is not
        // called while this window is installed.
        previousHandler_ = hub->OnStatus();
        hub->SetOnStatus([this](std::uint16_t code) { Call(code); });
        hub->SetOnVariable1String([this](const QString& t) { MyCapt1(t); });
        hub->SetOnVariable2String([this](const QString& t) { MyCapt2(t); });
    }
    line1_->clear();
    line2_->clear();
    const FrameSource& source = readingFrameSource()
                                    ? readingFrameSource()
                                    : FrameSource(&foundation::dialogs::TfrmPrinterStatus::worldFrame);
    // Frame i is stored at index i - 1, so WORLD1 is at index 0. Missing pictures are kept as null
    // entries to preserve that numbering.
    for (int i = 1; i <= kFrameCount; ++i)
        frames_.push_back(source(QStringLiteral("WORLD%1").arg(i)));
    // The first picture fixes the size, and Animate scales every later one to it.
    if (!frames_.front().isNull())
        imgSpin_->setFixedSize(frames_.front().size());
    lastStepTick_ = platform::tickClock().now();

    // The notifier's timer pool drives the globe if there is a notifier, otherwise a timer owned
    // by the window does.
    if (hub) {
        poolTimer_ = hub->timerPool().add(
            kTimerMs, [this](int, int, std::int64_t) { Animate(); }, this);
    } else {
        ownTimer_ = new QTimer(this);
        connect(ownTimer_, &QTimer::timeout, this, [this] { Animate(); });
        ownTimer_->start(kTimerMs);
    }
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmReadingStatus"));
    wizard->Loaded();
    foundation::dialogs::centreOnScreen(this);
}

// The handlers and the pool timer call into this object, so they must be released here. Windows
// that overlap must be destroyed in reverse order of creation, or the handler put back would
// belong to a window already gone.
TfrmReadingStatus::~TfrmReadingStatus() {
    frames_.clear();
    if (auto* hub = foundation::app::GlobalNotify()) {
        if (poolTimer_ != -1)
            hub->timerPool().remove(poolTimer_);
        hub->SetOnStatus(previousHandler_);
        hub->SetOnVariable1String({});
        hub->SetOnVariable2String({});
    }
}

// Code 2 steps the globe, but at most once per clock tick: several codes within one tick turn it
// by one frame. Code 3 offers the cancel button. Other codes are ignored.
void TfrmReadingStatus::Call(std::uint16_t code) {
    if (code == 2) {
        const std::int64_t tick = platform::tickClock().now();
        if (tick > lastStepTick_) {
            Animate();
            lastStepTick_ = tick;
        }
    } else if (code == 3) {
        cancel_->show();
        cancel_->setEnabled(true);
    }
}

// The engine's status texts are short strings of at most 255 characters.
void TfrmReadingStatus::MyCapt1(const QString& text) {
    line1_->setText(text.left(255));
}

void TfrmReadingStatus::MyCapt2(const QString& text) {
    line2_->setText(text.left(255));
}

void TfrmReadingStatus::SetCapt(int line, const QString& text) {
    QLabel* label = line == 1 ? line1_ : line == 2 ? line2_ : title_;
    label->setText(text);
    label->repaint();
    QCoreApplication::processEvents();
}

// Draws the current frame, then looks for the next one that exists, wrapping from the last to the
// first. If frame 3 is null, for example, the globe goes from 2 to 4. The clamp keeps the index
// inside the frame list.
void TfrmReadingStatus::Animate() {
    const QPixmap& frame = frames_[std::size_t(std::clamp(g_readingFrame, 1, kFrameCount) - 1)];
    if (!frame.isNull()) {
        imgSpin_->setPixmap(frame.scaled(imgSpin_->size()));
        imgSpin_->repaint();
    }
    // The next frame that exists; with none at all the number simply moves on.
    for (int tries = 0; tries < kFrameCount; ++tries) {
        g_readingFrame = g_readingFrame >= kFrameCount ? 1 : g_readingFrame + 1;
        if (!frames_[std::size_t(g_readingFrame - 1)].isNull())
            break;
    }
}

int TfrmReadingStatus::frameNumber() {
    return g_readingFrame;
}

// Affects only windows created afterwards, since the constructor loads all its pictures once.
void TfrmReadingStatus::setFrameSource(FrameSource source) {
    readingFrameSource() = std::move(source);
}

// The caller holds the window through an untyped pointer that still destroys it as its real type.
// Releasing the last copy closes it and restores the handlers.
std::shared_ptr<void> showReadingStatus() {
    auto window = std::make_shared<TfrmReadingStatus>(QApplication::activeWindow());
    window->show();
    return window;
}

}  // namespace devconfig::ui
