#pragma once

#include <oleacc.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace ui::win32 {

// Answers a screen reader's question for the name of an item of a list that keeps no strings
// (an owner-drawn or LBS_NODATA list box): registered for the list and its children
// (ANNO_CONTAINER), it is asked with an identity string and names the item from the list's own
// names, and the list itself by its own name (the registration takes the place of a name
// annotated on the list). The list box's own accessible object gives everything else (role,
// count, selection, focus).
// Reference counted, as COM wants; the list detaches it when it goes, so that a late question
// finds no name rather than a list that is gone.
class AccessibleChildNames final : public IAccPropServer {
public:
    // The name of the item at a 0-based index, or nothing where there is none.
    using NameOf = std::function<std::optional<std::wstring>(long index)>;

    // `services` decodes identity strings; held until the last reference goes. `listName` is
    // the list's own name.
    AccessibleChildNames(IAccPropServices* services, std::wstring listName, NameOf nameOf);
    AccessibleChildNames(const AccessibleChildNames&) = delete;
    AccessibleChildNames& operator=(const AccessibleChildNames&) = delete;

    void detach() { nameOf_ = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IAccPropServer
    HRESULT STDMETHODCALLTYPE GetPropValue(const BYTE* identity, DWORD identityLength,
                                           MSAAPROPID property, VARIANT* value,
                                           BOOL* hasValue) override;

private:
    ~AccessibleChildNames();

    IAccPropServices* services_;
    std::wstring listName_;
    NameOf nameOf_;
    LONG references_ = 1;
};

}  // namespace ui::win32
