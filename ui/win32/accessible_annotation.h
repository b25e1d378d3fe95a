#pragma once

#include <oleacc.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/win32/accessible_child_names.h"

namespace ui::win32 {

// What a screen reader is told about the window's own controls beyond what the system's
// accessible objects find by themselves, through the system's dynamic annotation
// (IAccPropServices): a name for a control that no caption names, the progress-bar role and
// value of the meter, and the item names of lists that keep no strings. Each call tells whether
// the system took it (oleacc may not implement annotation, as Wine's does not). Every
// annotation is taken back by clear() or when this object goes.
class AccessibleAnnotation {
public:
    AccessibleAnnotation();
    ~AccessibleAnnotation();
    AccessibleAnnotation(const AccessibleAnnotation&) = delete;
    AccessibleAnnotation& operator=(const AccessibleAnnotation&) = delete;

    HRESULT setName(HWND control, const std::wstring& name);
    HRESULT setRole(HWND control, long role);
    HRESULT setValue(HWND control, const std::wstring& value);
    // Names `list` (a list box) `listName` and its items by `nameOf`, as long as this object
    // lives.
    HRESULT nameChildren(HWND list, const std::wstring& listName,
                         AccessibleChildNames::NameOf nameOf);
    // Takes every annotation back; a name server that a reader still holds answers no more.
    void clear();

private:
    HRESULT set(HWND control, const MSAAPROPID& property, const VARIANT& value);
    HRESULT setText(HWND control, const MSAAPROPID& property, const std::wstring& text);
    void remember(HWND control, const MSAAPROPID& property);

    struct Annotated {
        HWND control;
        std::vector<MSAAPROPID> properties;
    };

    bool comInitialised_ = false;
    IAccPropServices* services_ = nullptr;
    std::vector<Annotated> annotated_;
    std::vector<AccessibleChildNames*> servers_;
};

}  // namespace ui::win32
