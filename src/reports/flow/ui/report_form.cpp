// TfrmReportForm: the window, its pages and the connections of its controls.
#include "reports/flow/ui/report_form.h"

#include "foundation/dialogs/file_dialogs.h"
#include "foundation/dialogs/date_time_picker.h"
#include "foundation/text/date_words.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "foundation/text/ui/widget_texts.h"
#include "measuring/list/line_rows.h"
#include "reports/flow/ui/flow_report_output.h"
#include "reports/print/ui/form_parts.h"
#include "reports/tables/alle_reports.h"
#include "reports/tables/report_lines.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

VRG_REGISTER_FORM("reports", reports::flow::ui::TfrmReportForm)

namespace reports::flow::ui {
namespace {

namespace ftu = foundation::text::ui;

using print::namedButton;

QLabel* namedLabel(const char* name, const QString& text, QWidget* buddy = nullptr) {
    return print::namedLabel(name, text, buddy);
}

// The button gets no parent here; the layout it is added to gives it one. The id is what idClicked
// later delivers, so it has to be the value that the definition stores.
QRadioButton* namedRadio(const char* name, const QString& text, QButtonGroup* group, int id) {
    auto* r = new QRadioButton(text);
    r->setObjectName(QString::fromLatin1(name));
    group->addButton(r, id);
    return r;
}

// A list whose entries are data, not designed texts: the translator leaves them alone.
template <typename W>
W* dataList(W* list, const char* name) {
    list->setObjectName(QString::fromLatin1(name));
    list->setProperty(ftu::kTagProperty, ftu::kKeepDesignedTexts);
    return list;
}

// A page: its heading, then its controls.
QWidget* wizardPage(const char* headingName, const QString& heading, QLayout* content) {
    // The content layout comes without a parent. Adding it to the page's layout hands it over and
    // makes its controls children of the page. The final stretch takes up free height, so that
    // short pages keep their controls at the top.
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    QLabel* title = namedLabel(headingName, heading);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    v->addWidget(title);
    v->addLayout(content);
    v->addStretch(1);
    return w;
}

}  // namespace

// Starts from empty parts; the other constructor passes them through programFlowReportParts to get
// the program's objects.
TfrmReportForm::TfrmReportForm(QWidget* parent) : TfrmReportForm(FlowReportParts{}, parent) {}

// The line source is built from the resolved parts, not from the argument. This relies on parts_
// being declared before lines_ in the class, since members are initialised in declaration order.
TfrmReportForm::TfrmReportForm(const FlowReportParts& parts, QWidget* parent)
    : QDialog(parent), parts_(programFlowReportParts(parts)), lines_(tables::reportLinesOf(*parts_.lines)) {
    setObjectName(QStringLiteral("frmReportForm"));
    setWindowTitle(QStringLiteral("Berichts-Assistent"));
    setModal(true);
    // The default display, set before any step can run a report; a caller may replace it after
    // construction. The layout name of the result serves as the preview's caption.
    showReport = [](const FlowReportResult& result, QWidget* owner) {
        previewFlowReport(result.report, result.layout, owner);
    };
    // The order matters: connectFields and the fill functions dereference the controls, which are
    // null until buildWindow has created them.
    buildWindow();
    connectFields();
    auto* wizard = new ftu::TLanguageWizard(this, QStringLiteral("TfrmReportForm"));
    wizard->Loaded();
    // The report list is data, but its first entry is the program's own text.
    connect(wizard, &ftu::TLanguageWizard::OnAfterChange, this, [this] {
        if (reportList_->count() > 0)
            reportList_->setItemText(0, foundation::text::GetText(1795, QStringLiteral("StResReportFormNewReport")));
    });

    // `FormCreate`
    fillReportList();
    fillLineList();
    const QDate today = QDate::currentDate();
    // The entry's index is the distance to the first year: 2024 - 1990 gives entry 34. No
    // definition is being edited yet (mrc_ is null), so the year list's handler stores nothing
    // while the lists are preset to today.
    monthYear_->setCurrentIndex(today.year() - kFirstYear);
    year_->setCurrentIndex(today.year() - kFirstYear);
    // Months count from 1 and entries from 0, so June (6) is entry 5.
    month_->setCurrentIndex(today.month() - 1);
    setPage(0);
    back_->setEnabled(false);
    Fillpage(0);
}

TfrmReportForm::~TfrmReportForm() {
    releaseDefinition();
}

void TfrmReportForm::buildWindow() {
    notebook_ = new QStackedWidget;
    notebook_->setObjectName(QStringLiteral("Notebook1"));
    // The order of these calls fixes the page numbers. The units page must come out as 5
    // (kUnitsPage) and the name page as 6 (kLastPage); a page inserted or moved here needs these
    // constants and the page-number logic changed with it.
    notebook_->addWidget(buildChoicePage());
    notebook_->addWidget(buildLinesPage());
    notebook_->addWidget(buildHeaderPage());
    notebook_->addWidget(buildPeriodPage());
    notebook_->addWidget(buildFormulaPage());
    notebook_->addWidget(buildUnitsPage());
    notebook_->addWidget(buildNamePage());

    back_ = namedButton("btnBack", QStringLiteral("<< Zurück"));
    forward_ = namedButton("btnForward", QStringLiteral("Weiter >>"));
    // As the dialog's default button, it is also triggered by Enter from a field such as the name.
    forward_->setDefault(true);
    cancel_ = namedButton("btnCancel", QStringLiteral("Abbruch"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addWidget(cancel_);

    auto* all = new QVBoxLayout(this);
    all->addWidget(notebook_, 1);
    all->addLayout(buttons);
    resize(560, 420);
}

QWidget* TfrmReportForm::buildChoicePage() {
    // Entry 0 stands for a new report; the stored definitions follow from entry 1 on, see
    // fillReportList.
    reportList_ = dataList(new QComboBox, "cbReports");
    delete_ = namedButton("btnDelete", QStringLiteral("Löschen"));
    auto* g = new QGridLayout;
    g->addWidget(
        namedLabel("Label1", QStringLiteral("Wählen Sie hier einen bereits angelegten Bericht aus oder "
                                            "wählen Sie")),
        0, 0, 1, 3);
    g->addWidget(namedLabel("Label2", QStringLiteral("den Eintrag für einen neuen Bericht.")), 1, 0, 1, 3);
    g->addWidget(namedLabel("Label3", QStringLiteral("Berichtsauswahl:"), reportList_), 2, 0);
    g->addWidget(reportList_, 2, 1);
    g->addWidget(delete_, 2, 2);
    g->setColumnStretch(1, 1);
    return wizardPage("lblPage0", QStringLiteral("Berichtsauswahl:"), g);
}

QWidget* TfrmReportForm::buildLinesPage() {
    lineList_ = dataList(new QListWidget, "oChkList");
    // The group makes the three kinds exclude each other and turns a click into the kind's number.
    // It does not own the buttons, it is itself a child of the dialog, and kindButton looks the
    // buttons up in it by that number.
    kinds_ = new QButtonGroup(this);
    auto* kindBox = new QGroupBox(QStringLiteral("Reporttyp"));
    kindBox->setObjectName(QStringLiteral("RadioGroup2"));
    auto* k = new QGridLayout(kindBox);
    k->addWidget(namedRadio("rbStandard", QStringLiteral("Standard"), kinds_, tables::kStandardReport), 0, 0);
    k->addWidget(namedRadio("rbMengenmessung", QStringLiteral("Summenreport Mengenmessung"), kinds_,
                            tables::kVolumeFlowReport),
                 0, 1);
    k->addWidget(namedRadio("rbRegenmesser", QStringLiteral("Summenreport Regenmesser"), kinds_,
                            tables::kPrecipitationReport),
                 1, 0);
    auto* v = new QVBoxLayout;
    v->addWidget(namedLabel("Label4", QStringLiteral("Kanal:"), lineList_));
    v->addWidget(lineList_, 1);
    v->addWidget(kindBox);
    return wizardPage("lblPage1", QStringLiteral("Kanal auswählen:"), v);
}

QWidget* TfrmReportForm::buildHeaderPage() {
    kopf1_ = new QLineEdit;
    kopf1_->setObjectName(QStringLiteral("Kopf1"));
    kopf2_ = new QLineEdit;
    kopf2_->setObjectName(QStringLiteral("Kopf2"));
    address_ = new QPlainTextEdit;
    address_->setObjectName(QStringLiteral("Adresse"));
    // A plain text edit has no signal for finished editing, so the address is taken over when the
    // field loses the focus; eventFilter calls commitAddress then.
    address_->installEventFilter(this);
    kopf1Label_ = namedLabel("lblKopf1", QStringLiteral("Messpunkt:"), kopf1_);
    kopf2Label_ = namedLabel("lblKopf2", QStringLiteral("Messstelle:"), kopf2_);
    auto* g = new QGridLayout;
    g->addWidget(kopf1Label_, 0, 0);
    g->addWidget(kopf1_, 0, 1);
    g->addWidget(kopf2Label_, 1, 0);
    g->addWidget(kopf2_, 1, 1);
    g->addWidget(namedLabel("lblAdresse", QStringLiteral("Adressenfeld:"), address_), 2, 0, Qt::AlignTop);
    g->addWidget(address_, 2, 1);
    return wizardPage("lblPage2", QStringLiteral("Berichtskopf:"), g);
}

QWidget* TfrmReportForm::buildPeriodPage() {
    lineInfo_ = namedLabel("lblKanalInfo", QString());
    types_ = new QButtonGroup(this);
    auto* typeBox = new QGroupBox(QStringLiteral("Berichtstyp:"));
    typeBox->setObjectName(QStringLiteral("RadioGroup1"));
    auto* t = new QVBoxLayout(typeBox);
    t->addWidget(namedRadio("rbTag", QStringLiteral("Tagesbericht"), types_, tables::kDayReport));
    t->addWidget(namedRadio("rbMonat", QStringLiteral("Monatsbericht"), types_, tables::kMonthReport));
    t->addWidget(namedRadio("rbJahr", QStringLiteral("Jahresbericht"), types_, tables::kYearReport));
    t->addWidget(namedRadio("rbFrei", QStringLiteral("Freie Eingabe"), types_, tables::kFreeReport));

    QStringList years;
    // Both year lists share these entries, 1990 to 2200 inclusive, which makes 211. Handlers
    // calculate the year back as kFirstYear + index, so the list must stay without gaps and in
    // ascending order.
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        years << QString::number(y);
    }
    QStringList months;
    for (int m = 1; m <= 12; ++m) {
        months << QString::number(m);
    }
    day_ = new QDateEdit;
    day_->setObjectName(QStringLiteral("dtpTag"));
    day_->setCalendarPopup(true);
    monthYear_ = dataList(new QComboBox, "cbMonatJahr");
    monthYear_->addItems(years);
    month_ = dataList(new QComboBox, "cbMonat");
    month_->addItems(months);
    year_ = dataList(new QComboBox, "cbJahr");
    year_->addItems(years);
    freeStart_ = new QDateTimeEdit;
    freeStart_->setObjectName(QStringLiteral("dtpStart"));
    freeStart_->setCalendarPopup(true);
    freeEnd_ = new QDateTimeEdit;
    freeEnd_->setObjectName(QStringLiteral("dtpEnde"));
    freeEnd_->setCalendarPopup(true);
    // A date edit has a calendar widget only while its calendar popup is switched on, so this loop
    // has to follow the setCalendarPopup calls; before them calendarWidget() would return null.
    // The cast gives the list's elements one common type, which the range-for needs to deduce it.
    for (QDateTimeEdit* edit : {static_cast<QDateTimeEdit*>(day_), freeStart_, freeEnd_}) {
        edit->calendarWidget()->setLocale(foundation::text::programLocale());
    }
    // The sums per hour, day or month are offered on the free period's page alone, where the three
    // radio buttons of this group are placed.
    grids_ = new QButtonGroup(this);

    periodPages_ = new QStackedWidget;
    periodPages_->setObjectName(QStringLiteral("Notebook2"));
    auto* dayPage = new QWidget;
    auto* d = new QHBoxLayout(dayPage);
    d->addWidget(namedLabel("Label5", QStringLiteral("Tag auswählen:"), day_));
    d->addWidget(day_, 1);
    auto* monthPage = new QWidget;
    auto* m = new QHBoxLayout(monthPage);
    m->addWidget(namedLabel("Label6", QStringLiteral("Jahr"), monthYear_));
    m->addWidget(monthYear_);
    m->addWidget(namedLabel("Label7", QStringLiteral("Monat:"), month_));
    m->addWidget(month_);
    auto* yearPage = new QWidget;
    auto* y = new QHBoxLayout(yearPage);
    y->addWidget(namedLabel("Label8", QStringLiteral("Jahr:"), year_));
    y->addWidget(year_, 1);
    auto* freePage = new QWidget;
    auto* f = new QGridLayout(freePage);
    f->addWidget(namedLabel("Label9", QStringLiteral("Start:"), freeStart_), 0, 0);
    f->addWidget(freeStart_, 0, 1);
    f->addWidget(namedLabel("Label10", QStringLiteral("Ende:"), freeEnd_), 1, 0);
    f->addWidget(freeEnd_, 1, 1);
    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(namedRadio("rbStunden", QStringLiteral("Stundensummen"), grids_, tables::kHourGrid));
    gridRow->addWidget(namedRadio("rbTage", QStringLiteral("Tagessummen"), grids_, tables::kDayGrid));
    gridRow->addWidget(namedRadio("rbMonate", QStringLiteral("Monatssummen"), grids_, tables::kMonthGrid));
    f->addLayout(gridRow, 2, 0, 1, 2);
    // The pages are added in the order of the report types: 0 day, 1 month, 2 year, 3 free. A
    // page's index in this stack is thus the number of its type, and a new type has to keep that
    // match.
    periodPages_->addWidget(dayPage);
    periodPages_->addWidget(monthPage);
    periodPages_->addWidget(yearPage);
    periodPages_->addWidget(freePage);
    auto* periodBox = new QGroupBox(QStringLiteral("Berichtszeitraum:"));
    periodBox->setObjectName(QStringLiteral("GroupBox1"));
    auto* p = new QVBoxLayout(periodBox);
    p->addWidget(periodPages_);

    auto* v = new QVBoxLayout;
    v->addWidget(lineInfo_);
    auto* row = new QHBoxLayout;
    row->addWidget(typeBox);
    row->addWidget(periodBox, 1);
    v->addLayout(row);
    return wizardPage("lblPage3", QStringLiteral("Report-Einstellungen:"), v);
}

QWidget* TfrmReportForm::buildFormulaPage() {
    formula_ = dataList(new QComboBox, "cbFormel");
    formula_->setEditable(true);
    // Text typed into the field stays in the field: Enter does not add it to the list of formulas.
    formula_->setInsertPolicy(QComboBox::NoInsert);
    formula_->lineEdit()->installEventFilter(this);
    formulaGroup_ = new QGroupBox(QStringLiteral("Formel:"));
    formulaGroup_->setObjectName(QStringLiteral("GroupBox2"));
    auto* f = new QHBoxLayout(formulaGroup_);
    f->addWidget(namedLabel("Label11", QStringLiteral("Formel auswählen:"), formula_));
    f->addWidget(formula_, 1);

    picture_ = new QLineEdit;
    picture_->setObjectName(QStringLiteral("edBild"));
    // The path cannot be typed, so a change has to come through choosePicture or clearPicture.
    picture_->setReadOnly(true);
    QPushButton* choose = namedButton("btnBild", QStringLiteral("..."));
    QPushButton* clear = namedButton("btnBildLoeschen", QStringLiteral("Kein Bild"));
    connect(choose, &QPushButton::clicked, this, [this] {
        const QString file = foundation::dialogs::chooseFileToOpen(
            this, picture_->text(), foundation::dialogs::FileKind{{QStringLiteral("Bitmaps (*.bmp)")}, QString()});
        // An empty name means that the dialog was cancelled; the present picture then stays.
        if (!file.isEmpty()) {
            choosePicture(file);
        }
    });
    connect(clear, &QPushButton::clicked, this, &TfrmReportForm::clearPicture);
    auto* pictureBox = new QGroupBox(QStringLiteral("Bild für Berichtskopf:"));
    pictureBox->setObjectName(QStringLiteral("GroupBox3"));
    auto* p = new QGridLayout(pictureBox);
    p->addWidget(namedLabel("Label12", QStringLiteral("Pfad zu dem Bild:"), picture_), 0, 0, 1, 3);
    p->addWidget(picture_, 1, 0);
    p->addWidget(choose, 1, 1);
    p->addWidget(clear, 1, 2);

    auto* v = new QVBoxLayout;
    v->addWidget(formulaGroup_);
    v->addWidget(pictureBox);
    return wizardPage("lblPage4", QStringLiteral("Formel auswählen:"), v);
}

QWidget* TfrmReportForm::buildUnitsPage() {
    colDims_ = dataList(new QComboBox, "cbColDims");
    // The index of an entry is passed to the definition as the unit's number, so the order is part
    // of the stored meaning: "L/s" is entry 2 and is set as 2. Sorting the list or inserting a
    // unit in the middle would change what existing numbers mean.
    colDims_->addItems(
        {QStringLiteral("m³/s"), QStringLiteral("m³/h"), QStringLiteral("L/s"), QStringLiteral("L/min")});
    sumDims_ = dataList(new QComboBox, "cbSumDims");
    // The same rule holds here: 0 is m³ and 1 is L, and SumDims() is used directly as the index to
    // show.
    sumDims_->addItems({QStringLiteral("m³"), QStringLiteral("L")});
    auto* v = new QVBoxLayout;
    v->addWidget(namedLabel(
        "Label13", QStringLiteral("Einheit für die Werte Minimum, Maximum und Durchschnitt:"), colDims_));
    v->addWidget(colDims_);
    v->addWidget(namedLabel("Label14", QStringLiteral("Einheit für den Wert Summe:"), sumDims_));
    v->addWidget(sumDims_);
    return wizardPage("lblPage5", QStringLiteral("Einheiten für den Bericht:"), v);
}

QWidget* TfrmReportForm::buildNamePage() {
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("edName"));
    auto* v = new QVBoxLayout;
    v->addWidget(namedLabel("Label15", QStringLiteral("Name des Berichts vergeben:"), name_));
    v->addWidget(name_);
    return wizardPage("lblPage6", QStringLiteral("Bericht ausführen:"), v);
}

// Connects the controls to the definition being edited. Signals such as textChanged also fire when
// the program sets a value, so those handlers test filling_ or FillingDates; idClicked and
// activated report user actions alone and need no such test. Handlers that write to the definition
// directly also check mrc_, which is null until a definition is chosen.
void TfrmReportForm::connectFields() {
    connect(forward_, &QPushButton::clicked, this, &TfrmReportForm::btnForwardClick);
    connect(back_, &QPushButton::clicked, this, &TfrmReportForm::btnBackClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(delete_, &QPushButton::clicked, this, &TfrmReportForm::DeleteClick);
    connect(kinds_, &QButtonGroup::idClicked, this, &TfrmReportForm::RadioGroup2Click);
    connect(types_, &QButtonGroup::idClicked, this, &TfrmReportForm::RadioGroup1Click);
    connect(grids_, &QButtonGroup::idClicked, this, [this](int grid) {
        if (mrc_ != nullptr) {
            mrc_->SetColumnType(static_cast<std::uint8_t>(grid));
        }
    });
    // itemChanged also fires for check marks set by the program, not just for the user's clicks,
    // so code that changes them in bulk has to hold off this handler, either by blocking the
    // signals as fillLineList does or with a flag.
    connect(lineList_, &QListWidget::itemChanged, this, &TfrmReportForm::lineStateChanged);
    connect(kopf1_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Without the filling_ test, showing a definition's header text would write it straight
        // back as if the user had typed it.
        if (!filling_ && mrc_ != nullptr) {
            mrc_->SetKopf1(text);
        }
    });
    connect(kopf2_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!filling_ && mrc_ != nullptr) {
            mrc_->SetKopf2(text);
        }
    });
    connect(formula_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!filling_ && mrc_ != nullptr) {
            mrc_->SetFormel(text);
        }
    });
    connect(colDims_, &QComboBox::activated, this, [this](int index) {
        if (mrc_ != nullptr) {
            mrc_->SetColDims(static_cast<std::uint8_t>(index));
            // The sum unit is read back from the definition after the column unit was set, so that
            // the second list shows what the definition now holds. setCurrentIndex does not emit
            // activated, so this does not run the sum unit's handler.
            sumDims_->setCurrentIndex(mrc_->SumDims());
        }
    });
    connect(sumDims_, &QComboBox::activated, this, [this](int index) {
        if (mrc_ != nullptr) {
            mrc_->SetSumDims(static_cast<std::uint8_t>(index));
        }
    });
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // On the name page, the forward button depends on the name not being empty. The page test
        // keeps a change of the text from touching the button on other pages, where different
        // conditions apply.
        if (!filling_ && notebook_->currentIndex() == kLastPage) {
            forward_->setEnabled(!text.isEmpty());
        }
    });
    connect(day_, &QDateEdit::dateChanged, this, [this](QDate date) {
        // FillingDates is set while the program moves the date controls. Without the test, the
        // intermediate values would overwrite the dates that are just being shown.
        if (!FillingDates && mrc_ != nullptr) {
            // The day report stores midnight at the start of the chosen day.
            mrc_->SetStartDate(foundation::dialogs::dateTimeValueOf(date.startOfDay()));
        }
    });
    // Year and month together make the start date, so a change in either list goes through the
    // same function.
    connect(monthYear_, &QComboBox::currentIndexChanged, this, [this] { monthPageChanged(); });
    connect(month_, &QComboBox::currentIndexChanged, this, [this] { monthPageChanged(); });
    connect(year_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when no entry is selected; without the check that would become the year
        // 1989. Entry 34 gives 1 January 2024.
        if (!FillingDates && mrc_ != nullptr && index >= 0) {
            mrc_->SetStartDate(
                foundation::dialogs::dateTimeValueOf(QDate(kFirstYear + index, 1, 1).startOfDay()));
        }
    });
    connect(freeStart_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& at) {
        if (!FillingDates && mrc_ != nullptr) {
            mrc_->SetStartDate(foundation::dialogs::dateTimeValueOf(at));
        }
    });
    // The end is written from the free period alone among these connections; the day and year
    // controls set just the start.
    connect(freeEnd_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& at) {
        if (!FillingDates && mrc_ != nullptr) {
            mrc_->SetEndDate(foundation::dialogs::dateTimeValueOf(at));
        }
    });
}

// The event is observed, not consumed: passing it on to the base class lets the field still do its
// own focus handling, such as hiding the cursor.
bool TfrmReportForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == address_) {
            commitAddress();
        } else if (watched == formula_->lineEdit()) {
            formulaLeft();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Can be called again at any time: it empties the list first and ends with the entry for a new
// report selected. With two stored reports the list has three entries, and the first stored one is
// entry 1. The blocker keeps the list's signals back until the function returns.
void TfrmReportForm::fillReportList() {
    const QSignalBlocker quiet(reportList_);
    reportList_->clear();
    reportList_->addItem(foundation::text::GetText(1795, QStringLiteral("StResReportFormNewReport")));
    QStringList names;
    parts_.reports->FillStrings(names);
    reportList_->addItems(names);
    reportList_->setCurrentIndex(0);
}

// `tMultiLine.FillStringsWithLSOrM3S`: every active line's text, the line's handle with it.
void TfrmReportForm::fillLineList() {
    // lineStateChanged is already connected when the constructor calls this, so the list's signals
    // are blocked during filling. The view still shows the new entries, because the list's
    // internal model is not blocked.
    const QSignalBlocker quiet(lineList_);
    lineList_->clear();
    for (const measuring::list::TLineRow& row : measuring::list::FillStringsWithLSOrM3S(*parts_.lines)) {
        auto* item = new QListWidgetItem(row.text);
        // The handle ties the entry to its line, so that code working with a row needs neither the
        // text nor the position to find the line.
        item->setData(Qt::UserRole, row.handle);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The explicit state is needed for the box to appear: an item that is merely checkable,
        // without a check state, is drawn without one.
        item->setCheckState(Qt::Unchecked);
        lineList_->addItem(item);
    }
}

// Returns null for a number that has no button in the group, as do the two functions below.
QRadioButton* TfrmReportForm::kindButton(int kind) const {
    return qobject_cast<QRadioButton*>(kinds_->button(kind));
}

QRadioButton* TfrmReportForm::typeButton(int type) const {
    return qobject_cast<QRadioButton*>(types_->button(type));
}

QRadioButton* TfrmReportForm::gridButton(int grid) const {
    return qobject_cast<QRadioButton*>(grids_->button(grid));
}

// exec() returns when the window closes, and the wizard on the stack is then destroyed, which
// releases a definition left unfinished. The dialog's result is not needed, because storing and
// running the report happen inside the wizard.
void SelbrookReport(QWidget* mainWindow) {
    TfrmReportForm wizard(mainWindow);
    wizard.exec();
}

}  // namespace reports::flow::ui
