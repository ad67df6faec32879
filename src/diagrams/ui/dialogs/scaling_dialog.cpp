/*
 * Keeps copies of the axis settings in y_ and x_ and lets the user edit them; a wrapper at the end
 * hands the dialog to diagrams and bars. The setters only store into the copies; showing the
 * dialog runs EndAssign, which enables the tabs and fills them. From then on handlers and
 * validators write accepted input straight into the copies. The getters therefore return edited
 * values even after Cancel, and a caller must look at the result of exec before using them. While
 * filling_ is set the change handlers do nothing, because filling a widget emits the same signals
 * as a user's edit.
 */
#include "diagrams/ui/dialogs/scaling_dialog.h"

#include "diagrams/axis/scaling_input.h"
#include "diagrams/date_masks.h"
#include "diagrams/ui/axis_scaling_dialog.h"
#include "diagrams/ui/dialogs/date_mask_dialog.h"
#include "diagrams/ui/dialogs/dialog_parts.h"
#include "diagrams/ui/items/bar_display.h"
#include "diagrams/window_record.h"
#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/flat_bit_btn.h"
#include "foundation/dialogs/time_spin_edits.h"
#include "foundation/dialogs/validate_edit.h"
#include "foundation/settings/program_folder.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/time/date_mask.h"
#include "foundation/time/markers.h"
#include "foundation/time/rlm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

VRG_REGISTER_FORM("diagrams", diagrams::ui::TfrmSkalierung)

namespace diagrams::ui {

namespace {

namespace fd = foundation::dialogs;
using foundation::time::kNoValue;

// Upper limit for x_.format: a mask taken from the list or from the mask editor is cut to its
// first 30 characters before it is stored.
constexpr int kMaskLength = 30;

// Each mask is shown as the dialog's moment in that mask, followed by the mask in brackets.
class MaskItemDelegate : public QStyledItemDelegate {
public:
    // The moment is copied once, so the previews do not move on while the dialog is open. Only the
    // displayed text is built here; the items keep the bare mask, which itemText and findText rely
    // on when a choice is stored or looked up.
    MaskItemDelegate(std::int32_t moment, QObject* parent) : QStyledItemDelegate(parent), moment_(moment) {}
    QString displayText(const QVariant& value, const QLocale&) const override {
        const QString mask = value.toString();
        return foundation::time::formatDateMask(mask, moment_) + QStringLiteral(" (") + mask +
               QStringLiteral(")");
    }

private:
    std::int32_t moment_;
};

// The text is read as UTF-8 because some captions contain umlauts, such as "wenn möglich"; Latin-1
// would garble them.
QCheckBox* scalingBox(QWidget* parent, const QString& name, const char* text) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(name);
    return box;
}

// The temporary Latin-1 array lives until the end of the full expression, so the pointer is valid
// throughout the namedLabel call, but not after it.
QLabel* scalingLabel(QWidget* parent, const QString& name, const char* text) {
    return namedLabel(name.toLatin1().constData(), text, parent);
}

// Disabled edits and lists show the button face, enabled ones the window colour.
void showGreyed(QWidget* widget, bool enabled) {
    widget->setEnabled(enabled);
    QPalette palette = widget->palette();
    // The colour comes from the application's palette, not from the widget's own, which an earlier
    // call may already have changed. That way enabling a widget again brings back the normal
    // window colour.
    palette.setColor(QPalette::Base, QApplication::palette().color(enabled ? QPalette::Base : QPalette::Button));
    widget->setPalette(palette);
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 appears as 0.3, where 17 digits would
// give 0.30000000000000004. The 'g' form changes to an exponent for very large or small values, so
// 0.00001 becomes 1e-05.
QString axisNumberText(double value) {
    return QString::number(value, 'g', 15);
}

}  // namespace

TfrmSkalierung::TfrmSkalierung(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSkalierung"));
    setWindowTitle(QStringLiteral("Achsenskalierung"));
    setModal(true);
    // Tabs whose axis the caller does not hand in stay disabled.
    for (YAxisSet& y : y_)
        y.upper = kNoValue;
    // The same kind of marker for the X axis: EndAssign treats an end of kMissingTime as "no X
    // axis handed in".
    x_.end = kMissingTime;
    // Must be set before makeTimeTab runs, which passes the value on to the mask list's delegate.
    previewTime_ = foundation::time::rlm().GetMomentanesDatum();

    // Created before the tabs, because makeValueTab and makeTimeTab use it as the parent of their
    // pages. The order of the addTab calls fixes the page numbers: 0 to 2 are the value axes and 3
    // is the X axis.
    notebook_ = new QTabWidget(this);
    notebook_->setObjectName(QStringLiteral("OvcNotebook1"));
    notebook_->addTab(makeValueTab(0), QStringLiteral("Y-Achse &1"));
    notebook_->addTab(makeValueTab(1), QStringLiteral("Y-Achse &2"));
    notebook_->addTab(makeValueTab(2), QStringLiteral("Y-Achse &3"));
    notebook_->addTab(makeTimeTab(), QStringLiteral("&X-Achse"));
    // Set by hand for the first page: the handler below is connected after the tabs are added, so
    // it misses the change to page 0.
    setProperty("HelpContext", kValueAxisHelp);
    connect(notebook_, &QTabWidget::currentChanged, this,
            [this](int page) { setProperty("HelpContext", page == 3 ? kTimeAxisHelp : kValueAxisHelp); });

    QHBoxLayout* buttons =
        okCancelHelpRow(*this, {"OKBtn", "&OK", "CancelBtn", "HelpBtn"}, [this] { OKBtnClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notebook_);
    layout->addLayout(buttons);
    fd::attachFormTranslator(this, QStringLiteral("TfrmSkalierung"));
    // Needs maskList_, which makeTimeTab creates. The selection made here is provisional, since
    // fillTimeTab selects again once the caller's x_.format is known.
    LoadList();
}

// Builds one value tab and gives each number edit a tag of (axis + 1) * 100 plus its field: 0 to 3
// for minimum, maximum, main and auxiliary interval, 5 for the tracking step. The maximum on the
// second tab is thus 201 and its step 205. numberEdit and validateNumber take the tag apart again,
// so all three must change together.
QWidget* TfrmSkalierung::makeValueTab(int axis) {
    ValueTab& tab = valueTabs_[axis];
    tab.page = new QWidget(notebook_);
    const int base = (axis + 1) * 100;
    const QString n = QString::number(axis + 1);
    static const std::array<const char*, 4> kNames{"Min", "Max", "Hpt", "Hlf"};
    static const std::array<const char*, 4> kLabels{"Min.-Wert:", "Max.-Wert:", "Hauptinterval:", "Hilfsinterval:"};
    auto* form = new QFormLayout;
    for (int f = 0; f < 4; ++f) {
        auto* edit = new fd::TValidateEdit(tab.page);
        edit->setObjectName(QStringLiteral("edY%1%2").arg(n, QString::fromLatin1(kNames[f])));
        edit->setProperty("Tag", base + f);
        edit->setOnValidate([this, edit](QObject*, bool& valid) { validateNumber(edit, valid); });
        tab.numbers[f] = edit;
        form->addRow(scalingLabel(tab.page, QStringLiteral("lbY%1%2").arg(n, QString::fromLatin1(kNames[f])), kLabels[f]), edit);
    }
    tab.format = new QComboBox(tab.page);
    tab.format->setObjectName(QStringLiteral("edY%1Fmt").arg(n));
    tab.format->addItems({QStringLiteral("0 Nk-Stellen"), QStringLiteral("1 Nk-Stelle"), QStringLiteral("2 Nk-Stellen"),
                          QStringLiteral("3 Nk-Stellen"), QStringLiteral("4 Nk-Stellen"), QStringLiteral("Exponential")});
    // Connected after addItems on purpose: the first item added to an empty combo box becomes
    // current and would otherwise store format 0. An index of -1 means no selection and is
    // ignored, so the stored format stays.
    connect(tab.format, &QComboBox::currentIndexChanged, this, [this, axis](int index) {
        if (!filling_ && index >= 0)
            y_[axis].format = static_cast<std::int16_t>(index);
    });
    form->addRow(tab.format);
    tab.grid = scalingBox(tab.page, QStringLiteral("EDY%1HlfGrid").arg(n), "Gitter an Hilfsinterval");
    connect(tab.grid, &QCheckBox::toggled, this, [this, axis](bool on) {
        if (!filling_)
            y_[axis].gridAux = on;
    });
    tab.automatic = scalingBox(tab.page, QStringLiteral("Y%1AutoSkal").arg(n), "Achse automatisch skalieren");
    connect(tab.automatic, &QCheckBox::toggled, this, [this, axis](bool on) {
        if (filling_)
            return;
        y_[axis].autoDivision = on;
        showAutomatic(axis);
    });
    tab.tracking = scalingBox(tab.page, QStringLiteral("CheckBox%1").arg(n), "Y-Achsenanpassung während Online-Messung");
    // Uses clicked, not toggled: clicked is not emitted by setChecked, so filling a tab does not
    // spread one axis's tracking state to the other two.
    connect(tab.tracking, &QCheckBox::clicked, this, [this](bool on) { setTracking(on); });
    tab.step = new fd::TValidateEdit(tab.page);
    tab.step->setObjectName(QStringLiteral("vfInt%1").arg(n));
    tab.step->setProperty("Tag", base + 5);
    tab.step->setOnValidate([this, edit = tab.step](QObject*, bool& valid) { validateNumber(edit, valid); });
    form->addRow(tab.grid);
    form->addRow(tab.automatic);
    form->addRow(tab.tracking);
    form->addRow(scalingLabel(tab.page, QStringLiteral("lbY%1Step").arg(n), "Verstellen um:"), tab.step);
    tab.page->setLayout(form);
    return tab.page;
}

// Builds a stack of two pages for the X axis, one with dates and one with plain values. Both
// minimum edits write x_.start and both maximum edits x_.end; fillTimeTab picks the page to fill
// and show from x_.valueAxis.
QWidget* TfrmSkalierung::makeTimeTab() {
    auto* page = new QWidget(notebook_);
    xPages_ = new QStackedWidget(page);

    auto* datePage = new QWidget(xPages_);
    datePage->setObjectName(QStringLiteral("DatePage"));
    dateMin_ = new fd::TDateTimeSpinEdit(datePage);
    dateMin_->setObjectName(QStringLiteral("edXMin"));
    dateMax_ = new fd::TDateTimeSpinEdit(datePage);
    dateMax_->setObjectName(QStringLiteral("edXMax"));
    connect(dateMin_, &fd::TMySpinEdit::OnChange, this, [this] { storeTime(dateMin_, x_.start); });
    connect(dateMax_, &fd::TMySpinEdit::OnChange, this, [this] { storeTime(dateMax_, x_.end); });
    mainInterval_ = new QComboBox(datePage);
    mainInterval_->setObjectName(QStringLiteral("edXHpt"));
    auxInterval_ = new QComboBox(datePage);
    auxInterval_->setObjectName(QStringLiteral("edXHlf"));
    for (QComboBox* list : {mainInterval_, auxInterval_})
        list->addItems(timeIntervalTexts());
    // As with the format list, the handlers are connected after the items are in, so that filling
    // the lists does not overwrite the stored indexes with 0.
    connect(mainInterval_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0)
            x_.mainIndex = static_cast<std::int16_t>(index);
    });
    connect(auxInterval_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0)
            x_.auxIndex = static_cast<std::int16_t>(index);
    });
    maskList_ = new QComboBox(datePage);
    maskList_->setObjectName(QStringLiteral("edXfmt"));
    maskList_->setItemDelegate(new MaskItemDelegate(previewTime_, maskList_));
    connect(maskList_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0)
            x_.format = maskList_->itemText(index).left(kMaskLength);
    });
    auto* editor = new fd::TFlatBitBtn(datePage);
    editor->setObjectName(QStringLiteral("btnMaskEditor"));
    editor->setText(QStringLiteral("..."));
    editor->setToolTip(QStringLiteral("Maskeneditor aufrufen"));
    editor->OnClick = [this](fd::TFlatBitBtn&) { openMaskEditor(); };
    relative_ = scalingBox(datePage, QStringLiteral("cbRelativ"), "Relative Zeitachse");
    xGrid_ = scalingBox(datePage, QStringLiteral("EDXHlfGrid"), "Gitter an Hilfsinterval");
    tenths_ = scalingBox(datePage, QStringLiteral("cbZehntel"), "10tel-Teilstriche zeichnen, wenn möglich");
    hundredths_ = scalingBox(datePage, QStringLiteral("cbHundertstel"), "100tel-Teilstriche zeichnen, wenn möglich");
    xAutomatic_ = scalingBox(datePage, QStringLiteral("XAutoSkal"), "Achse automatisch skalieren");
    // Pairs each box with the XAxisSet member it edits, so one handler serves all five. The
    // refresh that follows has an effect for the automatic box alone and changes nothing after the
    // others.
    const std::array<std::pair<QCheckBox*, bool XAxisSet::*>, 5> flags{{{relative_, &XAxisSet::relative},
                                                                        {xGrid_, &XAxisSet::gridAux},
                                                                        {tenths_, &XAxisSet::tenths},
                                                                        {hundredths_, &XAxisSet::hundredths},
                                                                        {xAutomatic_, &XAxisSet::autoInterval}}};
    for (const auto& [box, field] : flags)
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
            if (filling_)
                return;
            x_.*field = on;
            showTimeAutomatic();
        });
    auto* mask = new QHBoxLayout;
    mask->addWidget(maskList_, 1);
    mask->addWidget(editor);
    auto* dateForm = new QFormLayout(datePage);
    dateForm->addRow(scalingLabel(datePage, QStringLiteral("lbXMin"), "Min:"), dateMin_);
    dateForm->addRow(scalingLabel(datePage, QStringLiteral("lbXMax"), "Max:"), dateMax_);
    dateForm->addRow(scalingLabel(datePage, QStringLiteral("lbXHpt"), "Hauptinterval:"), mainInterval_);
    dateForm->addRow(scalingLabel(datePage, QStringLiteral("lbXHlf"), "Hilfsinterval:"), auxInterval_);
    dateForm->addRow(scalingLabel(datePage, QStringLiteral("lbXFmt"), "Anzeigeformat:"), mask);
    for (QCheckBox* box : {relative_, xGrid_, tenths_, hundredths_, xAutomatic_})
        dateForm->addRow(box);

    auto* valuePage = new QWidget(xPages_);
    valuePage->setObjectName(QStringLiteral("WertPage"));
    valueMin_ = new fd::TMySpinEdit(valuePage);
    valueMin_->setObjectName(QStringLiteral("edXWMin"));
    valueMax_ = new fd::TMySpinEdit(valuePage);
    valueMax_->setObjectName(QStringLiteral("edXWMax"));
    connect(valueMin_, &fd::TMySpinEdit::OnChange, this, [this] { storeTime(valueMin_, x_.start); });
    connect(valueMax_, &fd::TMySpinEdit::OnChange, this, [this] { storeTime(valueMax_, x_.end); });
    auto* valueForm = new QFormLayout(valuePage);
    valueForm->addRow(scalingLabel(valuePage, QStringLiteral("lbXWMin"), "Min:"), valueMin_);
    valueForm->addRow(scalingLabel(valuePage, QStringLiteral("lbXWMax"), "Max:"), valueMax_);

    // The order matters: fillTimeTab selects the date page as index 0 and the value page as index
    // 1.
    xPages_->addWidget(datePage);
    xPages_->addWidget(valuePage);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(xPages_);
    return page;
}

// Stores without touching a widget, so a call made while the dialog is visible shows up only after
// EndAssign. An axis outside 0 to 2 is ignored here, and getYAxisSets answers it with a default
// record.
void TfrmSkalierung::SetYAxisSets(int axis, const YAxisSet& settings) {
    if (axis >= 0 && axis < 3)
        y_[axis] = settings;
}

YAxisSet TfrmSkalierung::getYAxisSets(int axis) const {
    return axis >= 0 && axis < 3 ? y_[axis] : YAxisSet{};
}

// Remembers the incoming relative flag as the reference for OKBtnClick and clears keepWindow, so
// that a 1 read back later stems from this run of the dialog and not from the caller's record.
void TfrmSkalierung::SetXAxisSet(const XAxisSet& settings) {
    x_ = settings;
    relativeIn_ = settings.relative;
    x_.keepWindow = 0;
}

XAxisSet TfrmSkalierung::getXAxisSet() const {
    return x_;
}

// Negative pages fall back to page 0 as well: both -1 and 4 select the first value axis.
void TfrmSkalierung::setAktPage(int page) {
    notebook_->setCurrentIndex(page > 3 || page < 0 ? 0 : page);
}

void TfrmSkalierung::SetEnablePage(int page, bool enabled) {
    if (page >= 0 && page <= 3)
        notebook_->setTabEnabled(page, enabled);
}

// Decides from the markers kNoValue and kMissingTime which axes are present. Running it again is
// harmless: the tabs are filled from the copies, which already hold the accepted edits.
void TfrmSkalierung::EndAssign() {
    for (int axis = 0; axis < 3; ++axis) {
        const bool present = y_[axis].upper != kNoValue;
        SetEnablePage(axis, present);
        if (present)
            fillValueTab(axis);
    }
    const bool timePresent = x_.end != kMissingTime;
    SetEnablePage(3, timePresent);
    if (timePresent)
        fillTimeTab();
}

void TfrmSkalierung::fillValueTab(int axis) {
    filling_ = true;
    ValueTab& tab = valueTabs_[axis];
    const YAxisSet& y = y_[axis];
    const std::array<double, 4> numbers{y.lower, y.upper, y.main, y.aux};
    for (int f = 0; f < 4; ++f)
        tab.numbers[f]->setText(axisNumberText(numbers[f]));
    // A stored format outside the list leaves the combo box without a selection; y_ keeps its
    // value, because the handler is silenced.
    tab.format->setCurrentIndex(y.format);
    tab.grid->setChecked(y.gridAux);
    tab.automatic->setChecked(y.autoDivision);
    tab.tracking->setChecked(y.tracking);
    tab.step->setText(axisNumberText(y.trackingStep));
    showGreyed(tab.step, y.tracking);
    filling_ = false;
    // The toggled handler was silenced during the fill, so the interval edits are enabled or
    // greyed explicitly here.
    showAutomatic(axis);
}

// With automatic division on, the main and auxiliary interval edits (entries 2 and 3) are greyed;
// minimum and maximum stay editable.
void TfrmSkalierung::showAutomatic(int axis) {
    const bool manual = !y_[axis].autoDivision;
    showGreyed(valueTabs_[axis].numbers[2], manual);
    showGreyed(valueTabs_[axis].numbers[3], manual);
}

void TfrmSkalierung::fillTimeTab() {
    filling_ = true;
    if (x_.valueAxis) {
        xPages_->setCurrentIndex(1);
        valueMin_->SetValue(x_.start);
        valueMax_->SetValue(x_.end);
    } else {
        xPages_->setCurrentIndex(0);
        dateMin_->SetValue(x_.start);
        dateMax_->SetValue(x_.end);
        relative_->setChecked(x_.relative);
        mainInterval_->setCurrentIndex(x_.mainIndex);
        auxInterval_->setCurrentIndex(x_.auxIndex);
        // The lookup is exact and case-sensitive, since masks may differ in case alone. A mask
        // missing from the list gives -1: nothing is selected, yet x_.format remains as handed in.
        maskList_->setCurrentIndex(maskList_->findText(x_.format, Qt::MatchFixedString | Qt::MatchCaseSensitive));
        xGrid_->setChecked(x_.gridAux);
        tenths_->setChecked(x_.tenths);
        hundredths_->setChecked(x_.hundredths);
        xAutomatic_->setChecked(x_.autoInterval);
    }
    filling_ = false;
    showTimeAutomatic();
}

void TfrmSkalierung::showTimeAutomatic() {
    showGreyed(mainInterval_, !x_.autoInterval);
    showGreyed(auxInterval_, !x_.autoInterval);
}

// Signals are blocked because filling_ is not set here. Without that, adding the first mask to the
// cleared list would make it current and overwrite x_.format before the last line looks it up.
void TfrmSkalierung::LoadList() {
    const QSignalBlocker quiet(maskList_);
    maskList_->clear();
    maskList_->addItems(loadDateMasks(foundation::settings::returnIniFile()).masks());
    maskList_->setCurrentIndex(maskList_->findText(x_.format, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

// Writes all three copies, including those of axes that were not handed in, and enables or greys
// each step edit to match. Blocking the boxes' signals keeps listeners from seeing these changes
// as separate toggles.
void TfrmSkalierung::setTracking(bool on) {
    for (int axis = 0; axis < 3; ++axis) {
        y_[axis].tracking = on;
        const QSignalBlocker quiet(valueTabs_[axis].tracking);
        valueTabs_[axis].tracking->setChecked(on);
        showGreyed(valueTabs_[axis].step, on);
    }
}

// Reverses the tag scheme: 205 gives axis 1 and field 5, its step edit; 103 gives axis 0 and its
// auxiliary interval. Unused tags such as 104, and those whose axis falls outside 0 to 2, return
// null, so callers must check.
fd::TValidateEdit* TfrmSkalierung::numberEdit(int tag) const {
    const int axis = tag / 100 - 1;
    const int field = tag % 100;
    if (axis < 0 || axis > 2)
        return nullptr;
    if (field == 5)
        return valueTabs_[axis].step;
    return field < 4 ? valueTabs_[axis].numbers[field] : nullptr;
}

// Called by a number edit to judge its text. Text that is not a number is refused before
// storeAxisNumber is called; otherwise that function decides whether the number fits the axis and
// the field named by the tag.
void TfrmSkalierung::validateNumber(fd::TValidateEdit* edit, bool& valid) {
    const int tag = edit->property("Tag").toInt();
    const int axis = tag / 100 - 1;
    const std::optional<double> number = axisNumberFromText(edit->text());
    valid = number && storeAxisNumber(y_[axis], tag, *number);
    // A refused step brings its own tab to the front, so that the user sees the edit concerned.
    if (!valid && tag % 100 == 5)
        notebook_->setCurrentIndex(axis);
}

// Takes the edited member by reference, so the four time and value edits share it. A missing time
// is not stored: the field keeps its last value and the edit gets the focus back. Storing it in
// x_.end would mark the whole axis as absent for EndAssign.
void TfrmSkalierung::storeTime(fd::TMySpinEdit* edit, std::int32_t& field) {
    if (filling_)
        return;
    const std::int32_t value = edit->GetValue();
    if (value == kMissingTime) {
        edit->setFocus();
        return;
    }
    field = value;
}

void TfrmSkalierung::openMaskEditor() {
    TfrmDateTimeSettings editor(this);
    editor.SetSelected(x_.format);
    if (editor.exec() != QDialog::Accepted)
        return;
    const QString chosen = editor.GetSelected();
    x_.format = chosen.left(kMaskLength);
    // The editor may have changed the list, so it is read again. This must follow the assignment
    // above, because LoadList selects the entry that matches x_.format.
    LoadList();
}

void TfrmSkalierung::OKBtnClick() {
    // The edit being typed in checks its text first; a refused text keeps the dialog open.
    if (auto* edit = qobject_cast<fd::TValidateEdit*>(focusWidget()); edit && !edit->leave())
        return;
    // Compares with the state handed in instead of counting clicks: ticking the relative box and
    // clearing it again leaves keepWindow at 0.
    if (x_.relative != relativeIn_)
        x_.keepWindow = 1;
    accept();
}

// Filling happens here, so a caller can use the setters in any order before exec and need not call
// EndAssign itself.
void TfrmSkalierung::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    EndAssign();
}

namespace {

// The Y/t diagram's view of the dialog. The dialog is a child of the diagram: should the diagram go
// while the dialog runs, the dialog goes with it and is not deleted twice.
class ScalingDialogForDiagram final : public AxisScalingDialog {
public:
    explicit ScalingDialogForDiagram(QWidget* owner) : dialog_(new TfrmSkalierung(owner)) {}
    ~ScalingDialogForDiagram() override { delete dialog_.data(); }
    // Once the dialog has gone, the getters return defaults and the setters do nothing, so users
    // of the interface need no check of their own.
    QSize size() const override { return dialog_ ? dialog_->size() : QSize(); }
    void move(QPoint topLeft) override {
        if (dialog_)
            dialog_->move(topLeft);
    }
    void setValueAxis(int index, const YAxisSet& settings) override {
        if (dialog_)
            dialog_->SetYAxisSets(index, settings);
    }
    YAxisSet valueAxis(int index) const override { return dialog_ ? dialog_->getYAxisSets(index) : YAxisSet{}; }
    void setTimeAxis(const XAxisSet& settings) override {
        if (dialog_)
            dialog_->SetXAxisSet(settings);
    }
    XAxisSet timeAxis() const override { return dialog_ ? dialog_->getXAxisSet() : XAxisSet{}; }
    void setPage(int page) override {
        if (dialog_)
            dialog_->setAktPage(page);
    }
    // exec runs its own event loop, in which the owner and with it the dialog can be destroyed.
    // The last test makes true mean both that OK was pressed and that the edited settings can
    // still be read.
    bool execModal() override { return dialog_ && dialog_->exec() == QDialog::Accepted && dialog_; }

private:
    QPointer<TfrmSkalierung> dialog_;
};

}  // namespace

void installAxisScalingDialogs() {
    // The caller owns the returned wrapper, while the dialog inside is also a child of owner;
    // whichever goes first destroys the dialog.
    setAxisScalingDialogMaker(
        [](QWidget* owner) -> std::unique_ptr<AxisScalingDialog> { return std::make_unique<ScalingDialogForDiagram>(owner); });
    // A bar shows one value axis: the first tab, the others disabled.
    TBar::axisDialogOpener() = [](TBar& bar, YAxisSet& settings) {
        ScalingDialogForDiagram dialog(&bar);
        dialog.setValueAxis(0, settings);
        dialog.setPage(0);
        // Returning here leaves settings untouched, both after Cancel and when the bar, as the
        // dialog's parent, was destroyed while the dialog ran.
        if (!dialog.execModal())
            return false;
        settings = dialog.valueAxis(0);
        return true;
    };
}

}  // namespace diagrams::ui
