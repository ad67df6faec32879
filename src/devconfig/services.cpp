/*
 * Holds the program's single set of openers, created with empty slots on the first call and shared
 * by reference.
 */
#include "devconfig/services.h"

namespace devconfig {

DeviceConfigOpeners& deviceConfigOpeners() {
    static DeviceConfigOpeners openers;
    return openers;
}

}  // namespace devconfig
