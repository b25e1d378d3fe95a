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
    return QApplication::exec();
}
