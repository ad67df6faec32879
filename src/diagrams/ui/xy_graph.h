#pragma once
// `TXYGraph`: the X/Y diagram (kind code 2, creation index 1). Its first line is the X line: it is not
// drawn but gives every sample of the other lines (the Y lines, each on one of the three value axes)
// its horizontal position, the X line's value at the same second. The horizontal axis is the time
// axis in value mode; there are no data cursors, overview or day-change marks. The stored form is the
// Y/t diagram's record.
//
// New samples are not drawn one notice at a time: when all lines have taken a cycle's values
// (`AllLinesAdded`, on the main thread), each Y line's newest segment is drawn into the cached
// picture. Main thread only.

#include "diagrams/ui/yt_diag.h"

namespace diagrams::ui {

class TXYGraph : public TDiag {
    Q_OBJECT
public:
    explicit TXYGraph(QWidget* parent = nullptr);

    std::int32_t Kennung() const override;
    bool isYTDiaOrChild() const override { return false; }
    bool MayHaveSub() const override { return false; }
    // The first line of the line list, or none.
    TDLine* xLine() const { return xLine_; }

    bool AddALine(TDLine* line, int* count = nullptr) override;
    void DoneAddALine() override;
    void deleteALine(TDLine* line) override;
    bool LoadFromFile(QIODevice& stream) override;

    // The horizontal range over all samples of the X line: round(min - 1) .. round(max + 1), a missing
    // minimum counting as 1 and a missing maximum as 99.
    void FindLowestAndHighest() override;
    void AutoX() override;
    // Every value axis with Y lines over all their samples, rounded outwards to its main interval.
    void AutoY() override;
    // Only a repaint: the range stays.
    void DataDeleted() override;
    void UpdateForAdded(TDLine&, std::int32_t, std::int32_t) override {}
    void UpdateForLineParas(TDLine& line) override;
    void AllLinesAdded() override;
    // Each Y line's newest segment into the cached picture (when the lines are shown and no paint runs).
    void DoDrawLast();

    void DrawTheMarker(int) override {}
    void DrawBothMarker() override {}
    void SetOverViewAn(bool) override {}
    void AddOverview(int) override {}
    // The axis scaling dialog with the used value axes and the horizontal range.
    void WMGetAchsen(int page) override;
    // Why the diagram shows no curve although it has data: every value of the X line lies outside
    // the horizontal range (which follows the X line only through "Autoskalierung X-Achse" or the
    // axis dialog). The text names both ranges and the command; empty when there is nothing to say.
    QString emptyReason() const;

protected:
    const TDLine* horizontalLine() const override { return xLine_; }
    PopupItemRule popupRule(int tag, const PopupState& state) const override {
        return xyPopupRule(tag, state);
    }
    void refreshMarker() override {}
    void DrawLines(QPainter* painter) override;
    // "< unit >" of the X line, the unit cut to 8 characters.
    void DrawXEinheit(QPainter* painter, int x, int y) override;
    void DrawTagesWechsel(QPainter*) override {}

private:
    void readXLine();
    // The minimum and maximum of all the line's samples (markers ignored; kNoValue where none).
    std::pair<double, double> rangeOfAllSamples(TDLine& line);
    // The line's curve against the X line on the painter, or on the print document without one.
    void drawYLine(QPainter* painter, TDLine& line);

    TDLine* xLine_ = nullptr;
};

// Makes creation index 1 the X/Y diagram.
void registerXyDiagram();

}  // namespace diagrams::ui
