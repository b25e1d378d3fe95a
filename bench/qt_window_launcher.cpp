// The smallest Qt Widgets program that shows a window: the baseline of the program's start-up.
// Linked with Qt Widgets only.

#include <QApplication>
#include <QWidget>

#include "bench/shown_probe.h"

int main(int argc, char* argv[]) {
    if (!bench::prepareLauncher(argc, argv)) {
        return 2;
    }
    QApplication application(argc, argv);
    QWidget window;
    window.resize(387, 428);  // the main window's size
    bench::ShownProbe probe(window, argv[1]);
    window.show();
    return QApplication::exec();
}
