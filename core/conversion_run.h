#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/case_mapping.h"
#include "core/main_window_state.h"
#include "core/main_window_view.h"

namespace core {

// Which step of a selected entry's conversion went wrong.
enum class FailedStep {
    FirstRename,   // name -> "~" + target: the file keeps its name
    SecondRename,  // "~" + target -> target: the file was put back under its name
    PutBack,       // the second rename and the put-back both failed: the file is under "~" + target
    MissingAfterReread,  // every call said success, but the re-read list has no such target name
};

struct RenameFailure {
    std::string name;        // the entry's name as listed (raw bytes)
    std::string targetName;  // the name it should have got (raw bytes)
    FailedStep step;
    std::error_code reason;  // the system's reason; empty for MissingAfterReread
};

// Every selected entry that did not end under its target name, in list order.
struct RunReport {
    std::vector<RenameFailure> failures;
    bool succeeded() const { return failures.empty(); }
};

// Renames every selected entry of File1 to its target name by way of "~" + target, with the meter
// following, then re-reads the list, empties the snapshot, enables the controls again and
// recounts. Never replaces a file; a file whose second rename fails is put back under its name.
RunReport ConversionRun(MainWindowView& view, MainWindowState& state, CaseDirection direction);

}  // namespace core
