#include "ui/qt/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/conversion_run.h"
#include "core/progress.h"
#include "core/selection_tracking.h"
#include "core/version_label.h"
#include "filecase_version.h"
#include "platform/folder_listing.h"
#include "platform/network_drive.h"
#include "ui/qt/about_window.h"
#include "ui/qt/banner.h"
#include "ui/qt/drive_list.h"
#include "ui/qt/file_list.h"
#include "ui/qt/folder_list.h"
#include "ui/qt/fonts.h"
#include "ui/qt/network_drive_dialog.h"
#include "ui/qt/program_icon.h"
#include "ui/qt/progress_meter.h"
#include "ui/qt/run_report.h"
#include "ui/qt/twips.h"

namespace ui {
namespace {

// ---------------------------------------------------------------------------------------------
// The layout of frmnew.

constexpr int kClientWidth = 5805;  // twips
constexpr int kClientHeight = 6420;

enum class Kind {
    Frame,
    ImageArea,
    Label,
    Button,
    Picture,
    Shape,
    CheckBox,
    Drives,
    Folders,
    Files
};

// One control: its name, kind, container (empty: the window), caption at start (UTF-8; empty for
// none), position and size in twips within its container, and tab index (-1: none). Within one
// container an earlier row lies above a later one.
struct ControlRow {
    const char* name;
    Kind kind;
    const char* container;
    const char* caption;
    int left;
    int top;
    int width;
    int height;
    int tabIndex;
};

constexpr char kTitle[] = "Orvanta文件名大小写转换工具";
constexpr char kVersionCaption[] = "版本：";

// clang-format off
const ControlRow kControls[] = {
    {"Frame1",        Kind::Frame,     "",         "",                    0,    0, 5805,  855, 15},
    {"SoftLink",      Kind::ImageArea, "Frame1",   "",                    0,    0, 5805,  855, -1},
    {"Lbl_CopyRight", Kind::Label,     "Frame1",   filecase::kLegalCopyright,
                                                                        555,  555, 3690,  180, 19},
    {"Lbl_Title(0)",  Kind::Label,     "Frame1",   kTitle,              315,  150, 3900,  300, 17},
    {"Label4",        Kind::Label,     "Frame1",   kVersionCaption,    4395,  270,  540,  180, 16},
    {"Lbl_Title(1)",  Kind::Label,     "Frame1",   kTitle,              330,  135, 3900,  300, 18},
    {"Command3",      Kind::Button,    "",         "关于(&A)",         3675, 5910,  975,  345,  9},
    {"Command2",      Kind::Button,    "",         "映射网络驱动器(&N)", 3000, 4830, 2655,  375,  5},
    {"Picture1",      Kind::Picture,   "",         "",                 2715, 5400, 2955,  285, 13},
    {"Progress1",     Kind::Shape,     "Picture1", "",                    0,    0, 2925,  240, -1},
    {"Lbl_ProcNum",   Kind::Label,     "Picture1", "0%",                  0,   30, 2925,  195, 20},
    {"ProgBorder",    Kind::Shape,     "Picture1", "",                    0,    0, 2925,  240, -1},
    {"Check1",        Kind::CheckBox,  "",         "选择全部文件",        120, 5940, 1515,  255,  6},
    {"Command1(2)",   Kind::Button,    "",         "退出(&E)",         4680, 5910,  975,  345, 10},
    {"Command1(1)",   Kind::Button,    "",         "->大写(&U)",       2655, 5910,  975,  345,  8},
    {"Command1(0)",   Kind::Button,    "",         "->小写(&L)",       1650, 5910,  975,  345,  7},
    {"Drive1",        Kind::Drives,    "",         "",                 3000, 4470, 2655,  300,  4},
    {"Dir1",          Kind::Folders,   "",         "",                 3000, 1350, 2655, 3030,  3},
    {"File1",         Kind::Files,     "",         "",                  120, 1350, 2775, 3870,  1},
    {"Label2",        Kind::Label,     "",         "选择目录(&D)：",    3045, 1080, 1170,  180,  2},
    {"Label3",        Kind::Label,     "",         "选择文件(&F)：",     150, 1080, 1170,  180,  0},
    {"Label1",        Kind::Label,     "",         "转换进度：",        1770, 5430,  900,  180, 14},
    {"Mess2",         Kind::Label,     "",         "0",                1200, 5430,   90,  180, 12},
    {"Mess1",         Kind::Label,     "",         "选择文件数：",       120, 5430, 1080,  180, 11},
};
// clang-format on

// The look of the controls that differ from their kind's defaults.
constexpr std::uint32_t kNoColour = 0xFFFFFFFFu;
enum LookFlag : unsigned {
    kTransparent = 1u << 0,  // paints only its text; the container shows through
    kOpaque = 1u << 1,       // fills its rectangle with the background first
    kAutoSize = 1u << 2,     // takes the size of its caption whenever the caption changes
    kTitleFont = 1u << 3,    // "宋体" 15 points italic
};

struct LookRow {
    const char* name;
    std::uint32_t text;
    std::uint32_t background;
    unsigned flags;
};

// clang-format off
const LookRow kLooks[] = {
    {"Frame1",        kNoColour,   0x00808080u, 0},
    {"Lbl_CopyRight", 0x00FFFFC0u, kNoColour,   kTransparent | kAutoSize},
    {"Lbl_Title(0)",  0x0000FFFFu, kNoColour,   kTransparent | kAutoSize | kTitleFont},
    {"Label4",        0x00FFFFFFu, kNoColour,   kTransparent | kAutoSize},
    {"Lbl_Title(1)",  0x008080FFu, kNoColour,   kTransparent | kAutoSize | kTitleFont},
    {"Lbl_ProcNum",   0x00854612u, kNoColour,   kTransparent},
    {"Label2",        kNoColour,   kNoColour,   kTransparent | kAutoSize},
    {"Label3",        kNoColour,   kNoColour,   kTransparent | kAutoSize},
    {"Label1",        kNoColour,   kNoColour,   kOpaque | kAutoSize},
    {"Mess2",         twips::kSystemHighlight, kNoColour, kOpaque | kAutoSize},
    {"Mess1",         kNoColour,   kNoColour,   kOpaque | kAutoSize},
};
// clang-format on

constexpr char kAutoSizeProperty[] = "autoSize";

bool takesFocus(Kind kind) {
    return kind == Kind::Button || kind == Kind::CheckBox || kind == Kind::Picture ||
           kind == Kind::Drives || kind == Kind::Folders || kind == Kind::Files;
}

// Sets a label's caption; an auto-size label then takes the size of its caption, keeping its left
// and top. Only schedules a repaint.
void setCaption(QLabel* label, const QString& text) {
    if (label->text() == text) {
        return;
    }
    label->setText(text);
    if (label->property(kAutoSizeProperty).toBool()) {
        label->adjustSize();
    }
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// The drive text as the unavailable-drive message shows it. Drive letters are upper-cased, as
// they always were; a mount point is shown as it is, because a path is case-sensitive here and
// its upper-case form would name a folder that does not exist.
QString driveTextForMessage(const QString& driveText) {
    return platform::pathSeparator() == '\\' ? driveText.toUpper() : driveText;
}

}  // namespace

QString applicationTitle() {
    return QString::fromUtf8(kTitle);
}

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    if (!services_.volumes) {
        services_.volumes = std::make_shared<platform::Volumes>();
    }
    if (!services_.openWebsite) {
        services_.openWebsite = defaultWebsiteOpener();
    }
    if (!services_.messageBox) {
        services_.messageBox = defaultMessageBox();
    }
    if (!services_.mapNetworkDrive) {
        services_.mapNetworkDrive = [](QWidget* owner) {
            // The system's own dialog where there is one; otherwise ours, through GVfs.
            if (!platform::showSystemNetworkDriveDialog(
                    static_cast<std::uintptr_t>(owner->winId()))) {
                NetworkDriveDialog::showModal(owner, platform::defaultMounterCommand());
            }
        };
    }
    if (!services_.showAbout) {
        // The about window's link opens the website the same way the banner does.
        services_.showAbout = [this](QWidget* owner) {
            AboutWindow::showModal(owner, services_.openWebsite);
        };
    }
    if (!services_.endProcess) {
        services_.endProcess = [] { QCoreApplication::exit(0); };
    }

    setObjectName(QStringLiteral("frmnew"));
    setWindowTitle(applicationTitle());
    setWindowIcon(programIcon());
    // A fixed single border: title bar with icon, caption, minimize and close boxes, no maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(twips::toPixels(kClientWidth), twips::toPixels(kClientHeight));
    setFont(defaultWindowFont());
    // The window's background is the system's button-face colour.
    setColour(this, QPalette::Window, palette().color(QPalette::Button));
    setAutoFillBackground(true);

    buildControls();
    connectHandlers();
    load();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(available.center() - QPoint(width() / 2, height() / 2));
    }
    File1->setFocus(Qt::OtherFocusReason);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls() {
    QHash<QString, QWidget*> byName;
    const auto containerOf = [&](const ControlRow& row) -> QWidget* {
        const QString name = QString::fromUtf8(row.container);
        return name.isEmpty() ? static_cast<QWidget*>(this) : byName.value(name);
    };

    for (const ControlRow& row : kControls) {
        const QString name = QString::fromUtf8(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        QWidget* container = containerOf(row);
        QWidget* widget = nullptr;
        switch (row.kind) {
            case Kind::Frame: {
                auto* frame = new QFrame(container);
                frame->setFrameShape(QFrame::NoFrame);
                frame->setAutoFillBackground(true);
                widget = frame;
                break;
            }
            case Kind::ImageArea:
                widget = new SoftLinkArea(
                    [this] {
                        if (services_.openWebsite) {
                            services_.openWebsite();
                        }
                    },
                    container);
                break;
            case Kind::Label:
                if (container == Picture1) {
                    widget = Picture1->Lbl_ProcNum;  // made by the meter, which owns its look
                } else {
                    auto* label = new QLabel(caption, container);
                    label->setTextFormat(Qt::PlainText);
                    label->setFocusPolicy(Qt::NoFocus);
                    widget = label;
                }
                break;
            case Kind::Button: {
                auto* button = new QPushButton(caption, container);
                // No button of this window is its default or cancel button.
                button->setAutoDefault(false);
                button->setDefault(false);
                widget = button;
                break;
            }
            case Kind::Picture:
                widget = Picture1 = new ProgressMeter(container);
                break;
            case Kind::Shape:
                widget = (name == QStringLiteral("Progress1"))
                             ? static_cast<QWidget*>(Picture1->Progress1)
                             : static_cast<QWidget*>(Picture1->ProgBorder);
                break;
            case Kind::CheckBox:
                widget = new QCheckBox(caption, container);
                break;
            case Kind::Drives:
                widget = new DriveList(services_.volumes, container);
                break;
            case Kind::Folders:
                widget = new FolderList(services_.volumes, container);
                break;
            case Kind::Files:
                widget = new FileList(container);
                break;
        }
        widget->setObjectName(name);
        widget->setGeometry(twips::rect(row.left, row.top, row.width, row.height));
        if (!takesFocus(row.kind)) {
            widget->setFocusPolicy(Qt::NoFocus);
        }
        byName.insert(name, widget);
    }

    // Stacking: raising the rows from the last to the first leaves the first one on top.
    for (auto row = std::rbegin(kControls); row != std::rend(kControls); ++row) {
        byName.value(QString::fromUtf8(row->name))->raise();
    }

    for (const LookRow& look : kLooks) {
        QWidget* widget = byName.value(QString::fromUtf8(look.name));
        if (look.text != kNoColour) {
            setColour(widget, QPalette::WindowText, twips::colour(look.text, palette()));
        }
        if (look.background != kNoColour) {
            setColour(widget, QPalette::Window, twips::colour(look.background, palette()));
        }
        if ((look.flags & kTitleFont) != 0) {
            widget->setFont(titleFont());
        }
        if ((look.flags & (kOpaque | kTransparent)) != 0) {
            widget->setAutoFillBackground((look.flags & kOpaque) != 0);
        }
        if ((look.flags & kAutoSize) != 0) {
            auto* label = qobject_cast<QLabel*>(widget);
            label->setProperty(kAutoSizeProperty, true);
            // An auto-size label has the size of its caption in its font from the start.
            label->adjustSize();
        }
    }

    Frame1 = qobject_cast<QFrame*>(byName.value(QStringLiteral("Frame1")));
    SoftLink = qobject_cast<SoftLinkArea*>(byName.value(QStringLiteral("SoftLink")));
    Lbl_CopyRight = qobject_cast<QLabel*>(byName.value(QStringLiteral("Lbl_CopyRight")));
    Lbl_Title[0] = qobject_cast<QLabel*>(byName.value(QStringLiteral("Lbl_Title(0)")));
    Lbl_Title[1] = qobject_cast<QLabel*>(byName.value(QStringLiteral("Lbl_Title(1)")));
    Label4 = qobject_cast<QLabel*>(byName.value(QStringLiteral("Label4")));
    Command3 = qobject_cast<QPushButton*>(byName.value(QStringLiteral("Command3")));
    Command2 = qobject_cast<QPushButton*>(byName.value(QStringLiteral("Command2")));
    Progress1 = Picture1->Progress1;
    Lbl_ProcNum = Picture1->Lbl_ProcNum;
    ProgBorder = Picture1->ProgBorder;
    Check1 = qobject_cast<QCheckBox*>(byName.value(QStringLiteral("Check1")));
    for (std::size_t index = 0; index < Command1.size(); ++index) {
        Command1[index] =
            qobject_cast<QPushButton*>(byName.value(QStringLiteral("Command1(%1)").arg(index)));
    }
    Drive1 = qobject_cast<DriveList*>(byName.value(QStringLiteral("Drive1")));
    Dir1 = qobject_cast<FolderList*>(byName.value(QStringLiteral("Dir1")));
    File1 = qobject_cast<FileList*>(byName.value(QStringLiteral("File1")));
    Label2 = qobject_cast<QLabel*>(byName.value(QStringLiteral("Label2")));
    Label3 = qobject_cast<QLabel*>(byName.value(QStringLiteral("Label3")));
    Label1 = qobject_cast<QLabel*>(byName.value(QStringLiteral("Label1")));
    Mess2 = qobject_cast<QLabel*>(byName.value(QStringLiteral("Mess2")));
    Mess1 = qobject_cast<QLabel*>(byName.value(QStringLiteral("Mess1")));

    // Tab order: the controls that take the focus, by tab index. A label's access key moves the
    // focus to the control that follows it in tab index.
    std::vector<const ControlRow*> byTabIndex;
    for (const ControlRow& row : kControls) {
        if (row.tabIndex >= 0) {
            byTabIndex.push_back(&row);
        }
    }
    std::sort(byTabIndex.begin(), byTabIndex.end(),
              [](const ControlRow* a, const ControlRow* b) { return a->tabIndex < b->tabIndex; });
    QWidget* previous = nullptr;
    for (std::size_t position = 0; position < byTabIndex.size(); ++position) {
        const ControlRow& row = *byTabIndex[position];
        QWidget* widget = byName.value(QString::fromUtf8(row.name));
        if (takesFocus(row.kind)) {
            if (previous != nullptr) {
                QWidget::setTabOrder(previous, widget);
            }
            previous = widget;
        } else if (auto* label = qobject_cast<QLabel*>(widget);
                   label != nullptr && QString::fromUtf8(row.caption).contains(QLatin1Char('&'))) {
            for (std::size_t next = position + 1; next < byTabIndex.size(); ++next) {
                if (takesFocus(byTabIndex[next]->kind)) {
                    label->setTextFormat(Qt::AutoText);
                    label->setBuddy(byName.value(QString::fromUtf8(byTabIndex[next]->name)));
                    // The ampersand is no longer shown: an auto-size label shrinks by its width.
                    if (label->property(kAutoSizeProperty).toBool()) {
                        label->adjustSize();
                    }
                    break;
                }
            }
        }
    }
}

void MainWindow::connectHandlers() {
    for (std::size_t index = 0; index < Command1.size(); ++index) {
        connect(Command1[index], &QPushButton::clicked, this,
                [this, index] { Command1Click(static_cast<int>(index)); });
    }
    connect(Command2, &QPushButton::clicked, this, &MainWindow::onMapNetworkDrive);
    connect(Command3, &QPushButton::clicked, this, [this] { services_.showAbout(this); });
    // `clicked` comes only from the user (mouse or keyboard); for a value set by the program
    // core/ runs the click handler itself.
    connect(Check1, &QCheckBox::clicked, this, &MainWindow::onCheck1Click);
    connect(File1, &FileList::mouseReleased, this,
            [this](Qt::MouseButton) { core::File1MouseUp(*this, state_); });
    connect(Dir1, &FolderList::pathChanged, this, &MainWindow::onFolderChanged);
    connect(Drive1, &DriveList::driveChanged, this, &MainWindow::onDriveChanged);
    // The session's end (shutdown or logout) does not wait for a run: the run stops after the
    // file in hand, and the program ends. Without a run the session closes the window as usual.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        if (!closeAllowed()) {
            requestEnd();
        }
    });
    connect(qGuiApp, &QCoreApplication::aboutToQuit, this, [this] { endRequested_ = true; });
}

// The load handler, before the window is first shown.
void MainWindow::load() {
    setCaption(Label4, QString::fromStdString(core::ProgramVersionLabel(kVersionCaption)));
    state_.TotalFiles = 1;
    core::UpdateProgress(*this, state_, 0);
    setEnabled(core::Control::Command1_1, false);
    setEnabled(core::Control::Command1_0, false);
}

bool MainWindow::closeAllowed() const {
    return Drive1->isEnabled();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closeAllowed()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::Command1Click(int index) {
    if (index == 2) {
        // Unloading raises the close request, which passes: this button is disabled during a run.
        // The process then ends whatever became of it.
        close();
        services_.endProcess();
        return;
    }
    const core::CaseDirection direction =
        index == 0 ? core::CaseDirection::Lower : core::CaseDirection::Upper;
    const core::RunReport report = core::ConversionRun(*this, state_, direction, runEnvironment());
    if (endRequested_) {
        close();
        services_.endProcess();
        return;
    }
    if (!report.nothingToTell()) {
        services_.messageBox(
            this, Message{applicationTitle(), runReportText(report), QMessageBox::Warning});
    }
}

void MainWindow::onDriveChanged() {
    const int code = Dir1->setDrive(Drive1->driveText());
    if (code != platform::kErrorDriveUnavailable) {
        // Success, or a failure that is not reported: the folder list keeps its folder.
        return;
    }
    const QString text = QStringLiteral("驱动器(") +
                         driveTextForMessage(Drive1->driveDisplayText()) +
                         QStringLiteral(")无法访问。");
    services_.messageBox(this, Message{applicationTitle(), text, QMessageBox::Critical});
    // Back to the folder's drive; that change runs this handler again for the restored drive.
    Drive1->setDriveFromPath(Dir1->path());
}

void MainWindow::onFolderChanged() {
    File1->setPath(Dir1->path());
    announceUnlistedFiles();
    core::Check1Click(*this, state_);
}

void MainWindow::onMapNetworkDrive() {
    services_.mapNetworkDrive(this);
    // Whatever happened in the dialog, list the drives that exist now.
    Drive1->reread();
}

void MainWindow::onCheck1Click() {
    core::Check1Click(*this, state_);
}

QWidget* MainWindow::controlWidget(core::Control control) const {
    switch (control) {
        case core::Control::Drive1:
            return Drive1;
        case core::Control::Dir1:
            return Dir1;
        case core::Control::File1:
            return File1;
        case core::Control::Command1_0:
            return Command1[0];
        case core::Control::Command1_1:
            return Command1[1];
        case core::Control::Command1_2:
            return Command1[2];
        case core::Control::Command2:
            return Command2;
        case core::Control::Command3:
            return Command3;
        case core::Control::Check1:
            return Check1;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// core::MainWindowView

std::int16_t MainWindow::fileCount() const {
    return File1->count();
}

const std::string& MainWindow::fileName(std::int16_t index) const {
    return File1->name(index);
}

bool MainWindow::isFileSelected(std::int16_t index) const {
    return File1->isSelected(index);
}

void MainWindow::setFileSelected(std::int16_t index, bool selected) {
    File1->setSelected(index, selected);
}

void MainWindow::rereadFiles() {
    File1->reread();
}

std::string MainWindow::folderPath() const {
    return Dir1->path();
}

int MainWindow::check1Value() const {
    switch (Check1->checkState()) {
        case Qt::Checked:
            return core::kTicked;
        case Qt::PartiallyChecked:
            return core::kGreyed;
        case Qt::Unchecked:
            break;
    }
    return core::kUnticked;
}

bool MainWindow::setCheck1Value(int value) {
    if (value == check1Value()) {
        return false;
    }
    // The box has a greyed state only while it shows it, so a click of the user only ever ticks
    // or unticks it.
    Check1->setTristate(value == core::kGreyed);
    Check1->setCheckState(value == core::kTicked   ? Qt::Checked
                          : value == core::kGreyed ? Qt::PartiallyChecked
                                                   : Qt::Unchecked);
    return true;
}

void MainWindow::setEnabled(core::Control control, bool enabled) {
    if (QWidget* widget = controlWidget(control)) {
        widget->setEnabled(enabled);
    }
}

void MainWindow::setSelectedCountCaption(const std::string& text) {
    setCaption(Mess2, QString::fromStdString(text));
}

double MainWindow::progressBorderWidth() const {
    return Picture1->borderWidthTwips();
}

void MainWindow::setProgressBarWidth(float widthTwips) {
    Picture1->setBarWidthTwips(widthTwips);
}

void MainWindow::setProgressCaption(const std::string& text) {
    // A run sets the caption after every entry, but it changes at most a hundred times: only a
    // new text is converted for the label.
    if (text == progressCaption_) {
        return;
    }
    progressCaption_ = text;
    Picture1->setCaption(QString::fromStdString(text));
}

void MainWindow::repaintProgressLabel() {
    Label1->repaint();
}

// Runs the pending window events, but at most about once a millisecond: a loop over 32,767
// entries calls this once per entry, and between two rounds of the event loop it costs one read of
// the monotonic clock. The first call after a pause always runs the events.
void MainWindow::yield() {
    const auto now = std::chrono::steady_clock::now();
    if (eventRounds_ != 0 && now - lastEventRound_ < yieldInterval_) {
        return;
    }
    ++eventRounds_;
    QCoreApplication::processEvents();
    lastEventRound_ = std::chrono::steady_clock::now();
}

}  // namespace ui
