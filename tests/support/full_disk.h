#pragma once
// A full disk for the test process, without privileges: the file size limit (RLIMIT_FSIZE) lets no
// write of a regular file reach past `room` bytes of that file (the write stops short there or fails
// with EFBIG, as a write onto a full disk stops short or fails with ENOSPC). Pipes, the test's own
// output, are not limited. The signal the kernel sends for such a write is ignored meanwhile, so the
// writer sees only the failed write.

#include <sys/resource.h>
#include <csignal>

namespace testsupport {

class FullDisk {
public:
    explicit FullDisk(rlim_t room = 0) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before_;
        limited.rlim_cur = room;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool ok() const { return ok_; }

private:
    rlimit before_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool ok_ = false;
};

}  // namespace testsupport
