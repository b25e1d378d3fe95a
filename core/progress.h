#pragma once

#include <string>

#include "core/main_window_state.h"
#include "core/main_window_view.h"

namespace core {

// What the meter shows for processed count p of total: the bar's width in twips (border width x p
// / total, multiplied first, in double precision, stored as single precision) and the percentage
// caption (whole part of p / total x 100, then "%").
struct ProgressDisplay {
    float barWidthTwips;
    std::string caption;
};
ProgressDisplay progressFor(double borderWidthTwips, double processed, double total);

// Sets Progress1's width and Lbl_ProcNum's caption for processed count p. state.TotalFiles must be
// at least 1.
void UpdateProgress(MainWindowView& view, const MainWindowState& state, double processed);

}  // namespace core
