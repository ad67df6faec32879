#pragma once
// The Firebird test server that `./x test` starts (tools/firebird/test_server.sh): where it is, the test
// user and the random password it made, and a folder for test databases, all handed over by environment.
// Tests of the event database need it: without it they fail with a clear message, they never pass
// quietly. Plain C++ on POSIX, without the test framework.
//
// Test runs of several checkouts share the one server, and the restart tests stop it. So a process
// that found the server holds a shared lock on it until it ends, and stopping the server takes the
// lock exclusively: a restart waits until the tests that use the server have ended, and tests that
// start meanwhile wait until it is back up.

#include <cstdlib>
#include <string>

namespace testsupport::firebird {

struct Server {
    std::string host;
    std::string user;
    std::string password;
    // A folder that the server's user and the tests can both write.
    std::string dataDir;
    // The control script (its "down" and "up" stop and start the server).
    std::string control;
};

// The server's environment, or the text saying what is missing. Holds the server's shared lock from
// then on.
bool testServer(Server& server, std::string& problem);

// A new folder below the data folder that the server can write (removed with removeFolder).
std::string newFolder(const Server& server, const std::string& name);
void removeFolder(const std::string& folder);

// Stops or starts the server through the control script; false when that failed. Stopping takes the
// server's lock exclusively (waiting for the other users), starting hands it back.
bool serverDown(const Server& server);
bool serverUp(const Server& server);

}  // namespace testsupport::firebird
