#pragma once
// A small real disk: a tmpfs of a given size mounted on a folder, in a mount namespace of the calling
// thread alone, so that neither the machine nor other processes see it. Writes onto it fail as on a
// full disk: a write stops short where the room ends, the next one fails with ENOSPC. Made read-only,
// every write onto it fails with EROFS, as on a read-only mount, for root too.
//
// Mounting needs the right to (root, or CAP_SYS_ADMIN); where the system refuses, ok() is false and
// why() says why, so that the test can skip. Threads that the calling thread starts afterwards share
// its view of the folder; threads started before see the folder as it was. The destructor unmounts
// and returns the thread to the mount namespace it came from.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

namespace testsupport {

class SmallDisk {
public:
    // folder must exist.
    SmallDisk(const std::string& folder, std::size_t bytes) : folder_(folder) {
        formerNamespace_ = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
        if (formerNamespace_ < 0)
            why_ = reason("no mount namespace to return to");
        else if (::unshare(CLONE_NEWNS) != 0)
            why_ = reason("cannot make a mount namespace");
        // Nothing mounted here reaches the namespace of the machine.
        else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            why_ = reason("cannot make the mounts private");
        else if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                         ("size=" + std::to_string(bytes) + ",mode=0777").c_str()) != 0)
            why_ = reason("cannot mount a tmpfs");
        else
            mounted_ = true;
    }
    ~SmallDisk() {
        if (readOnly_)
            ::umount2(folder_.c_str(), MNT_DETACH);
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
        if (formerNamespace_ >= 0) {
            ::setns(formerNamespace_, CLONE_NEWNS);
            ::close(formerNamespace_);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return mounted_; }
    const std::string& why() const { return why_; }

    // Takes all room but about `room` bytes (rounded down to whole blocks) with a filler file.
    bool fill(std::size_t room) {
        makeRoom();
        const std::size_t free = freeBytes();
        if (!mounted_ || free <= room)
            return mounted_;
        const int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const bool filled = ::posix_fallocate(fd, 0, off_t(free - room)) == 0;
        ::close(fd);
        return filled && freeBytes() <= room;
    }
    // The disk takes no write any more through its folder (a read-only view of it lies over it); what
    // is on it stays readable.
    bool makeReadOnly() {
        if (!mounted_ || readOnly_)
            return readOnly_;
        if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        readOnly_ = true;
        return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    // Removes the filler: the disk has room again.
    void makeRoom() { ::unlink(filler().c_str()); }
    std::size_t freeBytes() const {
        struct statvfs fs {};
        return ::statvfs(folder_.c_str(), &fs) == 0 ? std::size_t(fs.f_bavail) * fs.f_frsize : 0;
    }

private:
    static std::string reason(const char* step) { return std::string(step) + ": " + std::strerror(errno); }
    std::string filler() const { return folder_ + "/.filler"; }

    std::string folder_;
    std::string why_;
    int formerNamespace_ = -1;
    bool mounted_ = false;
    bool readOnly_ = false;
};

}  // namespace testsupport
