#pragma once
// The status light of the queue window: a small round lamp, green or red, lit or dark.

#include <QColor>
#include <QWidget>

namespace backup::ui {

class StatusLight : public QWidget {
    Q_OBJECT

public:
    explicit StatusLight(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    void setLit(bool lit);
    void toggle() { setLit(!lit_); }
    QColor color() const { return color_; }
    bool lit() const { return lit_; }

    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_ = Qt::green;
    bool lit_ = false;
};

}  // namespace backup::ui
