/*
 * Shows the job's settings in a dialog, lets the user try them with a real send, and shows the log
 * in a second dialog. The widgets hold their own copies of the values; store carries them into the
 * job, writes them to the registry and has the job read them back. Both Ok and the test go through
 * store, so cancelling after a test does not bring the old settings back. The job is used by
 * reference and must outlive both dialogs.
 */
#include "plugins/sms/ui/sms_config_form.h"

#include "plugins/common/ui/dll_language_wizard.h"
#include "plugins/sms/sms_tables.h"
#include "plugins/sms/sms_wrapper.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace plugins::sms::ui {
namespace {

// Counted in QString units before line breaks are turned into blanks.
constexpr int kMaxMessage = 160;

// Returns the pointer with its own type, so that creating, naming and assigning a widget fit in
// one expression.
template <typename W>
W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

}  // namespace

// Builds the widgets, translates them, fills in the values and connects the signals last, so that
// filling in does not set off the handlers. A stored message longer than kMaxMessage is therefore
// shown whole until it is edited.
TfrmSMSConfig::TfrmSMSConfig(TSMSWrapper& job, QWidget* parent) : QDialog(parent), job_(job) {
    setObjectName(QStringLiteral("frmSMSConfig"));
    setWindowTitle(QStringLiteral("SMS Konfiguration"));
    // CustomizeWindowHint switches off the default title bar buttons and the title hint brings
    // back the bar alone, so the dialog has no close button there.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    auto* outer = new QVBoxLayout(this);
    Panel1 = named(new QWidget(this), "Panel1");
    outer->addWidget(Panel1);
    auto* v = new QVBoxLayout(Panel1);
    Memo1 = named(new QPlainTextEdit(Panel1), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setPlainText(
        QStringLiteral("Mit diesem Plugin läßt sich eine Alarmmeldung als SMS über eine im \n"
                       "Rechner installierte ISDN-Karte versenden. Geben Sie dazu die Mobilnummer\n"
                       "des SMS-Empfängers und die SMS-Nachricht ein, die versendet werden soll.\n\n"));
    Memo1->setFixedHeight(90);
    v->addWidget(Memo1);
    auto* grid = new QGridLayout;
    v->addLayout(grid);
    grid->addWidget(named(new QLabel(QStringLiteral("SMS-Empfänger:"), Panel1), "Label1"), 0, 0);
    Edit1 = named(new QLineEdit(Panel1), "Edit1");
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(named(new QLabel(QStringLiteral("SMS-Nachricht:"), Panel1), "Label2"), 1, 0,
                    Qt::AlignTop);
    Memo2 = named(new QPlainTextEdit(Panel1), "Memo2");
    Memo2->setFixedHeight(70);
    grid->addWidget(Memo2, 1, 1);
    CheckBox3 = named(new QCheckBox(QStringLiteral("Betrieb an einen Nebenstelle"), Panel1), "CheckBox3");
    grid->addWidget(CheckBox3, 2, 0, 1, 2);
    grid->addWidget(named(new QLabel(QStringLiteral("Amtsholung:"), Panel1), "Label3"), 3, 0);
    Edit2 = named(new QLineEdit(Panel1), "Edit2");
    Edit2->setMaxLength(5);
    grid->addWidget(Edit2, 3, 1);
    auto* protocol = new QHBoxLayout;
    CheckBox2 = named(new QCheckBox(QStringLiteral("Protokoll erstellen"), Panel1), "CheckBox2");
    Button4 = named(new QPushButton(QStringLiteral("Protokoll..."), Panel1), "Button4");
    protocol->addWidget(CheckBox2);
    protocol->addWidget(Button4);
    grid->addLayout(protocol, 4, 0, 1, 2);
    CheckBox1 = named(new QCheckBox(QStringLiteral("SMS Plugin aktiviert."), Panel1), "CheckBox1");
    grid->addWidget(CheckBox1, 5, 0, 1, 2);
    Panel2 = named(new QLabel(Panel1), "Panel2");
    // Stays hidden until a test shows its progress and result here.
    Panel2->hide();
    v->addWidget(Panel2);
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
    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    outer->addWidget(StatusBar1);
    Timer1 = named(new QTimer(this), "Timer1");
    // How long a test result stays visible; Button3Click starts the timer.
    Timer1->setInterval(5000);

    // The form is translated as built, before the job's values go in.
    auto* wizard = new common::ui::TDllLanguageWizard(this, QStringLiteral("TfrmSMSConfig"));
    wizard->Loaded();

    // FormCreate.
    Memo2->setPlainText(job_.getMSGString());
    Edit1->setText(job_.getSendTo());
    CheckBox1->setChecked(job_.Enabled());
    CheckBox2->setChecked(job_.MakeProtokoll());
    CheckBox3->setChecked(job_.Anlage());
    Edit2->setText(job_.DialPrefix());
    // Set by hand once, since the connection below reacts to later changes only.
    Edit2->setEnabled(CheckBox3->isChecked());

    connect(Memo2, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = Memo2->toPlainText();
        if (text.size() > kMaxMessage) {
            // Sets off textChanged again from inside the handler; the nested call finds exactly
            // kMaxMessage characters and stops there. The cursor is moved because setPlainText
            // puts it back to the start.
            Memo2->setPlainText(text.left(kMaxMessage));
            Memo2->moveCursor(QTextCursor::End);
        }
    });
    connect(CheckBox3, &QCheckBox::toggled, Edit2, &QLineEdit::setEnabled);
    connect(Button2, &QPushButton::clicked, this, [this] {
        store();
        accept();
    });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &TfrmSMSConfig::Button3Click);
    connect(Button4, &QPushButton::clicked, this, [this] {
        // Made anew for each click, so it shows the log as it is at that moment; exec blocks until
        // it is closed.
        TfrmProtocol viewer(job_, this);
        viewer.exec();
    });
    connect(Timer1, &QTimer::timeout, this, [this] {
        // Stopped here because the timer would otherwise fire every five seconds.
        Timer1->stop();
        Panel2->hide();
        Panel1->setEnabled(true);
        StatusBar1->clearMessage();
    });
}

// The values are written before reloadSettings, which reads them back from the registry and would
// otherwise restore the old ones. It also looks up the provider for the new receiver.
void TfrmSMSConfig::store() {
    // The editor gives bare line feeds, but normalisedMessage replaces CR LF: "a", LF, "b" has to
    // become "a", CR LF, "b" to end up as "a b".
    job_.SetMSGString(Memo2->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    job_.setSendTo(Edit1->text());
    job_.SetEnabled(CheckBox1->isChecked());
    job_.SetMakeProtokoll(CheckBox2->isChecked());
    job_.SetAnlage(CheckBox3->isChecked());
    job_.SetDialPrefix(Edit2->text());
    job_.writeSettings();
    job_.reloadSettings();
}

// Sends a real message with the values now in the dialog. Start returns when the transfer is over,
// but events are still handled while it waits, so the disabled panel keeps a second click from
// starting another send inside this one.
void TfrmSMSConfig::Button3Click() {
    Panel1->setEnabled(false);
    Panel2->setText(QStringLiteral("Test..."));
    Panel2->show();
    // Needed before Start, which works with the job's own values and not with the widgets.
    store();
    const bool ok = job_.Start();
    // Four hexadecimal digits, filled with zeros: 0x3490 shows as 3490 and 0 as 0000. The cause
    // stays 0 when no call was cleared.
    const QString cause = QStringLiteral("%1").arg(job_.lastCause(), 4, 16, QLatin1Char('0')).toUpper();
    Panel2->setText((ok ? QStringLiteral("Test... success $") : QStringLiteral("Test... failed $")) + cause);
    StatusBar1->showMessage(getISDNCauseMSG(job_.lastCause()));
    // Starting a running timer begins the interval anew, so the result of a quick second test also
    // stays for the full time.
    Timer1->start();
    Panel1->setEnabled(true);
}

// Reads the log once while being built; lines written later do not appear.
TfrmProtocol::TfrmProtocol(TSMSWrapper& job, QWidget* parent) : QDialog(parent), job_(job) {
    setObjectName(QStringLiteral("frmProtocol"));
    setWindowTitle(QStringLiteral("SMS - Protokoll"));
    resize(600, 400);
    auto* v = new QVBoxLayout(this);
    Viewer = named(new QPlainTextEdit(this), "Viewer");
    Viewer->setReadOnly(true);
    Viewer->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Liberation Mono"), 8);
    mono.setStyleHint(QFont::Monospace);
    Viewer->setFont(mono);
    // The distance is in pixels, so eight columns are worked out from the width of a blank in the
    // chosen font.
    Viewer->setTabStopDistance(QFontMetricsF(mono).horizontalAdvance(QLatin1Char(' ')) * 8);
    v->addWidget(Viewer);
    auto* bottom = new QHBoxLayout;
    Button1 = named(new QPushButton(QStringLiteral("Leeren"), this), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("Schliessen"), this), "Button2");
    bottom->addStretch();
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    v->addLayout(bottom);
    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    v->addWidget(StatusBar1);
    auto* wizard = new common::ui::TDllLanguageWizard(this, QStringLiteral("TfrmProtocol"));
    wizard->Loaded();
    // A local object, so the file is closed again before the erase button can be used. If it
    // cannot be opened, the view stays empty.
    QFile log(job_.log().GetProtFileForView());
    if (log.open(QIODevice::ReadOnly)) {
        Viewer->setPlainText(QString::fromUtf8(log.readAll()));
    }
    connect(Button1, &QPushButton::clicked, this, &TfrmProtocol::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
}

// Empties the view and the file at once, without asking; the dialog stays open.
void TfrmProtocol::Button1Click() {
    Viewer->clear();
    job_.log().EraseProtFile();
}

// Blocks until the dialog is closed. How it was closed is not passed on, as store has already put
// any changes into the job.
void showSmsConfig(QWidget* parent, TSMSWrapper& job) {
    TfrmSMSConfig form(job, parent);
    form.exec();
}

}  // namespace plugins::sms::ui
