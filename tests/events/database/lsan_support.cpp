// The sanitizer settings of the event tests (see lsan_suppressions.h).
#include "lsan_suppressions.h"
