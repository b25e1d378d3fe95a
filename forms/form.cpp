#include "forms/form.h"

#include <algorithm>

namespace forms {

const Control* find(const Window& window, std::string_view name) {
    for (const Control& control : window.controls) {
        if (control.name == name) {
            return &control;
        }
    }
    return nullptr;
}

std::vector<const Control*> tabOrder(const Window& window) {
    std::vector<const Control*> order;
    for (const Control& control : window.controls) {
        if (control.tabIndex >= 0 && takesFocus(control.kind)) {
            order.push_back(&control);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->tabIndex < b->tabIndex; });
    return order;
}

char accessKey(std::string_view caption) {
    for (std::size_t position = 0; position + 1 < caption.size(); ++position) {
        if (caption[position] != '&') {
            continue;
        }
        const char next = caption[position + 1];
        if (next == '&') {
            ++position;  // a literal ampersand
            continue;
        }
        if (next >= 'a' && next <= 'z') {
            return static_cast<char>(next - 'a' + 'A');
        }
        return next;
    }
    return 0;
}

std::string displayedCaption(std::string_view caption) {
    std::string shown;
    shown.reserve(caption.size());
    for (std::size_t position = 0; position < caption.size(); ++position) {
        if (caption[position] == '&' && position + 1 < caption.size()) {
            ++position;  // drop the marker; "&&" keeps one
        }
        shown.push_back(caption[position]);
    }
    return shown;
}

const Control* accessKeyTarget(const Window& window, const Control& control) {
    if (control.kind == ControlKind::CommandButton || control.kind == ControlKind::CheckBox) {
        return &control;
    }
    // A label hands its key on to the next control in tab index that takes the focus.
    const Control* next = nullptr;
    for (const Control& candidate : window.controls) {
        if (candidate.tabIndex > control.tabIndex && takesFocus(candidate.kind) &&
            (next == nullptr || candidate.tabIndex < next->tabIndex)) {
            next = &candidate;
        }
    }
    return next;
}

}  // namespace forms
