#pragma once
// TfrmPageIngStatus: the small progress window of the list printouts ("Listen-Ausdruck"). While the
// pages are built it runs the globe animation, shows two status lines and, once the printout installs
// its cancel handler at the notification hub, a cancel button. While it is open it holds the hub's
// status and status-text handlers; it gives the previous status handler back when it closes.

#include <QDialog>
#include <QPixmap>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;

namespace reports::print {

class TfrmPageIngStatus : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPageIngFrameCount = 26;

    explicit TfrmPageIngStatus(QWidget* parent = nullptr);
    ~TfrmPageIngStatus() override;

    void setVariable1String(const QString& text);
    void setVariable2String(const QString& text);

    // The hub's status event: 2 animates (at most once per tick of 55 ms), 3 shows the cancel button.
    void Call(std::uint16_t code);
    // The next existing picture.
    void Animate();

    QLabel* titleLabel() const { return title_; }
    QLabel* line(int n) const { return n == 1 ? line1_ : line2_; }
    QLabel* picture() const { return picture_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The picture shown next, 1 ... 26 (program-wide).
    static int frameNumber();

private:
    QLabel* picture_;
    QLabel* title_;
    QLabel* line1_;
    QLabel* line2_;
    QPushButton* cancel_;
    QTimer* timer_;
    std::vector<QPixmap> frames_;
    std::function<void(std::uint16_t)> previousHandler_;
    std::int64_t lastTick_ = 0;
};

}  // namespace reports::print
