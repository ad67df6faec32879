#pragma once
// The printing status window: stays on top while a long print or merge runs on the main thread and
// shows a title, two lines, an optional progress bar and a turning globe. While it is open it is the
// notification hub's status handler, so the globe moves on whenever the operation reports progress;
// when it closes the handler from before comes back.

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QProgressBar;
class QTimer;

namespace foundation::dialogs {

class TfrmPrinterStatus : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFrameCount = 26;
    static constexpr int kTickMs = 55;
    static constexpr int kTimerMs = 50;

    // A picture by resource name ("WORLD1" ... "WORLD26"); a null picture is a missing one.
    using FrameSource = std::function<QPixmap(const QString& name)>;
    // Milliseconds on a steady clock.
    using Clock = std::function<std::int64_t()>;

    explicit TfrmPrinterStatus(QWidget* parent = nullptr);
    ~TfrmPrinterStatus() override;

    void SetTitle(const QString& text);
    void setVariable1String(const QString& text);
    void setVariable2String(const QString& text);
    // Hides the progress bar.
    void SetProgressEnde();
    QProgressBar* progressBar() const { return progress_; }

    // Shows the next frame (nothing while one is being drawn).
    void Animate();

    // The frame shown next, 1 ... 26, shared by all status windows.
    static int frameNumber();
    // Tests: other pictures (nullptr: the program's own) and another clock (nullptr: the steady one).
    static void setFrameSource(FrameSource source);
    static void setClock(Clock clock);
    // The program's own frames: a globe turning once in 26 steps.
    static QPixmap worldFrame(const QString& name);

private:
    void onStatus(std::uint16_t code);

    QLabel* imgSpin_;
    QLabel* title_;
    QLabel* line1_;
    QLabel* line2_;
    QProgressBar* progress_;
    QTimer* timer_;
    std::vector<QPixmap> frames_;  // index 0 = "WORLD1"; null where missing
    std::function<void(std::uint16_t)> previousHandler_;
    std::int64_t lastFrameAt_ = 0;
};

}  // namespace foundation::dialogs
