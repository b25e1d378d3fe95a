// What a screen reader reads of the Windows main window through MSAA
// (AccessibleObjectFromWindow): File1 named by its label with its files' names as its items, and
// the meter a progress bar named by its label with the percentage as its value. The names, role
// and value are the system's dynamic annotation (IAccPropServices); where the system's oleacc
// does not implement it (Wine's answers E_NOTIMPL), the checks that rest on it are skipped with
// that reason, and what the system's own objects show is still checked.
#include <oleacc.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "forms/form.h"
#include "forms/main_form.h"
#include "ui/win32/accessible_child_names.h"
#include "window_driver.h"

namespace {

using forms::MainControl;
using win32test::WindowInFolder;

// Whether this system's oleacc keeps a dynamic annotation: set on a scratch window of ours.
bool annotationSupported() {
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
        return false;
    }
    const HWND scratch =
        CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    const HRESULT result =
        services->SetHwndPropStr(scratch, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME, L"probe");
    MSAAPROPID name = PROPID_ACC_NAME;
    services->ClearHwndProps(scratch, OBJID_CLIENT, CHILDID_SELF, &name, 1);
    DestroyWindow(scratch);
    services->Release();
    return SUCCEEDED(result);
}

// The control's accessible object (its client area), as a screen reader gets it.
class Accessible {
public:
    explicit Accessible(HWND hwnd) {
        if (FAILED(AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, IID_IAccessible,
                                              reinterpret_cast<void**>(&object_)))) {
            object_ = nullptr;
        }
    }
    ~Accessible() {
        if (object_ != nullptr) {
            object_->Release();
        }
    }
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    bool valid() const { return object_ != nullptr; }
    std::wstring name(long child = CHILDID_SELF) const {
        return text(&IAccessible::get_accName, child);
    }
    std::wstring value() const { return text(&IAccessible::get_accValue, CHILDID_SELF); }
    long role() const {
        VARIANT role;
        VariantInit(&role);
        return SUCCEEDED(object_->get_accRole(self(CHILDID_SELF), &role)) && role.vt == VT_I4
                   ? role.lVal
                   : -1;
    }
    long childCount() const {
        long count = -1;
        return SUCCEEDED(object_->get_accChildCount(&count)) ? count : -1;
    }

private:
    static VARIANT self(long child) {
        VARIANT id;
        id.vt = VT_I4;
        id.lVal = child;
        return id;
    }
    std::wstring text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*),
                      long child) const {
        BSTR value = nullptr;
        std::wstring result;
        if ((object_->*get)(self(child), &value) == S_OK && value != nullptr) {
            result.assign(value, SysStringLen(value));
        }
        SysFreeString(value);
        return result;
    }

    IAccessible* object_ = nullptr;
};

class AccessibilityWin32Test : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    }
    void TearDown() override { CoUninitialize(); }
};

// What every system gives: an accessible object for each control.
TEST_F(AccessibilityWin32Test, EveryListAndTheMeterHaveAnAccessibleObject) {
    WindowInFolder test({"b.txt", "a.txt"});
    for (const MainControl row :
         {MainControl::File1, MainControl::Dir1, MainControl::Drive1, MainControl::Picture1}) {
        const Accessible object(test.control(row));
        EXPECT_TRUE(object.valid()) << static_cast<int>(row);
    }
}

// The system's annotation services as far as the item-name server uses them: an identity string
// here is the window, object and child id themselves.
class IdentityDecoder final : public IAccPropServices {
public:
    struct Identity {
        HWND hwnd;
        DWORD object;
        DWORD child;
    };

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        *object = IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IAccPropServices)
                      ? static_cast<IAccPropServices*>(this)
                      : nullptr;
        return *object != nullptr ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE DecomposeHwndIdentityString(const BYTE* identity, DWORD length,
                                                          HWND* hwnd, DWORD* object,
                                                          DWORD* child) override {
        if (length != sizeof(Identity)) {
            return E_INVALIDARG;
        }
        const auto* decoded = reinterpret_cast<const Identity*>(identity);
        *hwnd = decoded->hwnd;
        *object = decoded->object;
        *child = decoded->child;
        return S_OK;
    }
    // Nothing else is asked of it.
    HRESULT STDMETHODCALLTYPE SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int,
                                            IAccPropServer*, AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHwndPropStr(HWND, DWORD, DWORD, MSAAPROPID, LPCWSTR) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int,
                                                IAccPropServer*, AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearHwndProps(HWND, DWORD, DWORD, const MSAAPROPID*, int) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**,
                                                        DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int,
                                                 IAccPropServer*, AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*,
                                                           DWORD*) override {
        return E_NOTIMPL;
    }

    ULONG references = 1;
};

struct ItemNameRow {
    const char* description;
    bool nameProperty;  // PROPID_ACC_NAME, else PROPID_ACC_ROLE
    DWORD child;
    const wchar_t* name;  // nullptr: the list box's own answer stands
};

class ItemNamesWin32Test : public testing::TestWithParam<ItemNameRow> {};

// The server a list registers for its items, asked as the system asks it (here without the
// system's services, which Wine does not implement): the items' names are File1's, shown in the
// folder's order, counted from child id 1; the list itself keeps the name it is given.
TEST_P(ItemNamesWin32Test, AnswersWithTheNameFile1Shows) {
    const ItemNameRow& row = GetParam();
    WindowInFolder test({"b.txt", "数据.txt", "A.TXT"});
    ui::win32::FileList& file1 = test.window().File1;
    ASSERT_EQ(file1.entryCount(), 3);
    IdentityDecoder decoder;
    auto* server = new ui::win32::AccessibleChildNames(
        &decoder, L"选择文件", [&file1](long index) { return file1.shownName(index); });
    const IdentityDecoder::Identity identity{file1.hwnd(), static_cast<DWORD>(OBJID_CLIENT),
                                             row.child};
    VARIANT value;
    BOOL has = TRUE;
    ASSERT_EQ(
        server->GetPropValue(reinterpret_cast<const BYTE*>(&identity), sizeof(identity),
                             row.nameProperty ? PROPID_ACC_NAME : PROPID_ACC_ROLE, &value, &has),
        S_OK);
    if (row.name == nullptr) {
        EXPECT_FALSE(has);
        EXPECT_EQ(value.vt, VT_EMPTY);
    } else {
        ASSERT_TRUE(has);
        ASSERT_EQ(value.vt, VT_BSTR);
        const std::wstring name(value.bstrVal, SysStringLen(value.bstrVal));
        EXPECT_EQ(name, row.name);
        if (row.child != CHILDID_SELF) {
            EXPECT_EQ(name, ui::win32::widen(
                                test.window().fileName(static_cast<std::int16_t>(row.child - 1))));
        }
        VariantClear(&value);
    }
    // Once the list detaches it, no name is given, and the last reference frees it.
    server->detach();
    ASSERT_EQ(server->GetPropValue(reinterpret_cast<const BYTE*>(&identity), sizeof(identity),
                                   PROPID_ACC_NAME, &value, &has),
              S_OK);
    EXPECT_FALSE(has);
    server->Release();
    EXPECT_EQ(decoder.references, 1u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Items, ItemNamesWin32Test, testing::Values(
    ItemNameRow{"first",            true,  1,            L"A.TXT"},
    ItemNameRow{"chinese",          true,  3,            L"数据.txt"},
    ItemNameRow{"the_list_itself",  true,  CHILDID_SELF, L"选择文件"},
    ItemNameRow{"past_the_end",     true,  4,            nullptr},
    ItemNameRow{"another_property", false, 1,            nullptr}),
    [](const testing::TestParamInfo<ItemNameRow>& row) { return row.param.description; });
// clang-format on

TEST_F(AccessibilityWin32Test, File1IsNamedByItsLabelAndItsItemsByTheFiles) {
    if (!annotationSupported()) {
        GTEST_SKIP() << "this system's oleacc does not implement dynamic annotation "
                        "(IAccPropServices::SetHwndPropStr answers E_NOTIMPL, as Wine's does)";
    }
    WindowInFolder test({"b.txt", "a.txt", "数据.txt"});
    const Accessible file1(test.control(MainControl::File1));
    ASSERT_TRUE(file1.valid());
    const forms::Window& form = forms::mainForm();
    EXPECT_EQ(file1.name(), ui::win32::widen(forms::accessibleName(
                                form, form.controls[ui::win32::rowIndex(MainControl::File1)])));
    EXPECT_EQ(file1.name(), L"选择文件");
    EXPECT_EQ(file1.role(), ROLE_SYSTEM_LIST);
    ASSERT_EQ(file1.childCount(), 3);
    for (std::int16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(file1.name(i + 1), ui::win32::widen(test.window().fileName(i)));
    }
}

TEST_F(AccessibilityWin32Test, TheMeterIsAProgressBarWithThePercentageAsItsValue) {
    if (!annotationSupported()) {
        GTEST_SKIP() << "this system's oleacc does not implement dynamic annotation "
                        "(IAccPropServices::SetHwndProp answers E_NOTIMPL, as Wine's does)";
    }
    WindowInFolder test({"a.txt"});
    const Accessible meter(test.control(MainControl::Picture1));
    ASSERT_TRUE(meter.valid());
    EXPECT_EQ(meter.role(), ROLE_SYSTEM_PROGRESSBAR);
    EXPECT_EQ(meter.name(), L"转换进度");
    EXPECT_EQ(meter.value(), L"0%");
    test.window().setProgressCaption("50%");
    EXPECT_EQ(meter.value(), L"50%");
}

TEST_F(AccessibilityWin32Test, Dir1AndDrive1AreNamed) {
    if (!annotationSupported()) {
        GTEST_SKIP() << "this system's oleacc does not implement dynamic annotation "
                        "(IAccPropServices::SetHwndPropStr answers E_NOTIMPL, as Wine's does)";
    }
    WindowInFolder test({"a.txt"});
    EXPECT_EQ(Accessible(test.control(MainControl::Dir1)).name(), L"选择目录");
    EXPECT_EQ(Accessible(test.control(MainControl::Drive1)).name(), L"驱动器");
    const Accessible dir1(test.control(MainControl::Dir1));
    ASSERT_GT(dir1.childCount(), 0);
    EXPECT_FALSE(dir1.name(1).empty());
}

}  // namespace
