// The one place that defines the accessibility GUIDs (CLSIDs, IIDs, PROPID_ACC_*) of oleacc.h, so
// the program needs no oleacc.dll import of its own.
#include <initguid.h>

#include "ui/win32/accessible_annotation.h"

#include <algorithm>

namespace ui::win32 {

AccessibleAnnotation::AccessibleAnnotation() {
    // The UI thread is a single-threaded apartment; where COM already runs there, this only
    // counts one more user.
    const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Only a successful initialisation (S_OK or S_FALSE) is balanced by CoUninitialize in the
    // destructor; RPC_E_CHANGED_MODE leaves COM as it was.
    comInitialised_ = SUCCEEDED(initialised);
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services_)))) {
        // Without the service, every setter returns E_NOTIMPL, and the program runs on with no
        // annotations.
        services_ = nullptr;
    }
}

AccessibleAnnotation::~AccessibleAnnotation() {
    // Annotations and servers are removed before the service is released, since clear() still
    // calls it.
    clear();
    if (services_ != nullptr) {
        services_->Release();
    }
    if (comInitialised_) {
        CoUninitialize();
    }
}

void AccessibleAnnotation::clear() {
    if (services_ != nullptr) {
        for (Annotated& annotated : annotated_) {
            // Each control's properties are cleared in one call, from the list that remember()
            // collected.
            services_->ClearHwndProps(annotated.control, OBJID_CLIENT, CHILDID_SELF,
                                      annotated.properties.data(),
                                      static_cast<int>(annotated.properties.size()));
        }
    }
    annotated_.clear();
    for (AccessibleChildNames* server : servers_) {
        // Each server is detached, then the reference held since its creation is released.
        server->detach();
        server->Release();
    }
    servers_.clear();
}

// Records each control once, and each property once per control, so clear() clears every property
// exactly once; setting a name twice adds nothing.
void AccessibleAnnotation::remember(HWND control, const MSAAPROPID& property) {
    auto found = std::find_if(annotated_.begin(), annotated_.end(),
                              [&](const Annotated& a) { return a.control == control; });
    if (found == annotated_.end()) {
        annotated_.push_back(Annotated{control, {}});
        found = annotated_.end() - 1;
    }
    if (std::none_of(found->properties.begin(), found->properties.end(),
                     [&](const MSAAPROPID& p) { return IsEqualGUID(p, property); })) {
        found->properties.push_back(property);
    }
}

HRESULT AccessibleAnnotation::set(HWND control, const MSAAPROPID& property, const VARIANT& value) {
    if (services_ == nullptr || control == nullptr) {
        // A null control or a missing service gives E_NOTIMPL, and nothing is remembered.
        return E_NOTIMPL;
    }
    const HRESULT result =
        services_->SetHwndProp(control, OBJID_CLIENT, CHILDID_SELF, property, value);
    if (SUCCEEDED(result)) {
        remember(control, property);
    }
    return result;
}

HRESULT AccessibleAnnotation::setText(HWND control, const MSAAPROPID& property,
                                      const std::wstring& text) {
    VARIANT value;
    value.vt = VT_BSTR;
    // The string is copied with its explicit length, so embedded nulls survive; the copy is freed
    // once set() returns.
    value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    const HRESULT result = set(control, property, value);
    SysFreeString(value.bstrVal);
    return result;
}

HRESULT AccessibleAnnotation::setName(HWND control, const std::wstring& name) {
    return setText(control, PROPID_ACC_NAME, name);
}

HRESULT AccessibleAnnotation::setRole(HWND control, long role) {
    VARIANT value;
    value.vt = VT_I4;
    value.lVal = role;
    return set(control, PROPID_ACC_ROLE, value);
}

HRESULT AccessibleAnnotation::setValue(HWND control, const std::wstring& text) {
    const HRESULT result = setText(control, PROPID_ACC_VALUE, text);
    // The event is raised only when the value was stored.
    if (SUCCEEDED(result)) {
        // A reader that follows the meter hears the new value.
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
    }
    return result;
}

HRESULT AccessibleAnnotation::nameChildren(HWND list, const std::wstring& listName,
                                           AccessibleChildNames::NameOf nameOf) {
    if (services_ == nullptr || list == nullptr) {
        return E_NOTIMPL;
    }
    // The server starts with one reference, which servers_ keeps until clear(); on failure it is
    // released at once.
    auto* server = new AccessibleChildNames(services_, listName, std::move(nameOf));
    MSAAPROPID property = PROPID_ACC_NAME;
    // ANNO_CONTAINER: asked for the list's client object and for each of its items.
    const HRESULT result = services_->SetHwndPropServer(list, OBJID_CLIENT, CHILDID_SELF, &property,
                                                        1, server, ANNO_CONTAINER);
    if (FAILED(result)) {
        server->Release();
        return result;
    }
    servers_.push_back(server);
    // Recorded so that clear() also clears the list's name property.
    remember(list, PROPID_ACC_NAME);
    return result;
}

}  // namespace ui::win32
