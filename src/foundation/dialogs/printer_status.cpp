/*
 * Paints a small always-on-top window whose globe keeps turning while a long operation runs. Each
 * window loads its 26 frames once, when built, then takes over the hub's status handler and starts
 * a timer. Both routes end in Animate: the timer while the event loop runs, and onStatus when the
 * busy operation reports progress. The frame number and the drawing flag are shared by all
 * windows, and the list of open windows lets the destructor put the handlers back in the right
 * order.
 */
#include "foundation/dialogs/printer_status.h"

#include "foundation/app/global_notify.h"
#include "foundation/app/timer_pool.h"
#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/form_helpers.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace foundation::dialogs {
namespace {

// Shared by every status window, as one globe turns on however many windows there are.
int g_frame = 1;
// Set while a frame is being painted. A nested Animate, from whichever window, then returns at
// once and leaves the frame number alone.
bool g_drawing = false;

// An empty function stands for the built-in frames, so callers test it before use.
TfrmPrinterStatus::FrameSource& frameSource() {
    static TfrmPrinterStatus::FrameSource source;
    return source;
}

TfrmPrinterStatus::Clock& clockOverride() {
    static TfrmPrinterStatus::Clock clock;
    return clock;
}

// Steady time rather than wall time, so changing the system clock cannot stall or rush the globe.
std::int64_t now() {
    return clockOverride() ? clockOverride()() : app::steadyMilliseconds();
}

// The open status windows, oldest first. Each keeps the handler that was installed before it; a window
// that closes while a younger one is open hands its saved handler on to that one, so the hub ends with
// the handler from before the first window whatever order they close in.
std::vector<TfrmPrinterStatus*>& openWindows() {
    static std::vector<TfrmPrinterStatus*> windows;
    return windows;
}

}  // namespace

TfrmPrinterStatus::TfrmPrinterStatus(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      imgSpin_(new QLabel(this)),
      title_(new QLabel(QStringLiteral("Bitte warten, Diagramm wird gedruckt!"), this)),
      line1_(new QLabel(this)),
      line2_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("frmPrinterStatus"));
    setWindowTitle(QStringLiteral("Druckausgabe"));
    setFixedSize(457, 88);
    imgSpin_->setObjectName(QStringLiteral("ImgSpin"));
    imgSpin_->setGeometry(6, 6, 67, 55);
    imgSpin_->setAttribute(Qt::WA_TranslucentBackground);
    title_->setObjectName(QStringLiteral("Titel"));
    title_->setFont(arialFont(16, true));
    title_->setGeometry(80, 8, 370, 22);
    line1_->setObjectName(QStringLiteral("Zeile1"));
    line1_->setFont(arialFont(13, false));
    line1_->setGeometry(80, 32, 370, 17);
    line2_->setObjectName(QStringLiteral("Zeile2"));
    line2_->setFont(arialFont(13, false));
    line2_->setGeometry(80, 49, 370, 17);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setGeometry(80, 68, 321, 16);
    progress_->setTextVisible(false);
    progress_->hide();
    centreOnScreen(this);
    attachFormTranslator(this, QStringLiteral("TfrmPrinterStatus"));

    // The old handler must be read before the new one is set, or the window would save its own
    // handler as the previous one. The lambda holds a bare this, so the handler must not outlive
    // the window.
    if (app::tGlobalNotifyObject* hub = app::GlobalNotify()) {
        previousHandler_ = hub->OnStatus();
        hub->SetOnStatus([this](std::uint16_t code) { onStatus(code); });
    }
    openWindows().push_back(this);
    line1_->clear();
    line2_->clear();

    // The source is asked only here, so a later setFrameSource affects only windows built
    // afterwards.
    const FrameSource& source = frameSource() ? frameSource() : FrameSource(&TfrmPrinterStatus::worldFrame);
    for (int i = 1; i <= kFrameCount; ++i) {
        frames_.push_back(source(QStringLiteral("WORLD%1").arg(i)));
    }
    // The first frame sets the label size, and Animate scales the others to it.
    if (!frames_.front().isNull()) {
        imgSpin_->resize(frames_.front().size());
    }
    lastFrameAt_ = now();
    timer_->setInterval(kTimerMs);
    connect(timer_, &QTimer::timeout, this, &TfrmPrinterStatus::Animate);
    timer_->start();
}

TfrmPrinterStatus::~TfrmPrinterStatus() {
    timer_->stop();
    frames_.clear();
    auto& windows = openWindows();
    const auto self = std::find(windows.begin(), windows.end(), this);
    if (self != windows.end()) {
        // Only the youngest window has its handler in the hub. With A opened before B, closing A
        // first hands A's saved handler to B, and closing B then installs it. Closing B first puts
        // A's handler back.
        if (self + 1 == windows.end()) {
            if (app::tGlobalNotifyObject* hub = app::GlobalNotify()) {
                hub->SetOnStatus(previousHandler_);
            }
        } else {
            (*(self + 1))->previousHandler_ = previousHandler_;
        }
        windows.erase(self);
    }
}

// repaint draws at once, so the new text shows even while the main thread is too busy to return to
// the event loop.
void TfrmPrinterStatus::SetTitle(const QString& text) {
    title_->setText(text);
    title_->repaint();
}

void TfrmPrinterStatus::setVariable1String(const QString& text) {
    line1_->setText(text);
    line1_->repaint();
}

void TfrmPrinterStatus::setVariable2String(const QString& text) {
    line2_->setText(text);
    line2_->repaint();
}

void TfrmPrinterStatus::SetProgressEnde() {
    progress_->hide();
}

void TfrmPrinterStatus::onStatus(std::uint16_t) {
    const std::int64_t t = now();
    // Reports may come in bursts, so the globe moves at most once per 55 ms from here: a report 30
    // ms after the last counted frame is ignored, one after 60 ms turns it.
    if (t - lastFrameAt_ >= kTickMs) {
        Animate();
        lastFrameAt_ = t;
    }
}

void TfrmPrinterStatus::Animate() {
    if (g_drawing) {
        return;
    }
    g_drawing = true;
    // Frame numbers count from 1 and the vector from 0. The clamp keeps the index inside the
    // vector.
    const QPixmap& frame = frames_[std::clamp(g_frame, 1, kFrameCount) - 1];
    if (!frame.isNull()) {
        imgSpin_->setPixmap(frame.scaled(imgSpin_->size()));
        imgSpin_->repaint();
    }
    // The next frame that exists; with none at all the number simply moves on.
    for (int tries = 0; tries < kFrameCount; ++tries) {
        // After 26 comes 1. If WORLD2 is missing, the number goes from 1 straight to 3. The limit
        // on tries ends the search when no frame exists.
        g_frame = g_frame >= kFrameCount ? 1 : g_frame + 1;
        if (!frames_[g_frame - 1].isNull()) {
            break;
        }
    }
    g_drawing = false;
}

int TfrmPrinterStatus::frameNumber() {
    return g_frame;
}

void TfrmPrinterStatus::setFrameSource(FrameSource source) {
    frameSource() = std::move(source);
}

// The clock is looked up on each reading, so a change also reaches windows already open, whose
// lastFrameAt_ still comes from the former clock.
void TfrmPrinterStatus::setClock(Clock clock) {
    clockOverride() = std::move(clock);
}

QPixmap TfrmPrinterStatus::worldFrame(const QString& name) {
    if (!name.startsWith(QLatin1String("WORLD"))) {
        return {};
    }
    bool ok = false;
    const int n = name.mid(5).toInt(&ok);
    // Names outside WORLD1 to WORLD26 give a null picture, which the window treats as a missing
    // frame.
    if (!ok || n < 1 || n > kFrameCount) {
        return {};
    }
    QPixmap pixmap(67, 55);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF globe(8.5, 2.5, 50, 50);
    painter.setPen(QPen(QColor(0, 60, 130), 1.2));
    painter.setBrush(QColor(70, 140, 220));
    painter.drawEllipse(globe);
    QPainterPath clip;
    clip.addEllipse(globe);
    // Without the clip, the parallels and continents would stick out beyond the disc.
    painter.setClipPath(clip);
    // Meridians that move across the face: one turn in 26 frames.
    const double turn = (n - 1) / static_cast<double>(kFrameCount);
    painter.setBrush(Qt::NoBrush);
    for (int m = 0; m < 6; ++m) {
        // Half the width of a meridian is 25 times |cos|. In frame 1, m = 0 gives 25, the rim
        // itself, and m = 3 gives 0, a straight line down the middle. |cos| repeats after pi, so
        // frame 26 runs smoothly into frame 1.
        const double angle = (turn + m / 6.0) * std::numbers::pi;
        const double half = std::abs(std::cos(angle)) * 25;
        painter.drawEllipse(QPointF(globe.center()), half, 25);
    }
    for (int p = -2; p <= 2; ++p) {
        const double y = globe.center().y() + p * 10;
        painter.drawLine(QPointF(globe.left(), y), QPointF(globe.right(), y));
    }
    // A continent that travels round, so the turning is plain to see.
    const double x = globe.left() + std::fmod(turn * 100.0, 100.0) - 25;
    painter.setBrush(QColor(60, 160, 70));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(x, 14, 18, 22));
    // A second patch 50 to the right. Frame 1 has them at x = -16.5 and 33.5, frame 14 at 33.5 and
    // 83.5, so one comes in on the left as the other leaves on the right.
    painter.drawEllipse(QRectF(x + 100 - 50, 14, 18, 22));
    return pixmap;
}

}  // namespace foundation::dialogs
