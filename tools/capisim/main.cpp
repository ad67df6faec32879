// capisimd: the simulated ISDN controller as a process of its own, reached by libcapisim.so over a
// local socket (CAPISIM_SOCKET).
//
//     capisimd --socket PATH [--script FILE] [--log FILE]
//
// Each connection is served by a thread of its own; all of them share the one controller.

#include "controller.h"
#include "wire.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Runs on one connection's thread and takes ownership of fd, which it closes on the way out.
// Requests are answered strictly one after another: one opcode byte with its arguments in, one
// frame out.
void serve(capisim::Controller& controller, int fd) {
    using namespace capisim;
    Bytes request;
    // An empty frame ends the connection just as a failed read does, so request[0] below always
    // exists.
    while (wire::readFrame(fd, request) && !request.empty()) {
        Out answer;
        In in(request.data() + 1, static_cast<int>(request.size()) - 1);
        switch (request[0]) {
            case wire::Register: {
                // The three reads are separate statements because the order of evaluating function
                // arguments is unspecified, and each read advances in.
                const unsigned lc = in.u32();
                const unsigned bb = in.u32();
                const unsigned blen = in.u32();
                unsigned id = 0;
                // Since C++17 the inner call is finished before the outer argument is read, so id
                // already holds what registerApp stored.
                answer.u32(controller.registerApp(lc, bb, blen, &id)).u32(id);
                break;
            }
            case wire::Release:
                answer.u32(controller.release(in.u32()));
                break;
            case wire::Put: {
                const unsigned id = in.u32();
                // The message starts at offset 5, after one opcode byte and the four bytes of id.
                answer.u32(controller.putMessage(id, Bytes(request.begin() + 5, request.end())));
                break;
            }
            case wire::Get: {
                Bytes m;
                answer.u32(controller.getMessage(in.u32(), m));
                answer.b.insert(answer.b.end(), m.begin(), m.end());
                break;
            }
            case wire::Wait: {
                const unsigned id = in.u32();
                // Blocks only this connection's thread; a client that waits here gets no other
                // answer on the same connection until the call returns.
                answer.u32(controller.waitForMessage(id, static_cast<int>(in.u32())));
                break;
            }
            default:
                answer.u32(0x1102);
        }
        if (!wire::writeFrame(fd, answer.b)) {
            break;
        }
    }
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    std::string socketPath, scriptPath, logPath;
    // Options are taken in pairs, so a last key without a value is ignored: with argc 4, i = 3
    // fails 4 < 4.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        (key == "--socket" ? socketPath : key == "--script" ? scriptPath : logPath) = argv[i + 1];
    }
    if (socketPath.empty()) {
        std::fprintf(stderr, "usage: capisimd --socket PATH [--script FILE] [--log FILE]\n");
        return 2;
    }
    std::string error;
    auto script = capisim::loadScript(scriptPath, error);
    if (!script) {
        std::fprintf(stderr, "capisimd: %s\n", error.c_str());
        return 2;
    }
    // The detached threads keep a reference to this object; it outlives them because the accept
    // loop never returns.
    capisim::Controller controller(std::move(*script), logPath);
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The comparison is >= because the terminating zero copied below needs a byte too.
    if (socketPath.size() >= sizeof addr.sun_path) {
        std::fprintf(stderr, "capisimd: socket path too long\n");
        return 2;
    }
    std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ::unlink(socketPath.c_str());
    // bind fails if the path exists, hence the unlink of a leftover socket file before it.
    if (::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(server, 16) != 0) {
        std::perror("capisimd");
        return 1;
    }
    std::printf("capisimd: listening on %s\n", socketPath.c_str());
    // Stdout is fully buffered when it is a pipe, so without the flush a parent process waiting
    // for this line would not see it.
    std::fflush(stdout);
    for (;;) {
        const int fd = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        std::thread([&controller, fd] { serve(controller, fd); }).detach();
    }
}
