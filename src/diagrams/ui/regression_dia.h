#pragma once
// `tRegressionsDia`: one data line over time like a Y/t diagram, with two draggable cursor bars that
// mark an interval. For the samples in it the diagram fits a least-squares straight line, draws it in
// the line's complementary colour, and shows below the plot the values at both cursors and the slope
// (units per second) rated by the category table of the chosen fat-content class. A title bar over
// the plot names the class; clicking it opens the class choice. The diagram does not follow a
// running measurement.
//
// The bars, the result panels and the title bar are made at the first paint. The results are worked
// out in each paint of the picture (and of the printed diagram); the result panels show the texts of
// the last one. Files: regression_dia.cpp (the window, panels, record), regression_dia_lines.cpp
// (what it asks of its line: snapping, values, the fit). Main thread only.

#include "diagrams/ui/yt_diag.h"
#include "foundation/controls/canvas_panel.h"

#include <array>
#include <functional>
#include <optional>

namespace diagrams::ui {

class TMarkerPanel;

// The title bar: a borderless panel that behaves as a flat button (raised while the mouse is over
// it, lowered while the left button is held on it); its caption is bold.
class tTopPanel : public foundation::controls::TCanvasPanel {
    Q_OBJECT
public:
    enum class Bevel { None, Raised, Lowered };
    explicit tTopPanel(QWidget* parent = nullptr);
    Bevel bevel() const { return bevel_; }
    void setBevel(Bevel bevel);
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Bevel bevel_ = Bevel::None;
    QString caption_;
};

class tRegressionsDia : public TDiag {
    Q_OBJECT
public:
    static constexpr int kResultPanelHeight = 32;
    static constexpr int kTitleBarHeight = 17;

    explicit tRegressionsDia(QWidget* parent = nullptr);

    std::int32_t Kennung() const override;
    void SetBounds(int left, int top, int width, int height) override;
    bool AddALine(TDLine* line, int* count = nullptr) override;
    void StartMessung() override {}
    void StartSpLesen() override {}
    void BeendeMessung() override {}
    void UpdateForAdded(TDLine&, std::int32_t, std::int32_t) override {}
    void Preparepopup(QMenu& menu) override;
    void SaveToFile(QIODevice& stream) override;
    bool LoadFromFile(QIODevice& stream) override;
    // Snaps column x to the sample nearest its time for slope purposes; x moves to that sample.
    std::int32_t RtTime(std::int16_t& x, std::int32_t kept) const override;

    TDLine* regressionLine() const { return line_; }
    std::int32_t leftTime() const { return leftTime_; }
    std::int32_t rightTime() const { return rightTime_; }
    void setCursorTimes(std::int32_t left, std::int32_t right);
    int fatClass() const { return fatClass_; }
    void setFatClass(int fatClass);
    // The class choice the title bar opens (current class in; the chosen class after OK, none on
    // Cancel). The program's dialog by default.
    std::function<std::optional<int>(QWidget* parent, int current)> chooseFatClass;

    // What the last paint worked out.
    struct Results {
        std::array<QString, 2> values;  // earlier cursor, later cursor
        bool slopeShown = false;
        QString slopeText;
        QString ratingText;  // the category line (red)
        std::int32_t earlier = 0;
        std::int32_t later = 0;
        double fitStart = 0;
        double fitEnd = 0;
    };
    const Results& results() const { return results_; }
    TMarkerPanel* leftBar() const { return leftBar_; }
    TMarkerPanel* rightBar() const { return rightBar_; }
    foundation::controls::TCanvasPanel* valuePanel() const { return valuePanel_; }
    foundation::controls::TCanvasPanel* slopePanel() const { return slopePanel_; }
    tTopPanel* titleBar() const { return titleBar_; }

protected:
    void FuerZusatzControlsAnpassen(QRect& plot) override;
    void DoAfterPaint(QPainter* painter) override;
    void PrintDoAfterPaint() override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void createPanels();
    void placePanels();
    void placeBars();
    void placeBar(TMarkerPanel* bar, std::int32_t& time, bool left);
    void barMoved(std::int32_t& time, std::int32_t newTime);
    void titleBarClicked();
    // The texts and the fit of the interval; the fit is drawn on the painter or (null) the paper.
    void workOutResults(QPainter* painter);
    void paintValuePanel(QPainter& painter, const QRect& area) const;
    void paintSlopePanel(QPainter& painter, const QRect& area) const;
    void printResults();
    // regression_dia_lines.cpp
    QString valueText(std::int32_t time) const;
    QString lineUnit() const;
    struct Fit {
        double slope = 0;
        double start = 0;
        double end = 0;
    };
    std::optional<Fit> fitBetween(std::int32_t earlier, std::int32_t later) const;
    std::int32_t snappedTime(std::int32_t time) const;
    void drawFit(QPainter* painter, const Fit& fit, std::int32_t earlier, std::int32_t later);

    TMarkerPanel* leftBar_ = nullptr;
    TMarkerPanel* rightBar_ = nullptr;
    foundation::controls::TCanvasPanel* valuePanel_ = nullptr;
    foundation::controls::TCanvasPanel* slopePanel_ = nullptr;
    tTopPanel* titleBar_ = nullptr;
    std::int32_t rightTime_;
    std::int32_t leftTime_;
    TDLine* line_ = nullptr;
    int fatClass_ = 0;
    bool barMoving_ = false;
    bool placingBars_ = false;
    Results results_;
};

// Registers tRegressionsDia as creation index 6 of the manager's kind table.
void registerRegressionDiagram();

}  // namespace diagrams::ui
