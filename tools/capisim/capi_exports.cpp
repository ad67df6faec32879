// libcapisim.so: the functions of libcapi20 over the simulated controller. Chosen by the plug-ins'
// setting "CapiLibrary" like any CAPI library. With CAPISIM_SOCKET set it talks to the simulator
// process capisimd at that socket; otherwise it runs the simulator in this process, with the script
// of CAPISIM_SCRIPT and the JSON-lines log of CAPISIM_LOG.
//
// Pointers: a DATA_B3_REQ may carry its data after its 22 bytes or behind the 64-bit pointer of a
// 30-byte message; a DATA_B3_IND is handed out as 30 bytes with its data right after them and the
// 64-bit pointer at offset 22 pointing there. A fetched message lives until the next fetch of the
// same application.

#include "controller.h"
#include "wire.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include <sys/time.h>
#include <unistd.h>

namespace {

using capisim::Bytes;
using capisim::Controller;

constexpr unsigned kNotInstalled = 0x1109;

const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

bool socketMode() {
    return env("CAPISIM_SOCKET")[0] != '\0';
}

Controller* inProcess() {
    static std::once_flag once;
    static std::unique_ptr<Controller> controller;
    std::call_once(once, [] {
        std::string error;
        auto script = capisim::loadScript(env("CAPISIM_SCRIPT"), error);
        if (script) {
            controller = std::make_unique<Controller>(std::move(*script), env("CAPISIM_LOG"));
        }
    });
    return controller.get();
}

// One connection per thread, so the CAPI thread's wait never holds up a put of another thread.
struct Connection {
    int fd = -1;
    ~Connection() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

bool call(const Bytes& request, Bytes& answer) {
    thread_local Connection c;
    // A connection kept from an earlier simulator process fails once: then one fresh try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (c.fd < 0) {
            c.fd = capisim::wire::connectTo(env("CAPISIM_SOCKET"));
        }
        if (c.fd >= 0 && capisim::wire::writeFrame(c.fd, request) && capisim::wire::readFrame(c.fd, answer) &&
            answer.size() >= 4) {
            return true;
        }
        if (c.fd >= 0) {
            ::close(c.fd);
            c.fd = -1;
        }
    }
    return false;
}

unsigned remote(capisim::wire::Op op, std::initializer_list<std::uint32_t> fields, const Bytes& tail,
                Bytes* answerOut = nullptr) {
    capisim::Out o;
    o.u8(op);
    for (auto f : fields) {
        o.u32(f);
    }
    o.b.insert(o.b.end(), tail.begin(), tail.end());
    Bytes answer;
    if (!call(o.b, answer)) {
        return kNotInstalled;
    }
    if (answerOut != nullptr) {
        *answerOut = answer;
    }
    return capisim::rd32(answer.data());
}

std::mutex g_lock;
std::map<unsigned, Bytes>& fetched() {
    static std::map<unsigned, Bytes> buffers;
    return buffers;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) unsigned capi20_isinstalled(void) {
    if (socketMode()) {
        const int fd = capisim::wire::connectTo(env("CAPISIM_SOCKET"));
        if (fd < 0) {
            return kNotInstalled;
        }
        ::close(fd);
        return 0;
    }
    return inProcess() != nullptr ? 0 : kNotInstalled;
}

__attribute__((visibility("default"))) unsigned capi20_register(unsigned maxLogicalConnection,
                                                                unsigned maxBDataBlocks, unsigned maxBDataLen,
                                                                unsigned* applId) {
    if (socketMode()) {
        Bytes answer;
        const unsigned r =
            remote(capisim::wire::Register, {maxLogicalConnection, maxBDataBlocks, maxBDataLen}, {}, &answer);
        if (r == 0 && answer.size() >= 8) {
            *applId = capisim::rd32(answer.data() + 4);
        }
        return r;
    }
    Controller* c = inProcess();
    return c != nullptr ? c->registerApp(maxLogicalConnection, maxBDataBlocks, maxBDataLen, applId)
                        : kNotInstalled;
}

__attribute__((visibility("default"))) unsigned capi20_release(unsigned applId) {
    {
        std::lock_guard l(g_lock);
        fetched().erase(applId);
    }
    if (socketMode()) {
        return remote(capisim::wire::Release, {applId}, {});
    }
    Controller* c = inProcess();
    return c != nullptr ? c->release(applId) : kNotInstalled;
}

__attribute__((visibility("default"))) unsigned capi20_put_message(unsigned applId, unsigned char* msg) {
    const std::uint16_t length = capisim::rd16(msg);
    if (length < 8) {
        return 0x1102;
    }
    Bytes logical(msg, msg + length);
    if (msg[4] == 0x86 && msg[5] == 0x80 && length >= 22) {
        const std::uint16_t dataLength = capisim::rd16(msg + 16);
        const unsigned char* data = msg + length;  // data after the message
        if (length >= 30) {
            std::uint64_t pointer = 0;
            std::memcpy(&pointer, msg + 22, sizeof pointer);
            if (pointer != 0) {
                data = reinterpret_cast<const unsigned char*>(static_cast<std::uintptr_t>(pointer));
            }
        }
        logical.assign(msg, msg + 22);
        logical[0] = 22;
        logical[1] = 0;
        logical.insert(logical.end(), data, data + dataLength);
    }
    if (socketMode()) {
        return remote(capisim::wire::Put, {applId}, logical);
    }
    Controller* c = inProcess();
    return c != nullptr ? c->putMessage(applId, logical) : kNotInstalled;
}

__attribute__((visibility("default"))) unsigned capi20_get_message(unsigned applId, unsigned char** buf) {
    Bytes m;
    unsigned r;
    if (socketMode()) {
        Bytes answer;
        r = remote(capisim::wire::Get, {applId}, {}, &answer);
        if (r == 0) {
            m.assign(answer.begin() + 4, answer.end());
        }
    } else {
        Controller* c = inProcess();
        r = c != nullptr ? c->getMessage(applId, m) : kNotInstalled;
    }
    if (r != 0) {
        return r;
    }
    std::lock_guard l(g_lock);
    Bytes& held = fetched()[applId];
    held = std::move(m);
    if (held.size() >= 30 && held[4] == 0x86 && held[5] == 0x82) {
        const auto pointer = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(held.data() + 30));
        std::memcpy(held.data() + 22, &pointer, sizeof pointer);
    }
    *buf = held.data();
    return 0;
}

__attribute__((visibility("default"))) unsigned capi20_waitformessage(unsigned applId,
                                                                      struct timeval* timeout) {
    const int ms = timeout == nullptr ? 24 * 3600 * 1000
                                      : static_cast<int>(timeout->tv_sec * 1000 + timeout->tv_usec / 1000);
    if (socketMode()) {
        return remote(capisim::wire::Wait, {applId, static_cast<std::uint32_t>(ms)}, {});
    }
    Controller* c = inProcess();
    return c != nullptr ? c->waitForMessage(applId, ms) : kNotInstalled;
}

__attribute__((visibility("default"))) unsigned capi20_get_profile(unsigned controller, unsigned char* buf) {
    std::memset(buf, 0, 64);
    buf[0] = 1;  // one controller
    if (controller > 1) {
        return 0x2002;
    }
    buf[2] = 2;  // two B channels
    return 0;
}

__attribute__((visibility("default"))) unsigned char* capi20_get_manufacturer(unsigned, unsigned char* buf) {
    std::strcpy(reinterpret_cast<char*>(buf), "capisim");
    return buf;
}

__attribute__((visibility("default"))) unsigned char* capi20_get_version(unsigned, unsigned char* buf) {
    const std::uint32_t v[4] = {2, 0, 1, 0};
    std::memcpy(buf, v, sizeof v);
    return buf;
}

__attribute__((visibility("default"))) unsigned char* capi20_get_serial_number(unsigned, unsigned char* buf) {
    std::strcpy(reinterpret_cast<char*>(buf), "0000001");
    return buf;
}

}  // extern "C"
