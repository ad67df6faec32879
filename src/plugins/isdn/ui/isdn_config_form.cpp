/*
 * Builds the settings dialog by hand, fills it from the voice job and writes the values back. The
 * number list is edited in entries_, a working copy that reaches the job through StoreSettings, on
 * Ok or before a test run; the enabled flag goes to the job as soon as it is toggled. Each edit of
 * the list goes through the number_list functions, and refill then rebuilds the visible list from
 * entries_. During a test run the job reports back through ensTestnotify, which the form holds
 * from construction to destruction.
 */
#include "plugins/isdn/ui/isdn_config_form.h"

#include "foundation/dialogs/file_dialogs.h"
#include "plugins/common/ui/dll_language_wizard.h"
#include "plugins/isdn/isdn_wrapper.h"
#include "plugins/isdn/number_list.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace plugins::isdn::ui {
namespace {

// The state icons, 15 x 13: being called, answered, failed, untested.
QIcon stateIcon(int state) {
    static const QColor colours[] = {Qt::yellow, Qt::green, Qt::red, Qt::gray};
    QPixmap p(15, 13);
    p.fill(Qt::white);
    QPainter painter(&p);
    // The clamp keeps the index inside the four colours: state 2 picks index 1, green, and
    // anything above 4 is drawn gray like an untested entry.
    painter.setBrush(colours[std::clamp(state, 1, 4) - 1]);
    painter.setPen(Qt::black);
    painter.drawEllipse(2, 1, 10, 10);
    return QIcon(p);
}

// The parent owns the label, so callers that never change its text need not keep the pointer.
QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Returns the widget with its own type, so that creating, naming and assigning it to a member fit
// in one statement.
template <typename W>
W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

QString refusalText(WaveRefusal r) {
    switch (r) {
        case WaveRefusal::None:
            return QString();
        case WaveRefusal::CannotOpen:
            return QStringLiteral("Die Wavedatei kann nicht geöffnet werden.");
        // Every refusal other than a failed open is reported as a wrong format.
        default:
            return QStringLiteral("Die Wavedatei ist keine 16-Bit-PCM-Datei (mono, 8000 Hz).");
    }
}

}  // namespace

QString TfrmISDNConfig::player() {
    // Searches the PATH on each call and gives an empty string when the program is not found.
    return QStandardPaths::findExecutable(QStringLiteral("aplay"));
}

TfrmISDNConfig::TfrmISDNConfig(tEnsIsdnWrapper& job, QWidget* parent) : QDialog(parent), job_(job) {
    setObjectName(QStringLiteral("frmISDNConfig"));
    setWindowTitle(QStringLiteral("Voice Over Isdn Konfiguration"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    // All controls sit on this one panel, so that Button3Click can lock the whole form with a
    // single call during a test run.
    Panel1 = named(new QWidget(this), "Panel1");
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Panel1);
    auto* v = new QVBoxLayout(Panel1);

    Memo1 = named(new QPlainTextEdit(Panel1), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setPlainText(
        QStringLiteral("Mit diesem Plugin läßt sich eine Alarmmeldung als Voice-Message über eine im \n"
                       "Rechner installierte ISDN-Karte versenden. Geben Sie dazu bis zu 10 \n"
                       "Telefonnummern ein, die nacheinander angerufen werden, bis die Message \n"
                       "wiedergegeben werden kann.\n\n"
                       "Wählen Sie auch die Wavedatei, die bei einem Anruf an den Empfänger \n"
                       "ausgegeben werde soll."));
    Memo1->setFixedHeight(110);
    v->addWidget(Memo1);

    auto* grid = new QGridLayout;
    v->addLayout(grid);
    grid->addWidget(label(Panel1, "Label1", QStringLiteral("Nummer eingeben/editieren:")), 0, 0);
    Edit1 = named(new QLineEdit(Panel1), "Edit1");
    // Digits, blanks and "/" only.
    Edit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 /]*")), Edit1));
    grid->addWidget(Edit1, 0, 1);
    auto* buttons = new QHBoxLayout;
    Button4 = named(new QPushButton(QStringLiteral("zufügen"), Panel1), "Button4");
    Button6 = named(new QPushButton(QStringLiteral("ändern"), Panel1), "Button6");
    Button5 = named(new QPushButton(QStringLiteral("löschen"), Panel1), "Button5");
    buttons->addWidget(Button4);
    buttons->addWidget(Button6);
    buttons->addWidget(Button5);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(label(Panel1, "Label2", QStringLiteral("Nummern:")), 2, 0, Qt::AlignTop);
    ListBox1 = named(new QListWidget(Panel1), "ListBox1");
    ListBox1->setFixedHeight(120);
    grid->addWidget(ListBox1, 2, 1);
    auto* moves = new QVBoxLayout;
    SpeedButton1 = named(new QToolButton(Panel1), "SpeedButton1");
    SpeedButton1->setArrowType(Qt::UpArrow);
    SpeedButton2 = named(new QToolButton(Panel1), "SpeedButton2");
    SpeedButton2->setArrowType(Qt::DownArrow);
    moves->addWidget(SpeedButton1);
    moves->addWidget(SpeedButton2);
    moves->addStretch();
    grid->addLayout(moves, 2, 2);

    grid->addWidget(label(Panel1, "Label3", QStringLiteral("Wavefile:")), 3, 0);
    Edit2 = named(new QLineEdit(Panel1), "Edit2");
    grid->addWidget(Edit2, 3, 1);
    auto* waveButtons = new QHBoxLayout;
    SpeedButton3 = named(new QToolButton(Panel1), "SpeedButton3");
    SpeedButton3->setText(QStringLiteral("..."));
    SpeedButton4 = named(new QToolButton(Panel1), "SpeedButton4");
    SpeedButton4->setText(QStringLiteral("▶"));
    waveButtons->addWidget(SpeedButton3);
    waveButtons->addWidget(SpeedButton4);
    grid->addLayout(waveButtons, 3, 2);
    LabelWaveProblem = named(new QLabel(Panel1), "LabelWaveProblem");
    LabelWaveProblem->setStyleSheet(QStringLiteral("color: red"));
    grid->addWidget(LabelWaveProblem, 4, 1);

    auto spin = [this](const char* name, int lo, int hi, const QString& suffix) {
        auto* s = named(new QSpinBox(Panel1), name);
        s->setRange(lo, hi);
        s->setSuffix(suffix);
        return s;
    };
    grid->addWidget(label(Panel1, "Label4", QStringLiteral("Timeout bei der Anwahl:")), 5, 0);
    OvcTimeEdit1 = spin("OvcTimeEdit1", 15, 90, QStringLiteral(" s"));
    grid->addWidget(OvcTimeEdit1, 5, 1);
    grid->addWidget(label(Panel1, "Label5", QStringLiteral("Wahlwiederhohlungen:")), 6, 0);
    CountEdit1 = spin("CountEdit1", 1, 3, QString());
    grid->addWidget(CountEdit1, 6, 1);
    grid->addWidget(label(Panel1, "Label6", QStringLiteral("Nachricht Wiederhohlen:")), 7, 0);
    CountEdit2 = spin("CountEdit2", 1, 5, QString());
    grid->addWidget(CountEdit2, 7, 1);

    CheckBox3 = named(new QCheckBox(QStringLiteral("Betrieb an einen Nebenstelle"), Panel1), "CheckBox3");
    grid->addWidget(CheckBox3, 8, 0, 1, 2);
    grid->addWidget(label(Panel1, "Label7", QStringLiteral("Amtsholung:")), 9, 0);
    Edit3 = named(new QLineEdit(Panel1), "Edit3");
    Edit3->setMaxLength(5);
    grid->addWidget(Edit3, 9, 1);
    CheckBox1 = named(new QCheckBox(QStringLiteral("ISDN Plugin aktiviert."), Panel1), "CheckBox1");
    grid->addWidget(CheckBox1, 10, 0, 1, 2);

    auto* bottom = new QHBoxLayout;
    Button2 = named(new QPushButton(QStringLiteral("Ok"), Panel1), "Button2");
    Button2->setDefault(true);
    Button1 = named(new QPushButton(QStringLiteral("Abbrechen"), Panel1), "Button1");
    Button3 = named(new QPushButton(QStringLiteral("Testen"), Panel1), "Button3");
    bottom->addStretch();
    bottom->addWidget(Button2);
    bottom->addWidget(Button1);
    bottom->addWidget(Button3);
    v->addLayout(bottom);

    // The form is translated as built, before the job's values go in.
    auto* wizard = new common::ui::TDllLanguageWizard(this, QStringLiteral("TfrmISDNConfig"));
    wizard->Loaded();

    // FormCreate: the controls from the job.
    entries_ = job_.NumberList;
    refill(entries_.isEmpty() ? -1 : 0);
    Edit2->setText(job_.waveFile);
    // The spin boxes clamp to their range: a stored time-out of 10 shows as 15, and StoreSettings
    // then writes 15 back. A dialling prefix longer than five characters is cut in the same way.
    OvcTimeEdit1->setValue(job_.TimeOutTime);
    CheckBox1->setChecked(job_.CheckedEnabled);
    CountEdit2->setValue(job_.LoopCount);
    CountEdit1->setValue(job_.DialCount);
    CheckBox3->setChecked(job_.Anlage);
    Edit3->setText(job_.DialPrefix);
    // The callback captures this form, so it must not outlive it; the destructor takes it out
    // again.
    job_.ensTestnotify = [this](int index, tEnsSuccess state) { TestNotify(index, state); };
    CheckBox3Click();
    SpeedButton4->setEnabled(!player().isEmpty());
    updateWaveProblem();
    // From here on CheckBox1Click may write to the job.
    filling_ = false;

    connect(Button4, &QPushButton::clicked, this, &TfrmISDNConfig::Button4Click);
    connect(Button6, &QPushButton::clicked, this, &TfrmISDNConfig::Button6Click);
    connect(Button5, &QPushButton::clicked, this, &TfrmISDNConfig::Button5Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmISDNConfig::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfrmISDNConfig::SpeedButton2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmISDNConfig::Button3Click);
    // The values must be in the job before accept ends the modal loop, since showIsdnConfig then
    // destroys the form.
    connect(Button2, &QPushButton::clicked, this, [this] {
        StoreSettings();
        accept();
    });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(CheckBox3, &QCheckBox::toggled, this, [this] { CheckBox3Click(); });
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing the list in refill reports row -1, which must not be used as an index.
        if (row >= 0 && row < entries_.size()) {
            Edit1->setText(numberPartOf(entries_[row]));
        }
    });
    // Runs for typed text and for a file set by the browse button alike, so a new path always
    // drops the test result and renews the warning.
    connect(Edit2, &QLineEdit::textChanged, this, [this] {
        markUntested();
        updateWaveProblem();
    });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] {
        const QString file = foundation::dialogs::chooseFileToOpen(this, QFileInfo(Edit2->text()).path(),
                                                                   foundation::dialogs::waveFiles());
        if (!file.isEmpty()) {
            Edit2->setText(file);
        }
        markUntested();
    });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] {
        const QString file = Edit2->text();
        if (!QFileInfo(file).isFile() || player().isEmpty()) {
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // "--" ends the options, so a file name that begins with a dash is still taken as a file.
        // The call blocks the main thread until the player has finished.
        QProcess::execute(player(), {QStringLiteral("--"), file});
        QApplication::restoreOverrideCursor();
    });
}

TfrmISDNConfig::~TfrmISDNConfig() {
    // The job lives on after the form, and a later notification would otherwise call into a
    // destroyed object.
    job_.ensTestnotify = nullptr;
}

// Rebuilds the list widget from entries_. Selecting a row also copies its number into Edit1
// through the currentRowChanged handler; a select outside the list, such as -1 for an empty one,
// sets no row.
void TfrmISDNConfig::refill(int select) {
    ListBox1->clear();
    for (const QString& entry : entries_) {
        ListBox1->addItem(new QListWidgetItem(stateIcon(entryStateOf(entry)), numberPartOf(entry)));
    }
    if (select >= 0 && select < ListBox1->count()) {
        ListBox1->setCurrentRow(select);
    }
}

// A test result holds only for the numbers and the wave file it was made with, so edits to either
// end up here.
void TfrmISDNConfig::markUntested() {
    job_.TestedAndRunning = false;
    CheckBox1Click();
}

void TfrmISDNConfig::CheckBox1Click() {
    if (filling_ || inCheckBox1_) {
        return;
    }
    inCheckBox1_ = true;
    job_.CheckedEnabled = CheckBox1->isChecked();
    inCheckBox1_ = false;
}

void TfrmISDNConfig::CheckBox3Click() {
    Edit3->setEnabled(CheckBox3->isChecked());
}

void TfrmISDNConfig::updateWaveProblem() {
    TWave wave;
    const QString file = Edit2->text();
    QString text;
    // An empty path shows no warning, as nothing has been chosen yet.
    if (!file.isEmpty() && wave.Open(file) != 0) {
        // If opening failed without a stated reason, CannotOpen stands in, because the text for
        // None is empty and would hide the failure.
        text = refusalText(wave.Refusal() != WaveRefusal::None ? wave.Refusal() : WaveRefusal::CannotOpen);
    }
    LabelWaveProblem->setText(text);
}

void TfrmISDNConfig::Button4Click() {
    if (addNumber(entries_, Edit1->text())) {
        refill(static_cast<int>(entries_.size()) - 1);
        // Must follow refill, which selects the new row and so puts its number back into Edit1.
        Edit1->clear();
    }
    markUntested();
}

void TfrmISDNConfig::Button6Click() {
    const int row = ListBox1->currentRow();
    // The text replaces the whole entry, so a changed number loses its old state. With no row
    // selected the index is -1 and changeNumber refuses.
    if (changeNumber(entries_, row, Edit1->text())) {
        refill(row);
    }
    markUntested();
}

void TfrmISDNConfig::Button5Click() {
    const int row = ListBox1->currentRow();
    if (deleteNumber(entries_, row)) {
        // Keeps the selection at the same place, or on the new last row: deleting row 2 of three
        // gives min(2, 1) = 1. Deleting the only entry gives -1, no selection.
        refill(std::min(row, static_cast<int>(entries_.size()) - 1));
    }
    markUntested();
}

void TfrmISDNConfig::SpeedButton1Click() {
    // The first row, or no selection, yields -1, and the list is not redrawn.
    const int to = moveNumber(entries_, ListBox1->currentRow(), -1);
    if (to >= 0) {
        refill(to);
    }
}

void TfrmISDNConfig::SpeedButton2Click() {
    const int to = moveNumber(entries_, ListBox1->currentRow(), +1);
    if (to >= 0) {
        refill(to);
    }
}

// CheckedEnabled is not copied here because CheckBox1Click has already passed it on. The entries
// go over with their state suffixes, so results of an earlier test are kept.
void TfrmISDNConfig::StoreSettings() {
    job_.NumberList = entries_;
    job_.waveFile = Edit2->text();
    job_.TimeOutTime = OvcTimeEdit1->value();
    job_.LoopCount = CountEdit2->value();
    job_.DialCount = CountEdit1->value();
    job_.DialPrefix = Edit3->text();
    job_.Anlage = CheckBox3->isChecked();
    job_.SaveSettings();
}

void TfrmISDNConfig::Button3Click() {
    // Stored first, so that the test runs with the time-out, repeats and prefix now shown in the
    // form.
    StoreSettings();
    // The waits of the test run keep processing events, so without this lock a click could change
    // entries_ or start a second test in the middle of the run.
    Panel1->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString file = Edit2->text();
    // Without a number or an existing wave file nothing is dialled, and TestedAndRunning keeps its
    // value.
    if (!entries_.isEmpty() && !file.isEmpty() && QFileInfo(file).isFile()) {
        job_.TestedAndRunning = job_.TestCall(entries_, file);
    }
    CheckBox1Click();
    QApplication::restoreOverrideCursor();
    Panel1->setEnabled(true);
}

void TfrmISDNConfig::TestNotify(int index, tEnsSuccess state) {
    if (index < 0 || index >= entries_.size()) {
        return;
    }
    // States other than these three map to 0, which makes withState strip the suffix. For example,
    // esTesting turns "123,4" into "123,1", drawn yellow.
    const int s = state == tEnsSuccess::esTesting  ? 1
                  : state == tEnsSuccess::esOk     ? 2
                  : state == tEnsSuccess::esFailed ? 3
                                                   : 0;
    entries_[index] = withState(entries_[index], s);
    refill(index);
    // Paints at once instead of waiting for the next paint event, so the new icon shows before the
    // job goes on.
    ListBox1->repaint();
}

// Returns only when the dialog is closed; the form is then destroyed and its callback removed, so
// the job need only outlive this call.
void showIsdnConfig(QWidget* parent, tEnsIsdnWrapper& job) {
    TfrmISDNConfig form(job, parent);
    form.exec();
}

}  // namespace plugins::isdn::ui
