// Byte-echo peer of the test rig: writes every byte it reads from stdin back to stdout unchanged, as
// soon as it arrives. Behind socat it is the far end of a serial line (pty) or of a serial-port
// server.
//
//   echopeer [--delay-ms N]     wait N ms before echoing each piece (a slow device)

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
    long delayMs = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--delay-ms") == 0 && i + 1 < argc) {
            delayMs = std::strtol(argv[++i], nullptr, 10);
        } else {
            static const char usage[] = "usage: echopeer [--delay-ms N]\n";
            (void)!write(2, usage, sizeof usage - 1);
            return 2;
        }
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(0, buffer, sizeof buffer);
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        if (delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(1, buffer + done, std::size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return 1;
            }
            done += w;
        }
    }
}
