// Every dialog of the program that edits settings, cancelled as a user cancels it: each field the
// user can reach is changed (dialogs opened from it are changed as well and confirmed with their OK),
// then left without its OK ("Abbrechen", Esc, the window's close): the settings file holds the very
// bytes it held when the dialog opened, also while the dialog is still open, and no folder that
// reading the settings made stays. Some of these dialogs change settings at each click or through the
// OK of a dialog they open, so that the program follows at once; those changes wait in the dialog's
// draft of the settings for its OK.
#include "mainwindow/ui/devconfig_wiring.h"

#include "devconfig/connection_settings.h"
#include "devconfig/ui/cycle_dialog.h"
#include "devconfig/ui/read_time_dialog.h"
#include "devconfig/ui/serial_settings_dialog.h"
#include "foundation/dialogs/autoalarm_form.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/dialogs/options_form.h"
#include "foundation/settings/program_dir_fixture.h"
#include "foundation/settings/program_folder.h"
#include "logger/protocol/ui/auto_readout_forms.h"
#include "logger/tables/systemtabelle.h"
#include "mainwindow/ui/valuelist/value_list_config.h"
#include "reports/exports/export_settings.h"
#include "reports/exports/ui/dayly_form.h"
#include "reports/exports/ui/ext_export_form.h"
#include "reports/print/ui/auto_auswertung_form.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mainwindow::ui {
namespace {

// A settings file as a running installation has it: the saving in periodic files with the online
// export, a modem, an export folder, the automatic printout's values.
const QByteArray kFound =
    "[ZYKLUS]\nSave_After=5\nSave_After_Init=1\nSAVE_ASPART=1\nTYPE=DAY\nUSEASCII=1\n"
    "\n[COMSETTINGS]\nCom=Com1\nModem=0\nTCPIP=0\n"
    "\n[AUTOSP]\nASCII=1\nTIMEDIFF=1\n"
    "\n[EXTEXPORT]\nEXTENDED=1\nEXTFORMAT=1\nEXTCONFIG=1\n"
    "\n[RPDUNMORE]\nDELTAEVENTTIME=14400\nDELTAT=5,0\n"
    "\n[DECT]\nUSEDECTLINE=0\nTimeOutFactor=2\n"
    "\n[Zeit]\nSystem=1\nXML=0\n";

bool userCanReach(QWidget* w, QWidget* dialog) {
    for (QWidget* p = w; p && p != dialog; p = p->parentWidget()) {
        // The pages of a tab widget that are not in front are hidden but still reachable.
        if (p->isHidden() && !qobject_cast<QStackedWidget*>(p->parentWidget()))
            return false;
    }
    return w->isEnabled();
}

QString plainText(const QAbstractButton* b) {
    return b->text().remove(QLatin1Char('&')).trimmed();
}

// Presses the buttons named by opens, each of which opens a dialog (taken by the test's
// SubDialogsConfirmed); then changes every field of dialog a user can reach, one after the other as
// a user would.
void changeEveryField(QWidget* dialog, const std::vector<const char*>& opens = {}) {
    for (const char* name : opens) {
        auto* button = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
        QApplication::processEvents();
    }
    const QList<QWidget*> fields = dialog->findChildren<QWidget*>();
    for (const QPointer<QWidget> w : fields) {
        if (!w || !userCanReach(w, dialog))
            continue;
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            box->click();
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            if (!radio->isChecked())
                radio->click();
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            const bool partOfAnother = qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) ||
                                       qobject_cast<QComboBox*>(edit->parentWidget());
            if (edit->isReadOnly() || partOfAnother)
                continue;
            edit->setText(edit->text() + QStringLiteral("7"));
            emit edit->editingFinished();
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            const QString before = spin->text();
            spin->stepBy(1);
            if (spin->text() == before)  // at its top
                spin->stepBy(-1);
            emit spin->editingFinished();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->count() < 2)
                continue;
            const int next = (combo->currentIndex() + 1) % combo->count();
            combo->setCurrentIndex(next);
            emit combo->activated(next);
        }
        QApplication::processEvents();
    }
}

// While it lives, every dialog that opens over outer has each of its fields changed and is closed
// with its OK, which stores what that dialog stores.
class SubDialogsConfirmed {
public:
    explicit SubDialogsConfirmed(QWidget* outer) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, outer] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == outer || modal == handling_)
                return;
            handling_ = modal;
            changeEveryField(modal);
            pressOk(modal);
            opened_ << QString::fromLatin1(modal->metaObject()->className());
        });
        timer_.start();
    }
    QStringList opened() const { return opened_; }

private:
    static void pressOk(QWidget* dialog) {
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            if (b->isVisible() && b->isEnabled() &&
                plainText(b).compare(QStringLiteral("ok"), Qt::CaseInsensitive) == 0) {
                b->click();
                return;
            }
        }
        ADD_FAILURE() << "no OK in " << dialog->metaObject()->className();
        if (auto* d = qobject_cast<QDialog*>(dialog))
            d->accept();
    }

    QTimer timer_;
    QPointer<QWidget> handling_;
    QStringList opened_;
};

// "Abbrechen" (or "Abbruch").
void pressCancel(QDialog& dialog) {
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        const QString text = plainText(b);
        if (text == QStringLiteral("Abbrechen") || text == QStringLiteral("Abbruch")) {
            b->click();
            return;
        }
    }
    // A dialog without one is left through its window's close.
    dialog.close();
}

// The ways a user leaves a dialog without its OK.
struct Leaving {
    const char* how;
    std::function<void(QDialog&)> leave;
};
const Leaving kLeavings[] = {
    {"Abbrechen", pressCancel},
    {"Esc", [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
    {"the window's close", [](QDialog& dialog) { dialog.close(); }},
};

struct Row {
    const char* dialog;
    std::function<std::unique_ptr<QDialog>()> open;
    std::vector<const char*> opens;  // buttons that open a dialog whose OK stores settings
    QStringList confirmed;           // the dialogs confirmed over it, by class
};

class SettingsDialogsCancel : public ProgramDirTest {
protected:
    static void SetUpTestSuite() { dialogs_test::ensureApplication(); }
    // The settings as found, with the language the forms' translation stores when it first runs.
    QByteArray found() const {
        return kFound + "\n[Language]\nDatabase=" + folder().toUtf8() + "LSWITCH.DBF\nLanguage=LGerman\n";
    }
    logger::tables::TSystemtabelle tables;
};

TEST_F(SettingsDialogsCancel, AbbrechenAfterChangingEveryFieldLeavesTheSettingsFileAsItWas) {
    const auto seriell = [] {
        return std::make_unique<devconfig::ui::TfrmSeriell>(nullptr, [](int) { return true; });
    };
    logger::protocol::ui::AutoReadoutHooks readoutHooks;
    readoutHooks.exportDefinitions = [] {
        reports::exports::ui::TfrmExtExport dialog(QApplication::activeModalWidget(),
                                                   [](QWidget*) { return 1; });
        dialog.exec();
    };
    readoutHooks.serialSettings = [] {
        devconfig::ui::TfrmSeriell dialog(QApplication::activeModalWidget(), [](int) { return true; });
        dialog.exec();
    };
    foundation::app::OptionsAccess administrator;
    administrator.withAccounts = true;

    const Row rows[] = {
        {"Zyklus-Einstellungen",
         [this] { return std::make_unique<devconfig::ui::TfrmIxonZyklus>(tables, openPeriodicFilesDialog); },
         {},
         {QStringLiteral("reports::exports::ui::TfrmDayly")}},
        {"Optionen",
         [administrator] { return std::make_unique<foundation::dialogs::TfrmOptionen>(administrator); },
         {"btnAutoPrintConfig"},
         {QStringLiteral("foundation::dialogs::TfrmAutoalarmkonfig")}},
        {"Einstellungen der seriellen Schnittstelle",
         seriell,
         {"btnDectmodem", "BitBtn4"},
         {QStringLiteral("logger::protocol::TSiemensModemSettingsForm"),
          QStringLiteral("devconfig::ui::TfrmTimeout")}},
        {"Automatische Abfrage definieren",
         [readoutHooks] { return std::make_unique<logger::protocol::ui::TfrmAutoSpLesen>(readoutHooks); },
         {"btnConfigure", "btnInterface"},
         {QStringLiteral("reports::exports::ui::TfrmExtExport"),
          QStringLiteral("devconfig::ui::TfrmSeriell")}},
        {"Definition der Exporte",
         [] {
             return std::make_unique<reports::exports::ui::TfrmExtExport>(nullptr,
                                                                          [](QWidget*) { return 1; });
         },
         {},
         {}},
        {"Dateien zeitbezogen speichern als...",
         [] { return std::make_unique<reports::exports::ui::TfrmDayly>(); },
         {},
         {}},
        {"Timeout-Settings", [] { return std::make_unique<devconfig::ui::TfrmTimeout>(); }, {}, {}},
        {"Zeiteingabe",
         [] { return std::make_unique<devconfig::ui::TfrmZeiteingabe>(1'000'000'000); },
         {},
         {}},
        {"Konfiguration der automatischen Ausdrucke",
         [] { return std::make_unique<foundation::dialogs::TfrmAutoalarmkonfig>(); },
         {},
         {}},
        {"Automatische Auswertung",
         [] { return std::make_unique<reports::print::TfrmAutoAuswertung>(); },
         {},
         {}},
        {"Dokumentation der Meßdatenliste", [] { return std::make_unique<TfrmValueListConfig>(); }, {}, {}},
    };
    // Reading the periodic files' settings makes their backup folder; a cancelled dialog leaves none.
    const QString backupFolder = folder() + QStringLiteral("Backup");
    for (const Row& row : rows) {
        for (const Leaving& leaving : kLeavings) {
            SCOPED_TRACE(std::string(row.dialog) + ", left with " + leaving.how);
            writeFile(foundation::settings::returnIniFile(), found());
            ASSERT_FALSE(QFileInfo::exists(backupFolder));
            {
                const std::unique_ptr<QDialog> dialog = row.open();
                dialog->show();
                const SubDialogsConfirmed confirmed(dialog.get());
                changeEveryField(dialog.get(), row.opens);
                EXPECT_EQ(confirmed.opened(), row.confirmed);
                // Nothing is written before the dialog's own OK, also not by the OK of a dialog it
                // opened: a crash now leaves the file as it was.
                EXPECT_EQ(readFile(foundation::settings::returnIniFile()).toStdString(),
                          found().toStdString());
                leaving.leave(*dialog);
                EXPECT_EQ(dialog->result(), QDialog::Rejected);
            }
            EXPECT_EQ(readFile(foundation::settings::returnIniFile()).toStdString(), found().toStdString());
            EXPECT_FALSE(QFileInfo::exists(backupFolder));
        }
    }
}

}  // namespace
}  // namespace mainwindow::ui
