#pragma once
// The progress window of the diagram printouts ("Aufbereiten für Auswertung"): stays on top while the
// pages are prepared, with a turning globe, a title, three lines and a cancel button. While it is open
// it is the notification hub's status handler, so the globe moves on whenever the preparing code
// reports a step (at most one picture per 55 ms); when it closes the hub gets its previous handler
// back. The picture shown next is kept program-wide, so a new window goes on where the last stopped.

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace reports::print {

class TfrmAuswerteStatus : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFrameCount = 26;
    static constexpr std::int64_t kTickMs = 55;

    // A picture by resource name ("WORLD1" ... "WORLD26"); a null picture is a missing one.
    using FrameSource = std::function<QPixmap(const QString& name)>;
    // Milliseconds on a steady clock.
    using Clock = std::function<std::int64_t()>;

    explicit TfrmAuswerteStatus(QWidget* parent = nullptr);
    ~TfrmAuswerteStatus() override;

    // Line 1, 2 or 3; any other number sets the title. Shown at once.
    void SetCapt(int line, const QString& text);
    void setVariable1String(const QString& text) { SetCapt(1, text); }
    void setVariable2String(const QString& text) { SetCapt(2, text); }
    void setVariable3String(const QString& text) { SetCapt(3, text); }

    // "&Abbruch" calls it when set.
    std::function<void()> OnCancel;

    // The hooked status event: the next picture once the timer has run out.
    void Call(std::uint16_t code);
    // Shows the next picture, skipping missing ones.
    void Animate();

    QLabel* titleLabel() const { return title_; }
    QLabel* line(int n) const;
    QLabel* picture() const { return picture_; }
    QPushButton* cancelButton() const { return cancel_; }

    // The picture shown next, 1 ... 26.
    static int frameNumber();
    // Tests: other pictures and another clock (nullptr: the program's own).
    static void setFrameSource(FrameSource source);
    static void setClock(Clock clock);

private:
    QLabel* picture_;
    QLabel* title_;
    QLabel* lines_[3];
    QPushButton* cancel_;
    std::vector<QPixmap> frames_;  // index 0 = "WORLD1"; null where missing
    std::function<void(std::uint16_t)> previousHandler_;
    std::int64_t timerEnd_ = 0;
};

}  // namespace reports::print
