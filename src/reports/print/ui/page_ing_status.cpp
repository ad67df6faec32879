/*
 * Keeps a progress window alive while the main thread is busy building pages. The builder reports
 * through the notification hub: status codes go to Call, the two texts to the status lines. Since
 * the event loop may not run meanwhile, the texts are repainted at once and waiting events are
 * processed, which also lets the timer and a click on the cancel button through. The constructor
 * takes over the hub's handlers and the destructor releases them.
 */
#include "reports/print/ui/page_ing_status.h"

#include "foundation/app/global_notify.h"
#include "foundation/app/lock_rule.h"
#include "foundation/app/timer_pool.h"
#include "foundation/dialogs/form_helpers.h"
#include "foundation/dialogs/printer_status.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/text/ui/widget_texts.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

VRG_REGISTER_FORM("valuelist", reports::print::TfrmPageIngStatus)

namespace reports::print {

namespace {
// Shared by all windows of this kind, so a new window goes on with the picture where the last one
// stopped.
int g_pageIngFrame = 1;
// The limit applies to pictures requested by status code 2. The timer below calls Animate
// directly, without this check.
constexpr std::int64_t kPageIngTickMs = 55;
constexpr int kPageIngTimerMs = 50;
}  // namespace

TfrmPageIngStatus::TfrmPageIngStatus(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      picture_(new QLabel(this)),
      title_(new QLabel(QStringLiteral("Bitte warten, Seiten werden aufgebaut"), this)),
      line1_(new QLabel(this)),
      line2_(new QLabel(this)),
      cancel_(new QPushButton(QStringLiteral("Abbrechen"), this)),
      timer_(new QTimer(this)) {
    using foundation::dialogs::arialFont;
    setObjectName(QStringLiteral("frmPageIngStatus"));
    foundation::app::markUsableWhileLocked(*cancel_);  // stopping a printout is always possible
    setWindowTitle(QStringLiteral("Listen-Ausdruck"));
    picture_->setObjectName(QStringLiteral("Image1"));
    title_->setObjectName(QStringLiteral("Label1"));
    title_->setFont(arialFont(14, true));
    line1_->setObjectName(QStringLiteral("Label2"));
    line2_->setObjectName(QStringLiteral("Label3"));
    for (QLabel* l : {line1_, line2_}) {
        l->setFont(arialFont(12, false));
        l->setMinimumWidth(320);
    }
    cancel_->setObjectName(QStringLiteral("BitBtn1"));
    // Hidden and disabled until status code 3 arrives.
    cancel_->hide();
    cancel_->setEnabled(false);
    // The status lines are filled while the pages are built: they keep their texts.
    for (QLabel* l : {line1_, line2_})
        l->setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);
    auto* layout = new QGridLayout(this);
    layout->addWidget(picture_, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(title_, 0, 1);
    layout->addWidget(line1_, 1, 1);
    layout->addWidget(line2_, 2, 1);
    layout->addWidget(cancel_, 3, 1, Qt::AlignRight);
    connect(cancel_, &QPushButton::clicked, this, [] {
        if (auto* hub = foundation::app::GlobalNotify())
            hub->UserHasCanceled();
    });

    // Missing pictures are stored as null pixmaps, so that picture n stays at index n - 1.
    for (int i = 1; i <= kPageIngFrameCount; ++i)
        frames_.push_back(
            foundation::dialogs::TfrmPrinterStatus::worldFrame(QStringLiteral("WORLD%1").arg(i)));
    if (!frames_.front().isNull())
        picture_->setFixedSize(frames_.front().size());

    if (auto* hub = foundation::app::GlobalNotify()) {
        // Only the status handler is saved for later; the two text handlers are replaced and end
        // up empty when the window closes.
        previousHandler_ = hub->OnStatus();
        hub->SetOnStatus([this](std::uint16_t code) { Call(code); });
        hub->SetOnVariable1String([this](const QString& t) { setVariable1String(t); });
        hub->SetOnVariable2String([this](const QString& t) { setVariable2String(t); });
    }
    auto* wizard = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmPageIngStatus"));
    wizard->Loaded();
    connect(timer_, &QTimer::timeout, this, [this] { Animate(); });
    timer_->start(kPageIngTimerMs);
    foundation::dialogs::centreOnScreen(this);
    lastTick_ = foundation::app::steadyMilliseconds();
}

TfrmPageIngStatus::~TfrmPageIngStatus() {
    // The installed handlers capture this window, so they must leave the hub before it is gone.
    // When two such windows overlap, the later one must close first, or an old handler would be
    // put back.
    if (auto* hub = foundation::app::GlobalNotify()) {
        hub->SetOnStatus(previousHandler_);
        hub->SetOnVariable1String({});
        hub->SetOnVariable2String({});
    }
}

void TfrmPageIngStatus::setVariable1String(const QString& text) {
    line1_->setText(text);
    line1_->repaint();
    // Lets a cancel click and the animation timer run during page building. Callers must expect
    // other event handlers to run inside this call.
    QCoreApplication::processEvents();
}

void TfrmPageIngStatus::setVariable2String(const QString& text) {
    line2_->setText(text);
    line2_->repaint();
    QCoreApplication::processEvents();
}

void TfrmPageIngStatus::Call(std::uint16_t code) {
    if (code == 2) {
        const std::int64_t now = foundation::app::steadyMilliseconds();
        // With the last tick at 1000 ms, a call at 1040 is ignored and one at 1055 animates. Codes
        // other than 2 and 3 do nothing.
        if (now - lastTick_ >= kPageIngTickMs) {
            Animate();
            lastTick_ = now;
        }
    } else if (code == 3) {
        cancel_->show();
        cancel_->setEnabled(true);
    }
}

void TfrmPageIngStatus::Animate() {
    const QPixmap& frame =
        frames_[static_cast<std::size_t>(std::clamp(g_pageIngFrame, 1, kPageIngFrameCount) - 1)];
    // When the picture is missing, the previous one stays visible.
    if (!frame.isNull()) {
        picture_->setPixmap(frame);
        picture_->update();
    }
    // Moves on to the next picture that exists, going from 26 back to 1: after 5 comes 7 if 6 is
    // missing. The limit ends the search when no picture exists; the number is then back where it
    // began.
    for (int tries = 0; tries < kPageIngFrameCount; ++tries) {
        g_pageIngFrame = g_pageIngFrame >= kPageIngFrameCount ? 1 : g_pageIngFrame + 1;
        if (!frames_[static_cast<std::size_t>(g_pageIngFrame - 1)].isNull())
            break;
    }
}

int TfrmPageIngStatus::frameNumber() {
    return g_pageIngFrame;
}

}  // namespace reports::print
