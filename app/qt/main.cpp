#include <QApplication>

#include "ui/qt/fonts.h"
#include "ui/qt/main_window.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    ui::installFontSubstitutions();
    ui::MainWindow window;
    window.watchTerminationRequests();
    window.show();
    window.finishStartUp();
    return QApplication::exec();
}
