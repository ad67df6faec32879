/*
 * Joins folder and rest as a std::string first and then decodes the result as UTF-8; called
 * without an argument, each function yields the folder itself.
 */
#pragma once
// The folders of support/test_paths.h as Qt strings.

#include "support/test_paths.h"

#include <QString>

namespace testpaths {

inline QString qSource(std::string_view rest = {}) { return QString::fromStdString(source(rest)); }
inline QString qTestData(std::string_view rest = {}) { return QString::fromStdString(testData(rest)); }
inline QString qBinary(std::string_view rest = {}) { return QString::fromStdString(binary(rest)); }
inline QString qTools(std::string_view rest = {}) { return QString::fromStdString(tools(rest)); }

}  // namespace testpaths
