#include "foundation/settings/ini_read_cache.h"

#include "foundation/util/file_identity.h"

#include <QFile>
#include <QHash>

#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>
#include <utility>

namespace foundation::settings {
namespace {

// Longer than the coarsest time stamps of the file systems a program folder may sit on.
constexpr std::int64_t kSettleNanoseconds = 3'000'000'000;
// The program reads a few files again and again; many more are read once (job files, definitions).
constexpr qsizetype kMostKept = 64;

namespace fu = foundation::util;

std::int64_t nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

struct Reading {
    fu::FileIdentity identity;
    std::shared_ptr<const IniDocument> doc;
};

std::mutex g_lock;
QHash<QString, Reading> g_readings;
IniReadObserver g_observer;

std::shared_ptr<const IniDocument> kept(const QString& path, const fu::FileIdentity& now) {
    const std::lock_guard guard(g_lock);
    const auto it = g_readings.constFind(path);
    return it != g_readings.cend() && it->identity == now ? it->doc : nullptr;
}

void keep(const QString& path, Reading reading) {
    const std::lock_guard guard(g_lock);
    if (g_readings.size() >= kMostKept && !g_readings.contains(path))
        g_readings.clear();
    g_readings.insert(path, std::move(reading));
}

void forget(const QString& path) {
    const std::lock_guard guard(g_lock);
    g_readings.remove(path);
}

void tellObserver(const QString& path) {
    IniReadObserver observer;
    {
        const std::lock_guard guard(g_lock);
        observer = g_observer;
    }
    if (observer)
        observer(path);
}

}  // namespace

IniReadObserver setIniReadObserver(IniReadObserver observer) {
    const std::lock_guard guard(g_lock);
    std::swap(g_observer, observer);
    return observer;
}

namespace detail {

std::shared_ptr<const IniDocument> readIniFile(const QString& path) {
    const std::optional<fu::FileIdentity> found = fu::fileIdentity(path);
    if (!found) {
        forget(path);
        return std::make_shared<const IniDocument>();
    }
    if (std::shared_ptr<const IniDocument> doc = kept(path, *found))
        return doc;

    tellObserver(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        forget(path);
        return std::make_shared<const IniDocument>();
    }
    // The identity of what is read, not of what the stat above saw: the file may have been replaced
    // in between.
    const std::optional<fu::FileIdentity> opened = fu::openFileIdentity(file.handle());
    auto doc = std::make_shared<const IniDocument>(IniDocument::parse(file.readAll()));
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Every change of the text moves the modification time to the moment of the change.
    const bool settled = opened && nanoseconds(now) - opened->modifiedNs > kSettleNanoseconds;
    if (settled)
        keep(path, {*opened, doc});
    else
        forget(path);
    return doc;
}

}  // namespace detail
}  // namespace foundation::settings
