#include <QApplication>

#include "ui/qt/application.h"
#include "ui/qt/main_window.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    ui::qt::prepareApplication(application);
    ui::qt::MainWindow window;
    window.watchTerminationRequests();
    window.show();
    window.finishStartUp();
    // An end asked for during the start's notices (SIGTERM while a box was up) has closed the
    // window already; an exit asked for before the event loop runs would be lost in it.
    if (window.presenter().endRequested()) {
        return 0;
    }
    return QApplication::exec();
}
