#pragma once
// Ends the connections that a stopped server still holds open on its port: the library lets an idle
// keep-alive connection wait out its idle time before its thread notices the stop, so the stop
// shuts down every connected socket of this process whose local port is the server's. Their threads
// then see the connection closed at once.

namespace mainwindow::web {

// Returns the number of sockets shut down.
int shutDownConnectionsOnPort(int port);

}  // namespace mainwindow::web
