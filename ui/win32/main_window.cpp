#include "ui/win32/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "core/conversion_run.h"
#include "core/progress.h"
#include "core/run_journal.h"
#include "core/run_report.h"
#include "core/selection_tracking.h"
#include "core/version_label.h"
#include "filecase_version.h"
#include "forms/main_form.h"
#include "platform/network_drive.h"
#include "platform/paths.h"
#include "platform/run_journal_file.h"
#include "platform/web_link.h"
#include "ui/win32/about_window.h"
#include "ui/win32/message_loop.h"

namespace ui::win32 {
namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;
// Control identifiers: this base plus the control's row in the form. None is IDOK or IDCANCEL,
// which the dialog manager sends for Enter and Esc.
constexpr int kFirstId = 100;
constexpr UINT kRecount = WM_APP + 10;
constexpr UINT kTellOmitted = WM_APP + 11;

HICON programIcon(int size) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                         size, size, LR_SHARED));
}

}  // namespace

MainWindow::MainWindow(MainWindowServices services)
    : services_(std::move(services)), surface_(forms::mainForm(), "") {
    if (!services_.volumeSource) {
        services_.volumeSource = platform::makeSystemVolumeSource();
    }
    volumes_ = std::make_shared<platform::Volumes>(services_.volumeSource);
    volumes_->setProbeLimit(services_.probeTimeout);
    if (!services_.messageBox) {
        services_.messageBox = [](HWND owner, const std::wstring& text, const std::wstring& title,
                                  UINT style) {
            return MessageBoxExW(owner, text.c_str(), title.c_str(), style,
                                 MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
        };
    }
    if (!services_.mapNetworkDrive) {
        services_.mapNetworkDrive = [](HWND owner) {
            platform::showSystemNetworkDriveDialog(reinterpret_cast<std::uintptr_t>(owner));
        };
    }
    if (!services_.openWebsite) {
        services_.openWebsite = [] { platform::openWebAddress(filecase::kMakerWebsite); };
    }
    if (!services_.showAbout) {
        services_.showAbout = [this](HWND owner) {
            AboutWindow::showModal(owner, services_.openWebsite, services_.aboutShown);
        };
    }
    if (!services_.endProcess) {
        services_.endProcess = [] { ExitProcess(0); };
    }
}

MainWindow::~MainWindow() {
    if (tips_ != nullptr) {
        DestroyWindow(tips_);
    }
    if (hwnd_ != nullptr) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
        hwnd_ = nullptr;
    }
}

void MainWindow::create() {
    const forms::Window& form = forms::mainForm();
    registerClass(kClassName, nullptr, programIcon(GetSystemMetrics(SM_CXICON)));
    registerTopLevelClass(kClassName);
    // Made first at the system's DPI, then at the DPI of the monitor it lands on.
    fonts_.setDpi(windowDpi(nullptr));
    const int dpi = fonts_.dpi();
    const SIZE size = windowSizeFor(pixels(form.clientWidth, dpi), pixels(form.clientHeight, dpi),
                                    kStyle, kExStyle, dpi);
    Window::create(kClassName, widen(form.caption), kStyle, kExStyle, RECT{0, 0, size.cx, size.cy},
                   nullptr);
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(programIcon(GetSystemMetrics(SM_CXSMICON))));
    if (const int actual = windowDpi(hwnd_); actual != dpi) {
        fonts_.setDpi(actual);
    }
    buildControls();
    applyDpi(fonts_.dpi());
    placeWithClientSize(hwnd_, 0, 0, pixels(form.clientWidth, fonts_.dpi()),
                        pixels(form.clientHeight, fonts_.dpi()));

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
    load();
    SetFocus(File1.hwnd());
}

void MainWindow::show(int showCommand) {
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
    SetFocus(File1.hwnd());
}

void MainWindow::buildControls() {
    const forms::Window& form = forms::mainForm();
    const int dpi = fonts_.dpi();
    const HFONT font = fonts_.font(*form.font);
    surface_.layout(fonts_);
    tips_ = createToolTips(hwnd_);

    // The native controls are made in tab order, which is also their order for the dialog
    // manager's Tab and its search for an access key.
    std::vector<std::pair<const forms::Control*, int>> natives;
    for (std::size_t row = 0; row < form.controls.size(); ++row) {
        const forms::Control& control = form.controls[row];
        if (control.container.empty() && control.kind != forms::ControlKind::Label) {
            natives.emplace_back(&control, kFirstId + static_cast<int>(row));
        }
    }
    std::sort(natives.begin(), natives.end(),
              [](const auto& a, const auto& b) { return a.first->tabIndex < b.first->tabIndex; });

    for (const auto& [control, id] : natives) {
        const RECT bounds = win32::controlRect(*control, dpi);
        HWND made = nullptr;
        switch (control->kind) {
            case forms::ControlKind::CommandButton: {
                // No button of this window is its default button.
                made = createControl([&] {
                    CreateControlArgs a;
                    a.parent = hwnd_;
                    a.className = L"BUTTON";
                    a.text = widen(control->caption);
                    a.style = WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY;
                    a.bounds = bounds;
                    a.id = id;
                    a.font = font;
                    return a;
                }());
                const std::string_view name = control->name;
                if (name == "Command2") {
                    Command2.setHwnd(made);
                } else if (name == "Command3") {
                    Command3.setHwnd(made);
                } else if (name.starts_with("Command1(") && name.size() > 9) {
                    Command1[static_cast<std::size_t>(name[9] - '0')].setHwnd(made);
                }
                break;
            }
            case forms::ControlKind::CheckBox:
                made = createControl([&] {
                    CreateControlArgs a;
                    a.parent = hwnd_;
                    a.className = L"BUTTON";
                    a.text = widen(control->caption);
                    a.style = WS_TABSTOP | BS_3STATE;
                    a.bounds = bounds;
                    a.id = id;
                    a.font = font;
                    return a;
                }());
                Check1.setHwnd(made);
                break;
            case forms::ControlKind::DriveList:
                Drive1.create(hwnd_, id, bounds, font, dpi, volumes_);
                made = Drive1.hwnd();
                break;
            case forms::ControlKind::FolderList:
                Dir1.create(hwnd_, id, bounds, font, volumes_,
                            [this](std::size_t drive) { return probeDrive(drive); });
                made = Dir1.hwnd();
                break;
            case forms::ControlKind::FileList:
                File1.create(hwnd_, id, bounds, font);
                made = File1.hwnd();
                break;
            case forms::ControlKind::Frame:
                Frame1_ = std::make_unique<Pane>(
                    form, *control, fonts_,
                    SurfaceEvents{[this](const forms::Control& pressed, UINT press) {
                                      onBannerPress(pressed, press);
                                  },
                                  {}});
                Frame1_->create(hwnd_, id);
                made = Frame1_->hwnd();
                break;
            case forms::ControlKind::PictureBox:
                Picture1_ = std::make_unique<Pane>(form, *control, fonts_);
                Picture1_->create(hwnd_, id);
                made = Picture1_->hwnd();
                break;
            default:
                break;
        }
        natives_[control->name] = made;
        namesById_[id] = control->name;
    }
    // The list shows the folder that the folder list starts on, as the folder list read it.
    File1.setPath(Dir1.path(), Dir1.takeListedFiles());
}

int MainWindow::listItemHeight() const {
    // The font's height at the window's DPI: asked of a device context once per DPI (each
    // GetDC is a round trip to the window manager).
    if (listItemHeightDpi_ == fonts_.dpi()) {
        return listItemHeight_;
    }
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous =
        SelectObject(screen, const_cast<FontSet&>(fonts_).font(*forms::mainForm().font));
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    listItemHeight_ =
        std::max<int>(metrics.tmHeight + MulDiv(2, fonts_.dpi(), 96), MulDiv(18, fonts_.dpi(), 96));
    listItemHeightDpi_ = fonts_.dpi();
    return listItemHeight_;
}

void MainWindow::applyDpi(int dpi) {
    fonts_.setDpi(dpi);
    layoutControls();
}

void MainWindow::layoutControls() {
    const forms::Window& form = forms::mainForm();
    const int dpi = fonts_.dpi();
    const HFONT font = fonts_.font(*form.font);
    surface_.layout(fonts_);
    for (const forms::Control& control : form.controls) {
        const auto found = natives_.find(control.name);
        if (found == natives_.end() || found->second == nullptr) {
            continue;
        }
        const RECT bounds = win32::controlRect(control, dpi);
        switch (control.kind) {
            case forms::ControlKind::Frame:
            case forms::ControlKind::PictureBox:
                break;  // the panes below
            case forms::ControlKind::DriveList: {
                RECT dropped = bounds;
                dropped.bottom = bounds.top + MulDiv(200, dpi, 96);
                Drive1.setBounds(dropped);
                Drive1.setFont(font, bounds.bottom - bounds.top, dpi);
                break;
            }
            case forms::ControlKind::FolderList:
                Dir1.setBounds(bounds);
                Dir1.setFont(font, std::max(listItemHeight(), MulDiv(18, dpi, 96)), dpi);
                break;
            case forms::ControlKind::FileList:
                File1.setBounds(bounds);
                File1.setFont(font, listItemHeight());
                break;
            default: {
                Control native(found->second);
                native.setBounds(bounds);
                native.setFont(font);
                break;
            }
        }
    }
    Frame1_->relayout();
    Picture1_->relayout();
    setToolTips(tips_, hwnd_, surface_);
    setToolTips(tips_, Frame1_->hwnd(), Frame1_->surface());
    if (IsWindowVisible(hwnd_) != FALSE) {
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
}

// The load handler, before the window is first shown.
void MainWindow::load() {
    Frame1_->surface().setCaption("Label4", core::ProgramVersionLabel(forms::kVersionCaption),
                                  fonts_);
    setToolTips(tips_, Frame1_->hwnd(), Frame1_->surface());
    state_.TotalFiles = 1;
    core::UpdateProgress(*this, state_, 0);
    setEnabled(core::Control::Command1_1, false);
    setEnabled(core::Control::Command1_0, false);
    if (File1.omitted() != 0) {
        PostMessageW(hwnd_, kTellOmitted, 0, 0);
    }
}

bool MainWindow::closeAllowed() const {
    return Drive1.isEnabled();
}

int MainWindow::probeDrive(std::size_t driveIndex) {
    const auto& drives = volumes_->drives();
    if (driveIndex >= drives.size()) {
        return platform::kErrorDriveUnavailable;
    }
    // On a thread of its own, waited for at most the probe limit, the windows painting meanwhile
    // (no input is taken): a network drive whose server is gone cannot hold the window.
    return volumes_->probe(driveIndex, [] { dispatchPaintOnly(); });
}

void MainWindow::showMessage(const std::wstring& text, UINT style) {
    services_.messageBox(hwnd_, text, widen(forms::kProgramTitle), style);
}

void MainWindow::tellOmittedFiles() {
    if (File1.omitted() != 0) {
        showMessage(widen(core::unlistedFilesNotice(File1.omitted())), MB_ICONINFORMATION | MB_OK);
    }
}

void MainWindow::Command1Click(int index) {
    if (index == 2) {
        // Closing raises the close request, which passes: this button is disabled during a run.
        // The process then ends whatever became of it.
        SendMessageW(hwnd_, WM_CLOSE, 0, 0);
        services_.endProcess();
        return;
    }
    const HWND focus = GetFocus();
    const core::RunReport report = core::ConversionRun(
        *this, state_, index == 0 ? core::CaseDirection::Lower : core::CaseDirection::Upper,
        runEnvironment());
    if (hwnd_ == nullptr) {
        return;
    }
    if (endRequested_) {
        // The session is ending: the run stopped after the file in hand and deleted its journal;
        // the program ends now, without a word, as the close request passes again.
        SendMessageW(hwnd_, WM_CLOSE, 0, 0);
        services_.endProcess();
        return;
    }
    // The focus goes back where it was, or to the file list when that control is off now.
    if (focus != nullptr && IsWindowEnabled(focus) && IsChild(hwnd_, focus)) {
        SetFocus(focus);
    } else {
        SetFocus(File1.hwnd());
    }
    if (!report.nothingToTell()) {
        showMessage(widen(core::runReportText(report)),
                    (report.succeeded() ? MB_ICONINFORMATION : MB_ICONWARNING) | MB_OK);
    }
}

std::string MainWindow::journalFolder() const {
    if (!services_.journalFolder.empty()) {
        return services_.journalFolder;
    }
    std::error_code error;
    return platform::defaultJournalFolder(error);
}

core::RunEnvironment MainWindow::runEnvironment() {
    core::RunEnvironment environment;
    environment.journalFolder = journalFolder();
    environment.stopRequested = [this] { return endRequested_; };
    return environment;
}

void MainWindow::finishStartUp() {
    const std::string folder = journalFolder();
    if (folder.empty()) {
        return;
    }
    const core::RepairReport repair = core::repairInterruptedRuns(folder);
    if (repair.nothingToTell()) {
        return;
    }
    if (!repair.files.empty()) {
        // The list was read before the repair: show the names as they are now.
        File1.reread();
    }
    showMessage(widen(core::repairReportText(repair)), MB_ICONINFORMATION | MB_OK);
}

// The session is ending. Outside a run the program lets it end. During a run it refuses, as it
// refuses to close, but the run stops after the file in hand and the program then ends.
LRESULT MainWindow::onQueryEndSession() {
    if (closeAllowed()) {
        return TRUE;
    }
    endRequested_ = true;
    return FALSE;
}

void MainWindow::onDriveChanged() {
    const int code = Dir1.setDrive(Drive1.driveText());
    if (code != platform::kErrorDriveUnavailable) {
        // Success, or a failure that is not reported: the folder list keeps its folder.
        return;
    }
    showMessage(
        L"驱动器(" + widen(platform::driveTextForMessage(Drive1.driveText())) + L")无法访问。",
        MB_ICONSTOP | MB_OK);
    // Back to the folder's drive; that change runs this handler again for the restored drive.
    Drive1.setDriveFromPath(Dir1.path());
}

void MainWindow::onFolderChanged() {
    File1.setPath(Dir1.path(), Dir1.takeListedFiles());
    tellOmittedFiles();
    core::Check1Click(*this, state_);
}

void MainWindow::onMapNetworkDrive() {
    services_.mapNetworkDrive(hwnd_);
    // Whatever happened in the dialog (connected, cancelled or failed), list the drives now.
    Drive1.reread();
}

void MainWindow::onCheck1Clicked() {
    // The box's user click: ticked becomes unticked, anything else ticked; then its handler.
    Check1.setValue(Check1.value() == core::kTicked ? core::kUnticked : core::kTicked);
    core::Check1Click(*this, state_);
}

void MainWindow::onBannerPress(const forms::Control& control, UINT press) {
    if (control.kind == forms::ControlKind::ImageArea && press == WM_LBUTTONDOWN) {
        services_.openWebsite();
    }
}

// The access keys of the labels: Alt and the letter move the focus to the control after the
// label in tab order. The buttons' own access keys are the dialog manager's.
bool MainWindow::onPreTranslate(const MSG& message) {
    if (message.message != WM_SYSCHAR) {
        return false;
    }
    const forms::Window& form = forms::mainForm();
    // The letter in upper case, as forms::accessKey gives it.
    const auto typed = static_cast<wchar_t>(message.wParam);
    const wchar_t pressed =
        (typed >= L'a' && typed <= L'z') ? static_cast<wchar_t>(typed - 32) : typed;
    for (const forms::Control& control : form.controls) {
        if (control.kind != forms::ControlKind::Label) {
            continue;
        }
        const char key = forms::accessKey(control.caption);
        if (key == 0 || static_cast<wchar_t>(key) != pressed) {
            continue;
        }
        const forms::Control* target = forms::accessKeyTarget(form, control);
        const HWND native = target != nullptr ? this->control(target->name) : nullptr;
        if (native != nullptr && IsWindowEnabled(native)) {
            SetFocus(native);
        }
        return true;
    }
    return false;
}

void MainWindow::onCommand(int id, int code) {
    const auto found = namesById_.find(id);
    if (found == namesById_.end()) {
        return;  // IDOK and IDCANCEL of the dialog manager: this window has neither button
    }
    const std::string_view name = found->second;
    if (code == BN_SETFOCUS || code == BN_KILLFOCUS) {
        // As in a dialog: the button with the focus is the one Enter presses, and shows it.
        const HWND button = control(name);
        if ((GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) != BS_3STATE) {
            SendMessageW(button, BM_SETSTYLE,
                         code == BN_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        }
        return;
    }
    if (name.starts_with("Command1(") && code == BN_CLICKED) {
        Command1Click(name[9] - '0');
    } else if (name == "Command2" && code == BN_CLICKED) {
        onMapNetworkDrive();
    } else if (name == "Command3" && code == BN_CLICKED) {
        services_.showAbout(hwnd_);
    } else if (name == "Check1" && code == BN_CLICKED) {
        onCheck1Clicked();
    } else if (name == "Drive1" && code == CBN_SELCHANGE) {
        Drive1.userChanged();
    } else if (name == "File1" && code == LBN_SELCHANGE && !File1.mouseButtonHeld()) {
        // A selection changed by keyboard is counted at once; a mouse change when the button
        // is released.
        PostMessageW(hwnd_, FileList::kKeyboardSelection, 0, 0);
    }
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (handleSurfaceMouse(hwnd_, surface_, SurfaceEvents{}, message, wParam, lParam, result)) {
        return result;
    }
    switch (message) {
        case WM_PAINT:
            paintSurface(hwnd_, surface_, fonts_);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        case WM_COMMAND:
            onCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_MEASUREITEM: {
            auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            item.itemHeight = static_cast<UINT>(listItemHeight());
            return TRUE;
        }
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item.hwndItem == File1.hwnd()) {
                File1.draw(item);
            } else if (item.hwndItem == Dir1.hwnd()) {
                Dir1.draw(item);
            } else if (item.hwndItem == Drive1.hwnd()) {
                Drive1.draw(item);
            }
            return TRUE;
        }
        case FileList::kMouseReleased:
            core::File1MouseUp(*this, state_);
            return 0;
        case FileList::kKeyboardSelection:
            // Several key presses may be waiting: one recount covers them.
            if (!recountPosted_) {
                recountPosted_ = true;
                PostMessageW(hwnd_, kRecount, 0, 0);
            }
            return 0;
        case kRecount:
            recountPosted_ = false;
            if (File1.isEnabled()) {
                core::CountSelectedFiles(*this, state_);
            }
            return 0;
        case kTellOmitted:
            tellOmittedFiles();
            return 0;
        case FolderList::kPathChanged:
            onFolderChanged();
            return 0;
        case DriveList::kDriveChanged:
            onDriveChanged();
            return 0;
        case kPreTranslate:
            return onPreTranslate(*reinterpret_cast<const MSG*>(lParam)) ? TRUE : FALSE;
        case DM_GETDEFID:
            return 0;  // no default button
        case WM_ACTIVATE:
            // Like a dialog: the focus comes back to the control that had it.
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                focusBeforeDeactivation_ = IsChild(hwnd_, focus) ? focus : nullptr;
            } else if (focusBeforeDeactivation_ != nullptr &&
                       IsWindowEnabled(focusBeforeDeactivation_)) {
                SetFocus(focusBeforeDeactivation_);
                return 0;
            }
            break;
        case WM_CLOSE:
            // Refused while a run is in progress, which the disabled drive list shows.
            if (closeAllowed()) {
                DestroyWindow(hwnd_);
            }
            return 0;
        case WM_QUERYENDSESSION:
            return onQueryEndSession();
        case WM_ENDSESSION:
            // The session ends whatever the program said (a forced end): a run in progress stops
            // after the file in hand, as far as the system leaves it time.
            if (wParam != FALSE && !closeAllowed()) {
                endRequested_ = true;
            }
            return 0;
        case WM_DPICHANGED: {
            const int dpi = LOWORD(wParam);
            applyDpi(dpi);
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            const forms::Window& form = forms::mainForm();
            placeWithClientSize(hwnd_, suggested->left, suggested->top,
                                pixels(form.clientWidth, LOWORD(wParam)),
                                pixels(form.clientHeight, LOWORD(wParam)));
            return 0;
        }
        case WM_DESTROY:
            if (services_.quitOnClose) {
                PostQuitMessage(0);
            }
            break;
        default:
            break;
    }
    return defaultHandle(message, wParam, lParam);
}

HWND MainWindow::control(std::string_view name) const {
    const auto found = natives_.find(name);
    return found != natives_.end() ? found->second : nullptr;
}

RECT MainWindow::controlRect(std::string_view name) const {
    if (surface_.has(name)) {
        return surface_.rect(name);
    }
    for (const Pane* pane : {Frame1_.get(), Picture1_.get()}) {
        if (pane != nullptr && pane->surface().has(name)) {
            return pane->surface().rect(name);
        }
    }
    RECT bounds{};
    if (const HWND native = control(name)) {
        bounds = boundsInParent(native);
        if (native == Drive1.hwnd()) {
            COMBOBOXINFO info{};
            info.cbSize = sizeof(info);
            // The closed box, not the drop-down's reach.
            if (GetComboBoxInfo(native, &info)) {
                RECT closed{};
                GetWindowRect(native, &closed);
                bounds.bottom = bounds.top + (closed.bottom - closed.top);
            }
        }
    }
    return bounds;
}

std::wstring MainWindow::caption(std::string_view name) const {
    if (surface_.has(name)) {
        return surface_.caption(name);
    }
    for (const Pane* pane : {Frame1_.get(), Picture1_.get()}) {
        if (pane != nullptr && pane->surface().has(name)) {
            return pane->surface().caption(name);
        }
    }
    return {};
}

double MainWindow::progressBarWidth() const {
    return Picture1_->surface().widthTwips("Progress1");
}

Control* MainWindow::nativeControl(core::Control control) {
    switch (control) {
        case core::Control::Drive1:
            return &Drive1;
        case core::Control::Dir1:
            return &Dir1;
        case core::Control::File1:
            return &File1;
        case core::Control::Command1_0:
            return &Command1[0];
        case core::Control::Command1_1:
            return &Command1[1];
        case core::Control::Command1_2:
            return &Command1[2];
        case core::Control::Command2:
            return &Command2;
        case core::Control::Command3:
            return &Command3;
        case core::Control::Check1:
            return &Check1;
    }
    return nullptr;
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

void MainWindow::rereadFiles() {
    File1.reread();
}

std::size_t MainWindow::unlistedFileCount() const {
    return File1.omitted();
}

std::string MainWindow::folderPath() const {
    return Dir1.path();
}

int MainWindow::check1Value() const {
    return Check1.value();
}

bool MainWindow::setCheck1Value(int value) {
    if (value == Check1.value()) {
        return false;
    }
    Check1.setValue(value);
    return true;
}

void MainWindow::setEnabled(core::Control control, bool enabled) {
    Control* native = nativeControl(control);
    if (native == nullptr || native->hwnd() == nullptr) {
        return;
    }
    if (!enabled && GetFocus() == native->hwnd()) {
        // A disabled control takes no keys: the focus goes to the meter, which is never
        // disabled, so that the window's keys keep working.
        SetFocus(Picture1_->hwnd());
    }
    native->setEnabled(enabled);
}

void MainWindow::setSelectedCountCaption(const std::string& text) {
    const RECT changed = surface_.setCaption("Mess2", text, fonts_);
    if (!IsRectEmpty(&changed)) {
        InvalidateRect(hwnd_, &changed, FALSE);
    }
}

double MainWindow::progressBorderWidth() const {
    return Picture1_->surface().widthTwips("ProgBorder");
}

void MainWindow::setProgressBarWidth(float widthTwips) {
    Picture1_->invalidateCoalesced(
        Picture1_->surface().setWidthTwips("Progress1", static_cast<double>(widthTwips)));
}

void MainWindow::setProgressCaption(const std::string& text) {
    Picture1_->invalidateCoalesced(Picture1_->surface().setCaption("Lbl_ProcNum", text, fonts_));
}

void MainWindow::repaintProgressLabel() {
    const RECT area = surface_.rect("Label1");
    RedrawWindow(hwnd_, &area, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
}

// Runs the pending messages, but at most about once a millisecond: a loop over 32,767 entries
// calls this once per entry, and between two rounds it costs one read of the monotonic clock.
void MainWindow::yield() {
    const auto now = std::chrono::steady_clock::now();
    if (yieldedOnce_ && now - lastYield_ < yieldInterval_) {
        return;
    }
    yieldedOnce_ = true;
    dispatchPending();
    if (services_.yielded) {
        services_.yielded();
    }
    lastYield_ = std::chrono::steady_clock::now();
}

}  // namespace ui::win32
