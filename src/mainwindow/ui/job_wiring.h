#pragma once
// Plugs the program's documents and lines into what the job instances do with them (the jobs'
// document operations, the pause after an MKT error). Main thread, with the documents wired.

namespace mainwindow {
class TDocuments;
struct MainServices;
}  // namespace mainwindow

namespace mainwindow::ui {

void wireJobServices(MainServices& services, TDocuments& documents);
void unwireJobServices(MainServices& services);

}  // namespace mainwindow::ui
