#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/conversion_run.h"
#include "support/system_facts.h"
#include "support/temp_folder.h"

namespace testsupport {

// The names sorted by bytes.
std::vector<std::string> sorted(std::vector<std::string> names);

// The contents of every file in the folder, sorted by bytes.
std::vector<std::string> sortedContents(const TempFolder& folder);

// One row of a table of conversions on disk: which files exist before, which entries are selected,
// and what must be on disk afterwards, with the report's failed steps in list order.
struct ConversionRow {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::string> selected;
    core::CaseDirection direction;
    std::vector<std::string> after;
    std::vector<core::FailedStep> failures;
    // The fact of the file system that the row relies on, if it relies on one.
    std::optional<FileSystemFact> needs = std::nullopt;
};

// GoogleTest shows a row by its description.
void PrintTo(const ConversionRow& row, std::ostream* out);

// What a conversion run left behind in a real folder.
struct ConversionOnDiskResult {
    core::RunReport report;
    std::vector<core::FailedStep> steps;  // the report's failed steps, in list order
    std::vector<std::string> entries;     // the folder's entries afterwards, sorted by bytes
    std::vector<std::string> contents;    // their contents, sorted by bytes
    std::int16_t doneFiles = 0;
    std::string progressCaption;
};

// Writes `files` into a fresh temporary folder (each file's content is its own name), lists the
// folder in a fake main window, selects the entries named in `selected`, runs the conversion and
// reads back what is on disk.
ConversionOnDiskResult runConversionOnDisk(const std::vector<std::string>& files,
                                           const std::vector<std::string>& selected,
                                           core::CaseDirection direction);

}  // namespace testsupport
