// filecase-bench: the program's real code paths, driven through the real main window on the
// offscreen platform, side by side with their bare-system baselines in the same run.
//
//   filecase-bench --fs NAME=FOLDER [--fs NAME=FOLDER ...] [--sizes 1000,32767] [--runs N]
//                  [--launchers DIR]
//
// For every file system folder and every size it makes a folder of that many files with mixed-case
// names and measures, interleaving program and baseline in each round:
//   - opening the folder into File1 (File1's path write: the folder's listing shown in it; and
//     Dir1's path write as a user does it) against a bare readdir + fstatat + sort;
//   - ticking Check1 (select all), a recount (a mouse release over File1) and the run's snapshot
//     loop against a bare loop of as many QCoreApplication::processEvents() calls as they yield;
//   - a whole conversion run, lower then upper (clicks on Command1(0) and Command1(1), everything
//     selected) against a bare loop of two renameat2(RENAME_NOREPLACE) per file and direction;
//   - the peers perl rename and mmv on the same folder, as whole commands;
// and, in child processes (the launchers): the peak resident memory with the folder listed
// against the empty window, and the time from process start to the window shown against a
// minimal Qt window.
//
// Prints one table (median, min-max, ratio to the baseline, target) and exits non-zero only when
// something could not be measured.

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "bench/bench_table.h"
#include "bench/shown_probe.h"
#include "platform/folder_listing.h"
#include "ui/qt/drive_list.h"
#include "ui/qt/file_list.h"
#include "ui/qt/folder_list.h"
#include "ui/qt/fonts.h"
#include "ui/qt/main_window.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

extern char** environ;

namespace {

// The clock, the samples and the table of bench_table.h.
using namespace bench;

// ---------------------------------------------------------------------------------------------
// Folders and the bare-system baselines.

std::string joinPath(const std::string& folder, const std::string& name) {
    return folder + "/" + name;
}

void removeTree(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        ::unlink(path.c_str());
        return;
    }
    DIR* folder = ::fdopendir(fd);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    for (const std::string& name : names) {
        if (::unlinkat(fd, name.c_str(), 0) != 0 && errno == EISDIR) {
            removeTree(joinPath(path, name));
        }
    }
    ::closedir(folder);
    ::rmdir(path.c_str());
}

void makeFolder(const std::string& path) {
    removeTree(path);
    if (::mkdir(path.c_str(), 0755) != 0) {
        throw CannotMeasure("cannot create " + path + ": " + std::strerror(errno));
    }
}

// `count` empty files whose names mix upper and lower case and stay distinct ignoring case.
void fillFolder(const std::string& path, int count) {
    static const char* const kPatterns[] = {
        "Photo_%05d_DeMo.JpG",     "readMe-%05d.TXT",     "Report %05d Final.Docx",
        "DATA_%05d_mixedCase.csv", "Invoice-%05d-Q3.PdF", "noteBook%05d.Md",
    };
    constexpr int kPatternCount = static_cast<int>(sizeof kPatterns / sizeof kPatterns[0]);
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, kPatterns[i % kPatternCount], i);
        const int fd =
            ::open(joinPath(path, name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            throw CannotMeasure("cannot create a file in " + path + ": " + std::strerror(errno));
        }
        ::close(fd);
    }
}

char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// The straightforward listing a file manager would write: readdir, fstatat every entry to leave
// the folders out, sort ignoring ASCII case.
std::vector<std::string> bareListing(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        throw CannotMeasure("cannot open " + path);
    }
    DIR* folder = ::fdopendir(fd);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        struct stat info {};
        if (::fstatat(fd, entry->d_name, &info, 0) == 0 && !S_ISDIR(info.st_mode)) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(folder);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::size_t common = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < common; ++i) {
            const char x = foldAscii(a[i]);
            const char y = foldAscii(b[i]);
            if (x != y) {
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            }
        }
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

std::string asciiCase(const std::string& name, bool upper) {
    std::string out = name;
    for (char& c : out) {
        if (upper && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - ('a' - 'A'));
        } else if (!upper && c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + ('a' - 'A'));
        }
    }
    return out;
}

// One direction of the run done bare: name -> "~" + target -> target with renameat2 and
// RENAME_NOREPLACE, for every name. The names are formed before the clock starts. Returns the
// time in ms; a failed rename cannot be measured.
double bareRenames(const std::string& path, const std::vector<std::string>& names, bool upper) {
    std::vector<std::string> targets;
    std::vector<std::string> temporaries;
    targets.reserve(names.size());
    temporaries.reserve(names.size());
    for (const std::string& name : names) {
        targets.push_back(asciiCase(name, upper));
        temporaries.push_back("~" + targets.back());
    }
    const Clock::time_point start = Clock::now();
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int failures = fd < 0 ? 1 : 0;
    for (std::size_t i = 0; i < names.size() && fd >= 0; ++i) {
        if (::syscall(SYS_renameat2, fd, names[i].c_str(), fd, temporaries[i].c_str(),
                      static_cast<unsigned>(RENAME_NOREPLACE)) != 0) {
            ++failures;
        }
        if (::syscall(SYS_renameat2, fd, temporaries[i].c_str(), fd, targets[i].c_str(),
                      static_cast<unsigned>(RENAME_NOREPLACE)) != 0) {
            ++failures;
        }
    }
    if (fd >= 0) {
        ::close(fd);
    }
    const double elapsed = millisecondsSince(start);
    if (failures != 0) {
        throw CannotMeasure("the bare renames failed in " + path);
    }
    return elapsed;
}

// Every file of the folder is there under a name of the expected case.
void expectCase(const std::string& path, std::size_t count, bool upper) {
    const std::vector<std::string> names = bareListing(path);
    std::size_t matching = 0;
    for (const std::string& name : names) {
        if (name == asciiCase(name, upper)) {
            ++matching;
        }
    }
    if (names.size() != count || matching != count) {
        throw CannotMeasure(path + ": expected " + std::to_string(count) + " files in " +
                            (upper ? "upper" : "lower") + " case, found " +
                            std::to_string(names.size()) + " of which " + std::to_string(matching) +
                            " are");
    }
}

// ---------------------------------------------------------------------------------------------
// Child processes: the peers and the launchers.

struct ChildResult {
    int status = -1;
    std::string output;
};

ChildResult runChild(const std::vector<std::string>& argv, const std::string& folder = {}) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw CannotMeasure("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    ChildResult result;
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return result;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        result.output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return result;
}

bool commandExists(const std::string& name) {
    return runChild({"sh", "-c", "command -v \"$0\"", name}).status == 0;
}

// A peer as a whole command, its glob expanded by the shell in the folder. Returns ms, or nothing
// when the command failed.
std::optional<double> timePeer(const std::string& folder, const std::string& command) {
    const Clock::time_point start = Clock::now();
    const ChildResult result = runChild({"sh", "-c", command}, folder);
    const double elapsed = millisecondsSince(start);
    if (result.status != 0) {
        return std::nullopt;
    }
    return elapsed;
}

long long parseField(const std::string& output, const std::string& key) {
    std::istringstream lines(output);
    std::string word;
    while (lines >> word) {
        if (word == key) {
            long long value = -1;
            lines >> value;
            return value;
        }
    }
    return -1;
}

// ms from spawning the launcher to its window shown.
double startupTime(const std::string& launcher, const std::string& folder,
                   const std::string& variant = {}) {
    std::vector<std::string> argv{launcher, "startup", folder};
    if (!variant.empty()) {
        argv.push_back(variant);
    }
    const long long start = bench::monotonicNanoseconds();
    const ChildResult result = runChild(argv);
    const long long shown = parseField(result.output, "shown");
    if (result.status != 0 || shown < start) {
        throw CannotMeasure(launcher + " did not report its window shown");
    }
    return static_cast<double>(shown - start) / 1e6;
}

// MB of peak resident memory of the launcher with `folder` as its current folder.
double peakMemory(const std::string& launcher, const std::string& folder) {
    const ChildResult result = runChild({launcher, "memory", folder});
    const long long kib = parseField(result.output, "peak_kib");
    if (result.status != 0 || kib <= 0) {
        throw CannotMeasure(launcher + " did not report its peak memory");
    }
    return static_cast<double>(kib) / 1024.0;
}

// ---------------------------------------------------------------------------------------------
// The real main window, with the phases of a conversion run time-stamped through the view
// interface the core drives it by.

class BenchWindow : public ui::qt::MainWindow {
public:
    using ui::qt::MainWindow::MainWindow;

    struct RunPhases {
        Clock::time_point snapshotStart;  // the meter reset's "0%": the snapshot loop follows
        Clock::time_point snapshotEnd;    // Label1 repainted right after the snapshot loop
        Clock::time_point renameEnd;      // the folder re-read right after the rename loop
        Clock::time_point rereadEnd;      // the re-read done
        Clock::time_point clearEnd;       // Drive1 enabled right after the snapshot was emptied
    };
    mutable RunPhases phases;

    void setProgressCaption(const std::string& text) override {
        if (phase_ == Phase::Idle && !Drive1Enabled()) {
            phase_ = Phase::Snapshot;
            ui::qt::MainWindow::setProgressCaption(text);
            phases.snapshotStart = Clock::now();
            return;
        }
        ui::qt::MainWindow::setProgressCaption(text);
    }
    void repaintProgressLabel() override {
        if (phase_ == Phase::Snapshot) {
            phases.snapshotEnd = Clock::now();
            phase_ = Phase::Renaming;
        }
        ui::qt::MainWindow::repaintProgressLabel();
    }
    // The run's re-read of File1 starts by asking for Dir1's folder and ends with the names shown.
    std::string folderPath() const override {
        if (phase_ == Phase::Renaming) {
            phases.renameEnd = Clock::now();
            phase_ = Phase::Rereading;
        }
        return ui::qt::MainWindow::folderPath();
    }
    void showFiles(std::vector<platform::RawName> names) override {
        ui::qt::MainWindow::showFiles(std::move(names));
        if (phase_ == Phase::Rereading) {
            phases.rereadEnd = Clock::now();
            phase_ = Phase::Clearing;
        }
    }
    using ui::qt::MainWindow::setEnabled;
    void setEnabled(forms::MainControl control, bool enabled) override {
        if (phase_ == Phase::Clearing && control == forms::MainControl::Drive1 && enabled) {
            phases.clearEnd = Clock::now();
            phase_ = Phase::Idle;
        }
        ui::qt::MainWindow::setEnabled(control, enabled);
    }

    bool completedRun() const { return phase_ == Phase::Idle; }

private:
    enum class Phase { Idle, Snapshot, Renaming, Rereading, Clearing };
    bool Drive1Enabled() const { return Drive1->isEnabled(); }
    mutable Phase phase_ = Phase::Idle;
};

// Counts the rounds of painting of the top-level windows (each QEvent::UpdateRequest paints and
// flushes what is dirty) and the time spent in them.
class BenchApplication : public QApplication {
public:
    using QApplication::QApplication;
    long long paintRounds = 0;
    double paintMilliseconds = 0;

    bool notify(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::UpdateRequest) {
            return QApplication::notify(receiver, event);
        }
        const Clock::time_point start = Clock::now();
        const bool handled = QApplication::notify(receiver, event);
        paintMilliseconds += millisecondsSince(start);
        ++paintRounds;
        return handled;
    }
};

BenchApplication* benchApp() {
    return static_cast<BenchApplication*>(QCoreApplication::instance());
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    long long paints = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

// What File1 does with a folder of its own: the listing, up to the list's limit, and the names
// shown.
void showFolderFiles(BenchWindow& window, const std::string& folder) {
    std::error_code error;
    platform::LimitedFileListing listing = platform::listFolderFilesUpTo(
        folder, static_cast<std::size_t>(ui::qt::FileList::kMaxEntries), error);
    window.File1->showNames(std::move(listing.names), ui::qt::FileList::CurrentRow::AtTop);
}

double bareYields(long long count) {
    const Clock::time_point start = Clock::now();
    for (long long i = 0; i < count; ++i) {
        QCoreApplication::processEvents();
    }
    return millisecondsSince(start);
}

// Check1 unticked with nothing selected and SkipUncheck down, whatever came before.
void untick(BenchWindow& window) {
    window.state().SkipUncheck = false;
    if (window.Check1->isChecked()) {
        window.Check1->click();
    }
    if (window.Check1->isChecked() || (window.File1->count() > 0 && window.File1->isSelected(0))) {
        throw CannotMeasure("Check1 did not untick");
    }
}

double selectAll(BenchWindow& window) {
    untick(window);
    const Clock::time_point start = Clock::now();
    window.Check1->click();
    const double elapsed = millisecondsSince(start);
    const std::int16_t last = static_cast<std::int16_t>(window.File1->count() - 1);
    if (!window.Check1->isChecked() || (last >= 0 && !window.File1->isSelected(last))) {
        throw CannotMeasure("ticking Check1 did not select every entry");
    }
    return elapsed;
}

double recount(BenchWindow& window) {
    QWidget* rows = window.File1->viewport();
    const QPointF at(5, 5);
    QMouseEvent release(QEvent::MouseButtonRelease, at, rows->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    const Clock::time_point start = Clock::now();
    QCoreApplication::sendEvent(rows, &release);
    return millisecondsSince(start);
}

struct RunTimes {
    double total = 0;
    double snapshot = 0;
    double renameLoop = 0;
    double reread = 0;
    double afterReread = 0;  // the check against the re-read list, emptying the snapshot
};

RunTimes conversionRun(BenchWindow& window, int index, int& messages) {
    selectAll(window);
    const int before = messages;
    const Clock::time_point start = Clock::now();
    window.Command1[static_cast<std::size_t>(index)]->click();
    const double total = millisecondsSince(start);
    if (messages != before) {
        throw CannotMeasure("the run reported files it could not rename");
    }
    if (!window.completedRun()) {
        throw CannotMeasure("the run did not go through its phases");
    }
    const BenchWindow::RunPhases& p = window.phases;
    return RunTimes{total, millisecondsBetween(p.snapshotStart, p.snapshotEnd),
                    millisecondsBetween(p.snapshotEnd, p.renameEnd),
                    millisecondsBetween(p.renameEnd, p.rereadEnd),
                    millisecondsBetween(p.rereadEnd, p.clearEnd)};
}

// ---------------------------------------------------------------------------------------------

struct Options {
    std::vector<std::pair<std::string, std::string>> fileSystems;  // name, folder
    std::vector<int> sizes{1000, 32767};
    int runs = 5;
    std::string launchers;
};

Options parseOptions(int argc, char* argv[]) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--fs" && hasValue) {
            const std::string value = argv[++i];
            const std::size_t equals = value.find('=');
            if (equals == std::string::npos) {
                throw std::invalid_argument("--fs takes NAME=FOLDER");
            }
            options.fileSystems.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else if (arg == "--sizes" && hasValue) {
            options.sizes.clear();
            std::istringstream list(argv[++i]);
            std::string size;
            while (std::getline(list, size, ',')) {
                options.sizes.push_back(std::clamp(std::stoi(size), 1, 32767));
            }
        } else if (arg == "--runs" && hasValue) {
            options.runs = std::max(1, std::stoi(argv[++i]));
        } else if (arg == "--launchers" && hasValue) {
            options.launchers = argv[++i];
        } else {
            throw std::invalid_argument("unknown argument " + arg);
        }
    }
    if (options.fileSystems.empty()) {
        throw std::invalid_argument("give at least one --fs NAME=FOLDER");
    }
    if (options.launchers.empty()) {
        const std::string self = argv[0];
        const std::size_t slash = self.rfind('/');
        options.launchers = slash == std::string::npos ? "." : self.substr(0, slash);
    }
    return options;
}

std::string firstLineWith(const char* file, const char* key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) {
            const std::size_t colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    }
    return "?";
}

void printMachine(const Options& options) {
    utsname system{};
    ::uname(&system);
    std::printf("machine: %s, %ld CPUs online, %s MemTotal; Linux %s; Qt %s\n",
                firstLineWith("/proc/cpuinfo", "model name").c_str(),
                ::sysconf(_SC_NPROCESSORS_ONLN), firstLineWith("/proc/meminfo", "MemTotal").c_str(),
                system.release, qVersion());
    std::printf("rounds: %d per size, program and baseline interleaved in each round\n",
                options.runs);
}

void measureFolder(Table& table, BenchWindow& window, int& messages, const std::string& fs,
                   const std::string& root, int size, int runs, bool havePerl, bool haveMmv) {
    const std::string files = std::to_string(size);
    const std::string folder = joinPath(root, "files-" + files);
    const std::string empty = joinPath(root, "empty");
    makeFolder(folder);
    makeFolder(empty);
    std::printf("%s: %d files in %s ...\n", fs.c_str(), size, folder.c_str());
    std::fflush(stdout);
    fillFolder(folder, size);
    const auto count = static_cast<std::size_t>(size);

    Row& bareList = table.add(fs, files, "bare readdir+fstatat+sort", "ms");
    Row& openFile1 = table.add(fs, files, "open folder: File1 path write", "ms",
                               "bare readdir+fstatat+sort", Target::Ratio, 1.5);
    Row& openDir1 = table.add(fs, files, "open folder: Dir1 path write (+subfolders)", "ms",
                              "bare readdir+fstatat+sort", Target::Ratio, 1.5);
    Row& bareYield2 = table.add(fs, files, "bare 2N processEvents()", "ms");
    Row& tick = table.add(fs, files, "select all: tick Check1 (2N yields)", "ms",
                          "bare 2N processEvents()", Target::Ratio, 2);
    Row& bareYield1 = table.add(fs, files, "bare N processEvents()", "ms");
    Row& recountRow = table.add(fs, files, "recount: File1 mouse release (N yields)", "ms",
                                "bare N processEvents()", Target::Ratio, 2);
    Row& snapshot = table.add(fs, files, "run's snapshot loop (N yields)", "ms",
                              "bare N processEvents()", Target::Ratio, 2);
    Row& bareRename = table.add(fs, files, "bare renameat2 x2 per file, lower+upper", "ms");
    Row& run = table.add(fs, files, "conversion run, lower+upper", "ms",
                         "bare renameat2 x2 per file, lower+upper", Target::Ratio, 1.15);
    Row& renameLoop = table.add(fs, files, "  of which rename loops", "ms",
                                "bare renameat2 x2 per file, lower+upper");
    Row& rereads = table.add(fs, files, "  of which the re-reads of File1", "ms");
    Row& afterRereads = table.add(fs, files, "  of which check and emptying the snapshot", "ms");
    Row& runRest = table.add(fs, files, "  of which the rest (snapshot, recount...)", "ms");
    Row& perl = table.add(fs, files, "peer: perl rename y/// lower+upper", "ms",
                          "bare renameat2 x2 per file, lower+upper");
    Row& mmv = table.add(fs, files, "peer: mmv '*' '#l1' then '#u1'", "ms",
                         "bare renameat2 x2 per file, lower+upper");
    Row& paints = table.add(fs, files, "File1 paints during select all", "");
    Row& rounds = table.add(fs, files, "event-loop rounds during select all", "");
    Row& runRounds = table.add(fs, files, "event-loop rounds during the two runs", "");
    Row& runPaints = table.add(fs, files, "window paints during the two runs", "");
    Row& runPaintTime = table.add(fs, files, "time in window paints during the two runs", "ms");

    PaintCounter painted(window.File1->viewport());
    bool upper = false;  // the case the folder's files are in after the last run (mixed at first)
    for (int round = 0; round < runs; ++round) {
        // Open: baseline, File1's path write, then Dir1's (from the empty folder), as a user does.
        untick(window);
        Clock::time_point start = Clock::now();
        const std::vector<std::string> names = bareListing(folder);
        bareList.series.samples.push_back(millisecondsSince(start));
        if (names.size() != count) {
            throw CannotMeasure("the folder does not hold its files");
        }
        start = Clock::now();
        showFolderFiles(window, folder);
        openFile1.series.samples.push_back(millisecondsSince(start));
        if (window.presenter().openFolder(empty) != 0) {
            throw CannotMeasure("Dir1 cannot open " + empty);
        }
        start = Clock::now();
        const int code = window.presenter().openFolder(folder);
        openDir1.series.samples.push_back(millisecondsSince(start));
        if (code != 0 || window.File1->count() != size) {
            throw CannotMeasure("Dir1 did not list " + folder + " into File1");
        }

        // Yield loops: the bare loops around the program's, in the same round.
        bareYield2.series.samples.push_back(bareYields(2LL * size));
        const long long paintsBefore = painted.paints;
        const long long roundsBefore = window.yieldThrottle().rounds();
        tick.series.samples.push_back(selectAll(window));
        rounds.series.samples.push_back(
            static_cast<double>(window.yieldThrottle().rounds() - roundsBefore));
        // Let the frame that the last selection scheduled be painted, and count it too.
        start = Clock::now();
        while (millisecondsSince(start) < 40) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        paints.series.samples.push_back(static_cast<double>(painted.paints - paintsBefore));
        bareYield1.series.samples.push_back(bareYields(size));
        recountRow.series.samples.push_back(recount(window));
        if (!window.Check1->isChecked()) {
            throw CannotMeasure("the recount did not see every entry selected");
        }

        // The run, lower then upper, then the bare renames and the peers on the same names.
        const long long runRoundsBefore = window.yieldThrottle().rounds();
        const long long paintRoundsBefore = benchApp()->paintRounds;
        const double paintTimeBefore = benchApp()->paintMilliseconds;
        const RunTimes lower = conversionRun(window, 0, messages);
        expectCase(folder, count, false);
        const RunTimes toUpper = conversionRun(window, 1, messages);
        expectCase(folder, count, true);
        upper = true;
        run.series.samples.push_back(lower.total + toUpper.total);
        // (the select-all between the two runs is in these counts too)
        runRounds.series.samples.push_back(
            static_cast<double>(window.yieldThrottle().rounds() - runRoundsBefore));
        runPaints.series.samples.push_back(
            static_cast<double>(benchApp()->paintRounds - paintRoundsBefore));
        runPaintTime.series.samples.push_back(benchApp()->paintMilliseconds - paintTimeBefore);
        snapshot.series.samples.push_back(lower.snapshot);
        snapshot.series.samples.push_back(toUpper.snapshot);
        renameLoop.series.samples.push_back(lower.renameLoop + toUpper.renameLoop);
        rereads.series.samples.push_back(lower.reread + toUpper.reread);
        afterRereads.series.samples.push_back(lower.afterReread + toUpper.afterReread);
        runRest.series.samples.push_back(lower.total + toUpper.total -
                                         (lower.renameLoop + toUpper.renameLoop + lower.reread +
                                          toUpper.reread + lower.afterReread +
                                          toUpper.afterReread));

        const double bareLower = bareRenames(folder, bareListing(folder), false);
        const double bareUpper = bareRenames(folder, bareListing(folder), true);
        bareRename.series.samples.push_back(bareLower + bareUpper);
        expectCase(folder, count, true);

        if (havePerl) {
            const auto down = timePeer(folder, "exec rename 'y/A-Z/a-z/' *");
            const auto up = timePeer(folder, "exec rename 'y/a-z/A-Z/' *");
            if (down && up) {
                perl.series.samples.push_back(*down + *up);
            }
            expectCase(folder, count, true);
        }
        if (haveMmv) {
            const auto down = timePeer(folder, "exec mmv '*' '#l1'");
            const auto up = timePeer(folder, "exec mmv '*' '#u1'");
            if (down && up) {
                mmv.series.samples.push_back(*down + *up);
            }
            expectCase(folder, count, true);
        }
    }
    (void)upper;
    untick(window);
    if (window.presenter().openFolder(empty) != 0) {
        throw CannotMeasure("Dir1 cannot open " + empty);
    }
}

void measureChildren(Table& table, const Options& options, const std::string& root) {
    const std::string window = joinPath(options.launchers, "filecase-bench-window");
    const std::string minimal = joinPath(options.launchers, "filecase-bench-qtwindow");
    const std::string empty = joinPath(root, "empty");
    const int largest = *std::max_element(options.sizes.begin(), options.sizes.end());
    const std::string files = std::to_string(largest);
    const std::string folder = joinPath(root, "files-" + files);
    makeFolder(empty);
    makeFolder(folder);
    fillFolder(folder, largest);
    std::printf("start-up and memory in child processes ...\n");
    std::fflush(stdout);

    Row& qtStart = table.add("-", "0", "start to shown: minimal Qt window", "ms");
    Row& start = table.add("-", "0", "start to shown: the program's window", "ms",
                           "start to shown: minimal Qt window", Target::Ratio, 1.3);
    Row& textStart = table.add("-", "0", "start to shown: Qt window with a text label", "ms",
                               "start to shown: minimal Qt window");
    Row& startVsText = table.add("-", "0", "start to shown: the program (vs text label)", "ms",
                                 "start to shown: Qt window with a text label");
    Row& captionsStart = table.add("-", "0", "start to shown: Qt window with the same captions",
                                   "ms", "start to shown: minimal Qt window");
    Row& startVsCaptions =
        table.add("-", "0", "start to shown: the program (vs same captions)", "ms",
                  "start to shown: Qt window with the same captions", Target::Ratio, 1.2);
    Row& emptyMemory = table.add("-", "0", "peak memory: the program, empty folder", "MB");
    Row& startListed = table.add("-", files, "start to shown: the program's window", "ms");
    Row& emptyBase = table.add("-", files, "peak memory: the program, empty folder", "MB");
    Row& listedMemory =
        table.add("-", files, "peak memory: the program, folder listed", "MB",
                  "peak memory: the program, empty folder", Target::ExtraMegabytes, 15);
    Row& qtMemory = table.add("-", "0", "peak memory: minimal Qt window", "MB");
    // One warm-up of each, so that every measured start finds the libraries in the page cache.
    startupTime(minimal, empty);
    startupTime(minimal, empty, "captions");
    startupTime(window, empty);
    // A start takes a few tens of milliseconds and moves by several with the machine's other
    // work: more rounds than the folder measurements, the program's start right between the
    // same-captions window's and the minimal window's.
    const int startRounds = std::max(options.runs * 4, 20);
    for (int round = 0; round < startRounds; ++round) {
        captionsStart.series.samples.push_back(startupTime(minimal, empty, "captions"));
        start.series.samples.push_back(startupTime(window, empty));
        startVsCaptions.series.samples.push_back(start.series.samples.back());
        startVsText.series.samples.push_back(start.series.samples.back());
        qtStart.series.samples.push_back(startupTime(minimal, empty));
        textStart.series.samples.push_back(startupTime(minimal, empty, "text"));
    }
    const int rounds = std::max(options.runs * 2, 5);
    for (int round = 0; round < rounds; ++round) {
        startListed.series.samples.push_back(startupTime(window, folder));
        const double emptyPeak = peakMemory(window, empty);
        emptyMemory.series.samples.push_back(emptyPeak);
        emptyBase.series.samples.push_back(emptyPeak);
        listedMemory.series.samples.push_back(peakMemory(window, folder));
        qtMemory.series.samples.push_back(peakMemory(minimal, empty));
    }
    // Against the minimal window as well, for context.
    startListed.baseline = "start to shown: minimal Qt window";
    table.add("-", files, "start to shown: minimal Qt window", "ms").series = qtStart.series;
}

}  // namespace

int main(int argc, char* argv[]) {
    Options options;
    try {
        options = parseOptions(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "filecase-bench: %s\n", error.what());
        return 2;
    }
    // Benchmark code, not the program: the window is drawn without a display.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    BenchApplication application(argc, argv);
    ui::qt::installFontSubstitutions();
    printMachine(options);

    int messages = 0;
    ui::qt::MainWindowServices services;
    services.messageBox = [&messages](QWidget*, const ui::qt::Message&) { ++messages; };
    services.openWebsite = [] {};
    services.mapNetworkDrive = [](QWidget*) {};
    services.showAbout = [](QWidget*) {};
    services.endProcess = [] {};

    const bool havePerl = commandExists("rename");
    const bool haveMmv = commandExists("mmv");
    if (!havePerl || !haveMmv) {
        std::printf("note: peers not installed:%s%s\n", havePerl ? "" : " rename",
                    haveMmv ? "" : " mmv");
    }

    Table table(true);
    int status = 0;
    try {
        BenchWindow window(services);
        window.show();
        QCoreApplication::processEvents();
        for (const auto& [fs, root] : options.fileSystems) {
            for (const int size : options.sizes) {
                measureFolder(table, window, messages, fs, root, size, options.runs, havePerl,
                              haveMmv);
            }
        }
        window.presenter().openFolder("/");
        measureChildren(table, options, options.fileSystems.front().second);
    } catch (const CannotMeasure& error) {
        std::fprintf(stderr, "filecase-bench: cannot measure: %s\n", error.what());
        status = 1;
    }
    for (const auto& [fs, root] : options.fileSystems) {
        for (const int size : options.sizes) {
            removeTree(joinPath(root, "files-" + std::to_string(size)));
        }
        removeTree(joinPath(root, "empty"));
    }
    const int missed = table.print();
    table.printMarkdown();
    std::printf("\n%d target%s missed\n", missed, missed == 1 ? "" : "s");
    return status;
}
