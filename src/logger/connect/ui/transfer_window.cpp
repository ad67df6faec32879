/*
 * Shows the progress of data transfers in a small window with a title, four lines, two meters and
 * a cancel button for read-outs. It is used in two ways. One shared window, made on demand by
 * getBrannorTrans, is driven from outside by the transfer engine and the system tables. A
 * WindowSession has a window of its own and calls Run, which opens the connection if needed,
 * writes an image from the window's event loop and returns the result. installTransferWindow plugs
 * both into the engine and the table services.
 */
#include "logger/connect/ui/transfer_window.h"

#include "foundation/app/lock_rule.h"
#include "foundation/dialogs/logwin.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/dialogs/trans_meldung.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/text/ui/widget_texts.h"
#include "logger/protocol/image_blocks.h"
#include "logger/protocol/transfer.h"
#include "logger/tables/online_services.h"
#include "platform/event_wait.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <cmath>
#include <memory>

VRG_REGISTER_FORM("logger", logger::connect::TfrmBrannorTrans)

namespace logger::connect {

namespace {

constexpr int kClientWidth = 457;
constexpr int kClientHeight = 88;
// Lines start at 80 to clear the picture, which covers x = 12 to 67; AnpassenAlsNormalProgress
// hides the picture and moves them to 20.
constexpr int kLineLeft = 80;
constexpr int kNormalLeft = 20;
// Colour of the meters' used part: 96C100 in blue-green-red order.
const QColor kMeterColour(0x00, 0xC1, 0x96);

// A total of 0 counts as 1, which avoids dividing by zero. The result is rounded to the nearest
// whole number, halves to the even one in the default mode: 2 of 3 gives 67, 1 of 8 gives 12.
// Values outside 0 to 100 are possible here and are cut by setPercent.
int percentOf(int total, int n) {
    const double t = total == 0 ? 1.0 : double(total);
    return int(std::nearbyint(100.0 / t * n));
}

// 8-byte write steps of an image by its kind code: 6, 10, 4 and 1 blocks of 16.
int writeSteps(int kind) {
    // Example: kind 1 has 10 blocks of 16 steps, so 160 steps or 1280 bytes. Kind 0 and unknown
    // kinds share the default of 96 steps.
    switch (kind) {
        case 1:
            return 160;
        case 2:
            return 64;
        case 3:
            return 16;
        default:
            return 96;
    }
}

}  // namespace

// --- meter ----------------------------------------------------------------------------------------

TransferMeter::TransferMeter(QWidget* parent) : QWidget(parent) {}

void TransferMeter::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    // update() only schedules the painting; callers that need the new value on screen at once call
    // repaint() after it.
    update();
}

// Changes the colour only, so a failed transfer still shows how far it came.
void TransferMeter::setFailed(bool failed) {
    failed_ = failed;
    update();
}

QColor TransferMeter::usedColour() const {
    return failed_ ? QColor(Qt::red) : kMeterColour;
}

void TransferMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, palette().color(QPalette::Button));
    // The integer division rounds the bar down: a meter 453 pixels wide at 50 % gets 226 pixels.
    p.fillRect(QRect(r.left(), r.top(), r.width() * percent_ / 100, r.height()), usedColour());
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(r, Qt::AlignCenter, QStringLiteral("%1 %").arg(percent_));
    // A one-pixel pen draws the right and bottom edges just outside the rectangle's size;
    // shrinking it by one keeps the frame inside the widget.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// --- window ---------------------------------------------------------------------------------------

TfrmBrannorTrans::TfrmBrannorTrans(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBrannorTrans"));
    setWindowTitle(QStringLiteral("Datenübertragung"));
    // With CustomizeWindowHint only the hints listed here apply, so the title bar has no close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kClientWidth, kClientHeight);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Image1"));
    picture_->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48));
    picture_->setGeometry(12, 8, 56, 56);

    const char* names[] = {"Titel", "Zeile1", "Zeile2", "Zeile3", "Zeile4"};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(names[i]));
        // The texts are the callers' messages: the form translation leaves them alone.
        l->setProperty("Tag", foundation::text::ui::kKeepDesignedTexts);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(i == 0 ? 16 : 13);
        f.setBold(i == 0);
        l->setFont(f);
        l->setGeometry(kLineLeft, i == 0 ? 2 : 6 + 13 * i, kClientWidth - kLineLeft - 8, i == 0 ? 20 : 14);
        labels_[std::size_t(i)] = l;
    }

    cancel_ = new QPushButton(QStringLiteral("Abbruch"), this);
    foundation::app::markUsableWhileLocked(*cancel_);  // stopping a transfer is always possible
    cancel_->setObjectName(QStringLiteral("btnAbbruch"));
    cancel_->setGeometry(kClientWidth - 88, 34, 80, 24);
    // The button appears only with PrepareCancelSpLesen, since it ends read-outs and other
    // transfers have no use for it.
    cancel_->setEnabled(false);
    cancel_->hide();
    // engine() is asked at the click and not here, so an engine set later with setEngine is the
    // one whose read-out ends.
    connect(cancel_, &QPushButton::clicked, this, [this] { engine().cancelReadout(); });

    panel1_ = new QFrame(this);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel1_->setFrameShape(QFrame::StyledPanel);
    blockMeter_ = new TransferMeter(panel1_);
    blockMeter_->setObjectName(QStringLiteral("BlockGauge"));
    panel2_ = new QFrame(this);
    panel2_->setObjectName(QStringLiteral("Panel2"));
    panel2_->setFrameShape(QFrame::StyledPanel);
    lineMeter_ = new TransferMeter(panel2_);
    lineMeter_->setObjectName(QStringLiteral("LineGauge"));
    // The panel heights and the hiding of panel2_ have to come before setClientHeight, which
    // stacks the panels by their heights and skips hidden ones.
    panel1_->resize(kClientWidth, 24);
    panel2_->resize(kClientWidth, 16);
    panel2_->hide();
    setClientHeight(kClientHeight);

    (new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmBrannorTrans")))->Loaded();
}

TfrmBrannorTrans::~TfrmBrannorTrans() = default;

// An engine set with setEngine goes first; without one protocol::Trans() serves, so a window also
// works when no engine was given to it.
protocol::TTransfer& TfrmBrannorTrans::engine() const {
    return engine_ ? *engine_ : protocol::Trans();
}

void TfrmBrannorTrans::setClientHeight(int height) {
    setFixedSize(kClientWidth, height);
    // The meters sit at the bottom, the line meter below the block meter.
    int y = height;
    // Stacks from the bottom upwards, hence panel2_ first. At height 96 with two panels of 16,
    // panel2_ lands at y = 80 and panel1_ at 64.
    for (QFrame* panel : {panel2_, panel1_}) {
        // isHidden() asks whether the panel itself was hidden. isVisible() would be false for both
        // panels as long as the window is not shown, and the constructor already needs this
        // layout.
        if (panel->isHidden())
            continue;
        y -= panel->height();
        panel->setGeometry(0, y, kClientWidth, panel->height());
    }
    for (TransferMeter* m : {blockMeter_, lineMeter_})
        m->setGeometry(m->parentWidget()->rect().adjusted(2, 2, -2, -2));
}

// --- texts ----------------------------------------------------------------------------------------

void TfrmBrannorTrans::SetCapt(int index, const QString& text) {
    // Other indexes are ignored; SetMldString relies on this when a text has more than five parts.
    if (index < 0 || index > 4)
        return;
    QLabel* l = labels_[std::size_t(index)];
    QFont f = l->font();
    // Only a title set to the left gets the larger size; a centred title is as large as the lines.
    f.setPointSize(index == 0 && !centreTitle_ ? 12 : 10);
    l->setFont(f);
    l->setText(text);
    if (index == 0) {
        if (centreTitle_) {
            l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            l->setGeometry(0, l->y(), kClientWidth, l->height());
        } else {
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            l->setGeometry(labels_[1]->x(), l->y(), kClientWidth - labels_[1]->x() - 8, l->height());
        }
    }
}

void TfrmBrannorTrans::SetMldString(const QString& text) {
    QString rest = text;
    int index = 0;
    for (;;) {
        int at = rest.indexOf(QStringLiteral("\\N"));
        int length = 2;
        if (at < 0) {
            // A carriage return separates only when no \N is left in the rest, because \N is
            // searched first.
            at = rest.indexOf(QChar(13));
            length = 1;
        }
        if (at < 0)
            break;
        SetCapt(index++, rest.left(at));
        rest.remove(0, at + length);
    }
    SetCapt(index, rest);  // beyond line 4 texts are dropped
}

void TfrmBrannorTrans::SetMldStringCentered(const QString& text) {
    // SetCapt looks at this switch for the title alone, so the lines stay left-aligned. The former
    // value comes back so that later texts are not centred too.
    const bool before = centreTitle_;
    centreTitle_ = true;
    SetMldString(text);
    centreTitle_ = before;
}

void TfrmBrannorTrans::SetFormCaption(const QString& text) {
    setWindowTitle(text);
    repaint();
}

void TfrmBrannorTrans::AnpassenAlsNormalProgress(const QString& caption) {
    picture_->hide();
    for (QLabel* l : labels_)
        l->setGeometry(kNormalLeft, l->y(), kClientWidth - kNormalLeft - 8, l->height());
    setWindowTitle(caption);
}

// index must be 0 to 4; unlike in SetCapt, it is not checked here.
QString TfrmBrannorTrans::caption(int index) const {
    return labels_[std::size_t(index)]->text();
}

void TfrmBrannorTrans::BackUpAndClear() {
    // There is one backup only, so a second call before Restorelt replaces the first. The window
    // title is saved but stays on display.
    Saved s;
    s.caption = windowTitle();
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        s.texts[i] = labels_[i]->text();
        labels_[i]->clear();
    }
    saved_ = s;
    repaint();
}

void TfrmBrannorTrans::Restorelt() {
    // Without a backup nothing changes. The backup is dropped after use, so a second Restorelt
    // does nothing.
    if (!saved_)
        return;
    setWindowTitle(saved_->caption);
    for (std::size_t i = 0; i < labels_.size(); ++i)
        labels_[i]->setText(saved_->texts[i]);
    saved_.reset();
    repaint();
}

// --- progress -------------------------------------------------------------------------------------

void TfrmBrannorTrans::InitializeGetBlocks(int total) {
    // The total has to be set before the first ProgressgetBlocks call, which computes the
    // percentage from it.
    blockTotal_ = total;
    panel1_->show();
    // The height stays the same; the call is there to place the panels again, as panel1_ may have
    // been hidden until now.
    setClientHeight(height());
    ProgressgetBlocks(0);
}

void TfrmBrannorTrans::ProgressgetBlocks(int n) {
    blockMeter_->setPercent(percentOf(blockTotal_, n));
    // repaint() draws at once, without waiting for the event loop to get its turn.
    blockMeter_->repaint();
}

void TfrmBrannorTrans::InitializeGetLines(int total) {
    lineTotal_ = total;
    panel2_->show();
    int h = height();
    // The block panel gives up 8 of its 24 pixels and the window grows by 8, which together make
    // the 16 pixels of the line panel. From height 88 it goes to 96, and the block panel keeps its
    // top at y = 64. At a second call the panel is already 16 high and the window does not grow
    // again.
    if (panel1_->height() > 16) {
        panel1_->resize(kClientWidth, 16);
        h += 8;
    }
    setClientHeight(h);
    ProgressgetLines(0);
}

void TfrmBrannorTrans::ProgressgetLines(int n) {
    lineMeter_->setPercent(percentOf(lineTotal_, n));
    lineMeter_->repaint();
}

void TfrmBrannorTrans::MetersUnvisible() {
    // The window keeps its height, leaving the place of the meters empty.
    panel1_->hide();
    panel2_->hide();
}

void TfrmBrannorTrans::SetOnlyMessage(bool on) {
    messageOnly_ = on;
    if (on) {
        panel1_->hide();
        setClientHeight(messageHeight_);
    } else {
        panel1_->show();
        setClientHeight(kClientHeight);
    }
}

void TfrmBrannorTrans::DoubleHeight() {
    // Sets a value that SetOnlyMessage(true) reads; the window itself is not resized here, so this
    // call has to come first.
    messageHeight_ = 80;
}

void TfrmBrannorTrans::repaintNow() {
    repaint();
}

// --- cancel ---------------------------------------------------------------------------------------

void TfrmBrannorTrans::PrepareCancelSpLesen() {
    cancel_->setEnabled(true);
    cancel_->show();
}

void TfrmBrannorTrans::EndPrepareCancelSpLesen() {
    // The button is only disabled and stays visible, so the layout does not change when the
    // read-out ends.
    cancel_->setEnabled(false);
}

// --- job runner -----------------------------------------------------------------------------------

int TfrmBrannorTrans::Run() {
    // setCanId and setImage have to come before Run. Without them the result is 2, the same code
    // as for a failed write, and the connection is not touched.
    if (canId_ == -1 || !image_)
        return 2;
    protocol::TTransfer& e = engine();
    // Remembers whether the connection was open before, because Run closes only what it opened
    // itself.
    wasOpen_ = e.GetSingleOpen(connection_);
    if (!wasOpen_) {
        e.OpenShouldHandleExceptions(true);
        e.SetSingleOpen(connection_, true);
        // Whether the opening worked is learned by asking for the state again; a connection that
        // is still closed ends the job before the window appears.
        if (!e.GetSingleOpen(connection_))
            return 2;
    }
    // The write starts from the window's own event loop, once the window is shown.
    QMetaObject::invokeMethod(
        this, [this] { write(); }, Qt::QueuedConnection);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // exec() runs the loop that delivers the queued write(), and returns the code that write()
    // passes to done().
    const int result = exec();
    if (!wasOpen_)
        e.SetSingleOpen(connection_, false);
    return result;
}

// Step -1 reports a failure: the meter turns red and keeps its last percentage. Another step makes
// it normal again; step 40 of an image of kind 1 gives 40 of 160, so 25 %.
void TfrmBrannorTrans::imageProgress(int step) {
    if (step == -1) {
        blockMeter_->setFailed(true);
    } else {
        blockMeter_->setFailed(false);
        blockMeter_->setPercent(percentOf(writeSteps(image_ ? image_->getMIxonTyp() : 0), step));
    }
    blockMeter_->repaint();
}

void TfrmBrannorTrans::write() {
    protocol::TTransfer& e = engine();
    e.setImageProgress([this](protocol::TTransfer&, int step) { imageProgress(step); });
    protocol::packImage(*image_, e.blockBuffer());
    const bool ok = e.IxonSendE2(canId_, *image_);
    // The callback holds a pointer to this window, so it is removed once the send is over; the
    // engine may live longer than the window.
    e.setImageProgress({});
    // Only a successful write is followed by the waiting time; a failure closes the window at
    // once.
    if (ok)
        platform::waitTicks(platform::secondsToTicks(waitSeconds_));
    done(ok ? 1 : 2);
}

// --- shared window --------------------------------------------------------------------------------

namespace {
// The QPointer becomes null by itself when the window is deleted, wherever that happens. The
// functions below can therefore test it instead of keeping a flag.
QPointer<TfrmBrannorTrans>& shared() {
    static QPointer<TfrmBrannorTrans> window;
    return window;
}
// The engine whose read-outs the shared window's cancel button ends (installTransferWindow).
protocol::TTransfer* sharedEngine = nullptr;
}  // namespace

// The two flags count only when the window is made; an existing window is returned as it is, with
// its present texts, height and visibility.
TfrmBrannorTrans* getBrannorTrans(bool messageOnly, bool doubleHeight) {
    if (!shared()) {
        auto* w = new TfrmBrannorTrans;
        w->setEngine(sharedEngine);
        if (messageOnly) {
            // The height has to be chosen before SetOnlyMessage, which applies it.
            if (doubleHeight)
                w->DoubleHeight();
            w->SetOnlyMessage(true);
        }
        w->blockMeter()->setPercent(0);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            w->move(screen->availableGeometry().center() - w->rect().center());
        w->show();
        shared() = w;
    }
    return shared();
}

// Returns null when there is no shared window; unlike getBrannorTrans it does not make one.
TfrmBrannorTrans* existingBrannorTrans() {
    return shared();
}

void DestroyBrannorTrans() {
    if (TfrmBrannorTrans* w = shared()) {
        w->hide();
        // The deletion also clears the shared pointer, so the next getBrannorTrans starts with a
        // fresh window.
        delete w;
    }
}

void HideBrannorTrans() {
    if (TfrmBrannorTrans* w = shared())
        w->hide();
}

void BackUpAndClearBrannorTrans() {
    if (TfrmBrannorTrans* w = shared())
        w->BackUpAndClear();
}

void RestoreBrannorTrans() {
    if (TfrmBrannorTrans* w = shared())
        w->Restorelt();
}

// --- display programming --------------------------------------------------------------------------

namespace {
// A programming session with its own window, independent of the shared one. The window lives as
// long as the session and can serve several runs one after the other, each with its own target,
// image and message.
class WindowSession : public tables::DisplayProgrammingSession {
public:
    int Run(std::int32_t canId, const images::TIxon200& image, const QString& message,
            std::int32_t connectionHandle) override {
        window_.setEngine(&tables::networkEngine());
        window_.setCanId(canId);
        window_.setImage(&image);
        window_.SetConnectionHandle(connectionHandle);
        window_.SetMldString(message);
        const int result = window_.Run();
        // The image belongs to the caller and is only borrowed for this run; clearing the pointer
        // keeps the window from holding it any longer.
        window_.setImage(nullptr);
        return result;
    }

private:
    TfrmBrannorTrans window_;
};
}  // namespace

std::unique_ptr<tables::DisplayProgrammingSession> BrannorTransProgrammer::openSession() {
    return std::make_unique<WindowSession>();
}

namespace {
// The shared window as the system tables' network-wide operations use it.
class SharedWindowForTables : public tables::SharedTransferWindow {
public:
    // Calls that put something into the window go through getBrannorTrans and so make it if it is
    // missing. Saving, restoring, hiding and destroying do nothing without a window.
    void open() override { getBrannorTrans(false, false); }
    void setCaption(const QString& caption) override { getBrannorTrans()->SetFormCaption(caption); }
    void showCentered(const QString& text) override { getBrannorTrans()->SetMldStringCentered(text); }
    void backUpAndClear() override { BackUpAndClearBrannorTrans(); }
    void restore() override { RestoreBrannorTrans(); }
    void hide() override { HideBrannorTrans(); }
    void destroy() override { DestroyBrannorTrans(); }
    void prepareCancelReadout() override { getBrannorTrans()->PrepareCancelSpLesen(); }
    void endPrepareCancelReadout() override {
        // Only an existing window is used, so ending the cancel phase after the window was
        // destroyed does not open a new one.
        if (TfrmBrannorTrans* w = existingBrannorTrans())
            w->EndPrepareCancelSpLesen();
    }
};
}  // namespace

namespace {
// The message window of the programming for measuring on its own: title and lines only, no "Stop Scan"
// (the programming has nothing to stop), from its start to its end.
class ProgrammingMessageWindow final : public protocol::TransferDisplay {
public:
    ProgrammingMessageWindow() { window_.unSetStopScan(); }
    void SetMldString(const QString& text) override { window_.SetMldString(text); }
    void InitializeGetBlocks(int) override {}
    void ProgressgetBlocks(int) override {}
    void repaintNow() override { window_.repaint(); }

private:
    foundation::dialogs::TfrmTransMeldung window_;
};
}  // namespace

void installTransferWindow(protocol::TTransfer& engine) {
    // Only the address is kept, so the engine has to live as long as the shared window may use it.
    sharedEngine = &engine;
    // A shared window made earlier took the engine that was set at that time, so it is switched
    // over here.
    if (TfrmBrannorTrans* w = shared())
        w->setEngine(&engine);
    // The engine gets a function instead of a window; the window is made only when the engine
    // first asks for it.
    engine.setSharedTransferWindow(
        []() -> protocol::TransferDisplay* { return getBrannorTrans(false, false); });
    engine.setProgramMessageWindow([] { return std::make_unique<ProgrammingMessageWindow>(); });
    // Static, because only the address is handed out and the services use it after this function
    // has returned.
    static BrannorTransProgrammer programmer;
    // A display programmer that is already set stays in place, while the entries of the online
    // services below are replaced.
    if (!tables::networkServices().displays)
        tables::networkServices().displays = &programmer;
    static SharedWindowForTables tablesWindow;
    tables::OnlineServices& online = tables::onlineServices();
    online.window = &tablesWindow;
    // Only Yes gives true; whatever else the box returns counts as a no.
    online.askYesNo = [](const QString& text) {
        return foundation::dialogs::ShowMessageBox(text, foundation::dialogs::mt::Information,
                                                   foundation::dialogs::mb::Yes | foundation::dialogs::mb::No,
                                                   true, 0) == foundation::dialogs::mr::Yes;
    };
    online.showLogWindow = [] { foundation::dialogs::getLogwin(); };
}

}  // namespace logger::connect
