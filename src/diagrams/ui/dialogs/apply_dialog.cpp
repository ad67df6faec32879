/*
 * Lets the user change a diagram's header, its assigned lines and their axes and units in one
 * modal dialog. openDiagramSettings builds it, SetApplyDia binds the diagram, backs up its lines
 * and hooks its events, and exec runs it. Lines, axes, units and the header font change the
 * diagram at once, while title, colours and alignment wait in the dialog until CloseForm writes
 * them. CancelBtnClick restores the backed-up lines and the old title. Both ways out pass through
 * done, which gives the diagram's events back.
 */
#include "diagrams/ui/dialogs/apply_dialog.h"

#include "diagrams/kinds.h"
#include "diagrams/services.h"
#include "diagrams/ui/colours.h"
#include "diagrams/ui/dia_with_top.h"
#include "diagrams/ui/diagram_settings.h"
#include "diagrams/ui/dialogs/dialog_parts.h"
#include "diagrams/ui/dialogs/line_paras_dialog.h"
#include "diagrams/ui/multi_dia.h"
#include "diagrams/ui/yt_diag.h"
#include "foundation/app/global_notify.h"
#include "foundation/dialogs/dialog_texts.h"
#include "foundation/dialogs/flat_bit_btn.h"
#include "foundation/dialogs/fm_od_list_view.h"
#include "foundation/services.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/widget_texts.h"
#include "logger/setup/unit_table.h"
#include "measuring/line/dline.h"
#include "measuring/list/line_rows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

VRG_REGISTER_FORM("diagrams", diagrams::ui::TfrmApply)

namespace diagrams::ui {

namespace {

namespace fd = foundation::dialogs;
using foundation::controls::TODSelectMode;

constexpr int kXLineFlags = 3087;
constexpr int kUnitNameLength = 6;

// The colours the combo offers by name (COLORREF 0x00BBGGRR); any other colour is shown as its own
// entry.
struct NamedColour {
    const char* name;
    std::uint32_t colour;
};
// The lowest byte is red: 0x0000FF is "Rot" and 0xFF0000 is "Blau". Values with 0xFF in the top
// byte, such as 0xFF000002, name a system colour instead of giving its parts.
constexpr NamedColour kNamedColours[] = {
    {"Schwarz", 0x000000},  {"Kastanienbraun", 0x000080}, {"Grün", 0x008000},     {"Oliv", 0x008080},
    {"Marineblau", 0x800000}, {"Purpur", 0x800080},     {"Blaugrün", 0x808000},   {"Grau", 0x808080},
    {"Silber", 0xC0C0C0},   {"Rot", 0x0000FF},            {"Hellgrün", 0x00FF00},  {"Gelb", 0x00FFFF},
    {"Blau", 0xFF0000},     {"Pink", 0xFF00FF},           {"Türkis", 0xFFFF00},    {"Weiß", 0xFFFFFF},
    {"Aktive Titelleiste", 0xFF000002}, {"Titelleistentext", 0xFF000009}, {"Schaltfläche", 0xFF00000F},
    {"Fenster", 0xFF000005}, {"Fenstertext", 0xFF000008},
};

// A swatch of the colour as the diagram shows it, for the combo's entries.
QIcon colourSwatch(std::uint32_t colour, const QPalette& palette) {
    QPixmap swatch(24, 14);
    swatch.fill(toQColor(colour, palette));
    QPainter frame(&swatch);
    frame.setPen(Qt::black);
    // drawRect paints one pixel more than the rectangle's width and height, so 23 by 13 puts the
    // frame exactly on the edge of the 24 by 14 swatch.
    frame.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    return QIcon(swatch);
}

foundation::dialogs::TFMODListView* lineListView(const char* name, QWidget* parent) {
    auto* view = new fd::TFMODListView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->SetOptions(foundation::controls::opt(foundation::controls::TODListViewOption::loMultiSelect));
    for (const std::int16_t width : fd::TFMODListView::kDefaultWidths)
        view->Columns().Add(QString(), width);
    view->Loaded();
    return view;
}

// The row carries the line's handle, not a pointer. The step through 32 unsigned bits avoids sign
// extension: handle -1 is stored as 0xFFFFFFFF, and lineOfRow turns it back into -1.
void addLineRow(fd::TFMODListView& view, TDLine& line) {
    const measuring::list::TLineRow row = measuring::list::FillListBox(line);
    view.Items().Add(row.text, static_cast<quintptr>(static_cast<std::uint32_t>(row.handle)));
}

// Looks the line up by its handle at each call, so a row holds no pointer that could go stale.
// Callers have to expect null, also for a row out of range such as -1 when nothing is selected.
TDLine* lineOfRow(const fd::TFMODListView& view, int row) {
    if (row < 0 || row >= view.Items().Count() || !services().lines)
        return nullptr;
    return services().lines->FindALineByHandle(
        static_cast<std::int32_t>(static_cast<std::uint32_t>(view.Items().Objects(row))));
}

// Toggle would select a row that is not selected, hence the check.
void deselect(fd::TFMODListView& view, int row) {
    if (view.Selected(row))
        view.SetItemSelection(row, TODSelectMode::Toggle);
}

QCheckBox* namedCheck(const char* name, const char* text, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

}  // namespace

// The pages are built before the tab signal is connected, and SetTab(0) comes after both since it
// needs the title field and the headings. The form translator is attached last, when the widgets
// it is to translate exist.
TfrmApply::TfrmApply(QWidget* parent, const logger::setup::TEinheitDat* units)
    : QDialog(parent), unitTable_(units ? *units : logger::setup::Einheit()) {
    setObjectName(QStringLiteral("frmApply"));
    setWindowTitle(QStringLiteral("Diagrammoptionen"));
    setModal(true);

    DiaPages = new QTabWidget(this);
    DiaPages->setObjectName(QStringLiteral("DiaPages"));
    // The tabs not selected are yellow; the yellow draws the eye, so the tab of the page shown has its
    // caption in bold.
    DiaPages->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab:!selected { background: yellow; } "
                                                     "QTabBar::tab:selected { font-weight: bold; }"));
    // Every tab stays whole: the dialog is as wide as its tabs, bold or not, need.
    DiaPages->tabBar()->setUsesScrollButtons(false);
    DiaPages->tabBar()->setElideMode(Qt::ElideNone);
    DiaPages->addTab(makeGeneralPage(), QStringLiteral("Diagrammparameter"));
    DiaPages->addTab(makeLinePage(), QStringLiteral("Meßkanalzuordnung"));
    DiaPages->addTab(makeAxisPage(), QStringLiteral("Achsenzuordnung"));
    // Qt reports -1 when no tab is left.
    connect(DiaPages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page >= 0)
            SetTab(page);
    });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(250);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TfrmApply::Timer1Timer);
    // A request to close takes the same way as OK. While the hub reports SteuerCallMessung, the
    // dialog stays open and the timer posts the request again after 250 ms, until it can be
    // carried out.
    messages_.setHandler(kMustCloseMessage, [this](platform::WParam, platform::LParam) {
        const foundation::app::tGlobalNotifyObject* hub = foundation::app::GlobalNotify();
        if (hub && hub->SteuerCallMessung())
            Timer1->start();
        else
            CloseForm();
        return platform::LResult{0};
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DiaPages);
    layout->addLayout(okCancelHelpRow(*this, {"OKBtn", "&OK", "CancelBtn", "HelpBtn"}, [this] { CloseForm(); }));
    SetTab(0);
    fd::attachFormTranslator(this, QStringLiteral("TfrmApply"));
}

TfrmApply::~TfrmApply() { giveEventsBack(); }

// The page has no parent yet; addTab in the constructor takes it over.
QWidget* TfrmApply::makeGeneralPage() {
    auto* page = new QWidget;
    Diatitel = new QLineEdit(page);
    Diatitel->setObjectName(QStringLiteral("Diatitel"));

    alignmentButtons_ = new QButtonGroup(page);
    auto* alignRow = new QHBoxLayout;
    const struct {
        const char* name;
        const char* hint;
        const char* text;
        std::uint8_t alignment;
    } alignments[] = {{"Win95SpeedButton1", "Diagrammtitel linksbündig", "<", 0},
                      {"Win95SpeedButton2", "Diagrammtitel zentriert", "=", 2},
                      {"Win95SpeedButton3", "Diagrammtitel rechtsbündig", ">", 1}};
    for (const auto& a : alignments) {
        auto* button = new QToolButton(page);
        button->setObjectName(QString::fromLatin1(a.name));
        button->setToolTip(QString::fromUtf8(a.hint));
        button->setText(QString::fromLatin1(a.text));
        button->setCheckable(true);
        // The button's id is the stored alignment itself: 0 left, 1 right, 2 centred. That lets
        // setAlignment and SetApplyDia find the button by the value, although the row shows them
        // in the order 0, 2, 1.
        alignmentButtons_->addButton(button, a.alignment);
        alignRow->addWidget(button);
    }
    alignmentButtons_->button(2)->setChecked(true);
    connect(alignmentButtons_, &QButtonGroup::idClicked, this,
            [this](int id) { setAlignment(static_cast<std::uint8_t>(id)); });
    auto* font = new QToolButton(page);
    font->setObjectName(QStringLiteral("FontButton"));
    font->setToolTip(QStringLiteral("Schriftart auswählen"));
    font->setText(QStringLiteral("A"));
    connect(font, &QToolButton::clicked, this, [this] {
        if (!diagram_)
            return;
        bool confirmed = false;
        // The font goes to the diagram as soon as the font dialog is confirmed, unlike the
        // colours, which wait for OK.
        const QFont chosen = QFontDialog::getFont(&confirmed, diagram_->HeaderFont(), this);
        if (confirmed)
            applyHeaderFont(chosen);
    });
    alignRow->addWidget(font);
    alignRow->addStretch();

    auto* targets = new QGroupBox(QStringLiteral("Farb-Auswahl"), page);
    targets->setObjectName(QStringLiteral("Farbwahl"));
    colourTargets_ = new QButtonGroup(page);
    auto* targetRow = new QHBoxLayout(targets);
    for (const char* text : {"Titel-Farbe", "Hintergrund"}) {
        auto* radio = new QRadioButton(QString::fromUtf8(text), targets);
        radio->setObjectName(QStringLiteral("FarbwahlItem%1").arg(colourTargets_->buttons().size()));
        // The id is the number of radios added so far: 0 for the title colour, 1 for the
        // background. chooseColourTarget and setChosenColour rely on these ids.
        colourTargets_->addButton(radio, colourTargets_->buttons().size());
        targetRow->addWidget(radio);
    }
    colourTargets_->button(0)->setChecked(true);
    connect(colourTargets_, &QButtonGroup::idClicked, this, &TfrmApply::chooseColourTarget);

    cbSelectC = new QComboBox(page);
    cbSelectC->setObjectName(QStringLiteral("cbSelectC"));
    for (const NamedColour& c : kNamedColours)
        cbSelectC->addItem(colourSwatch(c.colour, palette()), QString::fromUtf8(c.name),
                           QVariant::fromValue(c.colour));
    // The named entries speak the program's language; an entry of a colour of its own (after the
    // named ones) has no catalogue text and keeps its name.
    connect(cbSelectC, &QComboBox::activated, this,
            [this](int index) { setChosenColour(cbSelectC->itemData(index).toUInt()); });

    SetStandard = namedCheck("SetStandard", "Standard", page);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Diatitel);
    layout->addLayout(alignRow);
    layout->addWidget(targets);
    layout->addWidget(cbSelectC);
    layout->addWidget(SetStandard);
    layout->addStretch();
    return page;
}

// All_Lines is filled here, once, with the lines the service knows. ZLine stays empty until
// SetApplyDia, because no diagram is bound yet.
QWidget* TfrmApply::makeLinePage() {
    auto* page = new QWidget;
    headings_[0] = new QLabel(page);
    headings_[0]->setObjectName(QStringLiteral("LineHeading"));
    All_Lines = lineListView("All_Lines", page);
    ZLine = lineListView("ZLine", page);
    All_Lines->OnDblClick = [this](auto&) { addLineAt(All_Lines->ItemIndex()); };
    ZLine->OnDblClick = [this](auto&) { removeLineAt(ZLine->ItemIndex()); };
    fd::TFlatBitBtn* add = namedButton("AddBtn", ">", page);
    add->OnClick = [this](fd::TFlatBitBtn&) { addSelectedLines(); };
    fd::TFlatBitBtn* remove = namedButton("RemoveBtn", "<", page);
    remove->OnClick = [this](fd::TFlatBitBtn&) { removeSelectedLines(); };
    xyNotes_ = namedLabel("XYNotes", "Die erste zugeordnete Linie\nbestimmt den X-Achsenwert", page);
    xyNotes_->hide();

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(All_Lines, 1);
    row->addLayout(middle);
    row->addWidget(ZLine, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(headings_[0]);
    layout->addLayout(row);
    layout->addWidget(xyNotes_);

    if (DiagramLines* lines = services().lines)
        for (TDLine* line : lines->allLines())
            if (line)
                addLineRow(*All_Lines, *line);
    return page;
}

// Builds the axis choice for the selected lines and one unit combo for each of the three Y axes.
// The controls answer to clicked and activated signals, which Qt sends for the user's actions
// only, so filling them from the diagram does not write back to it.
QWidget* TfrmApply::makeAxisPage() {
    auto* page = new QWidget;
    headings_[1] = new QLabel(page);
    headings_[1]->setObjectName(QStringLiteral("AxisHeading"));
    ZLine2 = lineListView("ZLine2", page);
    ZLine2->OnClick = [this](auto&) { showSelectedLines(); };

    auto* group = new QGroupBox(QStringLiteral("zur Achse zuordnen:"), page);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    axisButtons_ = new QButtonGroup(page);
    axisButtons_->setExclusive(false);  // several lines on different axes show none
    auto* groupLayout = new QVBoxLayout(group);
    auto* unitLayout = new QVBoxLayout;
    const logger::setup::TEinheitDat& table = unitTable_;
    for (int axis = 1; axis <= 3; ++axis) {
        auto* radio = new QRadioButton(QStringLiteral("Y-Achse %1").arg(axis), group);
        radio->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(axis - 1));
        radio->setAutoExclusive(false);
        // Button ids count the axes from 1, while units_ and the radios' names count from 0: axis
        // 2 has id 2, units_[1] and the name RadioGroup1Item1.
        axisButtons_->addButton(radio, axis);
        groupLayout->addWidget(radio);
        // A reference to the array's slot, so the assignment below also stores the combo for
        // unitCombo and showUnit.
        QComboBox*& combo = units_[static_cast<std::size_t>(axis - 1)];
        combo = new QComboBox(page);
        combo->setObjectName(QStringLiteral("EinheitCombo%1").arg(axis));
        combo->setProperty(foundation::text::ui::kTagProperty, foundation::text::ui::kKeepDesignedTexts);
        for (int position = 1; position <= table.MaxRecs(); ++position)
            combo->addItem(table.ReturnByOrder(position));
        // A combo selects its first entry when it is filled; -1 clears that, so no unit is shown
        // until the diagram supplies one.
        combo->setCurrentIndex(-1);
        connect(combo, &QComboBox::activated, this, [this, axis](int index) { chooseUnit(axis, index); });
        unitLayout->addWidget(combo);
    }
    connect(axisButtons_, &QButtonGroup::idClicked, this, &TfrmApply::assignAxis);

    RadioButton1 = namedCheck("RadioButton1", "Grenzwertlinien anzeigen", page);
    connect(RadioButton1, &QCheckBox::clicked, this, &TfrmApply::setLimitLines);
    MinMaxCheck = namedCheck("MinMaxCheck", "Min.- und Max.Werte anzeigen", page);
    connect(MinMaxCheck, &QCheckBox::clicked, this, &TfrmApply::setMinMax);

    fd::TFlatBitBtn* lineParas = namedButton("LineParasBtn", "Linienparameter", page);
    lineParas->OnClick = [this](fd::TFlatBitBtn&) {
        if (diagram_)
            openLineParameters(diagram_, this);
    };
    fd::TFlatBitBtn* axes = namedButton("AxesBtn", "Achsen", page);
    axes->OnClick = [this](fd::TFlatBitBtn&) {
        if (TDiag* yt = ytDiagram())
            yt->GetAchsen(0);
    };
    xLineCaption_ = namedLabel("XLineCaption", "X-Achsenlinie:", page);
    xLineText_ = new QLabel(page);
    xLineText_->setObjectName(QStringLiteral("XLineText"));
    xLineCaption_->hide();
    xLineText_->hide();

    auto* right = new QVBoxLayout;
    auto* axisRow = new QHBoxLayout;
    axisRow->addWidget(group);
    axisRow->addLayout(unitLayout);
    right->addLayout(axisRow);
    right->addWidget(RadioButton1);
    right->addWidget(MinMaxCheck);
    right->addWidget(lineParas);
    right->addWidget(axes);
    right->addWidget(xLineCaption_);
    right->addWidget(xLineText_);
    right->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(ZLine2, 1);
    row->addLayout(right);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(headings_[1]);
    layout->addLayout(row);
    return page;
}

TDiag* TfrmApply::ytDiagram() const { return qobject_cast<TDiag*>(diagram_.data()); }

bool TfrmApply::isXY() const { return diagram_ && diagram_->Kennung() == 2; }

// Call this before exec and before SetTab: it can remove the axis page. The order inside matters
// as well, since the backup has to be taken before the user can change a line, and the lists are
// filled from the diagram.
void TfrmApply::SetApplyDia(TDiaWithTop* diagram) {
    if (!diagram)
        return;
    diagram_ = diagram;
    // Opens the line editing that DoneAddALine closes in both CloseForm and CancelBtnClick.
    diagram->InitAddALine();
    attachLineEvents();
    eventsGivenBack_ = false;
    diagram->BackUpLineList();
    fillZLine();
    refreshZLine2();

    textColour_ = diagram->HeaderColor();
    backColour_ = diagram->HeaderBackGround();
    backEndColour_ = diagram->HeaderBackEnd();
    alignment_ = diagram->HeaderAlignment();
    // Null for an alignment without a button; the one pressed before then stays pressed, and
    // alignment_ keeps the diagram's value.
    if (QAbstractButton* pressed = alignmentButtons_->button(alignment_))
        pressed->setChecked(true);
    // Kept for Cancel, which compares the title with it once the lines are back.
    headerAtOpen_ = diagram->GetHbText();
    Diatitel->setText(headerAtOpen_);
    colourTargets_->button(0)->setChecked(true);
    chooseColourTarget(0);

    const bool xy = isXY();
    xyNotes_->setVisible(xy);
    xLineCaption_->setVisible(xy);
    xLineText_->setVisible(xy);
    MinMaxCheck->setVisible(!xy);
    RadioButton1->setVisible(!xy);

    TDiag* yt = ytDiagram();
    if (!diagram->isYTDiaOrChild() && !xy) {
        // Display diagrams have no value axes.
        DiaPages->removeTab(2);
        // removeTab takes away the tab but does not delete the page, so ZLine2 and the other
        // controls stay valid. refreshZLine2 recognises this case by the tab count being below 3.
        dimensions_ = {-1, -1, -1};
        return;
    }
    if (!yt)
        return;
    for (int axis = 1; axis <= 3; ++axis)
        showUnit(axis, yt->getDimension(axis));
    // The handler found here is kept and put back by giveEventsBack; meanwhile a unit that the
    // diagram sets shows up in the combo.
    savedDimensionEvent_ = yt->OnSetDimension;
    dimensionEventReplaced_ = true;
    yt->OnSetDimension = [this](TDiag&, std::int32_t dimension, int axis) { DiaSetDimension(dimension, axis); };
}

void TfrmApply::SetTab(int page) {
    if (page < 0 || page >= DiaPages->count())
        return;
    // Changing the index emits currentChanged, which calls SetTab again with the same page. The
    // comparison ends that after one round.
    if (DiaPages->currentIndex() != page)
        DiaPages->setCurrentIndex(page);
    // The headings take the title from the input field, so they show an edited title before OK has
    // stored it.
    for (QLabel* heading : headings_)
        heading->setText(Diatitel->text());
    setProperty("HelpContext", kHelpContexts[page]);
}

void TfrmApply::attachLineEvents() {
    if (!diagram_)
        return;
    diagram_->LineAdded = [this](TDiaBasis&, int) { MyLineAdded(); };
    diagram_->LineDeleted = [this](TDiaBasis&, int) { MyLineAdded(); };
}

void TfrmApply::detachLineEvents() {
    if (!diagram_)
        return;
    diagram_->LineAdded = nullptr;
    diagram_->LineDeleted = nullptr;
}

// Runs from done and again from the destructor; the flag makes the second run do nothing. Without
// it the diagram could keep handlers that point to a destroyed dialog.
void TfrmApply::giveEventsBack() {
    if (eventsGivenBack_)
        return;
    eventsGivenBack_ = true;
    // A waiting close request must not be posted again once the dialog is ending.
    Timer1->stop();
    detachLineEvents();
    if (TDiag* yt = ytDiagram(); yt && dimensionEventReplaced_)
        yt->OnSetDimension = savedDimensionEvent_;
    dimensionEventReplaced_ = false;
}

// QDialog's accept() and reject() both arrive here, so the events go back whichever way the dialog
// is closed.
void TfrmApply::done(int result) {
    giveEventsBack();
    QDialog::done(result);
}

// ---- page 0

void TfrmApply::setAlignment(std::uint8_t alignment) {
    alignment_ = alignment;
    if (QAbstractButton* pressed = alignmentButtons_->button(alignment))
        pressed->setChecked(true);
}

// Shows the colour of the chosen target in the combo. A colour that is not in the list gets an
// entry of its own, which a later call finds again: 0x00ABCDEF appears as "$00ABCDEF".
void TfrmApply::chooseColourTarget(int target) {
    if (QAbstractButton* radio = colourTargets_->button(target))
        radio->setChecked(true);
    const std::uint32_t colour = target == 1 ? backColour_ : textColour_;
    int index = cbSelectC->findData(QVariant::fromValue(colour));
    if (index < 0) {
        cbSelectC->addItem(colourSwatch(colour, palette()),
                           QStringLiteral("$%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper(),
                           QVariant::fromValue(colour));
        index = cbSelectC->count() - 1;
    }
    cbSelectC->setCurrentIndex(index);
}

// Changes only the dialog's copy; CloseForm passes it to the diagram.
void TfrmApply::setChosenColour(std::uint32_t colour) {
    (colourTargets_->checkedId() == 1 ? backColour_ : textColour_) = colour;
}

void TfrmApply::applyHeaderFont(const QFont& font) {
    if (diagram_)
        diagram_->SetHeaderFont(font);
}

// ---- page 1

void TfrmApply::fillZLine() {
    ZLine->Items().Clear();
    if (diagram_)
        for (TDLine* line : diagram_->GettDLineList())
            if (line)
                addLineRow(*ZLine, *line);
}

// Answers line changes that do not come from this dialog's own buttons: changeLines takes the
// handlers off while it works.
void TfrmApply::MyLineAdded() {
    fillZLine();
    refreshZLine2();
}

// The axes are attached anew because the set of lines they serve has changed.
void TfrmApply::afterLineChange() {
    fillZLine();
    refreshZLine2();
    if (TDiag* yt = ytDiagram())
        yt->MakeAchsenAttachment();
    // refreshZLine2 returns early on an empty list, so this call is what clears the X line's text
    // after the last line is removed.
    updateXLineLabel();
}

void TfrmApply::changeGivenBackOnCancel(const std::function<void(TDiaWithTop&)>& change) {
    // The diagram shows the change at once, but only OK keeps it: until then it is no change of the
    // document.
    const bool changedBefore = diagram_->NeedToSave();
    change(*diagram_);
    if (!changedBefore)
        diagram_->SetNTS(false);
    changesToKeep_ = true;
}

// Frame for the dialog's line changes. The change runs with the diagram's line events off, and the
// lists, axes and X line label are brought up to date once at the end.
void TfrmApply::changeLines(const std::function<void(TDiaWithTop&)>& change) {
    if (!diagram_)
        return;
    changeGivenBackOnCancel([this, &change](TDiaWithTop& d) {
        // The lists are refilled once afterwards, not for every line.
        detachLineEvents();
        change(d);
        attachLineEvents();
        afterLineChange();
    });
}

void TfrmApply::addSelectedLines() {
    changeLines([this](TDiaWithTop& d) {
        for (int row = 0; row < All_Lines->Items().Count(); ++row) {
            if (!All_Lines->Selected(row))
                continue;
            // A row whose line can no longer be found adds nothing but is deselected like the
            // others.
            if (TDLine* line = lineOfRow(*All_Lines, row))
                d.AddALine(line);
            deselect(*All_Lines, row);
        }
    });
}

// The rows hold still during the loop, because the detached events do not refill ZLine. With rows
// 0 and 2 selected, removing the line of row 0 does not move the other one to row 1.
void TfrmApply::removeSelectedLines() {
    changeLines([this](TDiaWithTop& d) {
        for (int row = 0; row < ZLine->Items().Count(); ++row)
            if (ZLine->Selected(row))
                if (TDLine* line = lineOfRow(*ZLine, row))
                    d.deleteALine(line);
    });
}

// The line is looked up first, so a double-click that hits no line does not count as a change.
void TfrmApply::addLineAt(int row) {
    if (TDLine* line = lineOfRow(*All_Lines, row))
        changeLines([line](TDiaWithTop& d) { d.AddALine(line); });
}

void TfrmApply::removeLineAt(int row) {
    if (TDLine* line = lineOfRow(*ZLine, row))
        changeLines([line](TDiaWithTop& d) { d.deleteALine(line); });
}

void TfrmApply::updateXLineLabel() {
    if (!isXY())
        return;
    const std::vector<TDLine*>& lines = diagram_->GettDLineList();
    xLineText_->setText(lines.empty() || !lines.front() ? QString()
                                                         : TDLineView(*lines.front()).getErstelletext(kXLineFlags));
}

// ---- page 2

void TfrmApply::refreshZLine2() {
    if (DiaPages->count() < 3)
        return;
    // The rows bring their handles along. That is why dropping row 0 for an XY diagram still
    // leaves each remaining row with its own line.
    ZLine2->Items().Assign(ZLine->Items());
    if (ZLine2->Items().Count() == 0)
        return;
    if (isXY()) {
        // The first line gives the X values: it has no Y axis.
        updateXLineLabel();
        ZLine2->Items().Delete(0);
        return;
    }
    // The first line is selected so that the axis buttons and check boxes have something to show.
    ZLine2->SetItemSelection(0, TODSelectMode::Single);
    showSelectedLines();
}

std::vector<int> TfrmApply::selectedAxisLines() const {
    std::vector<int> rows;
    for (int row = 0; row < ZLine2->Items().Count(); ++row)
        if (ZLine2->Selected(row))
            rows.push_back(row);
    return rows;
}

void TfrmApply::showSelectedLines() {
    TDiag* yt = ytDiagram();
    // 0 means no common axis. Selected lines on axes 1, 1 and 2 start with 1, and the third sets
    // 0, so none of the three buttons is checked; lines on 2 and 2 check button 2.
    int shownAxis = 0;
    bool first = true;
    bool limits = false;
    bool minMax = false;
    bool limitsDiffer = false;
    for (int row : selectedAxisLines()) {
        TDLine* line = lineOfRow(*ZLine2, row);
        if (!line)
            continue;
        // A diagram that is no TDiag has no axis to ask for, and its lines count as on axis 1.
        const int axis = yt ? yt->GetAchse(*line) : 1;
        const bool lineLimits = line->display().ShowLV != 0;
        if (first) {
            shownAxis = axis;
            limits = lineLimits;
            minMax = line->display().ShowMinMax != 0;
            first = false;
        } else {
            if (axis != shownAxis)
                shownAxis = 0;
            limitsDiffer = limitsDiffer || lineLimits != limits;
        }
    }
    for (int axis = 1; axis <= 3; ++axis)
        axisButtons_->button(axis)->setChecked(axis == shownAxis);
    // Checked only if the selected lines agree on showing their limits; without a selection it is
    // cleared.
    RadioButton1->setChecked(limits && !limitsDiffer);
    MinMaxCheck->setChecked(minMax && !limitsDiffer);
}

// Puts the selected lines on one axis. Like the line changes it goes through
// changeGivenBackOnCancel, so the document counts as changed only after OK.
void TfrmApply::assignAxis(int axis) {
    TDiag* yt = ytDiagram();
    if (!yt || axis < 1 || axis > 3)
        return;
    changeGivenBackOnCancel([this, yt, axis](TDiaWithTop&) {
        for (int row : selectedAxisLines())
            if (TDLine* line = lineOfRow(*ZLine2, row))
                yt->setLineAxis(*line, static_cast<std::uint8_t>(axis));
        // Once, after the last line has its new axis.
        yt->MakeAchsenAttachment();
    });
    // The buttons are not exclusive, so a click leaves the old axis checked as well; reading the
    // lines again leaves only the new one checked.
    showSelectedLines();
}

void TfrmApply::setLimitLines(bool on) {
    for (int row : selectedAxisLines())
        if (TDLine* line = lineOfRow(*ZLine2, row))
            line->display().ShowLV = on ? 1 : 0;
    if (diagram_)
        diagram_->Invalidate();
}

void TfrmApply::setMinMax(bool on) {
    for (int row : selectedAxisLines())
        if (TDLine* line = lineOfRow(*ZLine2, row))
            line->display().ShowMinMax = on ? 1 : 0;
    if (diagram_)
        diagram_->Invalidate();
}

void TfrmApply::chooseUnit(int axis, int index) {
    TDiag* yt = ytDiagram();
    QComboBox* combo = unitCombo(axis);
    if (!yt || index < 0 || index >= combo->count())
        return;
    // The table is searched with at most the first 6 characters of the entry's text.
    const std::int32_t dimension = unitTable_.RtWelches(combo->itemText(index).left(kUnitNameLength));
    // Cleared before the unit is set: from here on the axis has a unit chosen by hand.
    yt->getTYAchse(axis).unitChosenAutomatically = false;
    yt->setDimension(axis, dimension);
    dimensions_[static_cast<std::size_t>(axis - 1)] = dimension;
    yt->Invalidate();
}

// A negative dimension, or one whose name is not in the combo, leaves the combo without a
// selection, since findText returns -1 then.
void TfrmApply::showUnit(int axis, std::int32_t dimension) {
    dimensions_[static_cast<std::size_t>(axis - 1)] = dimension;
    QComboBox* combo = unitCombo(axis);
    combo->setCurrentIndex(dimension < 0 ? -1 : combo->findText(unitTable_.RTEinheitDat(dimension)));
}

void TfrmApply::DiaSetDimension(std::int32_t dimension, int axis) {
    // Other axis numbers have no combo; axis 0 would index units_ and dimensions_ at -1.
    if (axis >= 1 && axis <= 3)
        showUnit(axis, dimension);
}

// ---- closing

void TfrmApply::CloseForm() {
    if (TDiaWithTop* d = diagram_) {
        // Brings back the mark that changeGivenBackOnCancel cleared, so a diagram with kept line
        // or axis changes counts as changed.
        if (changesToKeep_)
            d->SetNTS(true);
        d->DoneAddALine();
        if (TDiag* yt = ytDiagram())
            yt->MakeAchsenAttachment();
        // The new lines stay, so the backup is no longer needed.
        d->destroyBackUp();
        d->SetHeaderColor(textColour_);
        // Background before end colour, because SetHeaderBackEnd copies the background that is set
        // at that moment.
        d->SetHeaderBackGround(backColour_);
        d->SetHeaderBackEnd(backEndColour_);
        d->SetHeaderAlignment(alignment_);
        const QString title = Diatitel->text();
        // The standard text of the diagram's kind is not stored as a title, and an unchanged title
        // is not set again.
        if (title != StandardHeaderText(d->Kennung()) && title != d->GetHbText())
            d->SetHbText(title);
    }
    if (SetStandard->isChecked()) {
        writeDiagramHeaderStandard({textColour_, backColour_, backEndColour_, alignment_});
    }
    accept();
}

// Qt calls reject() for Escape and for the window's close button too, so both restore the diagram
// just as Cancel does.
void TfrmApply::reject() { CancelBtnClick(); }

void TfrmApply::CancelBtnClick() {
    if (TDiaWithTop* d = diagram_) {
        // Giving back is no change: the document stays as changed as the dialog found it, or as what
        // Cancel keeps (the header font, a unit) made it.
        const bool changedBefore = d->NeedToSave();
        // With the handlers off, bringing the lines back does not refill the dialog's lists line
        // by line.
        detachLineEvents();
        d->restoreBackUpLines();
        d->DoneAddALine();
        // The lines that came back do not name a header that had the kind's standard text.
        if (d->GetHbText() != headerAtOpen_)
            d->SetHbText(headerAtOpen_);
        // Only after the restore, which needs the backup.
        d->destroyBackUp();
        d->Invalidate();
        // The axes are attached again to the lines that came back.
        if (TDiag* yt = ytDiagram())
            yt->MakeAchsenAttachment();
        if (!changedBefore)
            d->SetNTS(false);
    }
    // Names the base class on purpose: this class's own reject() leads back here and would never
    // end.
    QDialog::reject();
}

void TfrmApply::Timer1Timer() {
    Timer1->stop();
    // Posts the request once more; its handler asks the hub again and either waits another round
    // or closes.
    messages_.post(kMustCloseMessage);
}

void openDiagramSettings(TDiaWithTop& diagram, int page, QWidget* parent) {
    TfrmApply dialog(parent);
    dialog.SetApplyDia(&diagram);
    // A page that SetApplyDia removed is ignored by SetTab, so asking for page 2 of a display
    // diagram leaves the current page.
    dialog.SetTab(page);
    dialog.exec();
}

void installDiagramSettings(TMultiDia& manager) {
    manager.Diapara = [&manager](TDiaWithTop& diagram, int page) {
        // Without SystemOffen() the dialog does not open at all.
        if (!foundation::SystemOffen())
            return;
        // exec runs an event loop in which the diagram can be destroyed; the QPointer is then null
        // and the manager is not told a name.
        const QPointer<TDiaWithTop> kept(&diagram);
        openDiagramSettings(diagram, page, diagram.window());
        if (kept)
            manager.ChangeDiagrammName(kept->Diahandle, kept->GetHbText());
    };
}

}  // namespace diagrams::ui
