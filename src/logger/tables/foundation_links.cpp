#include "logger/tables/foundation_links.h"

#include <QCoreApplication>
#include <QDir>

#include <atomic>

namespace logger::tables {

// Interim bodies until the settings, catalogue, handle and hub services of the foundation library are
// in place; each is one call there.

QString catalogueText(int /*id*/, const QString& name) {
    return name;
}

int catalogueLanguage() {
    return 0;
}

QString programFolder() {
    QString folder = qEnvironmentVariable("VRG_PROGRAM_DIR");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

QString deviceConfigurationFolder() {
    const QString folder = programFolder() + "Ixon";
    QDir().mkpath(folder);
    return folder;
}

std::int32_t nextDeviceHandle() {
    static std::atomic<std::int32_t> counter{0};
    return ++counter;
}

bool readSettingBool(const QString& /*section*/, const QString& /*key*/, bool defaultValue) {
    return defaultValue;
}

void announceNeedToSave() {}

}  // namespace logger::tables
