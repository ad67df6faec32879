#pragma once
// `TCustomMeridianBarGraph`: the statistics bar diagram (kind 5), the companion a Y/t diagram opens:
// it holds the Y/t diagram's lines but shows one of them, the current line, as three bars (minimum,
// maximum, mean over the time range the Y/t diagram shows). The speed bar's buttons 5 and 6 step to
// the previous and next line. Three bars exist exactly while the diagram has lines; when the
// current line goes, the bars move on to the next line. Stored as window record, line references,
// header record, the 268-byte meridian record (current line, range) and, exactly when the stored
// reference count is above 0, three bar blocks. Main thread only.

#include "diagrams/ui/containers/bar_graph.h"

namespace diagrams::ui {

class TCustomMeridianBarGraph : public TCustomBarGraph {
    Q_OBJECT
public:
    static constexpr int kMeridianRecordSize = 268;

    explicit TCustomMeridianBarGraph(QWidget* parent = nullptr);

    std::int32_t Kennung() const override;
    // 1-based; clamped to the lines present.
    void setNowLine(int number);
    int getNowLine() const { return nowLine_ + 1; }
    std::int32_t fromTime() const { return fromTime_; }
    std::int32_t toTime() const { return toTime_; }
    // Whether the time axis of the Y/t diagram that opened this one counts from zero.
    bool isCallerZeroBased() const;

    void DiaBasisSpeedBarSpeedButtonpressed(int tag) override;
    // Command 2 sets every line's statistics range and recomputes the bars; the range is kept
    // whatever the command.
    bool CmdForMeridianDia(TDiaBasis& caller, int command, std::int32_t from, std::int32_t to,
                           bool zeroBased) override;
    // A new value sets the range to all data of the line that received it.
    void UpdateForAdded(TDLine& line, std::int32_t first, std::int32_t last) override;
    // The bars show the statistics of the range again, over the samples the measurement left.
    void BeendeMessung() override;
    void DataDeleted();
    QString GetHint(QPoint pos) const override;

    void InitAddALine() override;
    bool AddALine(TDLine* line, int* count = nullptr) override;
    void deleteALine(TDLine* line) override;
    void DoneAddALine() override;
    void SaveLineDatas(QIODevice& stream) override;
    void SaveToFile(QIODevice& stream) override;
    bool LoadFromFile(QIODevice& stream) override;

protected:
    bool freesItemsWithoutLine() const override { return false; }

private:
    void recompute();
    void buildBars();
    void freeBars();
    // Skips one stored bar block (its reference block has a computable size); false when cut.
    static bool skipBarBlock(QIODevice& stream);

    std::int16_t nowLine_ = -1;
    std::int32_t fromTime_;
    std::int32_t toTime_;
};

using TMeridianBarGraph = TCustomMeridianBarGraph;

}  // namespace diagrams::ui
