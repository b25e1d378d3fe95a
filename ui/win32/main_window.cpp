#include "ui/win32/main_window.h"

#include <algorithm>
#include <utility>

#include "filecase_version.h"
#include "platform/network_drive_dialog.h"
#include "platform/web_link.h"
#include "ui/win32/about_window.h"
#include "ui/win32/dpi.h"
#include "ui/win32/geometry.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/private_messages.h"
#include "ui/win32/surface_mouse.h"

namespace ui::win32 {
namespace {

using forms::MainControl;

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;

HICON programIcon(int size) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                         size, size, LR_SHARED));
}

UINT messageBoxIcon(core::MessageKind kind) {
    switch (kind) {
        case core::MessageKind::Warning:
            return MB_ICONWARNING;
        case core::MessageKind::Stop:
            return MB_ICONSTOP;
        case core::MessageKind::Information:
            break;
    }
    return MB_ICONINFORMATION;
}

MainWindowServices withSystemServices(MainWindowServices services) {
    if (!services.volumeSource) {
        services.volumeSource = platform::makeSystemVolumeSource();
    }
    if (!services.messageBox) {
        services.messageBox = [](HWND owner, const std::wstring& text, const std::wstring& title,
                                 UINT style) {
            return MessageBoxExW(owner, text.c_str(), title.c_str(), style,
                                 MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
        };
    }
    if (!services.mapNetworkDrive) {
        services.mapNetworkDrive = [](HWND owner) {
            platform::showSystemNetworkDriveDialog(reinterpret_cast<std::uintptr_t>(owner));
        };
    }
    if (!services.openWebsite) {
        services.openWebsite = [] { platform::openWebAddress(filecase::kMakerWebsite); };
    }
    if (!services.endProcess) {
        services.endProcess = [] { ExitProcess(0); };
    }
    return services;
}

std::shared_ptr<platform::Volumes> makeVolumes(const MainWindowServices& services) {
    auto volumes = std::make_shared<platform::Volumes>(services.volumeSource);
    volumes->setProbeLimit(services.probeTimeout);
    return volumes;
}

}  // namespace

MainWindow::MainWindow(MainWindowServices services)
    : FormWindow(forms::mainForm(), windowDpi(nullptr)),
      services_(withSystemServices(std::move(services))),
      volumes_(makeVolumes(services_)),
      presenter_(*this, volumes_, services_.journalFolder) {
    if (!services_.showAbout) {
        services_.showAbout = [this](HWND owner) {
            AboutWindow::showModal(owner, services_.openWebsite, services_.aboutShown);
        };
    }
}

MainWindow::~MainWindow() {
    destroyWindow();
}

void MainWindow::create() {
    registerClass(kClassName, nullptr, programIcon(GetSystemMetrics(SM_CXICON)));
    registerTopLevelClass(kClassName);
    // Made first at the system's DPI, then at the DPI of the monitor it lands on.
    fonts_.setDpi(windowDpi(nullptr));
    int dpi = fonts_.dpi();
    const SIZE size = windowSizeFor(pixels(form_.clientWidth, dpi), pixels(form_.clientHeight, dpi),
                                    kStyle, kExStyle, dpi);
    Window::create(kClassName, widen(form_.caption), kStyle, kExStyle, RECT{0, 0, size.cx, size.cy},
                   nullptr);
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(programIcon(GetSystemMetrics(SM_CXSMICON))));
    if (const int actual = windowDpi(hwnd_); actual != dpi) {
        fonts_.setDpi(actual);
    }
    buildControls([this](const forms::Control& control, int id, const RECT& bounds) {
        return makeControl(control, id, bounds);
    });
    dpi = fonts_.dpi();
    applyDpi(dpi);
    placeWithClientSize(hwnd_, 0, 0, pixels(form_.clientWidth, dpi),
                        pixels(form_.clientHeight, dpi));

    // Centred on the work area of its monitor, frame included.
    RECT window{};
    GetWindowRect(hwnd_, &window);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    SetWindowPos(hwnd_, nullptr, work.left + ((work.right - work.left) - width) / 2,
                 work.top + ((work.bottom - work.top) - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    announceToScreenReaders();
    presenter_.load();
    SetFocus(File1.hwnd());
}

// The lists keep no strings a screen reader could read, and the meter is a pane of its own: the
// system's accessible objects are told the items' names and that the meter is a progress bar.
void MainWindow::announceToScreenReaders() {
    const auto nameOf = [this](MainControl row) {
        return widen(forms::accessibleName(form_, form_.controls[rowIndex(row)]));
    };
    accessibility_.nameChildren(File1.hwnd(), nameOf(MainControl::File1),
                                [this](long index) { return File1.shownName(index); });
    accessibility_.nameChildren(Dir1.hwnd(), nameOf(MainControl::Dir1),
                                [this](long index) { return Dir1.shownName(index); });
    accessibility_.nameChildren(Drive1.droppedList(), nameOf(MainControl::Drive1),
                                [this](long index) { return Drive1.shownName(index); });
    const HWND meterWindow = meter().hwnd();
    accessibility_.setRole(meterWindow, ROLE_SYSTEM_PROGRESSBAR);
    accessibility_.setValue(meterWindow, caption(MainControl::Lbl_ProcNum));
}

void MainWindow::show(int showCommand) {
    initialiseKeyboardCues();
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
    SetFocus(File1.hwnd());
}

// The rows whose kind needs more than a standard control: the three lists.
HWND MainWindow::makeControl(const forms::Control& control, int id, const RECT& bounds) {
    const HFONT font = fonts_.font(*form_.font);
    switch (control.kind) {
        case forms::ControlKind::DriveList:
            Drive1.create(hwnd_, id, bounds, font, fonts_.dpi(), volumes_);
            return Drive1.hwnd();
        case forms::ControlKind::FolderList:
            Dir1.create(hwnd_, id, bounds, font);
            return Dir1.hwnd();
        case forms::ControlKind::FileList:
            File1.create(hwnd_, id, bounds, font);
            return File1.hwnd();
        default:
            return nullptr;
    }
}

int MainWindow::listItemHeight() const {
    // The font's height at the window's DPI: asked of a device context once per DPI (each
    // GetDC is a round trip to the window manager).
    if (listItemHeightDpi_ == fonts_.dpi()) {
        return listItemHeight_;
    }
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, const_cast<FontSet&>(fonts_).font(*form_.font));
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    listItemHeight_ =
        std::max<int>(metrics.tmHeight + MulDiv(2, fonts_.dpi(), 96), MulDiv(18, fonts_.dpi(), 96));
    listItemHeightDpi_ = fonts_.dpi();
    return listItemHeight_;
}

void MainWindow::placeControl(std::size_t row, HWND native, const RECT& bounds, HFONT font) {
    const int dpi = fonts_.dpi();
    switch (static_cast<MainControl>(row)) {
        case MainControl::Drive1: {
            RECT dropped = bounds;
            dropped.bottom = bounds.top + MulDiv(200, dpi, 96);
            Drive1.setBounds(dropped);
            Drive1.setFont(font, bounds.bottom - bounds.top, dpi);
            return;
        }
        case MainControl::Dir1:
            Dir1.setBounds(bounds);
            Dir1.setFont(font, std::max(listItemHeight(), MulDiv(18, dpi, 96)), dpi);
            return;
        case MainControl::File1:
            File1.setBounds(bounds);
            File1.setFont(font, listItemHeight());
            return;
        default:
            FormWindow::placeControl(row, native, bounds, font);
            return;
    }
}

RECT MainWindow::controlRect(MainControl row) const {
    RECT bounds = FormWindow::controlRect(rowIndex(row));
    if (row == MainControl::Drive1 && Drive1.hwnd() != nullptr) {
        // The closed box, not the drop-down's reach.
        RECT closed{};
        GetWindowRect(Drive1.hwnd(), &closed);
        bounds.bottom = bounds.top + (closed.bottom - closed.top);
    }
    return bounds;
}

double MainWindow::progressBarWidth() const {
    return meterSurface().widthTwips(rowIndex(MainControl::Progress1));
}

// ---------------------------------------------------------------------------------------------
// Native events, each one call of the presenter.

void MainWindow::onSurfacePress(std::size_t row, UINT message) {
    if (row == rowIndex(MainControl::SoftLink)) {
        presenter_.SoftLinkPress(pressedButton(message));
    }
}

void MainWindow::onButtonFocus(HWND button, int code) {
    // As in a dialog: the button with the focus is the one Enter presses, and shows it.
    if ((GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) != BS_3STATE) {
        SendMessageW(button, BM_SETSTYLE, code == BN_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                     TRUE);
    }
}

void MainWindow::onConversionButton(int index) {
    const HWND focus = GetFocus();
    presenter_.Command1Click(index);
    if (hwnd_ == nullptr) {
        return;  // the program ended
    }
    // The focus goes back where it was, or to the file list when that control is off now.
    if (focus != nullptr && IsWindowEnabled(focus) && IsChild(hwnd_, focus)) {
        SetFocus(focus);
    } else {
        SetFocus(File1.hwnd());
    }
}

void MainWindow::onCheck1Clicked() {
    // A click of the three-state box only reports the click: ticked becomes unticked, anything
    // else ticked, as the box shows it; then its handler.
    CheckBox box(control(MainControl::Check1));
    box.setValue(box.value() == core::kTicked ? core::kUnticked : core::kTicked);
    presenter_.Check1Click();
}

void MainWindow::onDriveChosen() {
    if (Drive1.userChanged()) {
        presenter_.Drive1Change();
    }
}

void MainWindow::onKeyboardSelection() {
    // Several key presses may be waiting: one recount covers them.
    if (!recountPosted_) {
        recountPosted_ = true;
        PostMessageW(hwnd_, kRecount, 0, 0);
    }
}

void MainWindow::onRecount() {
    recountPosted_ = false;
    presenter_.File1KeyboardSelection();
}

void MainWindow::onCommand(int id, int code) {
    const std::optional<std::size_t> row = rowOfControlId(form_, id);
    if (!row) {
        return;  // IDOK and IDCANCEL of the dialog manager: this window has neither button
    }
    if (code == BN_SETFOCUS || code == BN_KILLFOCUS) {
        onButtonFocus(controlHandle(*row), code);
        return;
    }
    switch (static_cast<MainControl>(*row)) {
        case MainControl::Command1_0:
            if (code == BN_CLICKED) {
                onConversionButton(0);
            }
            break;
        case MainControl::Command1_1:
            if (code == BN_CLICKED) {
                onConversionButton(1);
            }
            break;
        case MainControl::Command1_2:
            if (code == BN_CLICKED) {
                presenter_.Command1Click(2);
            }
            break;
        case MainControl::Command2:
            if (code == BN_CLICKED) {
                presenter_.Command2Click();
            }
            break;
        case MainControl::Command3:
            if (code == BN_CLICKED) {
                presenter_.Command3Click();
            }
            break;
        case MainControl::Check1:
            if (code == BN_CLICKED) {
                onCheck1Clicked();
            }
            break;
        case MainControl::Drive1:
            if (code == CBN_SELCHANGE) {
                onDriveChosen();
            }
            break;
        case MainControl::File1:
            // A selection changed by keyboard is counted at once; a mouse change when the button
            // is released.
            if (code == LBN_SELCHANGE && !File1.mouseButtonHeld()) {
                PostMessageW(hwnd_, kFileListKeyboardSelection, 0, 0);
            }
            break;
        default:
            break;
    }
}

// The access keys of the labels: Alt and the letter move the focus to the control after the
// label in tab order. The buttons' own access keys are the dialog manager's.
bool MainWindow::onPreTranslate(const MSG& message) {
    if (message.message != WM_SYSCHAR) {
        return false;
    }
    // The letter in upper case, as forms::accessKey gives it.
    const auto typed = static_cast<wchar_t>(message.wParam);
    const wchar_t pressed =
        (typed >= L'a' && typed <= L'z') ? static_cast<wchar_t>(typed - 32) : typed;
    for (const forms::Control& label : form_.controls) {
        if (label.kind != forms::ControlKind::Label) {
            continue;
        }
        const char key = forms::accessKey(label.caption);
        if (key == 0 || static_cast<wchar_t>(key) != pressed) {
            continue;
        }
        const forms::Control* target = forms::accessKeyTarget(form_, label);
        const HWND native =
            target != nullptr
                ? controlHandle(static_cast<std::size_t>(target - form_.controls.data()))
                : nullptr;
        if (native != nullptr && IsWindowEnabled(native)) {
            SetFocus(native);
        }
        return true;
    }
    return false;
}

LRESULT MainWindow::onActivate(WPARAM wParam, LPARAM lParam) {
    // Like a dialog: the focus comes back to the control that had it.
    if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        focusBeforeDeactivation_ = IsChild(hwnd_, focus) ? focus : nullptr;
    } else if (focusBeforeDeactivation_ != nullptr && IsWindowEnabled(focusBeforeDeactivation_)) {
        SetFocus(focusBeforeDeactivation_);
        return 0;
    }
    return defaultHandle(WM_ACTIVATE, wParam, lParam);
}

void MainWindow::onClose() {
    if (presenter_.closeRequested()) {
        DestroyWindow(hwnd_);
    }
}

LRESULT MainWindow::onQueryEndSession() {
    return presenter_.sessionEnding() ? TRUE : FALSE;
}

void MainWindow::onEndSession(WPARAM wParam) {
    // The session ends whatever the program said (a forced end): the program ends at once, or a
    // run in progress stops after the file in hand, as far as the system leaves it time.
    if (wParam != FALSE) {
        presenter_.requestEnd();
    }
}

void MainWindow::onDestroy() {
    if (services_.quitOnClose) {
        PostQuitMessage(0);
    }
}

LRESULT MainWindow::onMeasureItem(MEASUREITEMSTRUCT& item) const {
    item.itemHeight = static_cast<UINT>(listItemHeight());
    return TRUE;
}

LRESULT MainWindow::onDrawItem(const DRAWITEMSTRUCT& item) const {
    if (item.hwndItem == File1.hwnd()) {
        File1.draw(item);
    } else if (item.hwndItem == Dir1.hwnd()) {
        Dir1.draw(item);
    } else if (item.hwndItem == Drive1.hwnd()) {
        Drive1.draw(item);
    }
    return TRUE;
}

LRESULT MainWindow::onControlColour(WPARAM wParam) const {
    // The check box stands on the window's own background, whatever colour that takes.
    const HDC dc = reinterpret_cast<HDC>(wParam);
    const COLORREF background = surface_.background();
    SetBkColor(dc, background);
    SetDCBrushColor(dc, background);
    return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return onControlColour(wParam);
        case WM_COMMAND:
            onCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_MEASUREITEM:
            return onMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        case WM_DRAWITEM:
            return onDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        case kFileListMouseReleased:
            presenter_.File1MouseUp();
            return 0;
        case kFileListKeyboardSelection:
            onKeyboardSelection();
            return 0;
        case kRecount:
            onRecount();
            return 0;
        case kFolderListRowOpened:
            presenter_.Dir1Open(static_cast<std::size_t>(wParam));
            return 0;
        case kPreTranslate:
            return onPreTranslate(*reinterpret_cast<const MSG*>(lParam)) ? TRUE : FALSE;
        case DM_GETDEFID:
            return 0;  // no default button
        case WM_ACTIVATE:
            return onActivate(wParam, lParam);
        case WM_CLOSE:
            onClose();
            return 0;
        case WM_QUERYENDSESSION:
            return onQueryEndSession();
        case WM_ENDSESSION:
            onEndSession(wParam);
            return 0;
        case WM_DESTROY:
            onDestroy();
            return defaultHandle(message, wParam, lParam);
        default:
            return FormWindow::handle(message, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------------------------
// core::MainWindowView

std::int16_t MainWindow::fileCount() const {
    return File1.entryCount();
}

const std::string& MainWindow::fileName(std::int16_t index) const {
    return File1.name(index);
}

bool MainWindow::isFileSelected(std::int16_t index) const {
    return File1.isSelected(index);
}

void MainWindow::setFileSelected(std::int16_t index, bool selected) {
    File1.setSelected(index, selected);
}

void MainWindow::showFiles(std::vector<platform::RawName> names) {
    File1.show(std::move(names));
}

void MainWindow::showFolders(const std::vector<core::FolderRow>& rows, std::size_t currentRow) {
    Dir1.show(rows, currentRow);
}

std::string MainWindow::folderPath() const {
    return Dir1.path();
}

std::string MainWindow::driveText() const {
    return Drive1.driveText();
}

bool MainWindow::selectDriveOf(const std::string& folderPath) {
    return Drive1.selectDriveOf(folderPath);
}

bool MainWindow::rereadDrives() {
    return Drive1.repopulate();
}

int MainWindow::check1Value() const {
    return CheckBox(control(MainControl::Check1)).value();
}

bool MainWindow::setCheck1Value(int value) {
    CheckBox box(control(MainControl::Check1));
    if (value == box.value()) {
        return false;
    }
    box.setValue(value);
    return true;
}

void MainWindow::setEnabled(MainControl row, bool enabled) {
    const HWND native = control(row);
    if (native == nullptr) {
        return;
    }
    if (!enabled && GetFocus() == native) {
        // A disabled control takes no keys: the focus goes to the meter, which is never
        // disabled, so that the window's keys keep working.
        SetFocus(meter().hwnd());
    }
    EnableWindow(native, enabled ? TRUE : FALSE);
}

bool MainWindow::isEnabled(MainControl row) const {
    const HWND native = control(row);
    return native != nullptr && IsWindowEnabled(native) != FALSE;
}

void MainWindow::setVersionCaption(const std::string& text) {
    setCaption(rowIndex(MainControl::Label4), text);
}

void MainWindow::setSelectedCountCaption(const std::string& text) {
    setCaption(rowIndex(MainControl::Mess2), text);
}

double MainWindow::progressBorderWidth() const {
    return meterSurface().widthTwips(rowIndex(MainControl::ProgBorder));
}

void MainWindow::setProgressBarWidth(float widthTwips) {
    const std::size_t row = rowIndex(MainControl::Progress1);
    invalidateRow(row, meter().surface().setWidthTwips(row, static_cast<double>(widthTwips)));
}

void MainWindow::setProgressCaption(const std::string& text) {
    const std::wstring before = caption(MainControl::Lbl_ProcNum);
    setCaption(rowIndex(MainControl::Lbl_ProcNum), text);
    // A run sets the same percentage many times; a screen reader hears each new one once.
    if (const std::wstring now = caption(MainControl::Lbl_ProcNum); now != before) {
        accessibility_.setValue(meter().hwnd(), now);
    }
}

void MainWindow::repaintProgressLabel() {
    const RECT area = surface_.rect(rowIndex(MainControl::Label1));
    RedrawWindow(hwnd_, &area, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
}

void MainWindow::showMessage(core::MessageKind kind, const std::string& text) {
    services_.messageBox(hwnd_, widen(text), widen(forms::kProgramTitle),
                         messageBoxIcon(kind) | MB_OK);
}

void MainWindow::showAboutWindow() {
    services_.showAbout(hwnd_);
}

void MainWindow::showNetworkDriveDialog() {
    services_.mapNetworkDrive(hwnd_);
}

void MainWindow::openMakerWebsite() {
    services_.openWebsite();
}

void MainWindow::closeWindow() {
    if (hwnd_ != nullptr) {
        DestroyWindow(hwnd_);
    }
}

void MainWindow::endProcess() {
    services_.endProcess();
}

// Runs the pending messages, as often as the throttle lets it: a loop over 32,767 entries calls
// this once per entry.
void MainWindow::yield() {
    if (!yieldThrottle_.due()) {
        return;
    }
    dispatchPending();
    if (services_.yielded) {
        services_.yielded();
    }
    yieldThrottle_.roundEnded();
}

// The windows keep painting while a drive is waited for; no input is taken meanwhile.
void MainWindow::waitForAnswer(bool waiting) {
    if (waiting) {
        dispatchPaintOnly();
    }
}

}  // namespace ui::win32
