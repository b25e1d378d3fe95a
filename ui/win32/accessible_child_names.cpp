/*
 * Serves item names to a screen reader for a list box through COM. Each question comes as an
 * identity string, which the held IAccPropServices decodes into a window, object and child id.
 * CHILDID_SELF gets the list's own name, and any other id gets the nameOf_ callback's answer.
 * Another property, a detached server, an identity that fails to decode or an empty answer leaves
 * hasValue FALSE, so the list box's own object answers. The object starts with one reference and
 * deletes itself when Release brings the count to zero.
 */
#include "ui/win32/accessible_child_names.h"

#include <utility>

namespace ui::win32 {

AccessibleChildNames::AccessibleChildNames(IAccPropServices* services, std::wstring listName,
                                           NameOf nameOf)
    : services_(services), listName_(std::move(listName)), nameOf_(std::move(nameOf)) {
    // Released in the destructor, so the decoder stays valid for every question this server
    // answers.
    services_->AddRef();
}

AccessibleChildNames::~AccessibleChildNames() {
    services_->Release();
}

HRESULT AccessibleChildNames::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IAccPropServer)) {
        *object = static_cast<IAccPropServer*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG AccessibleChildNames::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG AccessibleChildNames::Release() {
    // Interlocked, as references may be taken and dropped on other threads; after delete this the
    // member is gone, so the local count is returned.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

HRESULT AccessibleChildNames::GetPropValue(const BYTE* identity, DWORD identityLength,
                                           MSAAPROPID property, VARIANT* value, BOOL* hasValue) {
    if (value == nullptr || hasValue == nullptr) {
        return E_POINTER;
    }
    VariantInit(value);
    *hasValue = FALSE;
    if (!IsEqualGUID(property, PROPID_ACC_NAME) || !nameOf_) {
        return S_OK;  // the list box's own answer stands
    }
    HWND hwnd = nullptr;
    DWORD object = 0;
    DWORD child = 0;
    if (FAILED(services_->DecomposeHwndIdentityString(identity, identityLength, &hwnd, &object,
                                                      &child))) {
        return S_OK;
    }
    // Child ids count the items from 1.
    const std::optional<std::wstring> name = child == CHILDID_SELF
                                                 ? std::optional<std::wstring>(listName_)
                                                 : nameOf_(static_cast<long>(child) - 1);
    // Child 3 asks the callback for index 2; where it has no entry, as past the end of the list,
    // the property stays unset.
    if (!name) {
        return S_OK;
    }
    value->vt = VT_BSTR;
    value->bstrVal = SysAllocStringLen(name->data(), static_cast<UINT>(name->size()));
    if (value->bstrVal == nullptr) {
        // Put back to empty so the caller never frees a BSTR that was not allocated; hasValue
        // stays FALSE.
        value->vt = VT_EMPTY;
        return E_OUTOFMEMORY;
    }
    *hasValue = TRUE;
    return S_OK;
}

}  // namespace ui::win32
