#pragma once
// `TSimpleDigiPanel`: the text value panel: the newest value of one line with its unit, under a
// title naming device and channel, the value in the colour of its limit state, both texts in font
// sizes that fill the panel. The text display diagram gives all its panels common sizes (and hears
// through the font-size request when a new text needs smaller ones). It stores nothing beyond the
// window record and the line references. Main thread only.

#include "diagrams/items/square_rules.h"
#include "diagrams/ui/dia_basis.h"

#include <QFont>
#include <QString>

#include <functional>
#include <map>
#include <tuple>

namespace diagrams::ui {

// Text widths measured with the panel's font at a point size. Each width is measured once: fitting
// the sizes tries several for every text at every new size or value, and each measure shapes the
// text.
class PanelTextWidths final : public items::TextWidths {
public:
    explicit PanelTextWidths(const QFont& font) : font_(font) {}
    int width(const QString& text, int pointSize, bool bold) const override;
    // A font other than the one measured with forgets the widths.
    void setFont(const QFont& font);

private:
    QFont font_;
    mutable std::map<std::tuple<QString, int, bool>, int> widths_;
};

class TSimpleDigiPanel : public TDiaBasis {
    Q_OBJECT
public:
    explicit TSimpleDigiPanel(QWidget* parent = nullptr);
    ~TSimpleDigiPanel() override;

    // The largest sizes that let the current texts fit the panel's current size.
    void CalcTextWidths(int& titleSize, int& valueSize) const;
    void setsfh(int size);
    void setlfh(int size);
    int titleFontSize() const { return titleSize_; }
    int valueFontSize() const { return valueSize_; }
    void SetNeedsNewFontSizes(NotifyEvent handler) { needsNewFontSizes_ = std::move(handler); }
    void DoNeedsNewFontSizes();

    void SetZahl(double value);
    void PrepareView(TDLine* line);
    TDLine* ReturnLine() const;
    void GrenzwertVerletzung(TDLine& line, std::uint8_t state) { (void)line, limitState_ = state; }

    QString valueText() const { return valueText_; }
    QString titleText() const { return titleText_; }
    QString unitText() const { return unitText_; }
    std::uint8_t limitState() const { return limitState_; }
    bool online() const { return online_; }
    NotifyEvent clicked;

    QString GetHbText() const override { return {}; }
    void SetHbText(const QString&) override {}
    bool AddALine(TDLine* line, int* count = nullptr) override;
    void deleteALine(TDLine* line) override;
    void UpdateForAdded(TDLine& line, std::int32_t first, std::int32_t last) override;
    void RunConfChanged() override { PrepareView(ReturnLine()); }
    void StartMessung() override;
    void StartSpLesen() override;
    void BeendeMessung() override;
    void MyPaint(QPainter* painter) override;
    bool DrawsFocusFrame() const override { return false; }
    // Where the texts were drawn at the last paint.
    QPoint titleOrigin() const { return titleAt_; }
    QPoint valueOrigin() const { return valueAt_; }

protected:
    void DrawTextFelder(QPainter& painter);
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showNewest(TDLine& line);

    int valueSize_ = 0;
    int titleSize_ = 0;
    std::uint8_t limitState_ = 0;
    QString valueText_;
    QString titleText_;
    QString unitText_;
    int decimals_ = 0;
    bool online_ = true;
    NotifyEvent needsNewFontSizes_;
    QPoint titleAt_;
    QPoint valueAt_;
    mutable PanelTextWidths widths_{QFont()};
};

}  // namespace diagrams::ui
