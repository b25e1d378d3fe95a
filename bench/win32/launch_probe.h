#pragma once

// Shared by the two start-up launchers of the Windows benchmarks and their harness: the launcher
// reports, on its standard output, the moment its window was shown and painted (a
// QueryPerformanceCounter stamp, which every process of the machine reads from the same clock)
// or its peak working set, and ends the process at once (tearing the window down is not part of
// what is measured).

#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace bench::win32 {

enum class LaunchMode { Startup, Memory, Invalid };

// The launcher's one argument: "startup" or "memory".
inline LaunchMode launchMode(const wchar_t* commandLine) {
    if (commandLine == nullptr) {
        return LaunchMode::Invalid;
    }
    while (*commandLine == L' ') {
        ++commandLine;
    }
    if (std::wcsncmp(commandLine, L"startup", 7) == 0) {
        return LaunchMode::Startup;
    }
    if (std::wcsncmp(commandLine, L"memory", 6) == 0) {
        return LaunchMode::Memory;
    }
    return LaunchMode::Invalid;
}

inline long long performanceCounter() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

inline long long performanceFrequency() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

// Moments of the start-up before the window was shown, each printed as "<name> <counter>" with
// the report: the harness times the phases of the start from them.
class Stamps {
public:
    void mark(const char* name) {
        if (count_ < kMax) {
            names_[count_] = name;
            counters_[count_] = performanceCounter();
            ++count_;
        }
    }
    int count() const { return count_; }
    const char* name(int index) const { return names_[index]; }
    long long counter(int index) const { return counters_[index]; }

private:
    static constexpr int kMax = 8;
    const char* names_[kMax] = {};
    long long counters_[kMax] = {};
    int count_ = 0;
};

// Writes a line to the standard output handle the parent gave (a pipe); a GUI program has no
// C runtime stdout of its own.
inline void writeLine(const char* text) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    WriteFile(out, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

// Called right after the window was shown and UpdateWindow painted it. "startup": prints the
// stamps and "shown <counter>", and ends the process. "memory": runs the window's messages for a
// quarter second more (deferred paints, posted messages such as the drive probe's), then prints
// "peak_kib <peak working set in KiB>" and ends the process.
// `shownAt`: the counter when the window was shown and painted, when the launcher took it before
// some last step of the start; otherwise now.
[[noreturn]] inline void reportShown(LaunchMode mode, const Stamps& stamps,
                                     long long shownAt = -1) {
    char line[64];
    if (mode == LaunchMode::Startup) {
        const long long shown = shownAt >= 0 ? shownAt : performanceCounter();
        for (int index = 0; index < stamps.count(); ++index) {
            std::snprintf(line, sizeof line, "%s %lld\n", stamps.name(index),
                          stamps.counter(index));
            writeLine(line);
        }
        std::snprintf(line, sizeof line, "shown %lld\n", shown);
        writeLine(line);
        ExitProcess(0);
    }
    const long long until = performanceCounter() + performanceFrequency() / 4;
    while (performanceCounter() < until) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        ExitProcess(3);
    }
    std::snprintf(line, sizeof line, "peak_kib %lu\n",
                  static_cast<unsigned long>(counters.PeakWorkingSetSize / 1024));
    writeLine(line);
    ExitProcess(0);
}

}  // namespace bench::win32
