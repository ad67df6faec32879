/*
 * Shows the progress of a diagram printout and turns a picture while the work goes on. The window
 * has no timer of its own: it hooks the notification hub's status event, and Call moves the
 * picture on when enough time has passed since the last one. The picture number is shared by all
 * windows of the program, while the loaded pictures belong to the window. Since each window puts
 * back the handler it found, nested windows must be destroyed in reverse order of their creation.
 */
#include "reports/print/ui/auswerte_status.h"

#include "foundation/app/global_notify.h"
#include "foundation/app/lock_rule.h"
#include "foundation/app/timer_pool.h"
#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/form_helpers.h"
#include "foundation/dialogs/printer_status.h"
#include "foundation/text/ui/form_registry.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

VRG_REGISTER_FORM("print", reports::print::TfrmAuswerteStatus)

namespace reports::print {
namespace {

int g_frame = 1;

TfrmAuswerteStatus::FrameSource& frameSource() {
    static TfrmAuswerteStatus::FrameSource source;
    return source;
}

TfrmAuswerteStatus::Clock& clockOverride() {
    static TfrmAuswerteStatus::Clock clock;
    return clock;
}

// An empty override is false as a condition, so setClock(nullptr) brings back the program's own
// clock.
std::int64_t now() {
    return clockOverride() ? clockOverride()() : foundation::app::steadyMilliseconds();
}

}  // namespace

TfrmAuswerteStatus::TfrmAuswerteStatus(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      picture_(new QLabel(this)),
      title_(new QLabel(QStringLiteral("Bitte warten, Diagramm wird gedruckt!"), this)),
      lines_{new QLabel(this), new QLabel(this), new QLabel(this)},
      cancel_(new QPushButton(QStringLiteral("&Abbruch"), this)) {
    using foundation::dialogs::arialFont;
    setObjectName(QStringLiteral("frmAuswerteStatus"));
    foundation::app::markUsableWhileLocked(*cancel_);  // stopping a printout is always possible
    setWindowTitle(QStringLiteral("Aufbereiten für Auswertung"));
    picture_->setObjectName(QStringLiteral("Image1"));
    title_->setObjectName(QStringLiteral("Titel"));
    title_->setFont(arialFont(16, true));
    for (int i = 0; i < 3; ++i) {
        lines_[i]->setObjectName(QStringLiteral("Zeile%1").arg(i + 1));
        lines_[i]->setFont(arialFont(13, false));
        lines_[i]->setMinimumWidth(360);
    }
    cancel_->setObjectName(QStringLiteral("BitBtn1"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(picture_, 0, 0, 4, 1, Qt::AlignTop);
    layout->addWidget(title_, 0, 1);
    for (int i = 0; i < 3; ++i) {
        layout->addWidget(lines_[i], i + 1, 1);
    }
    layout->addWidget(cancel_, 4, 1, Qt::AlignRight);
    // OnCancel is looked up at the click, so it may be set after the window is built. The button
    // does not close the window by itself.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (OnCancel) {
            OnCancel();
        }
    });
    foundation::dialogs::attachFormTranslator(this, QStringLiteral("TfrmAuswerteStatus"));

    if (foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify()) {
        // The old handler must be fetched before SetOnStatus replaces it, as the destructor hands
        // it back.
        previousHandler_ = hub->OnStatus();
        hub->SetOnStatus([this](std::uint16_t code) { Call(code); });
    }
    for (QLabel* l : lines_) {
        l->clear();
    }
    const FrameSource& source =
        frameSource() ? frameSource() : FrameSource(&foundation::dialogs::TfrmPrinterStatus::worldFrame);
    // Missing pictures are stored as null too, so frames_ has 26 entries and picture n sits at
    // index n - 1.
    for (int i = 1; i <= kFrameCount; ++i) {
        frames_.push_back(source(QStringLiteral("WORLD%1").arg(i)));
    }
    if (!frames_.front().isNull()) {
        picture_->setFixedSize(frames_.front().size());
    }
    // The picture where the last window stopped, until the first step moves it on.
    const QPixmap& first = frames_[static_cast<std::size_t>(std::clamp(g_frame, 1, kFrameCount) - 1)];
    if (!first.isNull()) {
        picture_->setPixmap(first);
    }
    foundation::dialogs::centreOnScreen(this);
    timerEnd_ = now() + kTickMs;
}

TfrmAuswerteStatus::~TfrmAuswerteStatus() {
    frames_.clear();
    if (foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify()) {
        hub->SetOnStatus(previousHandler_);
    }
}

QLabel* TfrmAuswerteStatus::line(int n) const {
    return n >= 1 && n <= 3 ? lines_[n - 1] : title_;
}

void TfrmAuswerteStatus::SetCapt(int n, const QString& text) {
    QLabel* target = line(n);
    target->setText(text);
    // repaint draws the text at once, and processEvents lets waiting clicks through while the
    // caller is busy. OnCancel can therefore run before SetCapt returns.
    target->repaint();
    QCoreApplication::processEvents();
}

void TfrmAuswerteStatus::Call(std::uint16_t) {
    const std::int64_t t = now();
    if (t >= timerEnd_) {
        Animate();
        // The next term counts from this call, not from the old one, so a long pause is not
        // followed by a burst of pictures: with the term at 1055, a call at 1040 does nothing and
        // one at 1200 sets it to 1255.
        timerEnd_ = t + kTickMs;
    }
}

// Shows the current picture first and then picks the next: after 26 comes 1, and with "WORLD2"
// missing, 1 is followed by 3. The search is limited to 26 tries so that it ends even when no
// picture exists.
void TfrmAuswerteStatus::Animate() {
    const QPixmap& frame = frames_[static_cast<std::size_t>(std::clamp(g_frame, 1, kFrameCount) - 1)];
    if (!frame.isNull()) {
        picture_->setPixmap(frame);
        picture_->repaint();
    }
    // The next picture that exists; with none at all the number simply moves on.
    for (int tries = 0; tries < kFrameCount; ++tries) {
        g_frame = g_frame >= kFrameCount ? 1 : g_frame + 1;
        if (!frames_[static_cast<std::size_t>(g_frame - 1)].isNull()) {
            break;
        }
    }
}

int TfrmAuswerteStatus::frameNumber() {
    return g_frame;
}

// The constructor reads the source once, so a new one affects windows built afterwards; a new
// clock counts from the next time query.
void TfrmAuswerteStatus::setFrameSource(FrameSource source) {
    frameSource() = std::move(source);
}

void TfrmAuswerteStatus::setClock(Clock clock) {
    clockOverride() = std::move(clock);
}

}  // namespace reports::print
