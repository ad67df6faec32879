/*
 * Asks the bus to start the backup module, learns its members from introspection XML and sends it
 * blocking D-Bus calls. The constructor depends on its order: the start sets connected_,
 * EnumInterface fills memberNames_, and readBackupVersion consults that list. Afterwards
 * connected_ gates Show, AddFileToBackup and SetLanguage. Failed calls end as a flag, a default
 * value or an error text. BackupClass and FreeBackupClass manage one shared client in g_client.
 */
#include "foundation/backup_client/backup_class.h"

#include "foundation/backup_client/backup_names.h"
#include "foundation/settings/accessors.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QXmlStreamReader>

#include <memory>

namespace foundation::backup_client {
namespace {

const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");

// Null before the first BackupClass() and again after FreeBackupClass().
std::unique_ptr<TBackupClass> g_client;

}  // namespace

TBackupClass::TBackupClass(const QDBusConnection& bus) : bus_(bus) {
    StartBackupModul();
    if (connected_) {
        EnumInterface();
        backupVersion_ = readBackupVersion();
    }
}

TBackupClass::~TBackupClass() {
    ReleaseBackupModule();
}

void TBackupClass::StartBackupModul() {
    connected_ = false;
    if (!bus_.isConnected()) {
        return;
    }
    QDBusMessage start = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService,
                                                        QStringLiteral("StartServiceByName"));
    // StartServiceByName takes a string and an unsigned 32-bit flags word, so the name is
    // converted to QString and the zero is written as 0u.
    start << QString(kServiceName) << 0u;
    const QDBusMessage reply = bus_.call(start, QDBus::Block, kStartTimeoutMs);
    // 1: started now, 2: was running already. Anything else (no service file: the module is not
    // installed; it failed to start) leaves the program without backups.
    connected_ = reply.type() == QDBusMessage::ReplyMessage;
}

void TBackupClass::ReleaseBackupModule() {
    // No message goes to the module; clearing the flag makes the later calls return early.
    connected_ = false;
}

bool TBackupClass::hasMember(const QString& name) const {
    return memberNames_.contains(name, Qt::CaseInsensitive);
}

void TBackupClass::EnumInterface() {
    const QDBusMessage request = QDBusMessage::createMethodCall(kServiceName, kObjectPath, kIntrospectable,
                                                                QStringLiteral("Introspect"));
    const QDBusMessage reply = bus_.call(request, QDBus::Block, kCallTimeoutMs);
    // On an error or timeout memberNames_ stays as it was, which is empty during construction, so
    // hasMember then denies every name.
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        memberNames_ = interfaceMembers(reply.arguments().constFirst().toString());
    }
}

// Tells two cases apart: a module that does not list the property counts as version 1, while a
// failed or unreadable answer gives 0.
std::int32_t TBackupClass::readBackupVersion() {
    if (!hasMember(kBackupVersion)) {
        return 1;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(kServiceName, kObjectPath, kPropertiesInterface,
                                                      QStringLiteral("Get"));
    get << QString(kInterfaceName) << QString(kBackupVersion);
    const QDBusMessage reply = bus_.call(get, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return 0;
    }
    // Properties.Get wraps its value in a D-Bus variant, which has to be unpacked before toInt can
    // judge it. An answer of another type unpacks to an invalid QVariant and so ends as 0.
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    bool ok = false;
    const int version = value.toInt(&ok);
    return ok ? version : 0;
}

bool TBackupClass::call(const QString& member, const QVariantList& arguments, QString* errorText) {
    QDBusMessage request = QDBusMessage::createMethodCall(kServiceName, kObjectPath, kInterfaceName, member);
    request.setArguments(arguments);
    // A timeout also comes back as an error message, so the type check covers both a refusal by
    // the module and no answer within 2000 ms.
    const QDBusMessage reply = bus_.call(request, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        return true;
    }
    if (errorText != nullptr) {
        *errorText = reply.errorName() + QLatin1Char('\n') + reply.errorMessage();
    }
    return false;
}

void TBackupClass::Show() {
    if (connected_) {
        call(kShow, {});
    }
}

void TBackupClass::AddFileToBackup(const QString& fileName) {
    // The setting is asked for on each call, after the cheaper connection check.
    if (!connected_ || !SystemBackup()) {
        return;
    }
    QString error;
    // An empty errorBox_ tests false, so without a box the error is dropped.
    if (!call(kAddFileToBackup, {fileName}, &error) && errorBox_) {
        errorBox_(error);
    }
}

void TBackupClass::SetLanguage(std::int32_t language) {
    if (!connected_ || !hasMember(kGuiLanguage)) {
        return;
    }
    QDBusMessage set = QDBusMessage::createMethodCall(kServiceName, kObjectPath, kPropertiesInterface,
                                                      QStringLiteral("Set"));
    // Set expects its third argument as a D-Bus variant; a bare integer would give the message a
    // different signature.
    set << QString(kInterfaceName) << QString(kGuiLanguage) << QVariant::fromValue(QDBusVariant(language));
    bus_.call(set, QDBus::Block, kCallTimeoutMs);  // a failed language change is no error for the program
}

// Walks the XML once, with inInterface telling whether the current element lies inside
// kInterfaceName. Malformed XML ends the loop, and the names collected up to there are returned.
QStringList interfaceMembers(const QString& introspectionXml) {
    QStringList names;
    QXmlStreamReader xml(introspectionXml);
    bool inInterface = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
            case QXmlStreamReader::StartElement: {
                const auto element = xml.name();
                const QString name = xml.attributes().value(QLatin1String("name")).toString();
                if (element == QLatin1String("interface")) {
                    // Set anew at each interface element, so members of other interfaces, such as
                    // Get and Set of the standard properties interface, stay out.
                    inInterface = name == kInterfaceName;
                } else if (inInterface &&
                           (element == QLatin1String("method") || element == QLatin1String("property")) &&
                           !name.isEmpty() && !names.contains(name, Qt::CaseInsensitive)) {
                    // If both "Show" and "show" occur, the first spelling is kept, in line with
                    // the case-blind hasMember.
                    names.append(name);
                }
                break;
            }
            case QXmlStreamReader::EndElement:
                if (xml.name() == QLatin1String("interface")) {
                    inInterface = false;
                }
                break;
            default:
                break;
        }
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

TBackupClass& BackupClass() {
    if (!g_client) {
        // The first call can block for about 14 s at worst: 10 s for the start and 2 s each for
        // introspection and version.
        g_client = std::make_unique<TBackupClass>(QDBusConnection::sessionBus());
    }
    return *g_client;
}

void FreeBackupClass() {
    // References from BackupClass() dangle after this. A client created later has no error box
    // until setErrorBox is called on it.
    g_client.reset();
}

bool SystemBackup() {
    return settings::readSystemBackup();
}

}  // namespace foundation::backup_client
