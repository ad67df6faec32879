#pragma once
// Widget tests need the one QApplication of the test program.

namespace catalogue_test {
void ensureApplication();
}  // namespace catalogue_test
