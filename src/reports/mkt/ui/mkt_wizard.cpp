// The wizard's pages and buttons as they are built; what they do is in mkt_wizard_steps.cpp.
#include "reports/mkt/ui/mkt_wizard.h"

#include "foundation/text/date_words.h"
#include "foundation/text/lang.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"
#include "measuring/ui/lineselect/line_select_list.h"
#include "reports/mkt/mkt_lines.h"
#include "reports/mkt/mkt_settings.h"
#include "reports/print/ui/form_parts.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

VRG_REGISTER_FORM("reports", reports::mkt::ui::TfrmMKT)

namespace reports::mkt::ui {

namespace {

using print::namedButton;
using print::namedCheckBox;

QRadioButton* mktRadio(const char* name, const QString& text) {
    auto* r = new QRadioButton(text);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

QLabel* mktLabel(const char* name, const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QDateEdit* datePicker(const char* name) {
    auto* picker = new QDateEdit;
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    picker->setCalendarPopup(true);
    picker->calendarWidget()->setLocale(foundation::text::programLocale());
    return picker;
}

QLineEdit* numberField(const char* name) {
    auto* field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(name));
    // Digits and one point, up to 8 decimals.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]{0,8}")), field));
    return field;
}

}  // namespace

QString TfrmMKT::pageCaption(int page) {
    static const QString captions[5] = {QStringLiteral("Information"), QStringLiteral("Kanalauswahl"),
                                        QStringLiteral("Reportzeiträume bearbeiten"),
                                        QStringLiteral("Reportparameter prüfen/konfigurieren"),
                                        QStringLiteral("Speichern und ausführen")};
    return page >= 0 && page < 5 ? captions[page] : QString();
}

TfrmMKT::TfrmMKT(const MktLineSource* lines, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    if (lines != nullptr) {
        offered_ = lines->OpcEnumerateLines();
    }
    setObjectName(QStringLiteral("frmMKT"));
    setWindowTitle(QStringLiteral("MKT Stabilitätsreport"));
    auto* heading = mktLabel("lblHeading", QStringLiteral("Konfiguration der MKT Stabilitätsreports"));
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    heading->setFont(big);
    caption_ = mktLabel("lblPage", QString());
    pages_ = new QStackedWidget;
    pages_->setObjectName(QStringLiteral("Notebook1"));
    buildChoicePage();
    buildLinePage();
    buildPeriodPage();
    buildParameterPage();
    buildSavePage();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(caption_);
    layout->addWidget(pages_, 1);
    layout->addWidget(buildButtons());
    resize(640, 520);
    auto* translator = new foundation::text::ui::TLanguageWizard(this, QStringLiteral("TfrmMKT"));
    translator->Loaded();

    // The first page: a new definition, the stored ones listed, pickers now and a second later.
    FillNameListBox();
    newReport_->setChecked(true);
    newReportClick();
    const QDateTime now = QDateTime::currentDateTime();
    start_->setDateTime(now);
    end_->setDateTime(now.addSecs(1));
    onlyTemperatures_->setChecked(true);
    onlyTemperaturesClicked();
    if (readMktLoadsLastReport()) {
        loadReport_->setChecked(true);
        const QString last = readMktLastReportName();
        const QList<QListWidgetItem*> found = names_->findItems(last, Qt::MatchExactly);
        if (!last.isEmpty() && !found.isEmpty()) {
            names_->setCurrentItem(found.front());
        }
        newReportClick();
    }
    AfterNoteBookchange(0);
}

TfrmMKT::~TfrmMKT() {
    try {
        writeSettings();
    } catch (const std::exception&) {
        // A settings file that cannot be written keeps the old choice.
    }
}

void TfrmMKT::buildChoicePage() {
    auto* page = new QWidget;
    auto* group = new QGroupBox(QStringLiteral("Reportauswahl"));
    group->setObjectName(QStringLiteral("GroupBox1"));
    newReport_ = mktRadio("RadioButton1", QStringLiteral("Einen neuen Report erstellen"));
    loadReport_ = mktRadio("RadioButton2", QStringLiteral("Einen gespeicherten Report laden und konfigurieren"));
    names_ = new QListWidget;
    names_->setObjectName(QStringLiteral("ListBox1"));
    delete_ = namedButton("Button6", QStringLiteral("Löschen"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(newReport_);
    groupLayout->addWidget(loadReport_);
    auto* row = new QHBoxLayout;
    row->addWidget(names_, 1);
    row->addWidget(delete_, 0, Qt::AlignTop);
    groupLayout->addLayout(row);
    auto* text = mktLabel("Label1",
                          QStringLiteral("Der MKT Stabilitätsreport berechnet die mittlere kinetische Temperatur der "
                                         "gewählten Temperaturkanäle über Tages- oder Wochenintervalle der "
                                         "Auswertezeiträume."));
    text->setWordWrap(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group, 1);
    layout->addWidget(text);
    pages_->addWidget(page);
    connect(newReport_, &QRadioButton::clicked, this, [this] { newReportClick(); });
    connect(loadReport_, &QRadioButton::clicked, this, [this] { newReportClick(); });
    connect(names_, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(delete_, &QPushButton::clicked, this, [this] { Button6Click(); });
}

void TfrmMKT::buildLinePage() {
    auto* page = new QWidget;
    onlyTemperatures_ = namedCheckBox("cbOnlyTemp", QStringLiteral("Nur Temperaturkanäle anzeigen"), true);
    lineList_ = new measuring::lineselect::TVNLineSelectList(page);
    lineList_->setObjectName(QStringLiteral("VNLineSelectList1"));
    lineList_->SetOnGetText([](int id, const QString& name) { return foundation::text::GetText(id, name); });
    lineList_->SetSourceLineList(&offered_);
    lineList_->SetDestLineList(&checked_);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(onlyTemperatures_);
    layout->addWidget(lineList_, 1);
    pages_->addWidget(page);
    connect(onlyTemperatures_, &QCheckBox::clicked, this, [this] { onlyTemperaturesClicked(); });
}

void TfrmMKT::buildPeriodPage() {
    auto* page = new QWidget;
    start_ = datePicker("DateTimePicker1");
    end_ = datePicker("DateTimePicker2");
    auto* add = namedButton("SpeedButton1", QStringLiteral("Zufügen >>"));
    auto* change = namedButton("SpeedButton3", QStringLiteral("Ändern"));
    auto* remove = namedButton("SpeedButton2", QStringLiteral("Zeile löschen"));
    auto* clear = namedButton("SpeedButton4", QStringLiteral("Tabelle leeren"));
    periodTable_ = new QTableWidget(0, 2);
    periodTable_->setObjectName(QStringLiteral("StringGrid1"));
    periodTable_->setHorizontalHeaderLabels({QStringLiteral("Start der Auswertung"), QStringLiteral("Ende der Auswertung:")});
    periodTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    periodTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    periodTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    periodTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* left = new QVBoxLayout;
    left->addWidget(mktLabel("Label2", QStringLiteral("Start der Auswertung:")));
    left->addWidget(start_);
    left->addWidget(mktLabel("Label3", QStringLiteral("Ende der Auswertung:")));
    left->addWidget(end_);
    for (QPushButton* b : {add, change, remove, clear}) {
        left->addWidget(b);
    }
    left->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addWidget(periodTable_, 1);
    pages_->addWidget(page);
    connect(add, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(change, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(remove, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(clear, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(periodTable_, &QTableWidget::currentCellChanged, this, [this](int row) { periodRowChosen(row); });
    // The Delete key in the table removes the active row, as "Zeile löschen" does.
    periodTable_->installEventFilter(this);
}

void TfrmMKT::buildParameterPage() {
    auto* page = new QWidget;
    deltaH_ = numberField("edDeltaH");
    r_ = numberField("edR");
    auto* constants = new QGridLayout;
    constants->addWidget(mktLabel("Label4", QStringLiteral("Konstante Delta-H:")), 0, 0);
    constants->addWidget(deltaH_, 0, 1);
    constants->addWidget(mktLabel("Label5", QStringLiteral("kJ/mole")), 0, 2);
    constants->addWidget(mktLabel("Label6", QStringLiteral("Konstante R:")), 1, 0);
    constants->addWidget(r_, 1, 1);
    constants->addWidget(mktLabel("Label7", QStringLiteral("kJ/mole*K")), 1, 2);
    lineUnit_ = mktRadio("RadioButton3", QStringLiteral("MKT in der jeweiligen Einheit der Kanäle berechnen."));
    kelvin_ = mktRadio("RadioButton4", QStringLiteral("MKT in Kelvin berechnen."));
    auto* unitGroup = new QGroupBox;
    unitGroup->setObjectName(QStringLiteral("GroupBox2"));
    auto* unitLayout = new QVBoxLayout(unitGroup);
    unitLayout->addWidget(lineUnit_);
    unitLayout->addWidget(kelvin_);
    auto* meanGroup = new QGroupBox(QStringLiteral("Art der Mittelwertbildung"));
    meanGroup->setObjectName(QStringLiteral("RadioGroup1"));
    auto* meanLayout = new QVBoxLayout(meanGroup);
    const char* meanNames[4] = {"rbDayMean", "rbDayMinMax", "rbWeekMean", "rbWeekMinMax"};
    const QString meanTexts[4] = {
        QStringLiteral("Tagesinterval: Mittelwerte aller Messwerte"),
        QStringLiteral("Tagesinterval: Mittelwert aus niedrigstem und höchstem Messwert (n. UPS)"),
        QStringLiteral("Wocheninterval: Mittelwerte aller Messwerte"),
        QStringLiteral("Wocheninterval: Mittelwert aus niedrigstem und höchstem Messwert (n. UPS)")};
    for (int i = 0; i < 4; ++i) {
        meanTypes_[i] = mktRadio(meanNames[i], meanTexts[i]);
        meanLayout->addWidget(meanTypes_[i]);
    }
    incomplete_ = namedCheckBox("cbIncomplete", QStringLiteral("Unvollständige Start- und Endintervalle verwenden"), true);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(constants);
    layout->addWidget(unitGroup);
    layout->addWidget(meanGroup);
    layout->addWidget(incomplete_);
    layout->addStretch();
    pages_->addWidget(page);
}

void TfrmMKT::buildSavePage() {
    auto* page = new QWidget;
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("edReportName"));
    save_ = namedButton("Button5", QStringLiteral("Speichern"));
    summary_ = new QPlainTextEdit;
    summary_->setObjectName(QStringLiteral("Memo1"));
    summary_->setReadOnly(true);
    auto* row = new QHBoxLayout;
    row->addWidget(mktLabel("Label8", QStringLiteral("Reportname:")));
    row->addWidget(name_, 1);
    row->addWidget(save_);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addWidget(mktLabel("Label9", QStringLiteral("Zusammenfassung:")));
    layout->addWidget(summary_, 1);
    pages_->addWidget(page);
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) { save_->setEnabled(!text.isEmpty()); });
    connect(save_, &QPushButton::clicked, this, [this] { Button5Click(); });
}

bool TfrmMKT::eventFilter(QObject* watched, QEvent* event) {
    if (watched == periodTable_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        SpeedButton2Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QWidget* TfrmMKT::buildButtons() {
    auto* bar = new QWidget;
    configure_ = namedButton("Button7", QStringLiteral("Konfigurieren"));
    back_ = namedButton("Button1", QStringLiteral("<  Zurück"));
    next_ = namedButton("Button2", QStringLiteral("Weiter >"));
    execute_ = namedButton("Button4", QStringLiteral("Ausführen"));
    cancel_ = namedButton("Button3", QStringLiteral("Abbrechen"));
    auto* layout = new QHBoxLayout(bar);
    layout->addStretch();
    for (QPushButton* b : {configure_, back_, next_, execute_, cancel_}) {
        layout->addWidget(b);
    }
    connect(configure_, &QPushButton::clicked, this, [this] { changePage(1); });
    connect(next_, &QPushButton::clicked, this, [this] { changePage(1); });
    connect(back_, &QPushButton::clicked, this, [this] { changePage(-1); });
    connect(execute_, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    return bar;
}

}  // namespace reports::mkt::ui
