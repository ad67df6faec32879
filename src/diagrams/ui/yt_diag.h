#pragma once
// `TDiag`: the Y/t diagram. Data lines drawn as curves over a time axis against up to three value
// axes at the left; each line is attached to one axis (kept by the line under the diagram's handle).
// An axis is used when a line is attached to it; axis 1 also when axes 2 and 3 are unused.
//
// Painting: the whole picture is rendered into a cached image only when something it shows changed
// (window, axes, size, style, lines); a paint event copies the image. New samples during a
// measurement draw only their new segments into the image (`UpdateForAdded`, once per sample notice,
// whatever the batch) and widen a dirty rectangle; the diagram asks for one update per cycle however
// many lines got samples. Where each line's dash pattern stands is the diagram's (DrawCounters).
//
// In the enlarged state (the window fills the diagram area) a legend list below the plot shows a row
// per line. A data cursor marks one time of the plot and fills the legend's value column; in
// two-cursor mode two draggable bars pick two times and the legend becomes a table of the values at
// both and the statistics between them. The cursor marks are painted over the cached picture, so a
// moving cursor never renders the curves.
//
// The mouse changes the view: a dragged rectangle zooms into its times and values (the rectangle is
// painted over the cached picture while it is dragged), a click places the data cursor, a double
// click walks the time axis's zoom ladder (SmartZoom) or opens the axis scaling dialog on an axis.
// Each view change first keeps the previous view on one of two bounded history stacks, from which
// "last view" goes back.
//
// An enlarged diagram shows at its top an overview (`tOverviewDiag`, overview_diag.h): a small Y/t
// diagram over the same lines, scaled to all their data, with the view of this diagram marked as an
// inverted band; a rectangle dragged in it sets this diagram's time window. This diagram creates,
// feeds and frees it, and draws its cached picture over its own (yt_overview.cpp).
//
// Files: yt_diag.cpp (axes, lines, scaling, record), yt_diag_paint.cpp (layout, painting, printing),
// yt_diag_live.cpp (measuring, new samples, local buttons), yt_legend.cpp (legend, enlarged state),
// yt_cursors.cpp (data cursors), yt_zoom.cpp (view history, zoom, axis scaling dialog), yt_mouse.cpp
// (mouse, hints, pop-up menu), yt_overview.cpp (the overview). Main thread only.

#include "diagrams/axis/view_stacks.h"
#include "diagrams/plot/line_drawing.h"
#include "diagrams/ui/dia_with_top.h"
#include "diagrams/ui/time_axis.h"
#include "diagrams/ui/value_axis.h"
#include "diagrams/yt/axis_params.h"
#include "diagrams/yt/legend_layout.h"
#include "diagrams/yt/local_measuring.h"
#include "diagrams/yt/popup_rules.h"
#include "diagrams/yt/yt_follow.h"
#include "diagrams/yt/zoom_rules.h"
#include "platform/message_target.h"

#include <QImage>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <variant>

namespace foundation::controls {
class TExtListBox;
class TMultiDiaSpeedButton;
}  // namespace foundation::controls

namespace foundation::text {
class CatalogueUser;
}  // namespace foundation::text

namespace diagrams::ui {

class AxisScalingDialog;
class TMarkerPanel;

class TDiag : public TDiaWithTop, private LocalMeasuringTarget {
    Q_OBJECT
public:
    explicit TDiag(QWidget* parent = nullptr);
    ~TDiag() override;

    std::int32_t Kennung() const override;
    bool isYTDiaOrChild() const override { return true; }

    // ---- axes and window
    TNeueYAchse& getTYAchse(int axis);
    tNeueXAchse& timeAxis() { return xAxis_; }
    const tNeueXAchse& timeAxis() const { return xAxis_; }
    void getAbzissen(std::int32_t& from, std::int32_t& to) const;
    TimeWindow window() const override;
    // A different window: set, the time-window command reported, repainted. No history entry.
    void setAbzissen(std::int32_t from, std::int32_t to);
    XAxisSet getXAxisSet() const { return xAxis_.getXAxisSet(); }
    void SetXAxisSet(const XAxisSet& settings);
    bool getZeroBased() const { return xAxis_.getZeroBased(); }
    bool getAchseRelativ() const { return xAxis_.getXAxisSet().relative; }
    void SetXAchseRelativ(bool on);
    // Rounded outwards to the axis's main interval; nothing for the no-value marker or no change.
    void setordinaten(int axis, double lower, double upper);
    void setDimension(int axis, std::int32_t unit);
    std::int32_t getDimension(int axis) const;
    // The line's axis 1..3 in this diagram.
    std::uint8_t GetAchse(const TDLine& line) const;
    // Gives the line the value axis 1..3 in this diagram (the settings dialog's axis assignment).
    void setLineAxis(TDLine& line, std::uint8_t axis);
    bool AchseHasLines(int axis) const;
    // used[i]: axis i + 1 is used; lastUsed the highest used axis.
    void BelegeAchsen(std::array<bool, 3>& used, int& lastUsed) const;
    void GetErsteUndLetzteZeit(std::int32_t& first, std::int32_t& last) const;
    int linesOnAxis(int axis) const;

    // ---- appearance
    bool Grid() const { return grid_; }
    void SetGrid(bool on);
    std::uint8_t GridAchse() const { return gridAxis_; }
    void SetGridAchse(std::uint8_t axis);
    std::uint32_t DrawAreaBackColor() const { return area_.backColor; }
    void SetDrawAreaBackColor(std::uint32_t colour);
    std::uint32_t GridColor() const { return gridColour_; }
    void SetGridColor(std::uint32_t colour);
    std::uint8_t GridStyle() const { return gridStyle_; }
    void SetGridStyle(std::uint8_t style);
    bool dayChangeMarks() const { return dayMarks_; }
    void setTagesWechsel(bool on);
    // The label over the day-change marks: the dates of the window's start and end (" - " between
    // them when they differ), or the window end's duration on a relative time axis.
    QString dayChangeLabel() const;
    bool ShouldShowOverView = true;
    bool ShouldShowLegende = true;

    // ---- the overview (yt_overview.cpp)
    // The switch; in the enlarged state (bounds equal to the area) it creates or frees the overview,
    // elsewhere it is only stored.
    virtual void SetOverViewAn(bool on);
    // Not without data, while measuring or when there is one: made from this diagram's lines,
    // frame, header and axes and scaled to all data (invisible during an automatic evaluation).
    virtual void AddOverview(int height);
    // Frees the overview (after the walk that is running, if any) and shows the header again.
    void DelOverView();
    void ShouldHaveOverAndLegende(bool& overview, bool& legend) const;
    void HasOverAndLegende(bool& overview, bool& legend) const;
    // Both strips on or off at a fifth of the height, whatever the state (the printouts use it).
    void AddOverAndLegende(bool overview, bool legend);
    TDiag* overview() const { return qobject_cast<TDiag*>(overviewDiagram()); }
    // The line-list backup, handed on to the overview, which shows the same lines.
    void BackUpLineList() override;
    void restoreBackUpLines() override;
    void destroyBackUp() override;
    int overviewHeight() const { return overviewHeight_; }
    // The client rectangle down to the unit row of the last paint: where the overview draws.
    QRect getRectForOverview() const override;
    // On an overview: the host's view as a band (screen: rows XOR 0x404040; paper: a black frame).
    void zeichneZoomViereck(QPainter* painter) override;
    // The band of the host's view in this overview's pixels; none when it lies outside.
    std::optional<QRect> viewBand() const;
    void PreviewNow() override;
    void StartAutoAuswertung() override;
    void BeendeAutoAuswertung() override;
    bool dataCursorOn() const { return cursorOn_; }
    // ---- data cursors (yt_cursors.cpp), shown in the enlarged state with a legend
    // Off also ends two-cursor mode.
    void SetMarkerAn(bool on);
    // Two-cursor mode: two draggable bars, and the legend becomes the table of both cursors (rebuilt at
    // a fifth of the window height); off frees the bars and forgets both cursor times.
    bool twoCursors() const { return twoCursors_; }
    void SetMarkerAn2(bool on);
    // The single cursor at pixel column x (clamped into the plot), or the two bars and their text.
    virtual void DrawTheMarker(int x);
    virtual void DrawBothMarker();
    // The time of column x, snapped to a whole second (x moves to its column).
    virtual std::int32_t RtTime(std::int16_t& x, std::int32_t kept) const;
    std::int32_t cursorTime() const { return cursorTime_; }
    int cursorColumn() const { return cursorDrawn_ ? cursorColumn_ : -1; }
    QString cursorText() const { return cursorText_; }
    std::int32_t leftCursorTime() const { return leftCursorTime_; }
    std::int32_t rightCursorTime() const { return rightCursorTime_; }
    TMarkerPanel* leftCursorPanel() const { return leftPanel_; }
    TMarkerPanel* rightCursorPanel() const { return rightPanel_; }
    // Bounds changes are ignored while the diagram places its own cursor bars.
    void SetBounds(int left, int top, int width, int height) override;
    std::int32_t reserved1 = -1;
    std::int32_t reserved2 = -2;
    // The empty configuration (code 7 everywhere) until the standard one is read.
    std::array<std::uint8_t, 8> legendConfiguration{7, 7, 7, 7, 7, 7, 7, 7};

    // ---- lines
    void InitAddALine() override;
    bool AddALine(TDLine* line, int* count = nullptr) override;
    // The trend window's way: without the adaptation's mean and local cycle.
    bool TrendAddALine(TDLine* line, int* count = nullptr);
    void DoneAddALine() override;
    void deleteALine(TDLine* line) override;
    // 3: a trend display (the trend window sets it).
    std::uint8_t displayMode = 0;
    // Fired when the user saves a trend.
    NotifyEvent TrendSave;

    // ---- scaling
    virtual void FindLowestAndHighest();
    virtual void AutoX();
    virtual void AutoY();
    // Automatic Y scaling while measuring also takes the statistics with limits.
    virtual bool DoWithGW() const { return false; }
    // After all data were deleted: the window starts at 0 with its length kept.
    virtual void DataDeleted();
    // After lines moved between axes: a used axis whose unit is chosen automatically takes its first
    // line's unit; an unused one has none. OnSetDimension hears each.
    void MakeAchsenAttachment();
    std::function<void(TDiag& sender, std::int32_t unit, int axis)> OnSetDimension;
    // Keeps and puts back the time axis, the three value axes and the overview and legend switches.
    void BackUpView();
    void RestoreView();
    // The target (a Y/t diagram or one derived from it) takes this one's lines, frame, header,
    // drawing area, grid and the two reserved values.
    void CopyToDia(TDiaBasis& target) const override;
    // A line's colour or style changed: the picture is drawn again.
    virtual void UpdateForLineParas(TDLine& line);
    const tXStack& XBackupStack() const { return xStack_; }
    const tYStack& YBackupStack() const { return yStack_; }

    // ---- view history and zoom (yt_zoom.cpp)
    // After a zoom or a scaling change of the time axis, with the new settings.
    std::function<void(TDiag& sender, const XAxisSet& settings)> XAchseChanged;
    // Onto the history unless this is an overview or the diagram is loading.
    void PushX(const XAxisSet& view);
    void PushY(const YView& view);
    YView BackupYAchsen() const;
    // Back to the last Y or X view (nothing when the history is empty).
    void ReCallY();
    void RecallX();
    bool CouldRecallX() const { return xStack_.SomeThingToPop(); }
    bool CouldRecallY() const { return yStack_.SomeThingToPop(); }
    // On: the time axis shows absolute times; off: the data cursor is switched on.
    void SetSmartZoom(bool on);
    bool GetSmartZoom() const { return smartZoom_; }
    // One step of the time axis's zoom ladder around the time of column x: in with the left button.
    void DoSmartZoom(int x, Qt::MouseButton button);
    // A rectangle in client pixels: below 5 pixels a click that places the data cursor, else the
    // view of its times and values (an overview gives them to its main diagram).
    virtual void ZoomToNewRect(int x1, int y1, int x2, int y2);
    // The view a rectangle drawn in source asks for; the value ranges only from this diagram's own.
    void SetNewZoomValues(TDiag& source, std::int32_t from, std::int32_t to,
                          const std::array<double, 3>& lower, const std::array<double, 3>& upper);
    // The zoom rectangle over the picture (white, inverted); drawing the same one again removes it.
    void DrawZoomFrame(int x1, int y1, int x2, int y2);
    std::optional<QRect> zoomFrame() const { return zoomFrame_; }
    bool zoomDragging() const { return zoomDragging_; }
    int overviewRenderCount() const;
    // The axis scaling dialog on a page (0-2 a value axis, 3 the time axis): posted to the diagram's
    // own message target while the system is open.
    static constexpr int kGetAchsenMessage = platform::WM_USER + 136;
    void GetAchsen(int page);
    virtual void WMGetAchsen(int page);
    platform::MessageTarget& messageTarget() { return messages_; }

    // ---- mouse, hints and pop-up menu (yt_mouse.cpp)
    QString GetHint(QPoint pos) const override;
    PopupState popupState();
    // A statistics diagram may be opened for this diagram's window.
    virtual bool MayHaveSub() const { return true; }
    void Preparepopup(QMenu& menu) override;
    // Tag 55: closes the statistics diagram when one exists, else opens it for the time window.
    void HandlePopupMenuBefehl(int tag) override;

    // ---- measuring (yt_diag_live.cpp)
    void StartMessung() override;
    void StartSpLesen() override;
    void BeendeMessung() override;
    void AfterCycle() override;
    void UpdateForAdded(TDLine& line, std::int32_t first, std::int32_t last) override;
    // The work of the all-lines-added event, on the main thread: the legend's refresh.
    virtual void AllLinesAdded() { UpdateLegende(); }
    void TagCom(int tag);
    void UpdateVisibles();
    void CloseOpenChanged();
    bool liveUpdate() const { return liveUpdate_; }
    const LocalMeasuring& localMeasuring() const { return local_; }
    foundation::controls::TMultiDiaSpeedButton* localButton(int tag) const;
    // Indicators 0..5: broken earlier, broken now, upper limit earlier, now, lower limit earlier, now.
    foundation::controls::TMultiDiaSpeedButton* indicator(int i) const;

    // ---- painting and printing (yt_diag_paint.cpp)
    void MyPaint(QPainter* painter) override;
    // The plot rectangle of the last paint.
    QRect plotRect() const { return plot_; }
    // The cached picture (rendered when something shown changed).
    const QImage& plotImage() const { return cache_; }
    // Counts full renders and paint events (tests and the benchmark).
    int renderCount() const { return renders_; }
    int paintCount() const { return paints_; }
    // Marks the picture for a full render and asks for a repaint.
    void invalidatePicture();
    int PrintDiaTyp(int x, int y) override;
    int PrintDiaGrundInfo(int x, int y) override;
    int PrintDiaZusatzInfo(int x, int y) override;

    // ---- legend (yt_legend.cpp)
    // Created in the enlarged state while ShouldShowLegende is on and the diagram has lines.
    void AddLegende();
    void DelLegende();
    foundation::controls::TExtListBox* legend() const { return legend_; }
    void SetLegendeAn(bool on);
    void SetLegendeConfig(const std::array<std::uint8_t, 8>& configuration);
    // After a change of the cursor mode: the legend, when there is one, is made anew.
    void switchNewLegende();
    void UpdateLegendePos();
    bool enlarged() const { return enlarged_; }
    int legendHeight() const { return legendHeight_; }
    // The row painter of the list, and one row on the painter or (null) the print document.
    void LegendeListDrawItem(QPainter& painter, int row, const QRect& rect, bool selected);
    void LowDrawLegendeItem(QPainter* painter, const QRect& rect, TDLine& line, bool selected);
    // The head of the two-cursor table in one row.
    void Draw2MarkerTabellenKopf(QPainter* painter, const QRect& row);
    // Paper: the visible rows of the list (at most its items) in the print document's row height.
    void PrintCalcLegendeHeightWithOutLegende(int& rowHeight, int& rows) const;
    int printedLegendHeight() const;
    // Paper: the legend at the bottom of the area, head first in two-cursor mode.
    void DrawLegendeItems(const QRect& area);
    void OverViewDiaAnschalten(int height) override;
    void OverViewDiaAbschalten() override;
    void DoAfterSetBounds() override;

    // ---- stored form
    void SaveToFile(QIODevice& stream) override;
    bool LoadFromFile(QIODevice& stream) override;
    // The lines' data of from..to, int16 1 and the kind code (unless withoutLines), then the block.
    bool SavePartToFile(QIODevice& stream, std::int32_t from, std::int32_t to, bool withoutLines);
    bool SaveMyLines(QIODevice& stream, std::int32_t from, std::int32_t to);
    AxisParams getAchsenParams() const;
    // Applies a whole record, or nothing: the answer names the field that refused it.
    std::optional<QString> SetAchsenParams(const QByteArray& record);

protected:
    // An overview: no status reports, a handle of the overview counter.
    TDiag(QWidget* parent, bool reportsStatus, std::optional<std::int32_t> handle);
    // The handle under which the lines keep their axis (an overview: its host's).
    virtual std::int32_t axisHandle() const { return getContentsDiahandle(Diahandle); }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The overview diagram (a strip of all data above an enlarged diagram) answers true.
    virtual bool isOverview() const { return false; }
    // Hooks of the parts that come with their own classes.
    virtual void UpdateLegende();
    virtual void refreshMarker();
    virtual void FuerZusatzControlsAnpassen(QRect&) {}
    // After the diagram drew itself: what a derived diagram adds on the screen's picture or on paper.
    virtual void DoAfterPaint(QPainter*) {}
    virtual void PrintDoAfterPaint() {}
    virtual void HintergrundZeichnen(QPainter*) {}
    virtual void DrawLines(QPainter* painter);
    virtual void DrawXEinheit(QPainter* painter, int x, int y);
    // The unit of the horizontal axis in its style: right edge at x (on paper at x - 10), top at y.
    void drawAxisUnit(QPainter* painter, int x, int y, const QString& text);
    virtual void DrawTagesWechsel(QPainter* painter);
    // The drawing parameters of a line on its axis in the last layout.
    void fillParams(const TDLine& line, DrawParams& p) const;
    // The line that gives the horizontal positions instead of the time (an X/Y diagram's X line): it
    // lies on no value axis and has no curve of its own.
    virtual const TDLine* horizontalLine() const { return nullptr; }
    // The pop-up menu's rule for one item in this kind of diagram.
    virtual PopupItemRule popupRule(int tag, const PopupState& state) const { return ytPopupRule(tag, state); }
    // New segments may be drawn straight into the cached picture: the lines are shown, no paint runs
    // and no full render is due.
    bool canDrawIntoPicture() const;
    QImage& cachedPicture();
    // A rectangle of the cached picture changed outside a render: shown at the next turn of the
    // event loop, together with every other change until then.
    void markPictureChanged(const QRect& changed);
    DrawCounters& drawCounters() { return drawCounters_; }
    // Each used value axis rounded outwards around its lowest and highest value (kNoValue: none);
    // true when one changed.
    bool applyAutoRanges(const std::array<double, 3>& low, const std::array<double, 3>& high);
    // The axis scaling dialog on the page, placed at the diagram's corner (kept on the screen) and
    // filled with the used value axes and the horizontal axis; none while no dialog is registered.
    std::unique_ptr<AxisScalingDialog> preparedScalingDialog(int page);
    // The line's statistics window (what its minimum and maximum are taken over).
    void moveStatisticsWindow(TDLine& line, std::uint8_t zeroBased, const TimeWindow& w);

private:
    // LocalMeasuringTarget
    void setWindow(TimeWindow w) override;
    void addGapToLines() override;
    void setLinesRunning(bool running) override;
    bool confirmClear() override;
    void clearLines() override;
    void dataCursorsOff() override;
    void repaintDiagram() override { invalidatePicture(); }

    // yt_diag_lines.cpp: what the diagram changes on its lines.
    bool addLine(TDLine* line, int* count, bool adaptation);
    void applyGrid();
    // AutoX and AutoY of this diagram alone.
    void scaleX();
    void scaleY();
    void reportCommand(int command, std::int32_t a, std::int32_t b);
    void placeMeasuringButtons(int plotTop);
    void createMeasuringButtons();
    void freeMeasuringButtons();
    // Shows or hides the overview around a measurement or a read-out, leaving the need-to-save flag.
    void switchOverviewForMeasuring(bool on);
    void applyButtonStates();
    void flushDirty();
    // The painter that draws new segments into the cached picture, opened at the first of them and
    // shared by the lines and cycles that follow. Reading the picture needs no end of it (a copy of
    // a picture being painted is a deep one); it ends before the picture is rendered anew, replaced
    // or handed to another painter.
    QPainter& livePainter();
    void endLivePainter();
    void paintUnitLabels(QPainter* painter, int y, const std::array<bool, 3>& used);
    // yt_legend.cpp
    LegendPlace legendPlace() const;
    void addLegendItem(TDLine* line);
    void removeLegendItem(const TDLine* line);
    int legendRowOf(const TDLine* line) const;
    TDLine* legendLine(int row) const;
    int legendAverageChar(QPainter* painter) const;
    QString legendCellText(const TDLine& line, LegendCell cell, const TwoCursorValues& row,
                           LimitColour& colour) const;
    double valueAt(const TDLine& line, std::int32_t time) const;
    void freeCursorPanels();
    // yt_cursors.cpp
    bool cursorsShown() const;
    void LeftNewPos(TMarkerPanel& panel, std::int32_t time);
    void RightNewPos(TMarkerPanel& panel, std::int32_t time);
    void cursorMoved(TMarkerPanel& panel, std::int32_t& cursorTime, std::int32_t time);
    void SelectFrameGetArea(QRect& area) const;
    void placeCursorPanel(TMarkerPanel*& panel, std::int32_t& time, bool left);
    void paintCursorState(QPainter& painter);
    void forgetSingleCursor();
    void frameLegend(QPainter& painter);
    // yt_overview.cpp
    // The overview's picture (made anew only when it or what lies under it changed), its band and
    // its zoom rectangle, over this diagram's picture.
    void paintOverview(QPainter& painter);
    void placeOverview();
    // The overview takes this diagram's axes and scales itself to all data.
    void overviewTakesAxes();
    // yt_diag_lines.cpp: the values at both cursors and the statistics between them.
    TwoCursorValues twoCursorValues(TDLine& line) const;
    // yt_zoom.cpp
    ZoomAxes zoomAxes() const;
    void fireNewAbzissen(std::int32_t from, std::int32_t to);
    void fireXAchseChanged();
    void fireZeroBasedChanged(bool zeroBased);
    void removeZoomFrame();
    void paintZoomFrame(QPainter& painter) const;
    // yt_mouse.cpp
    void MouseDown(QMouseEvent& event, bool doubleClick);
    void MouseUp(Qt::MouseButton button, QPoint pos);
    // The used value axis (1-3) under the point, or 0.
    int usedAxisAt(QPoint pos) const;
    bool statisticsDiagramExists();

    struct SavedView {
        XAxisSet time;
        YView axes;
        bool overview = true;
        bool legend = true;
    };
    std::optional<SavedView> savedView_;
    std::array<TNeueYAchse, 3> yAxes_;
    tNeueXAchse xAxis_;
    TDiaFlaeche area_;
    tYStack yStack_;
    tXStack xStack_;
    bool grid_ = true;
    std::uint8_t gridAxis_ = 1;
    std::uint32_t gridColour_ = 0xFF00000F;
    std::uint8_t gridStyle_ = 0;
    bool dayMarks_ = false;
    bool cursorOn_ = true;
    bool twoCursors_ = false;
    std::int32_t cursorTime_ = foundation::time::kInvalidTime;
    std::int32_t leftCursorTime_ = foundation::time::kInvalidTime;
    std::int32_t rightCursorTime_ = foundation::time::kInvalidTime;
    bool cursorDrawn_ = false;
    std::int16_t cursorColumn_ = -1;
    QString cursorText_;
    TMarkerPanel* leftPanel_ = nullptr;
    TMarkerPanel* rightPanel_ = nullptr;
    bool cursorMoving_ = false;
    bool cursorPlacing_ = false;
    foundation::controls::TExtListBox* legend_ = nullptr;
    bool loading_ = false;
    bool wasEmpty_ = false;
    bool firstSampleSeen_ = true;
    bool painting_ = false;
    bool liveUpdate_ = true;
    bool overviewBeforeMeasuring_ = true;
    bool fireWindowEvent_ = true;
    bool smartZoom_ = false;
    bool zoomDragging_ = false;
    ZoomCorners zoomCorners_;
    std::optional<QRect> zoomFrame_;
    QPoint pressPoint_{-1, -1};
    bool pressed_ = false;
    platform::MessageTarget messages_;
    QRect plot_;
    int textHeight_ = 15;
    // The y just below the unit labels in the last screen paint: the bottom of the overview strip.
    int unitRowBottom_ = 0;
    // The host's picture under the overview strip when the overview's picture was made.
    QImage overviewBackground_;
    bool destroying_ = false;
    QImage cache_;
    // Declared after the picture, so that it ends before the picture goes.
    std::unique_ptr<QPainter> livePainter_;
    QRect dirty_;
    DrawCounters drawCounters_;
    // The highest sample index each line had when the diagram last heard of it: a notice that starts
    // at or below it rewrote samples the picture shows (a recalculation, an edit, a merge).
    std::map<const TDLine*, std::int32_t> knownCount_;
    bool flushQueued_ = false;
    int renders_ = 0;
    // The picture and the cursor texts hold words of the program's language: a switch draws them anew.
    std::unique_ptr<foundation::text::CatalogueUser> languageUser_;
    int paints_ = 0;
    LocalMeasuring local_;
    std::array<foundation::controls::TMultiDiaSpeedButton*, 4> buttons_{};
    std::array<foundation::controls::TMultiDiaSpeedButton*, 6> indicators_{};
};

// Registers TDiag as creation index 0 of the manager's kind table.
void registerYtDiagram();

}  // namespace diagrams::ui
