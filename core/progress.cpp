#include "core/progress.h"

#include <cmath>

namespace core {

ProgressDisplay progressFor(double borderWidthTwips, double processed, double total) {
    // Width: multiply first, divide second. Percentage: divide first, then times 100, and keep
    // the whole part, so 57 of 100 gives 56 (0.57 * 100 is just below 57 in binary).
    const double width = borderWidthTwips * processed / total;
    const double percent = std::floor(processed / total * 100.0);
    return {static_cast<float>(width), std::to_string(static_cast<long>(percent)) + "%"};
}

void UpdateProgress(MainWindowView& view, const MainWindowState& state, double processed) {
    const ProgressDisplay display =
        progressFor(view.progressBorderWidth(), processed, static_cast<double>(state.TotalFiles));
    view.setProgressBarWidth(display.barWidthTwips);
    view.setProgressCaption(display.caption);
}

}  // namespace core
