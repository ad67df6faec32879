/*
 * Edits the stored settings of the web server and starts or stops it through two callbacks given
 * to the constructor. The constructor loads the fields, showing the dialog replaces the activation
 * mark with the real running state, and a click on that mark acts at once. The remaining fields
 * are written when the close button is clicked. Port input is filtered twice, at the key press and
 * at each change of the text.
 */
#include "mainwindow/ui/http_server_config.h"

#include "foundation/dialogs/dialog_texts.h"
#include "mainwindow/web/web_pages.h"
#include "mainwindow/web/web_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mainwindow::ui {

namespace web = mainwindow::web;

namespace {

QLabel* label(const char* name, const char* text, QWidget* parent) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

TQJMaskEdit::TQJMaskEdit(QWidget* parent) : QLineEdit(parent) {}

// The base class goes first, so that normal focus handling is done. An entry such as "12:3_" is
// not acceptable, because the mask requires the last digit; it causes a beep and the signal, while
// text and focus stay as they are.
void TQJMaskEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!inputMask().isEmpty() && !hasAcceptableInput()) {
        QApplication::beep();
        emit validationFailed();
    }
}

// Either callback may be empty: without activate nothing is started or stopped, and without
// running the server counts as stopped.
TfrmHttpServerConfig::TfrmHttpServerConfig(std::function<void(bool)> activate, std::function<bool()> running,
                                           QWidget* parent)
    : QDialog(parent), activate_(std::move(activate)), running_(std::move(running)) {
    setObjectName(QStringLiteral("frmHttpServerConfig"));
    setWindowTitle(
        QStringLiteral("%1 Web Server Extension konfigurieren").arg(QLatin1String(web::kServerName)));

    auto* server = new QGroupBox(QStringLiteral("Server konfigurieren"), this);
    server->setObjectName(QStringLiteral("GroupBox1"));
    edPort = new QLineEdit(server);
    edPort->setObjectName(QStringLiteral("edPort"));
    edPort->installEventFilter(this);
    cbLog = new QCheckBox(QStringLiteral("Zugriffe protokollieren"), server);
    cbLog->setObjectName(QStringLiteral("cbLog"));
    cbActivate = new QCheckBox(QStringLiteral("Webserver aktivieren:"), server);
    cbActivate->setObjectName(QStringLiteral("cbActivate"));
    auto* serverLayout = new QFormLayout(server);
    serverLayout->addRow(label("Label1", "Portadresse:", server), edPort);
    serverLayout->addRow(cbLog);
    serverLayout->addRow(cbActivate);

    auto* general = new QGroupBox(QStringLiteral("Allgemeine Einstellungen"), this);
    general->setObjectName(QStringLiteral("GroupBox2"));
    edPageTitle = new QLineEdit(general);
    edPageTitle->setObjectName(QStringLiteral("edPageTitle"));
    cbRefreshScript = new QCheckBox(QStringLiteral("Autorrefresh der Seiten aktivieren:"), general);
    cbRefreshScript->setObjectName(QStringLiteral("cbRefreshScript"));
    edRefreshTime = new TQJMaskEdit(general);
    edRefreshTime->setObjectName(QStringLiteral("edRefreshTime"));
    // Minutes of one or two digits, a colon, seconds of two; literals kept, blanks shown as "_".
    edRefreshTime->setInputMask(QStringLiteral("09:99;_"));
    edRefreshTime->setMaxLength(5);
    cbUseThumbs = new QCheckBox(QStringLiteral("Startseite mit Kleinansicht der Diagramme"), general);
    cbUseThumbs->setObjectName(QStringLiteral("cbUseThumbs"));
    cbDrawThumbsAllways =
        new QCheckBox(QStringLiteral("Kleinansicht der Diagramme bei jeder Abfrage neu generieren"), general);
    cbDrawThumbsAllways->setObjectName(QStringLiteral("cbDrawThumbsAllways"));
    auto* generalLayout = new QFormLayout(general);
    generalLayout->addRow(label("Label2", "Titel der Seite im Browser:", general), edPageTitle);
    generalLayout->addRow(cbRefreshScript);
    generalLayout->addRow(label("Label3", "Zeit, nach welcher die Seite neu aufgebaut wird.", general));
    generalLayout->addRow(QStringLiteral("mm:ss"), edRefreshTime);
    generalLayout->addRow(cbUseThumbs);
    generalLayout->addRow(cbDrawThumbsAllways);

    btnClose = new QPushButton(QStringLiteral("Schliessen"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(server);
    layout->addWidget(general);
    layout->addWidget(btnClose, 0, Qt::AlignRight);
    foundation::dialogs::attachFormTranslator(this, QStringLiteral("TfrmHttpServerConfig"));

    // The values go in before the signals are connected, so loading runs no handler and
    // updateEnabling has to be called by hand.
    edPort->setText(QString::number(web::readPort()));
    cbLog->setChecked(web::readLogging());
    cbActivate->setChecked(web::readActive());
    const web::WebPageSettings page = web::readPageSettings();
    edPageTitle->setText(page.pageTitle);
    cbRefreshScript->setChecked(page.useRefreshScript);
    edRefreshTime->setText(web::readRefreshTimeForDialog());
    cbUseThumbs->setChecked(page.thumbs);
    cbDrawThumbsAllways->setChecked(page.drawThumbsAlways);
    updateEnabling();

    connect(cbRefreshScript, &QCheckBox::clicked, this, [this] { updateEnabling(); });
    connect(cbUseThumbs, &QCheckBox::clicked, this, [this] { updateEnabling(); });
    // setChecked does not emit clicked, unlike toggled, so a mark set by the code does not start
    // or stop the server.
    connect(cbActivate, &QCheckBox::clicked, this, [this] { activateClicked(); });
    connect(edPort, &QLineEdit::textChanged, this, [this] { portEdited(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { close_(); });
}

// A disabled field keeps its value, and close_ stores it all the same.
void TfrmHttpServerConfig::updateEnabling() {
    edRefreshTime->setEnabled(cbRefreshScript->isChecked());
    cbDrawThumbsAllways->setEnabled(cbUseThumbs->isChecked());
}

// Until now the activation mark showed the stored setting; from here on it shows whether the
// server runs.
void TfrmHttpServerConfig::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    reflectServerState();
}

void TfrmHttpServerConfig::reflectServerState() {
    reflecting_ = true;
    const bool runs = running_ && running_();
    // Port and logging can be changed only while the server is stopped.
    edPort->setEnabled(!runs);
    cbLog->setEnabled(!runs);
    cbActivate->setChecked(runs);
    reflecting_ = false;
}

// The port is stored before activate_ is called, so the callback already finds it in the settings.
// Afterwards the mark is set from running_ again: if the server did not start, the box loses its
// tick, and close_ then stores it as inactive.
void TfrmHttpServerConfig::activateClicked() {
    if (reflecting_)
        return;
    if (cbActivate->isChecked()) {
        web::writePort(static_cast<std::int16_t>(edPort->text().toInt()));
        web::writeActive(true);
        if (activate_)
            activate_(true);
    } else if (activate_) {
        // Switching off writes no setting here; close_ stores the mark.
        activate_(false);
    }
    reflectServerState();
}

// Catches what the key filter lets through, such as pasted text: "80a1" becomes "801". setText
// emits textChanged again, and the comparison ends that second pass.
void TfrmHttpServerConfig::portEdited() {
    QString digits = edPort->text();
    digits.removeIf([](QChar c) { return !c.isDigit(); });
    if (digits != edPort->text())
        edPort->setText(digits);
}

// Runs before edPort gets the event. Letters are swallowed; digits, Backspace, Ctrl combinations
// and keys without text, such as the arrows, pass. Loss of focus is only observed: an empty field
// gets 80 and the event still reaches it.
bool TfrmHttpServerConfig::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edPort) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            if (!text.isEmpty() && key->key() != Qt::Key_Backspace &&
                !(text.size() == 1 && text[0].isDigit()) && !(key->modifiers() & Qt::ControlModifier))
                return true;  // discarded
        } else if (event->type() == QEvent::FocusOut && edPort->text().trimmed().isEmpty()) {
            edPort->setText(QStringLiteral("80"));
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The empty port is replaced here as well, for a close that does not take the focus from the field
// first. Leaving with Esc skips this method, so title, refresh, thumbnail and logging settings
// stay as stored.
void TfrmHttpServerConfig::close_() {
    if (edPort->text().trimmed().isEmpty())
        edPort->setText(QStringLiteral("80"));
    web::writePort(static_cast<std::int16_t>(edPort->text().toInt()));
    web::writeLogging(cbLog->isChecked());
    web::WebPageSettings page;
    page.pageTitle = edPageTitle->text();
    page.useRefreshScript = cbRefreshScript->isChecked();
    page.refreshTime = edRefreshTime->text();
    page.thumbs = cbUseThumbs->isChecked();
    page.drawThumbsAlways = cbDrawThumbsAllways->isChecked();
    web::writePageSettings(page);
    web::writeActive(cbActivate->isChecked());
    accept();
}

}  // namespace mainwindow::ui
