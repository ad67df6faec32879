#pragma once
// `TDiaBasis`: the base of every diagram window. A movable panel that shows data lines (kept as
// references with registrations at each line), paints its frame through one paint routine (MyPaint)
// on the screen or on the print document, stays inside its area while the user moves and resizes
// it, can be locked in place, enlarged and restored, reports its status to the notification hub and
// stores itself as the window record and line references.
//
// MyPaint(painter) paints on a widget or an image; MyPaint(nullptr) paints on the current print
// document (printing flag set). Repaint now is update(); the window is never erased before painting.
//
// Files: dia_basis.cpp (lines, state, geometry), dia_basis_paint.cpp (painting, printing, clipboard),
// dia_basis_store.cpp (stored form). Main thread only.

#include "diagrams/line_refs.h"
#include "diagrams/morvenau_params.h"
#include "diagrams/ui/own_basis.h"
#include "diagrams/window_record.h"
#include "reports/print/services.h"

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QIODevice;
class QPainter;

namespace diagrams::ui {

// Every diagram offers the Multi-Plot dialog its first and last sample time.
class TDiaBasis : public TOwnBasis, public reports::print::EvaluationDiagram {
    Q_OBJECT
public:
    using GetAreaEvent = std::function<void(TDiaBasis& sender, AreaRect& area, bool& handled)>;
    using NotifyEvent = std::function<void(TDiaBasis& sender)>;
    using LineEvent = std::function<void(TDiaBasis& sender, int position)>;
    using MovedOrResizedEvent =
        std::function<void(TDiaBasis& sender, std::int32_t handle, const AreaRect& before)>;
    using DiaCommandEvent =
        std::function<bool(TDiaBasis& sender, int command, std::int32_t a, std::int32_t b, bool zeroBased)>;
    using FindCallerEvent = std::function<TDiaBasis*(std::int32_t handle)>;
    using NewAbzissenEvent = std::function<void(TDiaBasis& sender, std::int32_t from, std::int32_t to)>;
    using ZeroBasedChangedEvent = std::function<void(TDiaBasis& sender, bool zeroBased)>;

    // reportsStatus: creation, destruction, visibility and header changes go to the hub (display
    // items and the overview answer false).
    // handle: one from another counter (the overview's), see TOwnBasis.
    explicit TDiaBasis(QWidget* parent = nullptr, bool reportsStatus = true,
                       std::optional<std::int32_t> handle = std::nullopt);
    ~TDiaBasis() override;

    // ---- kind and header
    virtual std::int32_t Kennung() const { return 0; }
    virtual QString GetHbText() const { return {}; }
    virtual void SetHbText(const QString&) {}
    bool ReportStatusChanged() const { return reportsStatus_; }
    virtual bool isYTDiaOrChild() const { return false; }
    virtual std::int32_t getContentsDiahandle(std::int32_t handle) const { return handle; }

    // ---- lines
    virtual bool AddALine(TDLine* line, int* count = nullptr);
    virtual void deleteALine(TDLine* line);
    virtual void InitAddALine() { addingLines_ = true; }
    virtual void DoneAddALine();
    void SettDLineList(const std::vector<TDLine*>& lines);
    const std::vector<TDLine*>& GettDLineList() const { return lines_.lines(); }
    bool isInLineList(const TDLine* line, int& index) const;
    bool gethasLines() const { return !lines_.empty(); }
    bool LinesGotData() const;
    // The containers of display items count their items.
    virtual std::int16_t GetLineCount() const { return static_cast<std::int16_t>(lines_.count()); }
    void getFirstAndLastTime(std::int32_t& first, std::int32_t& last) const override;
    void FreeListe();
    // The target takes this window's lines and frame settings (fields, without the setters' effects).
    virtual void CopyToDia(TDiaBasis& target) const;
    std::int32_t registrationKey() const { return lines_.key(); }
    // Samples first..last of the line were stored (a sample notice; main thread).
    virtual void UpdateForAdded(TDLine&, std::int32_t /*first*/, std::int32_t /*last*/) {}
    virtual void RunConfChanged() {}
    virtual void LineDestroy(TDLine& line) { deleteALine(&line); }
    // The line-list backup while a settings dialog edits the lines (dia_line_backup.cpp): the lines
    // by handle (a line may go meanwhile) and, unless embedded, every line's axis assignments.
    // A Y/t diagram hands each step on to its overview.
    virtual void BackUpLineList();
    virtual void restoreBackUpLines();
    virtual void destroyBackUp();
    bool backupValid() const { return backupValid_; }

    // ---- state
    bool isVisibleFlag() const { return isVisible_; }
    void SetisVisible(bool value);
    virtual void SetNTS(bool value);
    virtual bool NeedToSave() const { return needToSave_; }
    bool focused() const { return focused_; }
    bool measuring() const { return measuring_; }
    virtual void DBasisDoSetFocus(bool value);
    void SetTopMost(bool value);
    virtual void setGesperrt(bool value) { locked_ = value; }
    bool gesperrt() const { return locked_; }
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }
    // `Invalidate`: update() unless inside BeginUpdate.
    void Invalidate();
    virtual void StartMessung();
    virtual void StartSpLesen() { StartMessung(); }
    virtual void BeendeMessung();
    virtual void BeforeCycle() {}
    virtual void AfterCycle() {}
    // An automatic evaluation printout runs (painting suppressed meanwhile).
    virtual void StartAutoAuswertung() { autoEvaluation_ = true; }
    virtual void BeendeAutoAuswertung() { autoEvaluation_ = false; }
    bool autoEvaluation() const { return autoEvaluation_; }

    // ---- geometry
    void SetBounds(int left, int top, int width, int height) override;
    void MySetBounds(int left, int top, int width, int height);
    void SetArea(const AreaRect& area);
    AreaRect GetArea();
    void DoSetArea();
    virtual void MakeLarge();
    void SavePos();
    virtual void restorePos();
    bool posSaved() const { return posSaved_; }
    bool PosAndSizeLocked() const { return posAndSizeLocked_; }
    void SetPosAndSizeLocked(bool value);
    virtual void OverViewDiaAbschalten() {}
    virtual void OverViewDiaAnschalten(int /*height*/) {}
    virtual void DoAfterSetBounds() {}
    std::int16_t initialWidth() const { return initialWidth_; }
    std::int16_t initialHeight() const { return initialHeight_; }
    void setMouseMoveOff(bool value) { mouseMoveOff_ = value; }
    bool mouseMoveOff() const { return mouseMoveOff_; }

    // ---- frame settings (fields of the stored record)
    std::uint32_t BackGroundColor = 0xFF00000F;  // button face
    bool Framed = true;
    std::uint32_t FrameColor = 0;
    std::uint8_t BevelInner = 0;  // 0 none, 1 lowered, 2 raised, 3 space
    std::uint8_t BevelOuter = 2;
    std::int16_t BevelWidth = 1;
    bool Sizeable = true;
    bool Moveable = true;
    bool FreeBitMap = false;
    bool UseBitMap = true;
    bool AreaBound = true;
    bool NoFrame = false;
    // Drawn inside a host window (the overview diagram); its picture must be made anew at the next
    // paint while EmbeddedBackground is set.
    bool Embedded = false;
    bool EmbeddedBackground = true;
    std::int32_t CallerHandle = -1;
    bool IsSubDia = false;
    QString MorvenauPath;
    std::uint8_t MorvenauFlag = 0;
    std::int32_t LocalCycle = 1;
    bool CalcMean = false;
    // The four fields above with the diagram's handle and headers; setting them also hands the mean
    // switch and the local cycle to the lines (dia_basis_morvenau.cpp).
    MorvenauParam getMorvenAuParam() const;
    void setMorvenauParam(const MorvenauParam& param);

    // The diagram pop-up menu the manager gives every diagram; prepared before it opens.
    QPointer<QMenu> PopupMenu;

    // ---- events (set by the manager)
    GetAreaEvent OnGetArea;
    NotifyEvent OnSetBoundCalled;
    MovedOrResizedEvent OnMovedOrResized;
    NotifyEvent OnSetOnTop;
    NotifyEvent OnSetOneLarge;
    NotifyEvent OnDiaDestroy;
    NotifyEvent EndDruck;
    LineEvent LineAdded;
    LineEvent LineDeleted;
    DiaCommandEvent OnDiaCommand;
    FindCallerEvent OnFindCallerDia;
    // Set by a value list window that follows this diagram: its time window changed, its time axis
    // switched between relative and absolute times (fired by the Y/t diagram).
    NewAbzissenEvent OnNewAbzissen;
    ZeroBasedChangedEvent OnZeroBasedChanged;

    // `GetHint`: the hint of a point (none in the base).
    virtual QString GetHint(QPoint) const { return {}; }
    // `ShowHintForUserArea`: the window's hint becomes the hint of the point when it differs.
    void ShowHintForUserArea(QPoint pos);

    // ---- painting and printing
    // The one paint routine: on the painter, or on the print document when it is null.
    virtual void MyPaint(QPainter* painter);
    // What the window shows: MyPaint and the focus frame (PaintOnCanvas) into an image of its size.
    QImage renderImage();
    bool printing() const { return printing_; }
    void PrintOrPreview(bool newPage);
    // The set-up printout of the window from (x, y); the y below it.
    int PrintMessAufbau(int x, int y);
    virtual int PrintDiaTyp(int, int) { return -1; }
    virtual int PrintDiaGrundInfo(int, int) { return -1; }
    virtual int PrintDiaZusatzInfo(int, int) { return -1; }
    void CopyToClipboard();
    // The drawing rectangle inside the insets (`RectAnpassen`).
    virtual QRect RectAnpassen(const QRect& rect, bool withHeader) const;
    virtual QRect GetClientRect() const;
    // The rectangle an overview diagram of this window draws into.
    virtual QRect getRectForOverview() const { return QRect(0, 0, 100, 100); }
    // The view of the host marked on an overview (the painter, or the print document when null).
    virtual void zeichneZoomViereck(QPainter*) {}
    // The drawing onto the print document, then EndDruck.
    virtual void PreviewNow();
    // Screen paint code onto the current print document: recorded, its part `source` fitted into
    // `area` (proportions kept, centred); its texts stay texts. Nothing without a document.
    static void printRecording(const QRect& area, const QRect& source,
                               const std::function<void(QPainter&)>& paint);
    // The overview diagram that mirrors this window (null when none), and an overview's host.
    TDiaBasis* overviewDiagram() const { return overview_; }
    TDiaBasis* hostDiagram() const { return host_; }
    // `Preparepopup`: the base enabling of the diagram pop-up menu (items carry their tag as data).
    virtual void Preparepopup(QMenu& menu);
    // `HandlePopupMenuBefehl`: a pop-up command the window carries out itself (none in the base).
    virtual void HandlePopupMenuBefehl(int /*tag*/) {}
    // Set by the manager: the pop-up menu is about to open on this window (it prepares the menu).
    NotifyEvent OnPopup;
    // `CmdForMeridianDia`: a command for a statistics companion, answered by the companion itself
    // (the meridian bar display); false for every other window.
    virtual bool CmdForMeridianDia(TDiaBasis& /*caller*/, int /*command*/, std::int32_t /*p4*/,
                                   std::int32_t /*p5*/, bool /*p6*/) {
        return false;
    }

    // ---- stored form
    virtual void SaveToFile(QIODevice& stream);
    // False (window unchanged, stream where it was, damage reported) for a cut or damaged block.
    virtual bool LoadFromFile(QIODevice& stream);
    // The line references; the containers of display items write their items instead.
    virtual void SaveLineDatas(QIODevice& stream);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void SetCursor() override;
    void reportStatus(std::uint8_t code, const QString& text, bool flag);
    // A press on a window without the focus asks its owner for it (`OnSetOnTop`), or comes to the front.
    void askForFocus();

    // Draws the frame, bevels and background (screen) or the black frame and file name (paper).
    void paintFrame(QPainter* painter);
    // What the last paintFrame filled with the background colour alone (empty if nothing).
    QRect filledArea() const { return filledArea_; }
    // `FocusFrame3D`.
    static void FocusFrame3D(QPainter& p, const QRect& r, int width, const QColor& bottom, const QColor& top);
    static void Frame3D(QPainter& p, QRect& r, const QColor& top, const QColor& bottom, int width);
    void PaintOnCanvas(QPainter& p);
    // Whether the focused window shows the yellow focus frame.
    virtual bool DrawsFocusFrame() const { return true; }

    // The base blocks read ahead, applied only when everything that follows was read as well.
    struct StoredBase {
        WindowRecord record;
        LineRefsRead refs;
    };
    std::optional<StoredBase> readStoredBase(QIODevice& stream);
    void applyStoredBase(const StoredBase& stored);
    void LoadLineDatas(const LineRefsRead& refs);

    bool printing_ = false;
    bool measuring_ = false;
    bool beforeFirstValue_ = true;
    // The enlarged state (the window fills the diagram area) and the heights of the overview and
    // legend strips it shows.
    bool enlarged_ = false;
    int overviewHeight_ = 0;
    int legendHeight_ = 0;
    // `FOverview` (forgotten by itself when the overview goes) and `FHost`.
    QPointer<TDiaBasis> overview_;
    TDiaBasis* host_ = nullptr;

private:
    DiaLineRefs lines_;
    const bool reportsStatus_;
    bool isVisible_ = true;
    bool needToSave_ = false;
    bool focused_ = false;
    bool locked_ = false;
    bool autoEvaluation_ = false;
    bool addingLines_ = false;
    std::vector<std::int32_t> lineListBackup_;
    bool backupValid_ = false;
    bool mouseMoveOff_ = false;
    bool posAndSizeLocked_ = false;
    bool savedSizeable_ = false;
    bool savedMoveable_ = false;
    bool posSaved_ = false;
    std::int16_t savedPos_[4] = {0, 0, 0, 0};
    std::int16_t initialWidth_ = 450;
    std::int16_t initialHeight_ = 200;
    AreaRect area_;
    bool areaSet_ = false;
    int updateCount_ = 0;
    QImage bitmap_;
    QRect filledArea_;
};

}  // namespace diagrams::ui
