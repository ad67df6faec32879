#pragma once
// The transfer message window: a small window that stays on top while instruments are programmed,
// showing a title and up to four lines, with a "Stop Scan" button for the owner's stop handler.

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace foundation::dialogs {

class TfrmTransMeldung : public QDialog {
    Q_OBJECT
public:
    // Shown at once, title and lines empty.
    explicit TfrmTransMeldung(QWidget* parent = nullptr);

    // Index 0 the title, 1 to 4 the lines; other indexes change nothing. The label is repainted at
    // once and waiting events are processed (the caller is a long operation on the main thread).
    void SetCapt(int index, const QString& text);
    // Splits text into the title and the lines: at each backslash-"N" while the rest holds one,
    // otherwise at each carriage return. Pieces beyond the fourth line are not shown.
    void SetMldString(const QString& text);
    void setVariable1String(const QString& text) { SetCapt(3, text); }
    void setVariable2String(const QString& text) { SetCapt(4, text); }
    // Hides "Stop Scan" and shows the window.
    void unSetStopScan();

    // What "Stop Scan" calls; none by default.
    void setOnStop(std::function<void()> handler) { onStop_ = std::move(handler); }

    QLabel* label(int index) const { return labels_.at(index); }
    QPushButton* stopButton() const { return stop_; }

private:
    std::array<QLabel*, 5> labels_{};
    QPushButton* stop_;
    std::function<void()> onStop_;
};

}  // namespace foundation::dialogs
