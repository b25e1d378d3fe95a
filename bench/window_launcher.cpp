// The program's start as app/qt/main.cpp does it, on the offscreen platform: the application, its
// preparation (fonts, translations), the main window, show. Reports when the window was shown (or
// the peak memory) and exits at once; see shown_probe.h.

#include <QApplication>

#include "bench/shown_probe.h"
#include "ui/qt/application.h"
#include "ui/qt/main_window.h"

int main(int argc, char* argv[]) {
    if (!bench::prepareLauncher(argc, argv)) {
        return 2;
    }
    QApplication application(argc, argv);
    ui::qt::prepareApplication(application);
    ui::qt::MainWindow window;
    bench::ShownProbe probe(window, argv[1]);
    window.show();
    return QApplication::exec();
}
