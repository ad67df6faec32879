#pragma once
// The small window that stays on top while the memories of a network's instruments are read. It
// does not drive the read-out: it listens to the notification hub, shows the two status lines the
// protocol engine publishes there, turns a globe while the engine reports activity (and every 50 ms
// in any case), and offers "&Abbruch" once the engine has a cancel handler. While it exists it is
// the hub's status handler and the receiver of both status texts; afterwards the handler from before
// is back and the text slots are empty.

#include <QDialog>
#include <QPixmap>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;

namespace devconfig::ui {

class TfrmReadingStatus : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFrameCount = 26;
    static constexpr int kTimerMs = 50;
    // A picture by resource name ("WORLD1" ... "WORLD26"); a null picture is a missing one.
    using FrameSource = std::function<QPixmap(const QString& name)>;

    explicit TfrmReadingStatus(QWidget* parent = nullptr);
    ~TfrmReadingStatus() override;

    // The hub's status event: 2 activity (one step per tick at most), 3 a cancel handler exists.
    void Call(std::uint16_t code);
    void MyCapt1(const QString& text);
    void MyCapt2(const QString& text);
    // Line 1, line 2, any other number the title; shown at once.
    void SetCapt(int line, const QString& text);
    // Draws the current frame and moves on to the next one that exists.
    void Animate();

    QPushButton* cancelButton() const { return cancel_; }

    // The frame drawn next, 1 ... 26, shared by every read-out window and kept between read-outs.
    static int frameNumber();
    // Tests: other pictures (nullptr: the program's globe).
    static void setFrameSource(FrameSource source);

private:
    QLabel* imgSpin_;
    QLabel* title_;
    QLabel* line1_;
    QLabel* line2_;
    QPushButton* cancel_;
    QTimer* ownTimer_ = nullptr;  // only without a hub, whose timer pool paces the window otherwise
    int poolTimer_ = -1;
    std::vector<QPixmap> frames_;  // index 0 = "WORLD1"; null where missing
    std::function<void(std::uint16_t)> previousHandler_;
    std::int64_t lastStepTick_ = 0;
};

// The program's window for a read-out, shown without waiting; freed when the last handle goes.
std::shared_ptr<void> showReadingStatus();

}  // namespace devconfig::ui
