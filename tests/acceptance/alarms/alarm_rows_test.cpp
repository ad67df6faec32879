// The alarm acceptance table: an alarm of the demo, as a user meets it, reaches the alarm plug-ins and
// through the simulated ISDN controller the SMS centre and a voice call. The master logs on, turns on
// external alarms in the options, enters the SMS's receiver and text in the SMS plug-in's window
// (the demo's plug-in settings leave them to the user), looks at the plug-in list, configures the automatic alarm
// printout, starts measuring: the demo's first channel crosses its upper limit, the alarm window
// opens and stores the alarm's event, the plug-ins run (each run stored as a plug-in event); the
// controller logs the short message the centre got and the call the voice line answered and heard.
// The user acknowledges the alarms with a description; the channel's value falls back inside its
// limit, and a copy of the program prints the episode (diagram and event, to PDF). The user stops
// measuring. Screenshots and PDFs go to <build>/acceptance.

#include "acceptance_row.h"
#include "alarms/plugin_rig.h"
#include "diagrams/toolbar_commands.h"
#include "diagrams/ui/dia_speed_bar.h"
#include "events/alarms/ui/alert_message.h"
#include "events/store/event_file_facade.h"
#include "events/store/event_record.h"
#include "foundation/app/global_notify.h"
#include "foundation/dialogs/dialog_test_support.h"
#include "foundation/settings/accessors.h"
#include "foundation/settings/option_keys.h"
#include "foundation/time/markers.h"
#include "mainwindow/ui/main_window.h"
#include "printouts.h"
#include "program_rig.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace acceptance {
namespace {

namespace ev = events::field;

// The limit alarm's event, kept for the acknowledgment row.
std::int32_t g_alarmEvent = -1;

events::EventRecord storedEvent(std::int32_t handle) {
    events::tEventFile* store = events::eventFile();
    store->LockList();
    const events::EventRecord* stored = store->getItemByHandle(handle);
    const events::EventRecord copy = stored ? *stored : events::EventRecord();
    store->UnlockList();
    return copy;
}

// The plug-in runs stored so far (kind 5).
std::vector<events::EventRecord> plugInEvents() {
    events::tEventFile* store = events::eventFile();
    std::vector<events::EventRecord> out;
    store->LockList();
    for (std::int32_t row = 1; row <= store->getPensCount(); ++row)  // rows count from 1
        if (const events::EventRecord* e = store->getNamedItem(row, events::kPlugInNotification))
            out.push_back(*e);
    store->UnlockList();
    return out;
}

// The options' page "Ereignisse" with "Ereignisse verwenden" and "Externe Alarmierung" on, as a user
// ticks them. Without its controls the options are closed and no control is given.
struct ExternalAlarms {
    QCheckBox* external = nullptr;
    QPushButton* configure = nullptr;
    QPushButton* ok = nullptr;
};

ExternalAlarms showExternalAlarms(QWidget& options) {
    auto* tabs = options.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    auto* events = options.findChild<QWidget*>(QStringLiteral("TabEreignisse"));
    auto* useEvents = options.findChild<QCheckBox*>(QStringLiteral("cbUseEV"));
    ExternalAlarms controls{options.findChild<QCheckBox*>(QStringLiteral("cbEMail")),
                            options.findChild<QPushButton*>(QStringLiteral("btnEMailConfig")),
                            options.findChild<QPushButton*>(QStringLiteral("OkBtn"))};
    if (!tabs || !events || !useEvents || !controls.external || !controls.configure || !controls.ok) {
        ADD_FAILURE() << "the options lack the external alarm controls";
        options.close();
        return {};
    }
    tabs->setCurrentWidget(events);
    if (!useEvents->isChecked())
        useEvents->click();
    if (!controls.external->isChecked())
        controls.external->click();
    return controls;
}

// Options, page "Ereignisse": "Externe Alarmierung" on, "Konfigurieren..." lists the plug-ins; the SMS
// plug-in is not ready until the user enters a receiver and a message in its own window ("SMS" and
// "&Konfigurieren"), turns it on and its log too; then the list marks it ready. OK stores the options.
void configuresTheSmsPlugIn(const Row& row) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    bool readyBefore = true;
    bool readyAfter = false;
    bool windowShown = false;
    const Opened opened = openModal(action, QStringLiteral("sms_options"), [&](QWidget* options) {
        const ExternalAlarms controls = showExternalAlarms(*options);
        if (!controls.configure)
            return;
        QPushButton* configure = controls.configure;
        QPushButton* ok = controls.ok;
        // The plug-in's window, modal over the list: filled and confirmed while its own loop runs.
        QTimer smsPoll;
        QObject::connect(&smsPoll, &QTimer::timeout, [&] {
            QWidget* sms = QApplication::activeModalWidget();
            if (!sms || sms->objectName() != QLatin1String("frmSMSConfig") || !sms->isVisible())
                return;
            smsPoll.stop();
            windowShown = true;
            auto* receiver = sms->findChild<QLineEdit*>(QStringLiteral("Edit1"));
            auto* message = sms->findChild<QPlainTextEdit*>(QStringLiteral("Memo2"));
            auto* enabled = sms->findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
            auto* protocol = sms->findChild<QCheckBox*>(QStringLiteral("CheckBox2"));
            auto* confirm = sms->findChild<QPushButton*>(QStringLiteral("Button2"));
            if (!receiver || !message || !enabled || !protocol || !confirm) {
                ADD_FAILURE() << "the SMS window lacks its fields";
                sms->close();
                return;
            }
            receiver->setText(QLatin1String(kSmsReceiver));
            message->setPlainText(QString::fromUtf8(kSmsText));
            if (!enabled->isChecked())
                enabled->click();
            if (!protocol->isChecked())
                protocol->click();
            screenshot(sms, QStringLiteral("sms_plugin_window"));
            confirm->click();
        });
        // The plug-in list, modal over the options.
        QTimer listPoll;
        QObject::connect(&listPoll, &QTimer::timeout, [&] {
            QWidget* list = QApplication::activeModalWidget();
            if (!list || list->objectName() != QLatin1String("frmPenConfig") || !list->isVisible())
                return;
            listPoll.stop();
            auto* items = list->findChild<QListWidget*>(QStringLiteral("chkList"));
            auto* configureOne = list->findChild<QPushButton*>(QStringLiteral("Button1"));
            QListWidgetItem* sms = nullptr;
            for (int i = 0; items && i < items->count(); ++i)
                if (items->item(i)->text() == QLatin1String("SMS"))
                    sms = items->item(i);
            if (sms && configureOne) {
                readyBefore = sms->checkState() == Qt::Checked;
                items->clearSelection();
                sms->setSelected(true);
                smsPoll.start(5);
                configureOne->click();
                readyAfter = sms->checkState() == Qt::Checked;
            } else {
                ADD_FAILURE() << "the plug-in list has no SMS entry or no Konfigurieren";
            }
            screenshot(list, QStringLiteral("alarm_plugins_sms_configured"));
            if (auto* close = list->findChild<QPushButton*>(QStringLiteral("btnButton1")))
                close->click();
            else
                list->close();
        });
        listPoll.start(5);
        configure->click();
        ok->click();
    });
    EXPECT_EQ(opened.name, "frmOptionen");
    EXPECT_TRUE(windowShown) << "the SMS plug-in showed no window";
    EXPECT_FALSE(readyBefore) << "the SMS plug-in was ready before it was configured";
    EXPECT_TRUE(readyAfter) << "the SMS plug-in is not ready after its window";
}

// The SMS plug-in's own log ("Protokoll erstellen" in its window): "SMS.LOG" in the program folder
// tells of the send to the demo's centre.
void logsTheSms(const Row&) {
    QFile log(QDir(rig().folder()).filePath(QStringLiteral("SMS.LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "no SMS.LOG in the program folder";
    const QString text = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("TAP"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String(kSmsCentre))) << text.toStdString();
}

// Options, page "Ereignisse": "Externe Alarmierung" on; its "Konfigurieren..." lists both plug-ins,
// each marked ready; OK stores the setting.
void turnsOnExternalAlarms(const Row& row) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    QStringList listed;
    QList<bool> marked;
    bool listShown = false;
    const Opened opened = openModal(action, QStringLiteral("alarm_options"), [&](QWidget* options) {
        const ExternalAlarms controls = showExternalAlarms(*options);
        if (!controls.configure)
            return;
        QCheckBox* external = controls.external;
        QPushButton* configure = controls.configure;
        QPushButton* ok = controls.ok;
        EXPECT_TRUE(external->isChecked());
        screenshot(options, QStringLiteral("alarm_options_events"));
        EXPECT_TRUE(configure->isEnabled());
        // The plug-in list is modal over the options: read and closed while its own loop runs.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* list = QApplication::activeModalWidget();
            if (!list || list->objectName() != QLatin1String("frmPenConfig") || !list->isVisible())
                return;
            poll.stop();
            listShown = true;
            screenshot(list, QStringLiteral("alarm_plugins"));
            if (auto* items = list->findChild<QListWidget*>(QStringLiteral("chkList")))
                for (int i = 0; i < items->count(); ++i) {
                    listed << items->item(i)->text();
                    marked << (items->item(i)->checkState() == Qt::Checked);
                }
            if (auto* close = list->findChild<QPushButton*>(QStringLiteral("btnButton1")))
                close->click();
            else
                list->close();
        });
        poll.start(5);
        configure->click();
        ok->click();
    });
    EXPECT_TRUE(opened.shown);
    EXPECT_EQ(opened.name, "frmOptionen");
    EXPECT_TRUE(listShown) << "Konfigurieren... showed no plug-in list";
    EXPECT_EQ(listed, (QStringList{"Voice Over ISDN", "SMS"}));
    EXPECT_EQ(marked, (QList<bool>{true, true})) << "a plug-in is not ready";
    EXPECT_TRUE(foundation::settings::readAlarmPlugIns()) << "external alarms were not stored";
}

// Options, page "Ereignisse": "Automatischer Alarmausdruck" on; in its "Konfigurieren..." window an
// episode beyond a limit for a second or more ("Alarmdauer") is printed, the diagram from 5 minutes
// before it ("Vorskalierung"); OK there and in the options stores the rule.
void configuresTheAlarmPrintout(const Row& row) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    bool configured = false;
    const Opened opened = openModal(action, QStringLiteral("alarm_printout_options"), [&](QWidget* options) {
        auto* tabs = options->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        auto* events = options->findChild<QWidget*>(QStringLiteral("TabEreignisse"));
        auto* autoPrint = options->findChild<QCheckBox*>(QStringLiteral("cbQuitAutoPrint"));
        auto* configure = options->findChild<QPushButton*>(QStringLiteral("btnAutoPrintConfig"));
        auto* ok = options->findChild<QPushButton*>(QStringLiteral("OkBtn"));
        if (!tabs || !events || !autoPrint || !configure || !ok) {
            ADD_FAILURE() << "the options lack the alarm printout controls";
            options->close();
            return;
        }
        tabs->setCurrentWidget(events);
        if (!autoPrint->isChecked())
            autoPrint->click();
        EXPECT_TRUE(autoPrint->isChecked());
        EXPECT_TRUE(configure->isEnabled());
        // The rule's window is modal over the options: filled and confirmed while its own loop runs.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* rule = QApplication::activeModalWidget();
            if (!rule || rule->objectName() != QLatin1String("frmAutoalarmkonfig") || !rule->isVisible())
                return;
            poll.stop();
            auto* duration = rule->findChild<QTimeEdit*>(QStringLiteral("tpAlarmDauer"));
            auto* before = rule->findChild<QTimeEdit*>(QStringLiteral("tpVorskalierung"));
            auto* confirm = rule->findChild<QPushButton*>(QStringLiteral("OkBtn"));
            if (!duration || !before || !confirm) {
                ADD_FAILURE() << "the alarm printout window lacks its fields";
                rule->close();
                return;
            }
            duration->setTime(QTime(0, 0, 1));
            before->setTime(QTime(0, 5));
            screenshot(rule, QStringLiteral("alarm_printout_rule"));
            configured = true;
            confirm->click();
        });
        poll.start(5);
        configure->click();
        ok->click();
    });
    EXPECT_EQ(opened.name, "frmOptionen");
    EXPECT_TRUE(configured) << "Konfigurieren... showed no alarm printout window";
    const foundation::settings::AutoAlarmPrintSettings stored =
        foundation::settings::readAutoAlarmPrintSettings();
    EXPECT_EQ(stored.deltaEventTime, 1);
    EXPECT_EQ(stored.deltaTime, 300);
    EXPECT_TRUE(foundation::settings::cachedSettings().quitAutoPrint);
}

void startsMeasuring(const Row& row) {
    QAbstractButton* start = mainWindow()->speedBar()->getSpeed(diagrams::toolbar::kTagStart);
    ASSERT_NE(start, nullptr);
    entry(QString::fromLatin1(row.entry));  // the way to the button
    ASSERT_TRUE(start->isEnabled() && start->isVisible());
    start->click();
    EXPECT_TRUE(waitFor([] { return foundation::app::GlobalNotify()->MessungLaeuft(); }));
}

// The first channel crosses its upper limit: its alarm window opens on the limit page and the alarm's
// event is stored with the value beyond the limit and no lower limit.
void opensTheAlarmWindow(const Row&) {
    events::alarms::TfrmAlertMessage* window = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (auto* w : shownAlarmWindows())
            if (!w->BinIchVoralarm() && w->page() == events::alarms::TfrmAlertMessage::kLimitPage) {
                window = w;
                return true;
            }
        return false;
    })) << "no alarm window";
    screenshot(window, QStringLiteral("alarm_window"));
    g_alarmEvent = window->eventHandle();
    ASSERT_GE(g_alarmEvent, 0) << "the alarm window stored no event";
    const events::EventRecord alarm = storedEvent(g_alarmEvent);
    EXPECT_EQ(alarm.kind(), events::kLimitViolation);
    EXPECT_FALSE(alarm.channel().isEmpty());
    EXPECT_GT(alarm.get(ev::Value), alarm.get(ev::UpperLimit));
    EXPECT_EQ(alarm.get(ev::LowerLimit), foundation::time::kNoValue);
    EXPECT_TRUE(alarm.isUnacknowledged());
    EXPECT_FALSE(window->quitButton()->isHidden());
}

// Both plug-ins run once for the alarm; each run ends as a plug-in event with its result.
void runsThePlugIns(const Row&) {
    auto finished = [] {
        int done = 0;
        for (const events::EventRecord& e : plugInEvents())
            done += e.get(ev::PlugInStatus) != events::kPlugInRunning ? 1 : 0;
        return done;
    };
    // A run takes a few seconds of line time; the limit only catches a run that hangs.
    ASSERT_TRUE(waitFor([&] { return finished() >= 2; }, 4 * kPatienceMs))
        << finished() << " plug-in runs ended";
    std::map<QString, int> runs;
    for (const events::EventRecord& e : plugInEvents())
        runs[e.text(ev::PlugInText)] = e.get(ev::PlugInStatus);
    const std::map<QString, int> expected = {
        {QStringLiteral("SMS (%1 Normal call clearing)").arg(QLatin1String(kSmsReceiver)), events::kPlugInSucceeded},
        {QStringLiteral("Voice Over ISDN (%1)").arg(QLatin1String(kVoiceDialled)), events::kPlugInSucceeded},
    };
    EXPECT_EQ(runs, expected);
}

// The short message reached the SMS centre over a data call: receiver and text (the umlauts in the
// provider's character codes: "ü" is sent as 0x7E).
void deliversTheShortMessage(const Row&) {
    const PlugInRig& controller = plugInRig();
    QList<QJsonObject> centre;
    ASSERT_TRUE(waitFor([&] { return !(centre = controller.events("centre")).isEmpty(); }));
    ASSERT_EQ(centre.size(), 1);
    EXPECT_EQ(centre[0].value("what").toString(), "delivered");
    EXPECT_EQ(centre[0].value("receiver").toString(), QLatin1String(kSmsReceiver));
    EXPECT_EQ(centre[0].value("text").toString(), "Grenzwert ~berschritten: K~hlraum");
    QStringList dataCalls;
    for (const QJsonObject& dial : controller.events("dial"))
        if (dial.value("cip").toInt() == 2)
            dataCalls << dial.value("called").toString();
    EXPECT_EQ(dataCalls, QStringList{QLatin1String(kSmsCentre)});
}

// The voice call: the number dialled as a speech call, answered, and the announcement heard on the
// line in A-law, each byte bit-reversed as a transparent B channel carries it.
void callsAndPlaysTheAnnouncement(const Row&) {
    const PlugInRig& controller = plugInRig();
    QStringList speechCalls;
    for (const QJsonObject& dial : controller.events("dial"))
        if (dial.value("cip").toInt() == 1)
            speechCalls << dial.value("called").toString();
    EXPECT_EQ(speechCalls, QStringList{QLatin1String(kVoiceDialled)});
    EXPECT_EQ(controller.events("answered").size(), 2);  // the centre and the voice line
    EXPECT_TRUE(controller.events("overlap").isEmpty()) << "the plug-ins shared the line";
    EXPECT_TRUE(controller.events("violation").isEmpty());
    // The G.711 A-law codes of the four levels, bit-reversed, with the sign bit set for negative
    // samples (the plug-ins' inverted polarity, inaudible).
    const std::map<qint16, char> line = {
        {0, '\xAA'}, {1000, '\x5E'}, {-1000, '\x5F'}, {8000, '\x50'}};
    QByteArray expected;
    for (const qint16 sample : controller.announcement())
        expected += line.at(sample);
    const QByteArray heard = controller.heardOnTheVoiceLine();
    EXPECT_EQ(heard.size(), expected.size());
    // Each level's first byte as heard, to name a wrong level.
    for (int level = 0; level < 4; ++level)
        EXPECT_EQ(heard.mid(level * 1000, 1).toHex(), expected.mid(level * 1000, 1).toHex()) << "level " << level;
    EXPECT_TRUE(heard == expected) << "the voice line heard something else than the announcement";
}

// The events the alarm printout rule wrote: limit violations stored acknowledged by "n.A.".
std::vector<events::EventRecord> alarmPrintoutEvents() {
    events::tEventFile* store = events::eventFile();
    std::vector<events::EventRecord> out;
    store->LockList();
    for (std::int32_t row = 1; row <= store->getOverflowCount(); ++row)  // rows count from 1
        if (const events::EventRecord* e = store->getNamedItem(row, events::kLimitViolation);
            e && e->text(ev::AlarmAckUser) == QLatin1String("n.A."))
            out.push_back(*e);
    store->UnlockList();
    return out;
}

// The cold store cools down (the simulator's measured words of the first logger drop by 3000, about
// 9 °C): the value is back inside its limit, which ends the episode. It lasted longer than the
// configured second: the rule stores its event and a copy of the program ("/EVPR") prints the
// channel's diagram over the episode and the event.
void printsTheAlarmEpisode(const Row&) {
    printToPdf();
    const qsizetype before = printedFiles().size();
    rig().setSimulatorFaults(
        R"({"faults": [{"command": "?N", "canId": 1, "action": "shift", "words": -3000}]})");
    std::vector<events::EventRecord> written;
    ASSERT_TRUE(waitFor([&] { return !(written = alarmPrintoutEvents()).empty(); }))
        << "the episode's end wrote no event";
    const events::EventRecord& episode = written.front();
    EXPECT_FALSE(episode.isUnacknowledged());
    EXPECT_TRUE(episode.text(ev::UserText).startsWith(QStringLiteral("Automatischer Ausdruck: Abweichung ")))
        << episode.text(ev::UserText).toStdString();
    const QString channel = episode.text(ev::Channel);
    EXPECT_TRUE(channel.contains(QStringLiteral("Kühlraum"))) << channel.toStdString();
    // The diagram of the episode's line and its event: the kind, the user text, the acknowledgment by
    // "n.A.". The channel's value, minimum and maximum lines can each end an episode in the same cycle;
    // each has its copy, and the copies print side by side, so the printouts are found by the line's
    // name (whole, since "IX01/..." is also the end of "M_IX01/...").
    const QRegularExpression named(QStringLiteral("(^|\\s)") + QRegularExpression::escape(channel) +
                                       QStringLiteral("(\\s|$)"),
                                   QRegularExpression::MultilineOption);
    const QString diagram =
        findPrintout(before, QStringLiteral("print_alarm_printout_diagram"), [&](const QString& text) {
            return text.contains(QStringLiteral("(hh:nn:ss)")) && text.contains(named);
        });
    ASSERT_FALSE(diagram.isEmpty()) << "no copy printed the diagram of " << channel.toStdString();
    expectTexts(diagram, {channel, QStringLiteral("°C"), QStringLiteral("(hh:nn:ss)")},
                "the alarm printout's diagram");
    const QString entry =
        findPrintout(before, QStringLiteral("print_alarm_printout_event"), [&](const QString& text) {
            return text.contains(QStringLiteral("Ereignisprotokoll")) && text.contains(named);
        });
    ASSERT_FALSE(entry.isEmpty()) << "no copy printed the event of " << channel.toStdString();
    expectTexts(entry,
                {QStringLiteral("Ereignisprotokoll"), QStringLiteral("Grenzwertverletzung"), channel,
                 QStringLiteral("n.A."), QStringLiteral("Automatischer Ausdruck: Abweichung")},
                "the alarm printout's event");
}

void stopsMeasuring(const Row& row) {
    QAction* action = enabledEntry(row);
    if (!action)
        return;
    dialogs_test::BoxAnswerer yes("YES");
    action->trigger();
    EXPECT_TRUE(waitFor([] { return !foundation::app::GlobalNotify()->MessungLaeuft(); }));
}

// The user describes the alarm and acknowledges it together with every other open alarm: the windows
// close and the alarm's event holds the acknowledgment, the user and the text.
void acknowledgesTheAlarms(const Row&) {
    events::alarms::TfrmAlertMessage* window = nullptr;
    for (auto* w : shownAlarmWindows())
        if (w->eventHandle() == g_alarmEvent)
            window = w;
    ASSERT_NE(window, nullptr) << "the alarm window is gone before its acknowledgment";
    const QString text = QStringLiteral("Kühlraum geprüft");
    ASSERT_TRUE(window->userTextEdit()->isEnabled());
    window->activateWindow();
    window->userTextEdit()->insert(text);  // as typed (QTest types only ASCII)
    window->ackAllBox()->click();
    screenshot(window, QStringLiteral("alarm_window_acknowledging"));
    QTest::mouseClick(window->quitButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([] { return shownAlarmWindows().empty(); })) << "alarm windows stay open";
    const events::EventRecord alarm = storedEvent(g_alarmEvent);
    EXPECT_FALSE(alarm.isUnacknowledged());
    EXPECT_EQ(alarm.text(ev::AlarmAckUser), QLatin1String(kMasterName));
    EXPECT_EQ(alarm.text(ev::UserText), text);
}

const Row kRows[] = {
    {"the logon window after the start screen: master, initial password", "SpeedBarPassworteingabe",
     "the system starts locked", [](const Row&) { logOnAsMaster(); }},
    {"Optionen > Systemeinstellungen... > Ereignisse: Externe Alarmierung, Konfigurieren..., SMS, "
     "&Konfigurieren: the SMS plug-in's window",
     "Speedbarzeitvorgabe", "logged on; the plug-ins in the Plugin folder as the demo sets them up",
     configuresTheSmsPlugIn},
    {"Optionen > Systemeinstellungen... > Ereignisse: Externe Alarmierung, Konfigurieren...",
     "Speedbarzeitvorgabe", "logged on; the plug-ins in the Plugin folder, set up", turnsOnExternalAlarms},
    {"Optionen > Systemeinstellungen... > Ereignisse: Automatischer Alarmausdruck, Konfigurieren...",
     "Speedbarzeitvorgabe", "logged on as master, events on", configuresTheAlarmPrintout},
    {"tool bar: Start (tag 20)", "Messungstarten", "channels switched on", startsMeasuring},
    {"the alarm window of the first channel", "Messungstarten", "measuring; the value crosses the limit",
     opensTheAlarmWindow},
    {"the plug-in runs of the alarm", "Messungstarten", "an alarm; external alarms on", runsThePlugIns},
    {"the SMS at the SMS centre", "Messungstarten", "the SMS plug-in ran", deliversTheShortMessage},
    {"the SMS plug-in's log", "Messungstarten", "the SMS plug-in ran with its log on", logsTheSms},
    {"the voice call", "Messungstarten", "the voice plug-in ran", callsAndPlaysTheAnnouncement},
    {"the alarm window: description, Alle Alarme quittieren, Quittieren", "Messungstarten",
     "open alarm windows, logged on", acknowledgesTheAlarms},
    {"the alarm printout of the episode, once the value is back inside the limit", "Messungstarten",
     "measuring, an episode beyond the limit; the alarm printout configured", printsTheAlarmEpisode},
    {"Messung beenden!", "Messungbeenden2", "measuring", stopsMeasuring},
};

class Alarm : public ::testing::TestWithParam<Row> {};

TEST_P(Alarm, GivesTheUserWhatItNames) {
    SCOPED_TRACE(GetParam().command);
    ASSERT_NE(mainWindow(), nullptr);
    GetParam().run(GetParam());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Program, Alarm, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& row) {
                             return std::to_string(row.index) + "_" + row.param.entry;
                         });

}  // namespace
}  // namespace acceptance
