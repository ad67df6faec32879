#include "measuring/services.h"

namespace measuring {

LineServices& services() {
    static LineServices instance;
    return instance;
}

}  // namespace measuring
