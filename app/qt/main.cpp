#include <QApplication>

#include "ui/qt/application.h"
#include "ui/qt/main_window.h"
#include "ui/qt/start_command.h"

int main(int argc, char* argv[]) {
    const ui::qt::StartRequest start = ui::qt::readCommandLine(argc, argv);
    if (start.exitCode) {
        return *start.exitCode;
    }
    QApplication application(argc, argv);
    ui::qt::prepareApplication(application);
    ui::qt::enterStartFolder(start);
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
