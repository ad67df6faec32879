#pragma once
// The few services of the foundation library that the device tables and images use, reached through
// one place: the program folder, the device-configuration folder, catalogue texts and language, the
// device handle counter, settings and the need-to-save notification.

#include <QString>

#include <cstdint>

namespace logger::tables {

// Text of the catalogue entry (numeric id, or 0 to look up by name alone).
QString catalogueText(int id, const QString& name);
// Current language of the catalogue: 0 German, 1 English, 2 French, 3..5 the others.
int catalogueLanguage();

// Program folder, with a trailing "/".
QString programFolder();
// Folder for device configuration files (folder kind 11), created when missing; may be empty.
QString deviceConfigurationFolder();

// Next run-time handle of the program-wide device handle counter.
std::int32_t nextDeviceHandle();

bool readSettingBool(const QString& section, const QString& key, bool defaultValue);

// A document-relevant object was marked changed: raises the need-to-save notification unless the
// program is shutting down.
void announceNeedToSave();

}  // namespace logger::tables
