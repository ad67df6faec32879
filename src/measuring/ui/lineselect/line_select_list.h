#pragma once
// `TVNLineSelectList`: the list of data lines with check boxes that every dialog choosing lines
// shows (report channel choice, MKT wizard, humidity formula). The dialog hands it the lines that may
// be chosen (`SetSourceLineList`) and its list of chosen lines (`SetDestLineList`); the control works
// on its own copy and writes it back on `ApplyListUpdates`. A unit filter and an `OnFilter` event
// decide which lines are offered, `OnCouldCheckIt` may refuse a check. Above the tree sits the
// fold-away tool bar; the column layout is kept per dialog in the layout store (header_save.h) under
// the layout key: owner class + "TVNLineSelectList" + the control's name (objectName). The owner is
// the window that holds the list; its class name is taken without namespaces ("TfrmKanSelectBericht").
//
// What is shown and kept lives in LineSelectModel (measuring/lineselect), which the tests drive
// without a window. The layout is loaded once the control is loaded (its first show, or `Loaded`)
// and stored when it is destroyed. Main thread only.

#include "foundation/text/ui/language_wizard.h"
#include "measuring/lineselect/header_save.h"
#include "measuring/lineselect/line_select_model.h"
#include "measuring/ui/lineselect/line_list_style.h"
#include "measuring/ui/lineselect/list_glyphs.h"
#include "measuring/ui/lineselect/vn_toolbar.h"

#include <QColor>
#include <QFont>
#include <QFrame>

#include <functional>
#include <memory>

class QTreeView;
class QHeaderView;

namespace measuring::lineselect {

// The form's translator hands the list a language change: its tool bar hints and column headings are
// looked up again through its text event.
class TVNLineSelectList : public QFrame, public foundation::text::ui::WizardLanguageClient {
    Q_OBJECT
public:
    using LineEvent = std::function<void(TVNLineSelectList& sender, TDLine& line)>;
    using CheckedEvent = std::function<void(TVNLineSelectList& sender, TDLine& line, bool isChecked)>;
    using LineQuestion = std::function<bool(TVNLineSelectList& sender, TDLine& line)>;
    using NotifyEvent = std::function<void(TVNLineSelectList& sender)>;
    using GetTextEvent = std::function<QString(int id, const QString& name)>;

    static constexpr const char* kClassName = "TVNLineSelectList";

    explicit TVNLineSelectList(QWidget* parent = nullptr);
    ~TVNLineSelectList() override;

    // --- lists ---
    void SetSourceLineList(const LineList* list) { model_->SetSourceLineList(list); }
    void SetDestLineList(LineList* list) { model_->SetDestLineList(list); }
    void ApplyListUpdates() { model_->ApplyListUpdates(); }
    int GetCheckCount() const { return model_->GetCheckCount(); }
    void InitTreeAndShowCheckState() { model_->InitTreeAndShowCheckState(); }

    // --- events (each runs only when set) ---
    LineEvent OnOneLineClicked;
    LineEvent OnOneLineDblClicked;
    LineEvent OnOneLineChanged;
    CheckedEvent OnOnelineChecked;
    LineQuestion OnCouldCheckIt;
    LineQuestion OnFilter;
    NotifyEvent DestChanged;
    NotifyEvent DiaChanged;  // kept for the dialogs that set it; never raised
    // Every text the control shows is asked for here; setting it re-labels everything at once.
    void SetOnGetText(GetTextEvent handler);
    void Language(foundation::text::ui::TLanguageWizard& wizard, foundation::text::ui::WizardMode mode) override;

    virtual void DoDestchanged(bool changed);
    virtual QString DoGetText(int id, const QString& name) const;
    virtual void BeginUpdate();
    virtual void EndUpdate();

    // --- properties ---
    QString Filter() const { return model_->filterText(); }
    void SetFilter(const QString& text) { model_->setFilterText(text); }
    QChar Delimiter() const { return model_->delimiter(); }
    void SetDelimiter(QChar delimiter) { model_->setDelimiter(delimiter); }
    int ItemHeight() const { return model_->itemHeight(); }
    void SetItemHeight(int height);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool on);
    bool ListHeaderVisible() const;
    void SetListHeaderVisible(bool on);
    THeaderButtonVisibleOptions HeaderButtonVisibleOptions() const { return toolbar_->HeaderButtonVisibleOptions(); }
    void SetHeaderButtonVisibleOptions(THeaderButtonVisibleOptions o) { toolbar_->SetHeaderButtonVisibleOptions(o); }
    int TopDelta() const { return toolbar_->TopDelta(); }
    void SetTopDelta(int value) { toolbar_->SetTopDelta(value); }
    bool ToolbarAutoHide() const { return toolbar_->AutoHide(); }
    void SetToolbarAutoHide(bool on) { toolbar_->SetAutoHide(on); }
    int ToolbarAutoHideInterval() const { return toolbar_->AutoHideInterval(); }
    void SetToolbarAutoHideInterval(int ms) { toolbar_->SetAutoHideInterval(ms); }
    bool ToolbarFlat() const { return toolbar_->ToolbarFlat(); }
    void SetToolbarFlat(bool on) { toolbar_->SetToolbarFlat(on); }
    // The tree's header font ("MS Sans Serif" 11 pixels high until a dialog sets its own) and the tool
    // bar's colour (button face until set).
    QFont HeaderFont() const;
    void SetHeaderFont(const QFont& font);
    QColor ToolbarColor() const;
    void SetToolbarColor(const QColor& color);
    // The tree's check boxes (the program style's own until a dialog sets another) and its column
    // headings (flat buttons until set).
    CheckImage CheckImageKind() const { return style_->checkImage; }
    void SetCheckImageKind(CheckImage kind);
    HeaderStyle ColumnHeaderStyle() const { return style_->headerStyle; }
    void SetColumnHeaderStyle(HeaderStyle style);
    const TCustomListGlyphs& ListGlyphs() const { return *glyphs_; }
    // Copies the glyphs into the tool bar.
    void SetListGlyphs(const TCustomListGlyphs& glyphs) { *glyphs_ = glyphs; }

    // --- the tool bar's commands ---
    void SelectAll();
    void CheckAllSelected();
    void UnCheckAllSelected();
    void ShowHeaderClick();
    void SetAsStandard();
    void ResetToStandard();
    void ResetSorting();

    // --- column layout ---
    QString layoutKey() const { return layoutKey_; }
    // The after-load step: folds or unfolds the tool bar and loads the column layout. Runs once, at
    // the first show unless the owner calls it earlier.
    void Loaded();
    bool layoutLoaded() const { return loaded_; }

    QTreeView* tree() const { return tree_; }
    TVNToolbar* toolbar() const { return toolbar_; }
    LineSelectModel* model() const { return model_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    class HeaderLayout;

    void buildTree();
    void wireToolbar();
    void updateLayoutKey();
    void registerWithLayoutStore();
    void loadLayout();
    void relabelColumns();
    void sortAsHeaderSays();
    void headingClicked(int section);
    void lineEvent(const LineEvent& event, int row);
    std::vector<int> selectedRows() const;
    void checkSelected(bool checked);

    LineSelectModel* model_;
    TVNToolbar* toolbar_;
    QTreeView* tree_;
    LineListStyle* style_;
    std::unique_ptr<TCustomListGlyphs> glyphs_;
    std::unique_ptr<HeaderLayout> headerLayout_;
    GetTextEvent onGetText_;
    QString layoutKey_;
    bool multiSelect_ = true;
    bool loaded_ = false;
    bool loadingLayout_ = false;
    bool selectingAll_ = false;
};

}  // namespace measuring::lineselect
