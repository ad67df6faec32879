/*
 * Builds the settings dialog in code, loads the stored values into its controls and writes them
 * back on OK. Construction runs in a fixed order: build() creates the pages and connects the
 * signals, the language wizard sets the captions, and fill() loads the values and ends with
 * updateEnabling(). From then on, toggling a master check box runs updateEnabling() again, and
 * raising one name length may adjust the other. OkClick() checks the lengths, writes values() and
 * commits the draft, while reject() drops the draft. Several places address pages by number, so
 * the order in which build() adds them matters.
 */
#include "foundation/dialogs/options_form.h"

#include "foundation/controls/named_widget.h"
#include "foundation/dialogs/autoalarm_form.h"
#include "foundation/dialogs/help_topic.h"
#include "foundation/dialogs/message_box.h"
#include "foundation/services.h"
#include "foundation/settings/ini_document.h"
#include "foundation/settings/option_keys.h"
#include "foundation/text/ui/form_registry.h"
#include "foundation/text/ui/language_wizard.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

VRG_REGISTER_FORM("mainwindow", foundation::dialogs::TfrmOptionen)

namespace foundation::dialogs {

namespace {

// One help topic per page, indexed by tab position, so the entries must follow the order of the
// build calls in build(). If the page count grows without a new entry here, the last page silently
// gets topic 0.
constexpr std::int32_t kPageHelp[app::kOptionPageCount] = {1310, 980, 1270, 222, 221, 220, 225};
constexpr int kButtonIndent = 15;
// Tab position of the page added last in build(); it has to move along if a page is inserted
// before it.
constexpr int kXmlPage = 6;

using foundation::controls::named;

// The text room of the widest check boxes on the pages.
constexpr int kCheckTextWidth = 420;

// A check box's text in lines no wider than the page, broken at blanks: a long caption (a warning in
// the caption itself) would otherwise widen the dialog beyond the screen or lose its end.
void breakIntoLines(QAbstractButton& button) {
    // Fills each line with words until the next one would pass the limit. With words of 200, 150
    // and 100 pixels and blanks of 4, the first two make 354 and share a line; the third would
    // make 458 and starts a new one.
    const QFontMetrics metrics(button.font());
    QStringList lines;
    QString line;
    // simplified() also turns earlier line breaks into blanks, so the function can run again on a
    // text it has already broken.
    for (const QString& word : button.text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // The test for an empty line lets a single word wider than the limit stand on a line of
        // its own instead of putting an empty line before it.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > kCheckTextWidth) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines << line;
    button.setText(lines.join(QLatin1Char('\n')));
}

// The texts hold umlauts, hence UTF-8. The box has no parent yet; it gets one when its layout
// becomes part of a page, and the page then owns it.
QCheckBox* box(const char* name, const char* text) {
    return named(new QCheckBox(QString::fromUtf8(text)), name);
}

// The spin box clamps whatever is set to its range. The upper limit of 32767 used by the callers
// is also the largest 16-bit value, which the casts in values() depend on.
QSpinBox* spin(const char* name, int min, int max, const char* unit = nullptr) {
    auto* s = named(new QSpinBox, name);
    s->setRange(min, max);
    // Units are the same short symbols in every language.
    if (unit)
        s->setSuffix(QLatin1Char(' ') + QString::fromLatin1(unit));
    return s;
}

// Two decimals also limit what is kept: a stored 0.126 is rounded to 0.13 on loading, and OK then
// writes 0.13.
QDoubleSpinBox* delta(const char* name) {
    auto* s = named(new QDoubleSpinBox, name);
    s->setRange(0.0, 1000.0);
    s->setDecimals(2);
    return s;
}

QLabel* label(const char* name, const char* text) {
    return named(new QLabel(QString::fromUtf8(text)), name);
}

// The second widget may be null for a single indented control. The stretch at the end takes up the
// spare width, so the controls stay together at the left.
QHBoxLayout* row(QWidget* first, QWidget* second, int indent = 0) {
    auto* r = new QHBoxLayout;
    r->addSpacing(indent);
    r->addWidget(first);
    if (second)
        r->addWidget(second);
    r->addStretch();
    return r;
}

// addTab() appends the page and takes ownership of it, so the order of the calls decides the page
// numbers.
QWidget* page(QTabWidget* tabs, const char* name, const char* caption) {
    auto* w = named(new QWidget, name);
    tabs->addTab(w, QString::fromUtf8(caption));
    return w;
}

}  // namespace

// Takes the access rights once, at opening; the dialog keeps this copy and does not follow later
// changes.
TfrmOptionen::TfrmOptionen(QWidget* parent, bool xmlExportOffered)
    : TfrmOptionen(app::currentOptionsAccess(), parent, xmlExportOffered) {}

TfrmOptionen::TfrmOptionen(const app::OptionsAccess& access, QWidget* parent, bool xmlExportOffered)
    : QDialog(parent), access_(access) {
    setObjectName(QStringLiteral("frmOptionen"));
    setWindowTitle(QStringLiteral("Optionen"));
    // Has to come first: the control pointers have no value until the pages are built, and the tab
    // calls below need the XML page to exist.
    build();
    // A hidden page is out of reach: Ctrl+Tab passes over disabled pages only.
    PageControl1->setTabVisible(kXmlPage, xmlExportOffered);
    PageControl1->setTabEnabled(kXmlPage, xmlExportOffered);
    auto* wizard = new text::ui::TLanguageWizard(this, QStringLiteral("TfrmOptionen"));
    // A language change replaces the caption with an unbroken text, so it is broken again
    // afterwards. The connection is made before Loaded() so that a change during loading is
    // handled too.
    connect(wizard, &text::ui::TLanguageWizard::OnAfterChange, this, [this] { breakIntoLines(*cbForceRecalculate); });
    wizard->Loaded();
    // Covers the case where loading changed no text and the handler above did not run; a second
    // pass over a broken text does no harm.
    breakIntoLines(*cbForceRecalculate);
    fill(settings::readOptionValues());
}

void TfrmOptionen::build() {
    PageControl1 = named(new QTabWidget, "PageControl1");
    // Every tab in view: the dialog is as wide as its tabs. Scrolled, the bar lost tabs behind blank
    // space once a later page was chosen (the hidden XML tab counted in its scrolling).
    PageControl1->setUsesScrollButtons(false);
    // The order of these seven calls sets the page numbers 0 to 6 used by kPageHelp, kXmlPage, the
    // enabling list in updateEnabling() and the jump to page 5 in OkClick().
    buildEventsPage();
    buildSystemPage();
    buildPasswordPage();
    buildPanelPage();
    buildGraphicsPage();
    buildChannelPage();
    buildXmlPage();

    auto* ok = named(new QPushButton(QStringLiteral("OK")), "OkBtn");
    auto* cancel = named(new QPushButton(QStringLiteral("Abbrechen")), "CancelBtn");
    auto* help = named(new QPushButton(QStringLiteral("&Hilfe")), "HelpBtn");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
    // reject() is virtual, so this connection reaches the override here, which also discards the
    // draft.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The topic is looked up at the click, so it belongs to the page shown at that moment.
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpTopic(currentHelpContext()); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
}

void TfrmOptionen::buildEventsPage() {
    QWidget* p = page(PageControl1, "TabEreignisse", "&Ereignisse");
    cbUseEV = box("cbUseEV", "Ereignisverarbeitung verwenden");
    seOverflow = spin("seOverflow", 0, 32767, "min");
    cbBroken = box("cbBroken", "Fühlerbrüche protokollieren");
    cbSound = box("cbSound", "Akustische Alarmmeldung");
    cbUseRelais = box("cbUseRelais", "Relaisschaltung verwenden");
    cbAdrAlarm = box("cbAdrAlarm", "Relais an allen Geräten schalten");
    cbIndRelais = box("cbIndRelais", "Freie Zuordnung von Alarmen zu Relais");
    // The three relay boxes share one container, so a single call hides or disables them together.
    // Though hidden, they still take part in fill() and values(), which keeps their settings
    // through an OK.
    RelaisPanel = named(new QWidget, "RelaisPanel");
    auto* relays = new QVBoxLayout(RelaisPanel);
    relays->setContentsMargins(0, 0, 0, 0);
    relays->addWidget(cbUseRelais);
    relays->addWidget(cbAdrAlarm);
    relays->addWidget(cbIndRelais);
    cbEMail = box("cbEMail", "Externe Alarmierung");
    btnEMailConfig = named(new QPushButton(QStringLiteral("Konfigurieren...")), "btnEMailConfig");
    cbQuitAutoPrint = box("cbQuitAutoPrint", "Automatischer Alarmausdruck");
    btnAutoPrintConfig = named(new QPushButton(QStringLiteral("Konfigurieren...")), "btnAutoPrintConfig");
    cbSPEvents = box("cbSPEvents", "Ereignisse beim Speicherauslesen ermitteln");
    btnMultiSms = named(new QPushButton(QStringLiteral("Multi-SMS Konfigurieren...")), "btnMultiSms");

    // The relay boxes, the alignment box and the radio buttons of page 3 are never shown; the boxes
    // that remain stand one under another.
    RelaisPanel->hide();
    btnMultiSms->hide();
    btnMultiSms->setEnabled(false);
    auto* l = new QVBoxLayout(p);
    l->addWidget(cbUseEV);
    l->addWidget(cbBroken);
    l->addWidget(cbSound);
    l->addWidget(RelaisPanel);
    l->addWidget(cbSPEvents);
    l->addWidget(cbEMail);
    l->addLayout(row(btnEMailConfig, nullptr, kButtonIndent));
    l->addWidget(cbQuitAutoPrint);
    l->addLayout(row(btnAutoPrintConfig, nullptr, kButtonIndent));
    l->addSpacing(20);
    l->addLayout(row(label("lblOverflow", "Warnmeldeunterdrückung nach Quittierung:"), seOverflow));
    l->addWidget(btnMultiSms);
    l->addStretch();

    // toggled also fires when the program sets a box, so these handlers already run in the middle
    // of fill(); its closing updateEnabling() call settles the final state.
    connect(cbUseEV, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    connect(cbEMail, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    connect(cbQuitAutoPrint, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    connect(cbUseRelais, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    // The two relay assignments exclude each other.
    connect(cbAdrAlarm, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            cbIndRelais->setChecked(false);
    });
    // Unchecking the other box raises its toggled signal with false, which its handler ignores, so
    // the two cannot call each other endlessly. Both may be off at once.
    connect(cbIndRelais, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            cbAdrAlarm->setChecked(false);
    });
    connect(btnEMailConfig, &QPushButton::clicked, this, [this] {
        // The subsystem is looked up at each click; without it the click does nothing.
        if (AlarmServices* alarms = services().alarms)
            alarms->showPenConfig(this);
    });
    // The inner dialog is modal and lives only for this click. What it stores on its own OK is
    // held in draft_ and becomes permanent only when this dialog is confirmed.
    connect(btnAutoPrintConfig, &QPushButton::clicked, this, [this] {
        TfrmAutoalarmkonfig dialog(this);
        dialog.exec();
    });
}

void TfrmOptionen::buildSystemPage() {
    QWidget* p = page(PageControl1, "TabSystem", "&System");
    cbBackup = box("cbBackup", "Backup der DARE-Dateien aktiviert");
    cbAbgleich = box("cbAbgleich", "Beim Messung Starten Konfiguration abgleichen");
    cbBakFile = box("cbBakFile", "Bak-Dateien beim Speichern anlegen");
    seTimeSync = spin("seTimeSync", 0, 32767, "h");
    seCycleDelay = spin("seCycleDelay", 0, 32767, "s");
    cbDoCheck = box("cbDoCheck", "Intelligente Ixonkonfigurationsprüfung");
    cbCreateRunErrors = box("cbCreateRunErrors", "Programmfehler (Exceptions) speichern");
    cbZipRunErrors = box("cbZipRunErrors", "Als Zipdatei speichern");
    cbForceRecalculate = box("cbForceRecalculate",
                             "Berechnete Werte nach Speicherauslesen neu berechnen. Der Vorgang kann je nach "
                             "Anzahl der Formeln bzw. der Messdaten sehr lange dauern!");
    // Hidden and disabled, but still filled and read back, so OK writes the stored choice again
    // instead of losing it.
    cbAbgleich->hide();
    cbAbgleich->setEnabled(false);
    auto* l = new QVBoxLayout(p);
    l->addWidget(cbBackup);
    l->addWidget(cbAbgleich);
    l->addWidget(cbBakFile);
    l->addLayout(row(label("lblTimeSync", "Uhren im Ixon synchronisieren alle:"), seTimeSync));
    l->addLayout(row(label("lblCycleDelay", "Verzögerung nach Ablauf des Messzyklus:"), seCycleDelay));
    l->addWidget(cbDoCheck);
    l->addWidget(cbCreateRunErrors);
    l->addLayout(row(cbZipRunErrors, nullptr, kButtonIndent));
    l->addWidget(cbForceRecalculate);
    l->addStretch();
    // Unchecking keeps the zip choice, which is still written.
    connect(cbCreateRunErrors, &QCheckBox::toggled, this, [this] { updateEnabling(); });
}

void TfrmOptionen::buildPasswordPage() {
    QWidget* p = page(PageControl1, "TabPasswort", "&Passwortsystem");
    cbUsePasswords = box("cbUsePasswords", "Passwortsystem verwenden");
    // No setting behind it: it shows whether the program runs with user accounts, which the user
    // cannot switch here.
    cbUsePasswords->setChecked(access_.withAccounts);
    cbUsePasswords->setEnabled(false);
    seSystemLock = spin("seSystemLock", 0, 32767, "min");
    cbPwSaveStart = box("cbPwSaveStart", "verriegelter Start des Systems");
    auto* l = new QVBoxLayout(p);
    l->addWidget(cbUsePasswords);
    l->addLayout(
        row(label("lblSystemLock", "System wieder verriegeln nach X min ohne Eingabe:"), seSystemLock));
    l->addWidget(cbPwSaveStart);
    l->addStretch();
}

void TfrmOptionen::buildPanelPage() {
    QWidget* p = page(PageControl1, "TabFunktionspanel", "&Funktionspanel");
    // Both radio buttons have the page as parent and therefore exclude each other. They stay
    // hidden and merely carry the stored choice from fill() to values().
    rbYt = named(new QRadioButton(QStringLiteral("Y/t-Diagramm")), "rbYt");
    rbPanel = named(new QRadioButton(QStringLiteral("Funktionspanel")), "rbPanel");
    QLabel* showLabel = label("lblAnzeigen", "Anzeigen:");
    seRestart = spin("seRestart", 0, 32767, "min");
    rbYt->hide();
    rbPanel->hide();
    showLabel->hide();
    auto* l = new QVBoxLayout(p);
    l->addWidget(showLabel);
    l->addWidget(rbYt);
    l->addWidget(rbPanel);
    l->addLayout(row(label("lblRestart", "Rücksetzen der Pausefunktion in Funktionspanel nach:"), seRestart));
    l->addStretch();
}

void TfrmOptionen::buildGraphicsPage() {
    QWidget* p = page(PageControl1, "TabGrafik", "Grafik");
    // Both groups have the same structure and even the same check box caption; only the group
    // title tells the user whether the screen or the printout is meant.
    auto group = [](const char* name, const char* caption, QCheckBox* reduction, QDoubleSpinBox* tolerance,
                    const char* labelName) {
        auto* g = named(new QGroupBox(QString::fromUtf8(caption)), name);
        auto* gl = new QVBoxLayout(g);
        gl->addWidget(reduction);
        gl->addLayout(row(label(labelName, "Toleranz (Delta)"), tolerance));
        return g;
    };
    cbScreen = box("cbScreen", "Punktreduzierung der Linien beim Zeichnen");
    seScreenDelta = delta("seScreenDelta");
    cbPrinter = box("cbPrinter", "Punktreduzierung der Linien beim Zeichnen");
    sePrinterDelta = delta("sePrinterDelta");
    auto* l = new QVBoxLayout(p);
    l->addWidget(group("gbScreen", "Bildschirm", cbScreen, seScreenDelta, "lblScreenDelta"));
    l->addWidget(group("gbPrinter", "Ausdruck", cbPrinter, sePrinterDelta, "lblPrinterDelta"));
    l->addStretch();
}

void TfrmOptionen::buildChannelPage() {
    QWidget* p = page(PageControl1, "TabKanal", "Kanal");
    // Each box alone may take the whole budget. How the two share it is settled by
    // nameLengthChanged() while editing and checked once more in OkClick().
    seDeviceLength = spin("seDeviceLength", 0, app::kNameLengthBudget);
    seChannelLength = spin("seChannelLength", 0, app::kNameLengthBudget);
    auto* l = new QVBoxLayout(p);
    l->addLayout(row(label("lblDeviceLength", "Anzahl Zeichen aus Gerätebeschreibung:"), seDeviceLength));
    l->addLayout(row(label("lblChannelLength", "Anzahl Zeichen aus Kanalbeschreibung:"), seChannelLength));
    l->addStretch();
    // Each handler passes its own last value by reference, so that nameLengthChanged() can compare
    // with it and then update it.
    connect(seDeviceLength, &QSpinBox::valueChanged, this,
            [this] { nameLengthChanged(seDeviceLength, seChannelLength, lastDeviceLength_); });
    connect(seChannelLength, &QSpinBox::valueChanged, this,
            [this] { nameLengthChanged(seChannelLength, seDeviceLength, lastChannelLength_); });
}

void TfrmOptionen::buildXmlPage() {
    QWidget* p = page(PageControl1, "TabXML", "&XML");
    cbXml = box("cbXml", "XML-Export während Online-Messung");
    // This range goes beyond 16 bits, which is why values() passes the number on without the
    // narrowing cast used for the other spin boxes.
    seXmlProgId = spin("seXmlProgId", 0, 99999);
    auto* l = new QVBoxLayout(p);
    l->addWidget(cbXml);
    l->addLayout(row(label("lblXmlProgId", "Eindeutige Programm ID  für XML-Export"), seXmlProgId));
    l->addStretch();
}

// Spin boxes clamp what they are given: a stored -5 minutes appears as 0, and OK then writes 0.
void TfrmOptionen::fill(const settings::OptionValues& v) {
    cbUseEV->setChecked(v.useEV);
    seOverflow->setValue(v.overflowMinutes);
    cbBroken->setChecked(v.broken);
    cbSound->setChecked(v.sound);
    // Set before the two assignments below, because toggling it runs updateEnabling(), which may
    // clear them.
    cbUseRelais->setChecked(v.useRelais);
    cbIndRelais->setChecked(v.indRelais);
    // With free assignment the all-devices switch is off.
    cbAdrAlarm->setChecked(v.adrAlarm && !v.indRelais);
    cbEMail->setChecked(v.email);
    cbQuitAutoPrint->setChecked(v.quitAutoPrint);
    cbSPEvents->setChecked(v.spEvents);
    cbBackup->setChecked(v.backup);
    cbAbgleich->setChecked(v.abgleich);
    cbBakFile->setChecked(v.bakFile);
    seTimeSync->setValue(v.timeSyncHours);
    seCycleDelay->setValue(v.cycleDelayWait);
    cbDoCheck->setChecked(v.intelligentCheck);
    cbCreateRunErrors->setChecked(v.createRunErrors);
    cbZipRunErrors->setChecked(v.zipRunErrors);
    cbForceRecalculate->setChecked(v.forceRecalculate);
    seSystemLock->setValue(v.systemLockMinutes);
    cbPwSaveStart->setChecked(v.pwSaveStart);
    // Any value other than 0 selects the panel. values() returns only 0 or 1, so a stored 3 is
    // written back as 1.
    rbPanel->setChecked(v.anzeigen != 0);
    rbYt->setChecked(v.anzeigen == 0);
    seRestart->setValue(v.restartMinutes);
    cbScreen->setChecked(v.screenReduction);
    seScreenDelta->setValue(v.screenDelta);
    cbPrinter->setChecked(v.printerReduction);
    sePrinterDelta->setValue(v.printerDelta);
    seDeviceLength->setValue(v.deviceNameLength);
    seChannelLength->setValue(v.channelNameLength);
    // Read from the boxes rather than from v, since the range may have clamped the stored numbers.
    lastDeviceLength_ = seDeviceLength->value();
    lastChannelLength_ = seChannelLength->value();
    cbXml->setChecked(v.xml);
    seXmlProgId->setValue(v.xmlProgId);
    // Set only after both lengths are loaded. Otherwise loading the first one would count as a
    // raise by the user and could change the other.
    filled_ = true;
    // Needed even though the boxes have handlers: a box that was unchecked and stays unchecked
    // raises no signal.
    updateEnabling();
}

void TfrmOptionen::updateEnabling() {
    // The checks are passed by position, so their order must match the members of OptionsChecks.
    // The rules decide from them and the access rights; this method only applies the result.
    const app::OptionsEnabling e = app::optionsEnabling(
        access_, app::OptionsChecks{cbUseEV->isChecked(), cbUseRelais->isChecked(), cbEMail->isChecked(),
                                    cbQuitAutoPrint->isChecked(), cbCreateRunErrors->isChecked()});
    for (int i = 0; i < app::kOptionPageCount; ++i)
        PageControl1->widget(i)->setEnabled(e.pages[static_cast<std::size_t>(i)]);
    // These controls depend on a single flag and change together.
    for (QWidget* w : std::initializer_list<QWidget*>{seOverflow, cbBroken, cbSound, cbSPEvents})
        w->setEnabled(e.eventControls);
    RelaisPanel->setEnabled(e.relayPanel);
    // The unchecking below does not lead back into this method, because the handlers of these two
    // boxes react only to being checked. The cleared state is also what values() returns.
    if (e.clearRelayAssignments) {
        cbAdrAlarm->setChecked(false);
        cbIndRelais->setChecked(false);
        cbAdrAlarm->setEnabled(false);
        cbIndRelais->setEnabled(false);
    }
    cbEMail->setEnabled(e.externalAlarm);
    // Without the alarm subsystem there is no plug-in configuration to open.
    btnEMailConfig->setEnabled(e.externalConfigure && services().alarms != nullptr);
    cbQuitAutoPrint->setEnabled(e.autoPrint);
    btnAutoPrintConfig->setEnabled(e.autoPrintConfigure);
    cbZipRunErrors->setEnabled(e.zipRunErrors);
}

// Only a raise touches the other box; lowering a length is merely recorded. Going from 10 to 12
// asks the rules for the other length that goes with 12, while going from 12 to 10 leaves the
// other alone.
void TfrmOptionen::nameLengthChanged(QSpinBox* changed, QSpinBox* other, int& last) {
    const int now = changed->value();
    if (filled_ && now > last) {
        // With its signals blocked, the other box does not run this method in turn, so its last
        // value is updated by hand. If it dropped from 20 to 15 and 20 stayed recorded, a later
        // raise to 18 would pass for a lowering.
        const QSignalBlocker quiet(other);
        other->setValue(app::otherNameLengthAfterRaise(now, other->value()));
        (other == seDeviceLength ? lastDeviceLength_ : lastChannelLength_) = other->value();
    }
    last = now;
}

std::int32_t TfrmOptionen::currentHelpContext() const {
    const int i = PageControl1->currentIndex();
    // The current index is -1 when no page is selected; the topic of the first page then stands
    // in.
    return i >= 0 && i < app::kOptionPageCount ? kPageHelp[i] : kPageHelp[0];
}

// Reads every control whether enabled or not, so settings that are greyed out or hidden are
// written along with the rest.
settings::OptionValues TfrmOptionen::values() const {
    settings::OptionValues v;
    v.useEV = cbUseEV->isChecked();
    v.overflowMinutes = static_cast<std::int16_t>(seOverflow->value());
    v.broken = cbBroken->isChecked();
    v.sound = cbSound->isChecked();
    v.useRelais = cbUseRelais->isChecked();
    v.adrAlarm = cbAdrAlarm->isChecked();
    v.indRelais = cbIndRelais->isChecked();
    v.email = cbEMail->isChecked();
    v.quitAutoPrint = cbQuitAutoPrint->isChecked();
    v.spEvents = cbSPEvents->isChecked();
    v.backup = cbBackup->isChecked();
    v.abgleich = cbAbgleich->isChecked();
    v.bakFile = cbBakFile->isChecked();
    v.timeSyncHours = static_cast<std::int16_t>(seTimeSync->value());
    v.cycleDelayWait = static_cast<std::int16_t>(seCycleDelay->value());
    v.intelligentCheck = cbDoCheck->isChecked();
    v.createRunErrors = cbCreateRunErrors->isChecked();
    v.zipRunErrors = cbZipRunErrors->isChecked();
    v.forceRecalculate = cbForceRecalculate->isChecked();
    v.systemLockMinutes = static_cast<std::int16_t>(seSystemLock->value());
    v.pwSaveStart = cbPwSaveStart->isChecked();
    // With neither button checked the result is 1, the panel.
    v.anzeigen = rbYt->isChecked() ? 0 : 1;
    v.restartMinutes = static_cast<std::int16_t>(seRestart->value());
    v.screenReduction = cbScreen->isChecked();
    v.screenDelta = seScreenDelta->value();
    v.printerReduction = cbPrinter->isChecked();
    v.printerDelta = sePrinterDelta->value();
    v.deviceNameLength = static_cast<std::int16_t>(seDeviceLength->value());
    v.channelNameLength = static_cast<std::int16_t>(seChannelLength->value());
    v.xml = cbXml->isChecked();
    v.xmlProgId = seXmlProgId->value();
    return v;
}

void TfrmOptionen::OkClick() {
    // The check works on copies and may change the channel length, which is then put back into its
    // box, even when the lengths are refused.
    int device = seDeviceLength->value();
    int channel = seChannelLength->value();
    const bool accepted = app::validateNameLengths(device, channel);
    {
        // Blocked so that the corrected length does not count as an edit and make
        // nameLengthChanged() alter the device length.
        const QSignalBlocker quietDevice(seDeviceLength);
        const QSignalBlocker quietChannel(seChannelLength);
        seChannelLength->setValue(channel);
    }
    // The blocked signal would have recorded this value, so it is done here.
    lastChannelLength_ = channel;
    if (!accepted) {
        // Page 5 holds the name lengths. It is brought to the front before the focus is set, so
        // that the user sees the field to correct. The dialog stays open and nothing has been
        // written.
        PageControl1->setCurrentIndex(5);
        seChannelLength->setFocus();
        return;
    }
    // The dialog's own values go first and the draft second: if the first write fails, the draft
    // stays uncommitted. After a write error the message is shown and the dialog stays open, so
    // the user can try again or cancel.
    try {
        app::WriteOptions(values());
        draft_.commit();
    } catch (const settings::IniWriteError& error) {
        ShowExceptionBox(error);
        return;
    }
    accept();
}

void TfrmOptionen::reject() {
    // The draft must be gone before the printout rules are reloaded below, or they could be read
    // with the values just cancelled.
    draft_.discard();
    // The automatic printout follows its settings again.
    if (AlarmServices* alarms = services().alarms)
        alarms->reloadAlarmPrintoutRules();
    // Comes last, since it closes the dialog and ends exec() with Rejected.
    QDialog::reject();
}

// Blocks until the dialog closes. Accepted can come only from OkClick() after a successful write,
// so true also means that the settings were stored.
bool ShowOptionsDialog(QWidget* parent, bool xmlExportOffered) {
    TfrmOptionen dialog(parent, xmlExportOffered);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace foundation::dialogs
