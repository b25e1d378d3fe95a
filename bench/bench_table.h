#pragma once

// What both benchmark programs share: the clock, the samples of one measurement and the table
// that sets each against its baseline and its target. Standard C++ only, as the Windows
// benchmark is built for Windows and the Linux one for Linux.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Something that makes the figures meaningless: the run stops with exit code 1.
struct CannotMeasure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Series {
    std::vector<double> samples;
    double median() const {
        if (samples.empty()) {
            return 0;
        }
        std::vector<double> sorted = samples;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t mid = sorted.size() / 2;
        return sorted.size() % 2 == 1 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
    }
    double min() const { return *std::min_element(samples.begin(), samples.end()); }
    double max() const { return *std::max_element(samples.begin(), samples.end()); }
};

enum class Target { None, Ratio, ExtraMegabytes };

struct Row {
    std::string fs;  // the file system measured on; empty where there is one
    std::string files;
    std::string what;
    std::string unit;  // "ms", "us" or "MB"
    Series series;
    std::string baseline;  // the `what` of the baseline row with the same fs and files, or empty
    Target target = Target::None;
    double limit = 0;
};

// The rows in the order they were added, printed as text (with a file-system column when the
// table has one) and as Markdown for the README.
class Table {
public:
    explicit Table(bool withFileSystem) : withFileSystem_(withFileSystem) {}

    Row& add(std::string fs, std::string files, std::string what, std::string unit,
             std::string baseline = {}, Target target = Target::None, double limit = 0) {
        rows_.push_back(Row{std::move(fs),
                            std::move(files),
                            std::move(what),
                            std::move(unit),
                            {},
                            std::move(baseline),
                            target,
                            limit});
        return rows_.back();
    }

    const Row* find(const std::string& fs, const std::string& files,
                    const std::string& what) const {
        for (const Row& row : rows_) {
            if (row.fs == fs && row.files == files && row.what == what) {
                return &row;
            }
        }
        return nullptr;
    }

    // Returns the number of missed targets.
    int print() const {
        std::printf("\n%s%6s  %-52s %11s %21s  %9s  %-8s %s\n", withFileSystem_ ? "fs     " : "",
                    "files", "measurement", "median", "min-max", "ratio", "target", "");
        std::printf("%s\n", std::string(withFileSystem_ ? 131 : 124, '-').c_str());
        int missed = 0;
        for (const Row& row : rows_) {
            if (row.series.samples.empty()) {
                continue;
            }
            const Cells cells = cellsOf(row);
            missed += cells.missed ? 1 : 0;
            std::string verdict = cells.verdict;
            if (!row.baseline.empty() && !cells.ratio.empty()) {
                verdict += (verdict.empty() ? "vs " : " vs ") + row.baseline;
            }
            if (withFileSystem_) {
                std::printf("%-6s ", row.fs.c_str());
            }
            std::printf("%6s  %-52s %11s %21s  %9s  %-8s %s\n", row.files.c_str(), row.what.c_str(),
                        cells.median.c_str(), cells.range.c_str(), cells.ratio.c_str(),
                        cells.target.c_str(), verdict.c_str());
        }
        return missed;
    }

    void printMarkdown() const {
        std::printf("\n|%s files | measurement | median | min–max | ratio | target |\n",
                    withFileSystem_ ? " fs |" : "");
        std::printf("|%s---|---|---|---|---|---|\n", withFileSystem_ ? "---|" : "");
        for (const Row& row : rows_) {
            if (row.series.samples.empty()) {
                continue;
            }
            const Cells cells = cellsOf(row);
            std::string what = row.what;
            const std::size_t indent = what.find_first_not_of(' ');
            if (indent != 0 && indent != std::string::npos) {
                what = "— " + what.substr(indent);
            }
            std::string target = cells.target;
            if (!target.empty()) {
                target += cells.missed ? " **missed**" : " met";
            }
            if (withFileSystem_) {
                std::printf("| %s ", row.fs.c_str());
            }
            std::printf("| %s | %s | %s | %s | %s | %s |\n", row.files.c_str(), what.c_str(),
                        cells.median.c_str(), cells.range.c_str(), cells.ratio.c_str(),
                        target.c_str());
        }
    }

private:
    // One row's cells as printed.
    struct Cells {
        std::string median;
        std::string range;
        std::string ratio;
        std::string target;
        std::string verdict;  // "met", "MISSED" or empty
        bool missed = false;
    };

    Cells cellsOf(const Row& row) const {
        Cells cells;
        const int precision = row.unit == "MB" ? 1 : (row.series.median() < 10 ? 2 : 1);
        char text[64];
        std::snprintf(text, sizeof text, "%.*f %s", precision, row.series.median(),
                      row.unit.c_str());
        cells.median = text;
        std::snprintf(text, sizeof text, "%.*f-%.*f", precision, row.series.min(), precision,
                      row.series.max());
        cells.range = text;
        const Row* base = row.baseline.empty() ? nullptr : find(row.fs, row.files, row.baseline);
        if (base == nullptr || base->series.samples.empty()) {
            return cells;
        }
        if (row.target == Target::ExtraMegabytes) {
            const double extra = row.series.median() - base->series.median();
            std::snprintf(text, sizeof text, "%+.1f MB", extra);
            cells.ratio = text;
            std::snprintf(text, sizeof text, "<=+%.0f MB", row.limit);
            cells.target = text;
            cells.missed = extra > row.limit;
            cells.verdict = cells.missed ? "MISSED" : "met";
        } else {
            const double value = row.series.median() / base->series.median();
            std::snprintf(text, sizeof text, "%.2fx", value);
            cells.ratio = text;
            if (row.target == Target::Ratio) {
                std::snprintf(text, sizeof text, "<=%.2fx", row.limit);
                cells.target = text;
                cells.missed = value > row.limit;
                cells.verdict = cells.missed ? "MISSED" : "met";
            }
        }
        return cells;
    }

    bool withFileSystem_;
    std::deque<Row> rows_;  // rows are added while earlier ones are held by reference
};

}  // namespace bench
