#pragma once
// `TDiaScroll`: the diagram area, a scroll box whose inner area holds the diagram windows. The inner
// area is at least as large as the visible part and grows to hold every diagram. Main thread only.

#include <QScrollArea>

#include <cstdint>

namespace diagrams::ui {

class TMultiDia;

class TDiaScroll : public QScrollArea {
    Q_OBJECT
public:
    // Colour 0x606060 (COLORREF), no manager.
    explicit TDiaScroll(QWidget* parent = nullptr);
    ~TDiaScroll() override;

    TMultiDia* MultiDia = nullptr;
    // The widget the diagrams are children of.
    QWidget* area() const { return area_; }
    void setColour(std::uint32_t colorref);
    bool VertVisible() const;
    bool HorzVisible() const;
    // Both scroll positions to 0.
    void resetit();
    // The inner area takes the size of the visible part or of its diagrams, whichever is larger.
    void updateRange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* area_;
};

}  // namespace diagrams::ui
