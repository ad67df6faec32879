/*
 * Serves the module's bus interface without generated adaptors. handleMessage decides which calls
 * belong to this object, answer separates property calls from method calls, and the result goes
 * back as a reply. Failures travel upwards as exceptions and become error replies in
 * handleMessage. The members are spelled out in several places that must agree: the text in
 * introspect, propertyNames, property, setProperty and callMethod.
 */
#include "backup/vnbackup.h"

#include "backup/backup_job.h"
#include "backup/backup_settings.h"
#include "backup/save_scheduler.h"
#include "foundation/backup_client/backup_names.h"
#include "foundation/text/lang.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMetaType>

#include <exception>
#include <stdexcept>

namespace backup {
namespace bc = foundation::backup_client;

namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

// A refusal of the call as it was made (wrong arguments, unknown member).
struct Refusal {
    // The D-Bus error name sent to the caller, with text as its message. Refusal is not derived
    // from std::exception, so it needs its own catch clause.
    QString name;
    QString text;
};

// Used by GetAll alone. A property left out here would still answer Get but be absent from the
// full listing.
const QStringList& propertyNames() {
    static const QStringList names{bc::kBackupPath, bc::kPriority, bc::kGuiLanguage, bc::kBackupVersion};
    return names;
}

bool isOurInterface(const QString& name) {
    // A property call may leave the interface name empty, which is taken to mean this one.
    return name.isEmpty() || name == bc::kInterfaceName;
}

}  // namespace

Tvnbackup::Tvnbackup(SaveScheduler& scheduler, QObject* parent)
    : QDBusVirtualObject(parent), scheduler_(scheduler) {}

QString Tvnbackup::introspect(const QString& /*path*/) const {
    // Only the interface element is returned; Qt supplies the node around it. The types given here
    // must match the signatures checked in callMethod and the value types checked in setProperty.
    return QStringLiteral(
               "  <interface name=\"%1\">\n"
               "    <method name=\"Show\"/>\n"
               "    <method name=\"Hide\"/>\n"
               "    <method name=\"AddFileToBackup\">\n"
               "      <arg name=\"aFilename\" type=\"s\" direction=\"in\"/>\n"
               "    </method>\n"
               "    <method name=\"RevokeBackupOnErrorFiles\"/>\n"
               "    <method name=\"StartBackup\"/>\n"
               "    <method name=\"Stopbackup\"/>\n"
               "    <method name=\"DeleteAllEntries\"/>\n"
               "    <method name=\"BeginUpdate\"/>\n"
               "    <method name=\"EndUpdate\"/>\n"
               "    <property name=\"BackupPath\" type=\"s\" access=\"readwrite\"/>\n"
               "    <property name=\"Priority\" type=\"i\" access=\"readwrite\"/>\n"
               "    <property name=\"GuiLanguage\" type=\"i\" access=\"readwrite\"/>\n"
               "    <property name=\"BackupVersion\" type=\"i\" access=\"readwrite\"/>\n"
               "  </interface>\n")
        .arg(bc::kInterfaceName);
}

bool Tvnbackup::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage) {
        return false;
    }
    // For a received call service() is the sender's bus name. The signal comes before the
    // interface check, so a caller is announced even when its call is then left to the bus
    // library.
    if (!message.service().isEmpty()) {
        emit called(message.service());
    }
    const QString interface = message.interface();
    // D-Bus allows a call without an interface. Show sent that way is taken here, while Ping sent
    // that way is passed on.
    const bool standard =
        message.member() == QLatin1String("Introspect") || message.member() == QLatin1String("Ping");
    if (interface != bc::kInterfaceName && interface != kProperties && !(interface.isEmpty() && !standard)) {
        return false;  // introspection and ping are answered by the bus library
    }
    QDBusMessage reply;
    try {
        // A refusal keeps its own standard error name, and a failure inside a member gets
        // kErrorName. The last clause catches whatever else is thrown, so the caller still gets a
        // reply.
        reply = answer(message);
    } catch (const Refusal& refusal) {
        reply = message.createErrorReply(refusal.name, refusal.text);
    } catch (const std::exception& e) {
        reply = message.createErrorReply(QString(bc::kErrorName), QString::fromUtf8(e.what()));
    } catch (...) {
        reply = message.createErrorReply(QString(bc::kErrorName), QStringLiteral("unknown failure"));
    }
    connection.send(reply);
    return true;
}

QDBusMessage Tvnbackup::answer(const QDBusMessage& message) {
    // A call without an interface is read as a method call, so Get, Set and GetAll have to name
    // the Properties interface.
    if (message.interface() != kProperties) {
        return callMethod(message);
    }
    const QList<QVariant> args = message.arguments();
    const QString member = message.member();
    const QString signature = message.signature();
    // The signature is tested before args is indexed, which guarantees that the arguments exist.
    // The same order holds for Set and GetAll.
    if (member == QLatin1String("Get") && signature == QLatin1String("ss") &&
        isOurInterface(args[0].toString())) {
        const QVariant value = property(args[1].toString());
        if (!value.isValid()) {
            throw Refusal{kInvalidArgs, QStringLiteral("no property ") + args[1].toString()};
        }
        // Get has to return the D-Bus type variant, hence the QDBusVariant wrapper around the
        // value.
        return message.createReply(QVariant::fromValue(QDBusVariant(value)));
    }
    if (member == QLatin1String("Set") && signature == QLatin1String("ssv") &&
        isOurInterface(args[0].toString())) {
        // The value arrives wrapped in a QDBusVariant and is unwrapped first, as setProperty
        // compares the type of the value inside.
        if (!setProperty(args[1].toString(), args[2].value<QDBusVariant>().variant())) {
            throw Refusal{kInvalidArgs,
                          QStringLiteral("no writable property of that type: ") + args[1].toString()};
        }
        return message.createReply();
    }
    if (member == QLatin1String("GetAll") && signature == QLatin1String("s") &&
        isOurInterface(args[0].toString())) {
        // Qt sends a QVariantMap as a{sv}, the reply type of GetAll.
        QVariantMap all;
        for (const QString& name : propertyNames()) {
            all.insert(name, property(name));
        }
        return message.createReply(QVariant::fromValue(all));
    }
    throw Refusal{kInvalidArgs, QStringLiteral("no such property call on this object")};
}

QDBusMessage Tvnbackup::callMethod(const QDBusMessage& message) {
    const QString member = message.member();
    const QString signature = message.signature();
    if (member == bc::kAddFileToBackup && signature == QLatin1String("s")) {
        // Cut before the check below, so a name of 300 characters is judged and queued by its
        // first 255.
        const QString name = message.arguments().constFirst().toString().left(kMaxFileName);
        // The queue file keeps names in Windows-1252; a name it cannot hold would come back as the
        // name of another file.
        if (!fitsWindows1252(name)) {
            throw std::runtime_error(
                foundation::text::GetText(0, QStringLiteral("StResBackupNameNotStorable"))
                    .arg(name)
                    .toStdString());
        }
        scheduler_.AddJob(name);
        return message.createReply();
    }
    // The methods from here on take no arguments. AddFileToBackup with a wrong argument type also
    // ends here.
    if (!signature.isEmpty()) {
        throw Refusal{kInvalidArgs, QStringLiteral("unexpected arguments for ") + member};
    }
    if (member == bc::kShow) {
        // Calling an empty std::function would throw. Without a hook the call does nothing and
        // still succeeds.
        if (hooks_.show) {
            hooks_.show();
        }
    } else if (member == bc::kHide) {
        if (hooks_.hide) {
            hooks_.hide();
        }
    } else if (member == bc::kRevokeBackupOnErrorFiles) {
        scheduler_.Reactivate();
    } else if (member == bc::kStartBackup) {
        scheduler_.StartBackup();
    } else if (member == bc::kStopbackup) {
        scheduler_.Stopbackup();
    } else if (member == bc::kDeleteAllEntries) {
        scheduler_.RemoveIdleJobs();
    } else if (member == bc::kBeginUpdate) {
        scheduler_.BeginUpdate();
    } else if (member == bc::kEndUpdate) {
        scheduler_.EndUpdate();
    } else {
        throw Refusal{QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                      QStringLiteral("no method ") + member};
    }
    return message.createReply();
}

QVariant Tvnbackup::property(const QString& name) const {
    if (name == bc::kBackupPath) {
        return scheduler_.backupFolder();
    }
    if (name == bc::kPriority) {
        // The explicit type makes the variant an int, which goes out as the declared type i. The
        // braces reject a narrowing conversion at compile time.
        return std::int32_t{settings::priority()};
    }
    if (name == bc::kGuiLanguage) {
        const auto switcher = foundation::text::LangClass().Switcher();
        // German is reported while there is no language switcher.
        return std::int32_t{switcher ? switcher->CurrentLanguage() : foundation::text::lGerman};
    }
    if (name == bc::kBackupVersion) {
        return SaveScheduler::kVersion;
    }
    // The invalid variant marks an unknown name, and answer turns it into a refusal.
    return {};
}

// True means that the call is accepted, not that anything changed.
bool Tvnbackup::setProperty(const QString& name, const QVariant& value) {
    if (name == bc::kBackupPath) {
        // Types are compared exactly and never converted, so the string "2" is refused for
        // Priority.
        if (value.metaType() != QMetaType::fromType<QString>()) {
            return false;
        }
        scheduler_.setBackupFolder(value.toString());
        return true;
    }
    // The remaining properties are all integers, so one check serves them.
    if (value.metaType() != QMetaType::fromType<int>()) {
        return false;
    }
    const int number = value.toInt();
    if (name == bc::kPriority || name == bc::kBackupVersion) {
        // A priority (0..2) is taken and changes nothing in copying; the version cannot be set.
        return true;
    }
    if (name == bc::kGuiLanguage) {
        // The range is checked before the cast to the enumeration. A number outside it, such as
        // -1, leaves the language as it is and is still answered as a success.
        if (number >= 0 && number < foundation::text::kLanguageCount) {
            if (const auto switcher = foundation::text::LangClass().Switcher()) {
                switcher->SetCurrentLanguage(static_cast<foundation::text::ALanguage>(number));
            }
        }
        return true;
    }
    return false;
}

}  // namespace backup
