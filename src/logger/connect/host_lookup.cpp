/*
 * Reduces host names to dotted IPv4 text through Qt's blocking lookup and cuts "host,port" entries
 * apart.
 */
#include "logger/connect/host_lookup.h"

#include <QHostAddress>
#include <QHostInfo>

namespace logger::connect {

QString HostNameToIP(const QString& host) {
    if (host.isEmpty())
        return host;
    QHostAddress literal;
    // An IPv6 literal fails this test and goes on to the lookup below.
    if (literal.setAddress(host) && literal.protocol() == QAbstractSocket::IPv4Protocol)
        return literal.toString();
    const QHostInfo info = QHostInfo::fromName(host);
    for (const QHostAddress& address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    }
    return host;
}

void SplitIpEntryInHostAndPortPart(const QString& entry, QString& host, QString& port) {
    const qsizetype comma = entry.indexOf(u',');
    host = comma < 0 ? entry : entry.left(comma);
    // Later commas stay in the port: "a,1,2" gives "a" and "1,2", while "a," gives "a" and "8000".
    port = comma < 0 ? QString() : entry.mid(comma + 1);
    if (port.isEmpty())
        port = QStringLiteral("8000");
}

}  // namespace logger::connect
