/*
 * Answers questions about the window tables: lookup by name, focus order, access keys, shown
 * captions and the names given to assistive technology. accessibleName builds on the rest. It uses
 * accessKey and accessKeyTarget to find the label whose key leads to a control, and spokenCaption,
 * which ends in displayedCaption, to strip that caption's marks.
 */
#include "forms/form.h"

#include <algorithm>

namespace forms {
namespace {

// A caption as a name: without the access-key mark, whether a bracketed "(&D)" after the text or
// an "&" inside it, and without the colon that ends a label's caption.
std::string spokenCaption(std::string_view caption) {
    std::string text(caption);
    for (const std::string_view colon : {std::string_view("："), std::string_view(":")}) {
        // Either colon is stripped, the full-width one checked first: "选择目录(&D)：" loses its "："
        // here.
        if (text.size() >= colon.size() && text.ends_with(colon)) {
            text.resize(text.size() - colon.size());
        }
    }
    // "(&D)": the letter is announced as the key, so the name leaves it out.
    for (std::size_t open = text.find("(&"); open != std::string::npos;
         open = text.find("(&", open + 1)) {
        // Only a one-byte key between "(&" and ")" matches, and "(&&" is skipped. "选择目录(&D)"
        // becomes "选择目录", and any other "&" is dropped later by displayedCaption.
        if (open + 3 < text.size() && text[open + 2] != '&' && text[open + 3] == ')') {
            text.erase(open, 4);
            break;
        }
    }
    return displayedCaption(text);
}

}  // namespace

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
    // The sort is stable, so controls with equal tab indices keep their table order.
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->tabIndex < b->tabIndex; });
    return order;
}

char accessKey(std::string_view caption) {
    // The loop stops one short of the end, so a lone trailing "&" finds no letter and the result
    // is 0.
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
        // "A&&B" shows as "A&B". A trailing "&" has nothing after it, so it is kept.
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
    // Picks the smallest tab index above the label's among controls that take the focus, whatever
    // their table order. For example, Label2 (2) leads to Dir1 (3), and Label3 (0) leads to File1
    // (1).
    for (const Control& candidate : window.controls) {
        if (candidate.tabIndex > control.tabIndex && takesFocus(candidate.kind) &&
            (next == nullptr || candidate.tabIndex < next->tabIndex)) {
            next = &candidate;
        }
    }
    return next;
}

std::string accessibleName(const Window& window, const Control& control) {
    const Look& look = control.look;
    if (!look.accessibleName.empty()) {
        return std::string(look.accessibleName);
    }
    if (!look.labelledBy.empty()) {
        if (const Control* label = find(window, look.labelledBy)) {
            return spokenCaption(label->caption);
        }
    }
    if (control.kind == ControlKind::CommandButton || control.kind == ControlKind::CheckBox) {
        return spokenCaption(control.caption);
    }
    if (takesFocus(control.kind)) {
        // Looks for a label whose access key lands on this control: Dir1 is named "选择目录" through
        // Label2.
        for (const Control& label : window.controls) {
            if (label.kind == ControlKind::Label && accessKey(label.caption) != 0 &&
                accessKeyTarget(window, label) == &control) {
                return spokenCaption(label.caption);
            }
        }
    }
    // The last resort is the tool tip, which is empty where none is set.
    return std::string(look.toolTip);
}

}  // namespace forms
