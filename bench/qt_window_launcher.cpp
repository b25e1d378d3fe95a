// The smallest Qt Widgets program that shows a window: the baseline of the program's start-up.
// Linked with Qt Widgets only. With a third argument "text" the window also shows one line of
// Chinese text, so that it pays for the font set-up and glyphs that any window with captions
// pays for.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "bench/shown_probe.h"

int main(int argc, char* argv[]) {
    const bool withText = argc == 4 && std::strcmp(argv[3], "text") == 0;
    if (!bench::prepareLauncher(withText ? 3 : argc, argv)) {
        return 2;
    }
    QApplication application(argc, argv);
    QWidget window;
    window.resize(387, 428);  // the main window's size
    if (withText) {
        auto* label = new QLabel(QString::fromUtf8("Orvanta文件名大小写转换工具"), &window);
        label->move(20, 10);
    }
    bench::ShownProbe probe(window, argv[1]);
    window.show();
    return QApplication::exec();
}
