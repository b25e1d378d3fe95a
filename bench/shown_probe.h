#pragma once

// Shared by the two start-up launchers: reports the moment a top-level window has been shown and
// painted, and the process's peak resident memory, then ends the process at once (tearing the
// window down is not part of what is measured).

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace bench {

inline long long monotonicNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// VmHWM of /proc/self/status, in KiB; -1 when it cannot be read.
inline long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// "startup": prints "shown <monotonic ns>" once the window was exposed and its first paint done.
// "memory": prints "peak_kib <VmHWM>" after the window was shown and the events of the next
// quarter second ran (frame timers, deferred paints).
class ShownProbe : public QObject {
public:
    ShownProbe(QWidget& window, std::string mode) : window_(window), mode_(std::move(mode)) {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(20000, [] {
            std::fputs("error: the window was never exposed\n", stderr);
            std::_Exit(2);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Expose && window_.windowHandle() != nullptr &&
            watched == window_.windowHandle() && window_.windowHandle()->isExposed()) {
            seen_ = true;
            // The expose is handled (and the window painted) before the queue is looked at again.
            QTimer::singleShot(0, [this] { report(); });
        }
        return false;
    }

private:
    void report() {
        if (mode_ == "startup") {
            std::printf("shown %lld\n", monotonicNanoseconds());
            std::fflush(stdout);
            std::_Exit(0);
        }
        QTimer::singleShot(250, [] {
            std::printf("peak_kib %ld\n", peakResidentKiB());
            std::fflush(stdout);
            std::_Exit(0);
        });
    }

    QWidget& window_;
    std::string mode_;
    bool seen_ = false;
};

// argv: <startup|memory> <folder>. The folder becomes the process's current folder before
// anything else, since the program's window lists the current folder at start. Returns false
// (after a message) on bad arguments.
inline bool prepareLauncher(int argc, char* argv[]) {
    if (argc != 3 ||
        (std::strcmp(argv[1], "startup") != 0 && std::strcmp(argv[1], "memory") != 0)) {
        std::fprintf(stderr, "usage: %s startup|memory FOLDER\n", argv[0]);
        return false;
    }
    if (::chdir(argv[2]) != 0) {
        std::perror(argv[2]);
        return false;
    }
    // Benchmark code, not the program: the windows are drawn without a display.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    return true;
}

}  // namespace bench
