// The leak checker's suppressions for the event tests (see lsan_suppressions.h).
#include "lsan_suppressions.h"
