#pragma once
// Server names and addresses of the TCP connections.

#include <QString>

namespace logger::connect {

// The host's first IPv4 address in dotted form from the system's name lookup; the text unchanged
// when it is empty or the lookup finds no IPv4 address.
QString HostNameToIP(const QString& host);

// Splits an entry "host,port" at its first ","; an empty or missing port becomes "8000".
void SplitIpEntryInHostAndPortPart(const QString& entry, QString& host, QString& port);

}  // namespace logger::connect
