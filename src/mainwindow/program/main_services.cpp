/*
 * Creates the one shared slot table at the first call.
 */
#include "mainwindow/program/main_services.h"

namespace mainwindow {

MainServices& mainServices() {
    static MainServices services;
    return services;
}

}  // namespace mainwindow
