#pragma once
// Where the tests find this checkout's files and what its build tree made. The folders are compiled
// into test_paths.cpp alone, so every other test source reads the same in any clone and the compiler
// cache serves one clone's compiles to the next. Plain C++, for the benchmarks as well.

#include <string>
#include <string_view>

namespace testpaths {

// The checkout, its tests/data folder, the build tree and the build tree's tools folder.
const std::string& sourceDir();
const std::string& testDataDir();
const std::string& binaryDir();
const std::string& toolsDir();

// A file or folder below one of them: rest starts with "/".
inline std::string source(std::string_view rest) { return sourceDir() + std::string(rest); }
inline std::string testData(std::string_view rest) { return testDataDir() + std::string(rest); }
inline std::string binary(std::string_view rest) { return binaryDir() + std::string(rest); }
inline std::string tools(std::string_view rest) { return toolsDir() + std::string(rest); }

}  // namespace testpaths
