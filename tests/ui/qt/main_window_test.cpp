/*
 * Tests of the main window, each built with services that record what the window asks for instead
 * of opening real dialogs. makeWindow builds a MainWindow from services(), which resets the
 * Recorder, creates a fake volume source with one working mount and two failing ones, and wires
 * every service callback to counters and lists in recorder_. Each test then drives the window
 * through real mouse and key events, through the presenter or through core functions, and checks
 * the widgets, recorder_ and the entries of a temporary folder. cleanup destroys the window after
 * every test row, so no row sees another row's window. SlowMainWindow and PaintedCaptions serve
 * the tests that time the progress meter during a run.
 */
#include "ui/qt/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/selection_tracking.h"
#include "core/version_label.h"
#include "forms/main_form.h"
#include "platform/volumes.h"
#include "support/fake_volume_source.h"
#include "support/temp_folder.h"
#include "ui/qt/desktop_colours.h"
#include "ui/qt/drive_list.h"
#include "ui/qt/file_list.h"
#include "ui/qt/folder_list.h"
#include "ui/qt/progress_meter.h"
#include "ui/qt/soft_link_area.h"

#include "message_box_seen.h"

namespace {

// A main window on a slow file system: during a run, every file's renames take `delay`. The run
// moves the meter right after a file's renames, so the wait is made there, before the meter moves.
class SlowMainWindow : public ui::qt::MainWindow {
public:
    // Moves the services into the base window and keeps the delay that each meter move of a run
    // will wait.
    SlowMainWindow(ui::qt::MainWindowServices services, std::chrono::milliseconds delay)
        : ui::qt::MainWindow(std::move(services)), delay_(delay) {}

    // Sleeps only while Drive1 is disabled (the state conversionRun shows inside a run) and at
    // least one file is done. Meter moves made at load, or at 0% at a run's start, are not slowed.
    // The base class then sets the width as usual, so the wait always comes before the meter
    // moves.
    void setProgressBarWidth(float widthTwips) override {
        if (!Drive1->isEnabled() && state().DoneFiles > 0) {
            std::this_thread::sleep_for(delay_);
        }
        ui::qt::MainWindow::setProgressBarWidth(widthTwips);
    }

private:
    // The pause per meter move, fixed at construction and never changed.
    std::chrono::milliseconds delay_;
};

// The captions Lbl_ProcNum showed each time it was painted.
struct PaintedCaptions : QObject {
    // Captions in the order they were painted; consecutive repeats are kept, and the test
    // collapses them itself.
    QStringList painted;
    // Casts the watched object to QLabel without a check, so the filter belongs only on a label.
    // Returning false lets the paint go on, so watching never changes what is drawn.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted << static_cast<QLabel*>(watched)->text();
        }
        return false;
    }
};

// Everything the window started through its services.
struct Recorder {
    // Every message handed to the messageBox service, in order, whether or not a real box was also
    // shown.
    std::vector<ui::qt::Message> messages;
    // Each counter below goes up once per call of the matching service, and the tests compare it
    // with the number of clicks or keys they sent.
    int websiteOpens = 0;
    int networkDialogs = 0;
    int aboutWindows = 0;
    int processEnds = 0;
    // Run inside the mapNetworkDrive service, so a test can change the fake volumes while the
    // dialog would be open and then see whether the window reads the drives again.
    std::function<void()> duringNetworkDialog;
    // Shows each message in the real box as well, which the test then reads and answers.
    bool realMessageBoxes = false;
};

// The source's literals are UTF-8; this turns them into QString for comparing with the window's
// captions and titles.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Twips to pixels at 15 twips per pixel, truncating: 2925 gives 195, 975 gives 65, 1200 gives 80,
// and 22 gives 1.
int px(int twips) {
    return twips / 15;
}

// A string_view need not end in a null, so its size is passed explicitly instead of relying on a
// terminator.
QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The members below live across all test functions of one run, so services() resets those a test
// reads before every new window is built.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // The fake behind volumes_. Tests add entries to it and then call volumes_->reread() and,
    // where needed, Drive1->showDrives() before the window lists them.
    std::shared_ptr<testsupport::FakeVolumeSource> source_;
    // The volume list every window of the test reads; rebuilt over a fresh source_ in each
    // services() call.
    std::shared_ptr<platform::Volumes> volumes_;
    // Replaced by a fresh Recorder in each services() call, so counts never carry over from an
    // earlier row.
    Recorder recorder_;
    // Boxes actually shown and answered while realMessageBoxes is set; read by the test after the
    // call that raised them.
    std::vector<qttest::SeenBox> shownBoxes_;
    // Owned here so cleanup can destroy it between rows; each makeWindow replaces the previous
    // one.
    std::unique_ptr<ui::qt::MainWindow> window_;
    // A copy of the last services() result, for tests that adjust source_ after calling services()
    // and then build a window of their own on the stack.
    ui::qt::MainWindowServices services_;

    // The old window, if any, is destroyed when window_ is reassigned, after the new one is built.
    ui::qt::MainWindow& makeWindow() {
        window_ = std::make_unique<ui::qt::MainWindow>(services());
        // An interval of zero makes every yield run the event loop. Timers queued before a run
        // therefore fire inside it, which conversionRun relies on to look at the controls mid-run.
        window_->yieldThrottle().setInterval(std::chrono::nanoseconds(0));
        return *window_;
    }

    // The services of a window under test: fake volumes and recorders for every dialog.
    ui::qt::MainWindowServices services() {
        // Resetting here means the callbacks below, which capture this, always write into the
        // Recorder the current test reads.
        recorder_ = Recorder{};
        source_ = std::make_shared<testsupport::FakeVolumeSource>();
        // Three mounts: the root works, one reports the drive as unavailable and one reports a
        // path access error. unavailableDrive and otherDriveFailureIsSilent find the failing ones
        // by their text in Drive1.
        source_->add("/")
            .add("/media/Backup-Offline", platform::kErrorDriveUnavailable)
            .add("/media/Locked", platform::kErrorPathAccess);
        volumes_ = std::make_shared<platform::Volumes>(source_);
        ui::qt::MainWindowServices services;
        services.volumes = volumes_;
        services.openWebsite = [this] { ++recorder_.websiteOpens; };
        // Cleared together with the Recorder so shownBoxes_ and recorder_.messages stay in step,
        // one box per recorded message.
        shownBoxes_.clear();
        // Records every message first; only when realMessageBoxes is set does it also show a real
        // box and keep how it was shown.
        services.messageBox = [this](QWidget* owner, const ui::qt::Message& message) {
            recorder_.messages.push_back(message);
            if (recorder_.realMessageBoxes) {
                shownBoxes_.push_back(qttest::showAndAnswer(owner, message));
            }
        };
        // Counts the dialog, then runs the test's hook, if any, standing for whatever the user did
        // while the dialog was open.
        services.mapNetworkDrive = [this](QWidget*) {
            ++recorder_.networkDialogs;
            if (recorder_.duringNetworkDialog) {
                recorder_.duringNetworkDialog();
            }
        };
        services.showAbout = [this](QWidget*) { ++recorder_.aboutWindows; };
        services.endProcess = [this] { ++recorder_.processEnds; };
        // Kept so that a test can call services() only for its side effects and still build a
        // window from the same callbacks.
        services_ = services;
        return services;
    }

    // Focus, key and mouse tests need the window active, not just shown. A failed QVERIFY here
    // returns from this helper only, so the calling test goes on.
    void showActive(ui::qt::MainWindow& window) {
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // The centre of a row in the list's viewport coordinates, where mouse events for that row are
    // sent.
    static QPoint rowCentre(ui::qt::FileList* list, int row) {
        return list->rowRect(static_cast<std::int16_t>(row)).center();
    }

    // One character per row, X for a selected row and . for the rest: rows 1 and 3 of four
    // selected give ".X.X".
    static QString selection(ui::qt::FileList* list) {
        QString marks;
        for (std::int16_t i = 0; i < list->count(); ++i) {
            marks += list->isSelected(i) ? QLatin1Char('X') : QLatin1Char('.');
        }
        return marks;
    }

    // A folder of `names`, shown through a change of Dir1.
    void showFolder(ui::qt::MainWindow& window, const testsupport::TempFolder& folder,
                    const std::vector<std::string>& names) {
        // The files are written before the folder is opened, so File1 lists them when it reads the
        // folder.
        for (const std::string& name : names) {
            folder.writeFile(name);
        }
        // The test expects openFolder to return 0; Dir1's path and File1's count are then checked
        // so the caller starts on exactly these files.
        QCOMPARE(window.presenter().openFolder(folder.path()), 0);
        QCOMPARE(window.Dir1->path(), folder.path());
        QCOMPARE(int{window.File1->count()}, static_cast<int>(names.size()));
    }

private Q_SLOTS:
    // QtTest calls this after every test function and data row. A window built on a test's own
    // stack is not touched here.
    void cleanup() { window_.reset(); }

    void windowSettings() {
        ui::qt::MainWindow& window = makeWindow();
        QCOMPARE(window.windowTitle(), text("Orvanta文件名大小写转换工具"));
        // A fixed pixel size. Equal minimum and maximum sizes mean the user cannot resize the
        // window.
        QCOMPARE(window.size(), QSize(387, 428));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!window.windowIcon().isNull());
        QCOMPARE(window.font().family(), text("宋体"));
        QCOMPARE(window.font().pointSize(), 9);
        QVERIFY(!window.font().italic());
        // The window's background takes the button face colour of the palette.
        QCOMPARE(window.palette().color(QPalette::Window),
                 window.palette().color(QPalette::Button));
        // Each of the two titles in the banner, both 15 point and italic.
        for (QLabel* title : window.Lbl_Title) {
            QCOMPARE(title->font().pointSize(), 15);
            QVERIFY(title->font().italic());
        }
        QCOMPARE(window.Frame1->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
        QCOMPARE(window.Lbl_Title[0]->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        QCOMPARE(window.Lbl_Title[1]->palette().color(QPalette::WindowText),
                 QColor(0xFF, 0x80, 0x80));
        QCOMPARE(window.Label4->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(window.Lbl_CopyRight->palette().color(QPalette::WindowText),
                 QColor(0xC0, 0xFF, 0xFF));
        QCOMPARE(window.Lbl_ProcNum->palette().color(QPalette::WindowText),
                 QColor(0x12, 0x46, 0x85));
        // The count follows the desktop's highlight, darkened as far as it must be to be read.
        const forms::Control& count =
            forms::mainForm().controls[std::size_t(forms::MainControl::Mess2)];
        // The expected colour is worked out the way the form table derives it, from the desktop's
        // system colours and the light colour set. The check therefore follows whatever palette
        // the test machine has.
        const forms::SystemColours desktop = ui::qt::systemColoursOf(window.palette());
        QCOMPARE(window.Mess2->palette().color(QPalette::WindowText),
                 ui::qt::toQColor(
                     forms::textColours(forms::mainForm(), count, desktop, ui::qt::lightColours())
                         .text));
        // Mess1 and Label1 paint their own background; Label2 and the first title let what lies
        // behind them show through.
        QVERIFY(window.Mess1->autoFillBackground());
        QVERIFY(window.Label1->autoFillBackground());
        QVERIFY(!window.Label2->autoFillBackground());
        QVERIFY(!window.Lbl_Title[0]->autoFillBackground());
        // A bitmap cursor shape means the link band carries a cursor of its own, not a standard
        // shape.
        QCOMPARE(window.SoftLink->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(window.SoftLink->toolTip(), text("访问Pelmarch官方网站"));
        // No push button is default or auto-default. keysPressTheFocusedButton relies on this when
        // it expects Return on a list, the box or the meter to press nothing.
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            QVERIFY2(!button->isDefault() && !button->autoDefault(),
                     qPrintable(button->objectName()));
        }
    }

    // Every row of the table, built: in its container, at its place, with its caption.
    void layout_data() {
        // One row per control of the form table, tagged with its name; the int is its index in
        // form.controls.
        QTest::addColumn<int>("row");
        const forms::Window& form = forms::mainForm();
        for (std::size_t row = 0; row < form.controls.size(); ++row) {
            QTest::newRow(std::string(form.controls[row].name).c_str()) << static_cast<int>(row);
        }
    }

    void layout() {
        QFETCH(int, row);
        const forms::Window& form = forms::mainForm();
        // The table row describing this control: name, container, place in twips, size, look and
        // caption.
        const forms::Control& row_ = form.controls[static_cast<std::size_t>(row)];
        ui::qt::MainWindow& window = makeWindow();
        // Controls are found by object name, so each widget must carry its table name, including
        // array members such as Command1(0).
        auto* control = window.findChild<QWidget*>(fromView(row_.name));
        QVERIFY(control != nullptr);
        // An empty container means the control sits straight on the window, whose object name is
        // the form's name.
        QCOMPARE(control->parentWidget()->objectName(),
                 fromView(row_.container.empty() ? form.name : row_.container));
        // Positions in the table are in twips: a left of 1200 twips puts the control at x = 80.
        QCOMPARE(control->pos(), QPoint(px(row_.left), px(row_.top)));
        if (row_.look.autoSize) {
            // An auto-size label has the size of its caption, growing to the right.
            QCOMPARE(control->size(), control->sizeHint());
        } else if (control == window.Progress1) {
            // The load handler empties the bar; its height stays.
            QCOMPARE(control->height(), px(row_.height));
        } else {
            // Every other control has exactly the table's size in pixels, each side truncated by
            // px.
            QCOMPARE(control->size(), QSize(px(row_.width), px(row_.height)));
        }
        // The load handler appends the version to the version label.
        const QString caption =
            control == window.Label4
                ? QString::fromStdString(core::ProgramVersionLabel(row_.caption))
                : fromView(row_.caption);
        // Labels and buttons are the only controls whose caption is compared; others are checked
        // for place and size only.
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), caption);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            QCOMPARE(button->text(), caption);
        }
    }

    // Places that depend on captions set after construction: the version appended at load and a
    // count grown to five digits.
    void labelsStayInTheirPlaces() {
        ui::qt::MainWindow& window = makeWindow();
        // The version label ends inside the banner, right of the title.
        QVERIFY(window.Label4->geometry().right() < window.Frame1->width());
        QVERIFY(window.Label4->x() > window.Lbl_Title[0]->x());
        // A five-digit count still ends left of Label1.
        window.setSelectedCountCaption("32767");
        // (80, 362) is Mess2's place from the table; a longer caption must not move it.
        QCOMPARE(window.Mess2->pos(), QPoint(80, 362));
        // Wider than px(90), which is 6 pixels, so the auto-size label grew with its five-digit
        // caption.
        QVERIFY(window.Mess2->width() > px(90));
        QVERIFY(window.Mess2->geometry().right() < window.Label1->x());
        // The second title lies 15 twips right of and 15 twips above the first one.
        QCOMPARE(window.Lbl_Title[1]->pos() - window.Lbl_Title[0]->pos(), QPoint(1, -1));
    }

    // Per container, its controls in the table's order: an earlier row lies above a later one.
    void stackingOrder_data() {
        // Each row holds, for one container, the names of its controls in table order.
        QTest::addColumn<QStringList>("topToBottom");
        const forms::Window& form = forms::mainForm();
        // The form's own name comes first and stands for controls with an empty container.
        std::vector<std::string_view> containers{form.name};
        // Containers in the order of their first use in the table, each listed once.
        for (const forms::Control& control : form.controls) {
            if (!control.container.empty() && std::find(containers.begin(), containers.end(),
                                                        control.container) == containers.end()) {
                containers.push_back(control.container);
            }
        }
        for (const std::string_view container : containers) {
            QStringList topToBottom;
            for (const forms::Control& control : form.controls) {
                // An empty container counts as the form, as in layout.
                if ((control.container.empty() ? form.name : control.container) == container) {
                    topToBottom << fromView(control.name);
                }
            }
            // The row's tag is the container's name; stackingOrder reads it back through
            // currentDataTag.
            QTest::newRow(std::string(container).c_str()) << topToBottom;
        }
    }

    void stackingOrder() {
        QFETCH(QStringList, topToBottom);
        ui::qt::MainWindow& window = makeWindow();
        // The row tag is the container's name; frmnew is the form's name, and the form is the
        // window itself.
        const QString containerName = QString::fromUtf8(QTest::currentDataTag());
        QWidget* container = containerName == QStringLiteral("frmnew")
                                 ? &window
                                 : window.findChild<QWidget*>(containerName);
        // A parent's child widgets are kept from the bottom of the stack to its top.
        QStringList bottomToTop;
        // children() runs from bottom to top, so prepending each one yields top to bottom.
        // Children not named in the table are skipped.
        for (QObject* child : container->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget != nullptr && topToBottom.contains(widget->objectName())) {
                bottomToTop.prepend(widget->objectName());
            }
        }
        QCOMPARE(bottomToTop, topToBottom);
    }

    // Columns: the object name to press over, the mouse button, the modifiers, and how many
    // website opens are expected.
    void bannerPress_data() {
        QTest::addColumn<QString>("over");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("opens");
        const Qt::KeyboardModifiers none;
        // Any left press on the banner opens the site, with or without modifiers; right and middle
        // presses, and presses below the banner, do not.
        QTest::newRow("left on the band") << "SoftLink" << Qt::LeftButton << none << 1;
        QTest::newRow("left on the title") << "Lbl_Title(0)" << Qt::LeftButton << none << 1;
        QTest::newRow("left on the copyright") << "Lbl_CopyRight" << Qt::LeftButton << none << 1;
        QTest::newRow("left on the version") << "Label4" << Qt::LeftButton << none << 1;
        QTest::newRow("shift left")
            << "Lbl_Title(1)" << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1;
        QTest::newRow("ctrl left")
            << "SoftLink" << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << 1;
        QTest::newRow("right") << "Lbl_Title(0)" << Qt::RightButton << none << 0;
        QTest::newRow("middle") << "SoftLink" << Qt::MiddleButton << none << 0;
        QTest::newRow("left below the banner") << "Label3" << Qt::LeftButton << none << 0;
    }

    void bannerPress() {
        QFETCH(QString, over);
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, opens);
        ui::qt::MainWindow& window = makeWindow();
        showActive(window);
        auto* target = window.findChild<QWidget*>(over);
        // The centre of the target in window coordinates, since the press goes to the window
        // handle.
        const QPoint at = target->mapTo(&window, target->rect().center());
        // Through the window, so the press goes wherever the widget under the pointer is.
        QTest::mousePress(window.windowHandle(), button, modifiers, at);
        QCOMPARE(recorder_.websiteOpens, opens);
        QTest::mouseRelease(window.windowHandle(), button, modifiers, at);
        QCOMPARE(recorder_.websiteOpens, opens);  // on the press, not on the release
        // When the site opens, the widget under the point is SoftLink itself even over a title or
        // the version label, so the band lies on top and takes their presses.
        if (opens > 0) {
            QCOMPARE(window.childAt(at), static_cast<QWidget*>(window.SoftLink));
        }
    }

    // What the load handler leaves behind, checked on a shown and active window.
    void stateAfterLoad() {
        ui::qt::MainWindow& window = makeWindow();
        showActive(window);
        QCOMPARE(window.Label4->text(), text("版本：1.00"));
        // After load the total is 1, not 0, and the meter shows 0% with an empty bar.
        QCOMPARE(window.state().TotalFiles, std::int16_t{1});
        QCOMPARE(window.Lbl_ProcNum->text(), text("0%"));
        QCOMPARE(window.Progress1->width(), 0);
        QCOMPARE(window.Mess2->text(), text("0"));
        // The two conversion buttons start disabled, since nothing is selected; the exit button
        // stays enabled.
        QVERIFY(!window.Command1[0]->isEnabled());
        QVERIFY(!window.Command1[1]->isEnabled());
        QVERIFY(window.Command1[2]->isEnabled());
        QVERIFY(window.Command2->isEnabled());
        QVERIFY(window.Command3->isEnabled());
        QVERIFY(window.Drive1->isEnabled());
        QVERIFY(window.Dir1->isEnabled());
        QVERIFY(window.File1->isEnabled());
        QCOMPARE(window.Check1->checkState(), Qt::Unchecked);
        // The load puts the focus on the file list.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.File1));
        QVERIFY(!window.state().SkipUncheck);
        QVERIFY(window.state().SelectionFlags.empty());
    }

    // Tab from File1 goes through the table's tab order, skipping the disabled conversion buttons,
    // and comes back to File1.
    void tabOrder_data() {
        // conversionEnabled sets the two conversion buttons; order lists the names Tab is expected
        // to reach, one per key press.
        QTest::addColumn<bool>("conversionEnabled");
        QTest::addColumn<QStringList>("order");
        const auto order = [](bool conversionEnabled) {
            const std::vector<const forms::Control*> chain = forms::tabOrder(forms::mainForm());
            QStringList names;
            // Starts at step 1 and wraps with %, so the list begins after the chain's first
            // control and ends on it. A chain A, B, C gives B, C, A, so the last Tab lands back on
            // the first control.
            for (std::size_t step = 1; step <= chain.size(); ++step) {
                const forms::Control* control = chain[step % chain.size()];
                const bool conversion =
                    control->name == "Command1(0)" || control->name == "Command1(1)";
                // Tab skips disabled widgets, so the conversion buttons are left out of the row
                // whose buttons stay disabled.
                if (conversionEnabled || !conversion) {
                    names << fromView(control->name);
                }
            }
            return names;
        };
        QTest::newRow("after load") << false << order(false);
        QTest::newRow("with a selection") << true << order(true);
    }

    void tabOrder() {
        QFETCH(bool, conversionEnabled);
        QFETCH(QStringList, order);
        ui::qt::MainWindow& window = makeWindow();
        // Set before the window is shown, so the focus chain already has its final enabled states
        // when Tab is pressed.
        window.Command1[0]->setEnabled(conversionEnabled);
        window.Command1[1]->setEnabled(conversionEnabled);
        showActive(window);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.File1));
        QStringList seen;
        // One Tab per expected name, each time recording where the focus went.
        for (qsizetype step = 0; step < order.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, order);
        // Shift+Tab goes back the same way.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        // After the loop the focus is back on File1, so one Backtab lands on Picture1, the control
        // just before it in the chain.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Picture1"));
    }

    void accessKeys_data() {
        // Columns: the letter pressed with Alt, whether the two conversion buttons are enabled,
        // the widget expected to hold the focus (empty: not checked), and the button's effect
        // (empty: no button pressed).
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("conversionEnabled");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<QString>("effect");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << false << "File1"
                               << "";
        QTest::newRow("Alt+D") << int(Qt::Key_D) << false << "Dir1"
                               << "";
        QTest::newRow("Alt+N") << int(Qt::Key_N) << false << ""
                               << "network";
        QTest::newRow("Alt+A") << int(Qt::Key_A) << false << ""
                               << "about";
        QTest::newRow("Alt+E") << int(Qt::Key_E) << false << ""
                               << "exit";
        // With the conversion buttons disabled, their letters press nothing and the file keeps its
        // name.
        QTest::newRow("Alt+L disabled") << int(Qt::Key_L) << false << ""
                                        << "";
        QTest::newRow("Alt+U disabled") << int(Qt::Key_U) << false << ""
                                        << "";
        QTest::newRow("Alt+L") << int(Qt::Key_L) << true << ""
                               << "lower";
        QTest::newRow("Alt+U") << int(Qt::Key_U) << true << ""
                               << "upper";
    }

    void accessKeys() {
        QFETCH(int, key);
        QFETCH(bool, conversionEnabled);
        QFETCH(QString, focusAfter);
        QFETCH(QString, effect);
        testsupport::TempFolder folder;
        ui::qt::MainWindow& window = makeWindow();
        // One mixed-case file, selected below, gives the conversion buttons something to rename.
        showFolder(window, folder, {"Mixed.Txt"});
        window.File1->setSelected(0, true);
        window.Command1[0]->setEnabled(conversionEnabled);
        window.Command1[1]->setEnabled(conversionEnabled);
        showActive(window);
        // The focus starts on a button, so a label's key that moves the focus is seen as a change.
        window.Command2->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.Command2));

        // Sent to the window, not to the focused widget, since access keys work across the whole
        // window.
        QTest::keyClick(&window, static_cast<Qt::Key>(key), Qt::AltModifier);

        if (!focusAfter.isEmpty()) {
            QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        }
        // A button's access key presses it at once and releases (clicks) it a moment later; a
        // disabled button is not pressed at all.
        QPushButton* pressed = nullptr;
        // Scanned right after the key: at that moment the button is still down, and at most one
        // may be.
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            if (button->isDown()) {
                QVERIFY2(pressed == nullptr, "two buttons pressed");
                pressed = button;
            }
        }
        // A button is pressed exactly when the row names an effect, so the disabled rows expect no
        // pressed button.
        QCOMPARE(pressed != nullptr, !effect.isEmpty());
        if (pressed != nullptr) {
            // Waits until the delayed release, which is the click that runs the button's handler.
            QTRY_VERIFY(!pressed->isDown());
        }
        QCOMPARE(recorder_.networkDialogs, effect == QStringLiteral("network") ? 1 : 0);
        QCOMPARE(recorder_.aboutWindows, effect == QStringLiteral("about") ? 1 : 0);
        QCOMPARE(recorder_.processEnds, effect == QStringLiteral("exit") ? 1 : 0);
        // The exit button hides the window; every other row leaves it visible.
        QCOMPARE(window.isVisible(), effect != QStringLiteral("exit"));
        // Lower and upper rename the single file; any other row leaves its name alone.
        const std::vector<std::string> expected =
            effect == QStringLiteral("lower")   ? std::vector<std::string>{"mixed.txt"}
            : effect == QStringLiteral("upper") ? std::vector<std::string>{"MIXED.TXT"}
                                                : std::vector<std::string>{"Mixed.Txt"};
        QCOMPARE(folder.entries(), expected);
    }

    // Every access key of the table: a label's moves the focus to the control it hands its key
    // to, a button's presses that button.
    void accessKeysFollowTheTable_data() {
        // One row per table control whose caption has an access key, tagged with the key and the
        // control's name, for example "Alt+F Label3".
        QTest::addColumn<int>("row");
        const forms::Window& form = forms::mainForm();
        for (std::size_t row = 0; row < form.controls.size(); ++row) {
            // A key of 0 marks a caption without an access key, and that row is skipped.
            if (const char key = forms::accessKey(form.controls[row].caption); key != 0) {
                QTest::newRow(qPrintable(QStringLiteral("Alt+%1 %2")
                                             .arg(QLatin1Char(key))
                                             .arg(fromView(form.controls[row].name))))
                    << static_cast<int>(row);
            }
        }
    }

    void accessKeysFollowTheTable() {
        QFETCH(int, row);
        const forms::Window& form = forms::mainForm();
        const forms::Control& control = form.controls[static_cast<std::size_t>(row)];
        // The control the key acts on; every captioned row with a key must have one.
        const forms::Control* target = forms::accessKeyTarget(form, control);
        QVERIFY(target != nullptr);
        testsupport::TempFolder folder;
        ui::qt::MainWindow& window = makeWindow();
        showFolder(window, folder, {"Mixed.Txt"});
        window.File1->setSelected(0, true);
        // Both conversion buttons are enabled, so their keys press them instead of being ignored.
        window.Command1[0]->setEnabled(true);
        window.Command1[1]->setEnabled(true);
        showActive(window);
        // A fixed starting focus on Picture1, so every row starts from the same widget.
        window.Picture1->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.Picture1));
        auto* targetWidget = window.findChild<QWidget*>(fromView(target->name));
        QVERIFY(targetWidget != nullptr);

        // The letter is cast straight to Qt::Key, whose letter keys carry the values of the
        // upper-case ASCII letters.
        const QKeyCombination key(Qt::AltModifier,
                                  static_cast<Qt::Key>(forms::accessKey(control.caption)));
        QTest::keyClick(&window, key.key(), key.keyboardModifiers());

        // A button target is checked as pressed and then released; any other target must receive
        // the focus.
        if (auto* button = qobject_cast<QPushButton*>(targetWidget)) {
            QVERIFY(button->isDown());
            QTRY_VERIFY(!button->isDown());
        } else {
            QCOMPARE(QApplication::focusWidget(), targetWidget);
        }
    }

    // A label's access letter is drawn underlined: the label's pixels differ from those of the
    // same caption without the marking only under that letter.
    void accessLettersAreUnderlined_data() {
        // Columns: the label's object name, its caption's text before the access letter, and the
        // letter itself; the first two place the letter's pixels.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("letter");
        QTest::newRow("选择文件(&F)：") << "Label3" << text("选择文件(") << "F";
        QTest::newRow("选择目录(&D)：") << "Label2" << text("选择目录(") << "D";
    }

    void accessLettersAreUnderlined() {
        QFETCH(QString, label);
        QFETCH(QString, before);
        QFETCH(QString, letter);
        ui::qt::MainWindow& window = makeWindow();
        showActive(window);
        auto* shown = window.findChild<QLabel*>(label);
        QVERIFY(shown != nullptr);
        // A twin label with plain text and the marking removed draws the same glyphs without an
        // underline. Font, palette, alignment and size are copied, so only the underline can
        // differ.
        QLabel plain;
        plain.setTextFormat(Qt::PlainText);
        plain.setText(QString(shown->text()).remove(QLatin1Char('&')));
        plain.setFont(shown->font());
        plain.setPalette(shown->palette());
        plain.setAlignment(shown->alignment());
        plain.setFixedSize(shown->size());
        // Both grabs are converted to one format, so pixels compare by value.
        const QImage marked = shown->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage unmarked = plain.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(marked.size(), unmarked.size());
        QRect differs;
        for (int y = 0; y < marked.height(); ++y) {
            for (int x = 0; x < marked.width(); ++x) {
                if (marked.pixel(x, y) != unmarked.pixel(x, y)) {
                    // Grows a bounding rectangle around every pixel that differs.
                    differs |= QRect(x, y, 1, 1);
                }
            }
        }
        QVERIFY2(!differs.isEmpty(), "the access letter is not underlined");
        const QFontMetrics metrics(shown->font());
        // The letter's horizontal span: the contents' left edge plus the width of the text before
        // it, and then the width of the letter.
        const int letterLeft = shown->contentsRect().left() + metrics.horizontalAdvance(before);
        const int letterRight = letterLeft + metrics.horizontalAdvance(letter);
        // One pixel of slack on each side. The difference must also start no higher than one pixel
        // above the baseline, so it is a line under the letter and not a change to the glyphs.
        QVERIFY2(differs.left() >= letterLeft - 1 && differs.right() <= letterRight + 1 &&
                     differs.top() >= shown->contentsRect().top() + metrics.ascent() - 1,
                 qPrintable(QStringLiteral("changed pixels %1,%2 to %3,%4; letter %5 to %6")
                                .arg(differs.left())
                                .arg(differs.top())
                                .arg(differs.right())
                                .arg(differs.bottom())
                                .arg(letterLeft)
                                .arg(letterRight)));
    }

    // Enter and Space press the button that has the focus, as on any desktop.
    void keysPressTheFocusedButton_data() {
        // Columns: the object name to focus, the key pressed there, and the expected effect, where
        // an empty effect means nothing happens.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("effect");
        QTest::newRow("Return on Command2") << "Command2" << int(Qt::Key_Return) << "network";
        QTest::newRow("keypad Enter on Command2") << "Command2" << int(Qt::Key_Enter) << "network";
        QTest::newRow("Space on Command2") << "Command2" << int(Qt::Key_Space) << "network";
        QTest::newRow("Return on Command3") << "Command3" << int(Qt::Key_Return) << "about";
        QTest::newRow("Space on Command3") << "Command3" << int(Qt::Key_Space) << "about";
        QTest::newRow("Return on Command1(2)") << "Command1(2)" << int(Qt::Key_Return) << "exit";
        QTest::newRow("Return on Command1(0)") << "Command1(0)" << int(Qt::Key_Return) << "lower";
        QTest::newRow("Space on Command1(1)") << "Command1(1)" << int(Qt::Key_Space) << "upper";
        // No default button: Enter elsewhere presses none.
        QTest::newRow("Return on File1") << "File1" << int(Qt::Key_Return) << "";
        QTest::newRow("Return on Check1") << "Check1" << int(Qt::Key_Return) << "";
        QTest::newRow("Return on Picture1") << "Picture1" << int(Qt::Key_Return) << "";
    }

    void keysPressTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QString, effect);
        testsupport::TempFolder folder;
        ui::qt::MainWindow& window = makeWindow();
        showFolder(window, folder, {"Mixed.Txt"});
        window.File1->setSelected(0, true);
        // Recounts the selection as a mouse release on File1 would, which enables the conversion
        // buttons for the one selected file.
        core::File1MouseUp(window, window.state());
        QVERIFY(window.Command1[0]->isEnabled());
        showActive(window);
        auto* focused = window.findChild<QWidget*>(button);
        focused->setFocus();
        QCOMPARE(QApplication::focusWidget(), focused);

        // Sent to the focused widget itself; no default button exists, so only the focused button
        // can act on the key.
        QTest::keyClick(focused, static_cast<Qt::Key>(key));

        // QTRY lets the click land after the key event returns. Rows with no effect must keep
        // every counter at 0.
        QTRY_COMPARE(recorder_.networkDialogs, effect == QStringLiteral("network") ? 1 : 0);
        QTRY_COMPARE(recorder_.aboutWindows, effect == QStringLiteral("about") ? 1 : 0);
        QTRY_COMPARE(recorder_.processEnds, effect == QStringLiteral("exit") ? 1 : 0);
        const std::vector<std::string> expected =
            effect == QStringLiteral("lower")   ? std::vector<std::string>{"mixed.txt"}
            : effect == QStringLiteral("upper") ? std::vector<std::string>{"MIXED.TXT"}
                                                : std::vector<std::string>{"Mixed.Txt"};
        // Waits for any rename to finish on disk: lower and upper rename the file, any other row
        // leaves it.
        QTRY_COMPARE(folder.entries(), expected);
    }

    // Selection tracking through real mouse events on File1 and the box.
    void selectionByMouse() {
        testsupport::TempFolder folder;
        ui::qt::MainWindow& window = makeWindow();
        showFolder(window, folder, {"a.txt", "b.txt", "c.txt", "d.txt"});
        showActive(window);
        // Mouse events go to the viewport, where the rows are drawn.
        QWidget* rows = window.File1->viewport();

        // A plain click selects row 1 only, and the count and the conversion buttons follow at
        // once.
        QTest::mouseClick(rows, Qt::LeftButton, {}, rowCentre(window.File1, 1));
        QCOMPARE(selection(window.File1), QStringLiteral(".X.."));
        QCOMPARE(window.Mess2->text(), QStringLiteral("1"));
        QVERIFY(window.Command1[0]->isEnabled() && window.Command1[1]->isEnabled());
        QCOMPARE(window.Check1->checkState(), Qt::Unchecked);
        QVERIFY(window.state().SkipUncheck);  // box unticked already: no click to clear the flag

        // Ctrl adds row 3 without clearing row 1.
        QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, rowCentre(window.File1, 3));
        QCOMPARE(selection(window.File1), QStringLiteral(".X.X"));
        QCOMPARE(window.Mess2->text(), QStringLiteral("2"));

        // A change the list does not announce is counted at the next release, of any button.
        window.File1->setSelected(2, true);
        QCOMPARE(window.Mess2->text(), QStringLiteral("2"));
        // A right press selects nothing here but its release triggers the recount that picks up
        // row 2.
        QTest::mouseClick(rows, Qt::RightButton, {}, rowCentre(window.File1, 0));
        QCOMPARE(selection(window.File1), QStringLiteral(".XXX"));
        QCOMPARE(window.Mess2->text(), QStringLiteral("3"));

        // Selecting every entry ticks the box; the click then selects all again and recounts.
        QTest::mouseClick(rows, Qt::LeftButton, {}, rowCentre(window.File1, 0));
        // Shift extends from row 0 to row 3, selecting all four.
        QTest::mouseClick(rows, Qt::LeftButton, Qt::ShiftModifier, rowCentre(window.File1, 3));
        QCOMPARE(selection(window.File1), QStringLiteral("XXXX"));
        QCOMPARE(window.Check1->checkState(), Qt::Checked);
        QCOMPARE(window.Mess2->text(), QStringLiteral("4"));
        QVERIFY(window.state().SkipUncheck);

        // Unticking with the flag still up only clears the flag.
        QTest::mouseClick(window.Check1, Qt::LeftButton);
        QCOMPARE(window.Check1->checkState(), Qt::Unchecked);
        QVERIFY(!window.state().SkipUncheck);
        QCOMPARE(selection(window.File1), QStringLiteral("XXXX"));
        QCOMPARE(window.Mess2->text(), QStringLiteral("4"));

        // Ticking and unticking once more deselects every entry.
        QTest::mouseClick(window.Check1, Qt::LeftButton);
        QCOMPARE(window.Check1->checkState(), Qt::Checked);
        QTest::mouseClick(window.Check1, Qt::LeftButton);
        QCOMPARE(selection(window.File1), QStringLiteral("...."));
        QCOMPARE(window.Mess2->text(), QStringLiteral("0"));
        QVERIFY(!window.Command1[0]->isEnabled() && !window.Command1[1]->isEnabled());

        // Ticked box, then one entry deselected with Ctrl: the box unticks, the rest stays.
        QTest::mouseClick(window.Check1, Qt::LeftButton);
        QCOMPARE(selection(window.File1), QStringLiteral("XXXX"));
        QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, rowCentre(window.File1, 2));
        QCOMPARE(selection(window.File1), QStringLiteral("XX.X"));
        QCOMPARE(window.Check1->checkState(), Qt::Unchecked);
        QCOMPARE(window.Mess2->text(), QStringLiteral("3"));
        QVERIFY(!window.state().SkipUncheck);
    }

    // Selection tracking through keys on File1: the count, the buttons, the box and SkipUncheck
    // follow a selection made with the keyboard as they follow one made with the mouse.
    void selectionByKeyboard_data() {
        // keys: space-separated steps, each an optional chain of S+ (Shift) or C+ (Ctrl) before a
        // key name QKeySequence understands. The remaining columns give the expected selection,
        // count, box state and SkipUncheck.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("selectionAfter");
        QTest::addColumn<QString>("countAfter");
        QTest::addColumn<Qt::CheckState>("boxAfter");
        QTest::addColumn<bool>("flagAfter");
        QTest::newRow("Ctrl+A ticks the box") << "C+A"
                                              << "XXXX"
                                              << "4" << Qt::Checked << false;
        QTest::newRow("Shift+Down twice") << "S+Down S+Down"
                                          << "XXX."
                                          << "3" << Qt::Unchecked << true;
        QTest::newRow("Space") << "Space"
                               << "X..."
                               << "1" << Qt::Unchecked << true;
        // Ctrl+Down moves the current row to row 1, and Ctrl+Space then selects it alone.
        QTest::newRow("Ctrl+Space") << "C+Down C+Space"
                                    << ".X.."
                                    << "1" << Qt::Unchecked << true;
        QTest::newRow("End") << "End"
                             << "...X"
                             << "1" << Qt::Unchecked << true;
        // All selected ticks the box; one deselected then unticks it without clearing the rest,
        // and the untick's notification clears the flag.
        QTest::newRow("Ctrl+A, then Ctrl+Space off") << "C+A C+Down C+Space"
                                                     << "X.XX"
                                                     << "3" << Qt::Unchecked << false;
        // Home after select-all leaves only row 0 selected; the box unticks, and its notification
        // clears the flag.
        QTest::newRow("Ctrl+A, then Home") << "C+A Home"
                                           << "X..."
                                           << "1" << Qt::Unchecked << false;
        QTest::newRow("Shift+End, then Shift+Home") << "S+End S+Home"
                                                    << "X..."
                                                    << "1" << Qt::Unchecked << false;
        // A key that changes nothing counts nothing: the load's display and flag stay.
        QTest::newRow("Ctrl+Down moves the focus only") << "C+Down C+Down"
                                                        << "...."
                                                        << "0" << Qt::Unchecked << false;
    }

    void selectionByKeyboard() {
        QFETCH(QString, keys);
        QFETCH(QString, selectionAfter);
        QFETCH(QString, countAfter);
        QFETCH(Qt::CheckState, boxAfter);
        QFETCH(bool, flagAfter);
        testsupport::TempFolder folder;
        ui::qt::MainWindow& window = makeWindow();
        showFolder(window, folder, {"a.txt", "b.txt", "c.txt", "d.txt"});
        showActive(window);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.File1));
        QCOMPARE(window.Mess2->text(), QStringLiteral("0"));

        // Each step is parsed into modifiers and a key, then sent to File1 as one click.
        for (const QString& step : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            Qt::KeyboardModifiers mods;
            QString key = step;
            // Peels prefixes while a key name follows: "C+A" gives Control and "A". Any prefix
            // letter other than S counts as Control.
            while (key.size() > 2 && key.at(1) == QLatin1Char('+')) {
                mods |= key.at(0) == QLatin1Char('S') ? Qt::ShiftModifier : Qt::ControlModifier;
                key = key.mid(2);
            }
            // fromString turns a name such as "Down" or "Space" into its key; only the first key
            // of the sequence is sent.
            const QKeySequence sequence = QKeySequence::fromString(key);
            QVERIFY2(!sequence.isEmpty(), qPrintable(key));
            QTest::keyClick(window.File1, sequence[0].key(), mods);
        }

        QCOMPARE(selection(window.File1), selectionAfter);
        QCOMPARE(window.Mess2->text(), countAfter);
        // The conversion buttons are enabled exactly when the count is not "0".
        const bool any = countAfter != QStringLiteral("0");
        QCOMPARE(window.Command1[0]->isEnabled(), any);
        QCOMPARE(window.Command1[1]->isEnabled(), any);
        QCOMPARE(window.Check1->checkState(), boxAfter);
        QCOMPARE(window.state().SkipUncheck, flagAfter);
    }

    // A keyboard-only user selects, sees the count and converts exactly what it says.
    void keyboardOnlyRunConvertsWhatTheCountSays() {
        testsupport::TempFolder folder;
        ui::qt::MainWindow& window = makeWindow();
        showFolder(window, folder, {"A.TXT", "B.TXT", "C.TXT"});
        showActive(window);
        // Shift+Down from the current row 0 selects rows 0 and 1, so the count shows 2 before any
        // conversion.
        QTest::keyClick(window.File1, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(window.Mess2->text(), QStringLiteral("2"));
        QVERIFY(window.Command1[0]->isEnabled());
        // Alt+L presses the lower-case button, as in accessKeys.
        QTest::keyClick(&window, Qt::Key_L, Qt::AltModifier);
        // The two selected files are lower-cased and the unselected C.TXT keeps its name; no
        // message is raised.
        QTRY_COMPARE(folder.entries(), (std::vector<std::string>{"C.TXT", "a.txt", "b.txt"}));
        QVERIFY(recorder_.messages.empty());
    }

    // The program's own changes of the selection (the box, a run's re-read) are not counted as the
    // user's: a ticked box's select-all leaves the SkipUncheck rules as they were.
    void programSelectionIsNotCountedAsKeys() {
        testsupport::TempFolder folder;
        ui::qt::MainWindow& window = makeWindow();
        showFolder(window, folder, {"a.txt", "b.txt"});
        showActive(window);
        // Space selects the current row 0, the count becomes 1 and the flag goes up.
        QTest::keyClick(window.File1, Qt::Key_Space);
        QCOMPARE(window.Mess2->text(), QStringLiteral("1"));
        QVERIFY(window.state().SkipUncheck);
        // Ticking the box selects every entry and recounts; the flag is left alone.
        QTest::mouseClick(window.Check1, Qt::LeftButton);
        QCOMPARE(selection(window.File1), QStringLiteral("XX"));
        QCOMPARE(window.Mess2->text(), QStringLiteral("2"));
        QVERIFY(window.state().SkipUncheck);
        // Unticking with the flag up only clears it: the selection and the count stay.
        QTest::mouseClick(window.Check1, Qt::LeftButton);
        QVERIFY(!window.state().SkipUncheck);
        QCOMPARE(selection(window.File1), QStringLiteral("XX"));
        QCOMPARE(window.Mess2->text(), QStringLiteral("2"));
        // A write of the program is counted at the next recount only.
        window.File1->setSelected(0, false);
        QCOMPARE(window.Mess2->text(), QStringLiteral("2"));
    }

    void check1ValueRaisesTheClickOnce() {
        testsupport::TempFolder folder;
        ui::qt::MainWindow& window = makeWindow();
        showFolder(window, folder, {"a.txt", "b.txt"});
        // The same value: no click, so the flag stays up.
        window.state().SkipUncheck = true;
        // Setting the value the box already has raises no click, so the flag set just above
        // survives.
        core::SetCheck1Value(window, window.state(), 0);
        QVERIFY(window.state().SkipUncheck);
        // A different value: the click runs once (ticked branch).
        core::SetCheck1Value(window, window.state(), 1);
        QCOMPARE(window.check1Value(), 1);
        QCOMPARE(selection(window.File1), QStringLiteral("XX"));
        QVERIFY(window.state().SkipUncheck);
        // Back to unticked: the click runs once and only clears the flag.
        core::SetCheck1Value(window, window.state(), 0);
        QVERIFY(!window.state().SkipUncheck);
        QCOMPARE(selection(window.File1), QStringLiteral("XX"));
        // Greyed: shown as partly checked; its click does nothing.
        core::SetCheck1Value(window, window.state(), 2);
        QCOMPARE(window.Check1->checkState(), Qt::PartiallyChecked);
        QCOMPARE(window.check1Value(), 2);
        QCOMPARE(selection(window.File1), QStringLiteral("XX"));
        core::SetCheck1Value(window, window.state(), 1);
        // A plain value set after the greyed one leaves Check1 two-state, so a user's click cannot
        // reach the third state.
        QVERIFY(!window.Check1->isTristate());
    }

    void folderChange_data() {
        // Columns: whether the box is ticked before the folder change, the flag value forced
        // before it, and the expected selection and count in the new folder.
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("skipUncheck");
        QTest::addColumn<QString>("selectionAfter");
        QTest::addColumn<QString>("countAfter");
        // A ticked box selects all three new files and recounts, whatever the flag.
        QTest::newRow("ticked") << true << false << "XXX"
                                << "3";
        QTest::newRow("ticked, flag up") << true << true << "XXX"
                                         << "3";
        QTest::newRow("unticked") << false << false << "..."
                                  << "0";
        // With the box unticked and the flag up, the click handler only clears the flag, so the
        // count keeps the "1" from the old folder while nothing is selected.
        QTest::newRow("unticked, flag up") << false << true << "..."
                                           << "1";
    }

    // A subfolder opened by a double click on its row of Dir1: File1 shows its files, and the
    // box's click handler runs on them.
    void folderChange() {
        QFETCH(bool, ticked);
        QFETCH(bool, skipUncheck);
        QFETCH(QString, selectionAfter);
        QFETCH(QString, countAfter);
        testsupport::TempFolder first;
        first.makeFolder("sub");
        first.writeFile("sub/x.txt");
        first.writeFile("sub/y.txt");
        first.writeFile("sub/z.txt");
        ui::qt::MainWindow& window = makeWindow();
        showFolder(window, first, {"one.txt", "two.txt"});
        showActive(window);
        // One of two selected: the box stays unticked and the flag goes up.
        QTest::mouseClick(window.File1->viewport(), Qt::LeftButton, {}, rowCentre(window.File1, 0));
        QCOMPARE(window.Mess2->text(), QStringLiteral("1"));
        QVERIFY(window.state().SkipUncheck);
        // Ticking runs the box's click, selecting both files of the first folder; the flag is then
        // forced to the row's value.
        if (ticked) {
            core::SetCheck1Value(window, window.state(), 1);
        }
        window.state().SkipUncheck = skipUncheck;

        // The subfolder's row in Dir1, scrolled into view so its rectangle can receive the clicks.
        QTreeWidgetItem* sub = window.Dir1->itemForPath(first.pathOf("sub"));
        QVERIFY(sub != nullptr);
        window.Dir1->scrollToItem(sub);
        // A real double click: a press and release, then the double-click press.
        const QPoint at = window.Dir1->visualItemRect(sub).center();
        QTest::mouseClick(window.Dir1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(window.Dir1->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(window.Dir1->path(), first.pathOf("sub"));
        QCOMPARE(selection(window.File1), selectionAfter);
        QCOMPARE(window.Mess2->text(), countAfter);
        // Only a ticked box keeps a raised flag; unticked, the click handler clears it.
        QCOMPARE(window.state().SkipUncheck, ticked && skipUncheck);
    }

    // A whole run on a real folder: the controls are disabled inside its yields and a close
    // request made there is refused.
    void conversionRun() {
        testsupport::TempFolder folder;
        ui::qt::MainWindow& window = makeWindow();
        showFolder(window, folder, {"ReadMe.TXT", "Keep.Me", "报告.DOCX"});
        showActive(window);
        QWidget* rows = window.File1->viewport();
        // Rows are ordered Keep.Me, ReadMe.TXT, then the third file, so rows 1 and 2 leave Keep.Me
        // unselected.
        QTest::mouseClick(rows, Qt::LeftButton, {}, rowCentre(window.File1, 1));  // ReadMe.TXT
        QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, rowCentre(window.File1, 2));
        QCOMPARE(window.Mess2->text(), QStringLiteral("2"));

        QStringList enabledInside;
        bool closeInside = true;
        bool visibleInside = false;
        // Queued before the click. With the yield interval at zero, the run's first yield fires
        // it, so what it records is the state inside the run.
        QTimer::singleShot(0, &window, [&] {
            for (QWidget* control : std::initializer_list<QWidget*>{
                     window.Drive1, window.Dir1, window.File1, window.Command1[0],
                     window.Command1[1], window.Command1[2], window.Command2, window.Command3,
                     window.Check1}) {
                if (control->isEnabled()) {
                    enabledInside << control->objectName();
                }
            }
            // close() returns false when the close is refused; the window must then still be
            // visible.
            closeInside = window.close();
            visibleInside = window.isVisible();
            // A failure here returns only from the lambda, but is still reported against the test.
            QVERIFY(!window.presenter().closeRequested());
        });
        QTest::mouseClick(window.Command1[0], Qt::LeftButton);

        QCOMPARE(enabledInside, QStringList());
        QVERIFY(!closeInside);
        QVERIFY(visibleInside);
        QCOMPARE(folder.entries(),
                 (std::vector<std::string>{"Keep.Me", "readme.txt", "报告.docx"}));
        QVERIFY(recorder_.messages.empty());
        // Both counts equal the two selected files, and the run leaves no selection flags behind.
        QCOMPARE(window.state().TotalFiles, std::int16_t{2});
        QCOMPARE(window.state().DoneFiles, std::int16_t{2});
        QVERIFY(window.state().SelectionFlags.empty());
        QCOMPARE(window.Lbl_ProcNum->text(), QStringLiteral("100%"));
        // At 100% the bar spans the whole border.
        QCOMPARE(window.Progress1->width(), window.ProgBorder->width());
        // The re-read list has nothing selected: both conversion buttons off, the rest back on.
        QCOMPARE(window.Mess2->text(), QStringLiteral("0"));
        QVERIFY(!window.Command1[0]->isEnabled() && !window.Command1[1]->isEnabled());
        for (QWidget* control : std::initializer_list<QWidget*>{
                 window.Drive1, window.Dir1, window.File1, window.Command1[2], window.Command2,
                 window.Command3, window.Check1}) {
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        }
        // After the run the window closes normally.
        QVERIFY(window.close());
    }

    void runWithFailuresShowsOneReport() {
        testsupport::TempFolder folder;
        ui::qt::MainWindow& window = makeWindow();
        // "~a.txt" is taken, so the first rename of A.TXT fails; B.TXT goes through.
        showFolder(window, folder, {"A.TXT", "B.TXT", "~a.txt"});
        // Ticking selects all three files, including the one in the way.
        core::SetCheck1Value(window, window.state(), 1);
        QCOMPARE(window.Mess2->text(), QStringLiteral("3"));
        // Runs the lower-case conversion straight through the presenter, without a click.
        window.presenter().Command1Click(0);

        QCOMPARE(recorder_.messages.size(), std::size_t{1});
        const ui::qt::Message& message = recorder_.messages.front();
        QCOMPARE(message.title, text("Orvanta文件名大小写转换工具"));
        QCOMPARE(message.icon, QMessageBox::Warning);
        const QStringList lines = message.text.split(QLatin1Char('\n'));
        // "~a.txt" itself goes to "~~a.txt" and back, so only A.TXT is reported.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], text("有 1 个文件未能改名："));
        QVERIFY2(lines[1].startsWith(text("A.TXT → a.txt：无法改为临时名称，文件名未变（")),
                 qPrintable(lines[1]));
        // A.TXT keeps its name, B.TXT is lower-cased, and the file in the way is left as it was.
        QCOMPARE(folder.entries(), (std::vector<std::string>{"A.TXT", "b.txt", "~a.txt"}));
        QCOMPARE(window.Lbl_ProcNum->text(), QStringLiteral("100%"));
    }

    // The three lists open on the process's current folder: its drive, its path, its files.
    void startsOnTheProcessCurrentFolder() {
        testsupport::TempFolder here;
        here.writeFile("b.txt");
        here.writeFile("A.txt");
        here.makeFolder("Sub");
        // The canonical path, since the window's paths are compared with it as plain strings.
        const std::string folder = std::filesystem::canonical(here.path()).string();
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QString::fromStdString(folder)));
        // Called for its side effects: a fresh source_, volumes_ and services_ that the lines
        // below adjust.
        services();
        // Adds the folder itself as a mount labelled STICK, so Drive1 has an entry whose mount
        // point is exactly this folder.
        source_->add(folder, 0, "STICK");
        volumes_->reread();
        ui::qt::MainWindow window(services_);
        // Restored right after construction, before any check can return early and leave the
        // process in the temporary folder.
        QDir::setCurrent(before);
        QCOMPARE(window.Drive1->mountPoint(), folder);
        // A drive's entry shows its mount point followed by its label in parentheses.
        QCOMPARE(window.Drive1->currentText(), QString::fromStdString(folder + " (STICK)"));
        QCOMPARE(window.Dir1->path(), folder);
        QCOMPARE(window.Dir1->currentItem(), window.Dir1->itemForPath(folder));
        QVERIFY(window.Dir1->itemForPath(folder + "/Sub") != nullptr);
        // Only the two files are listed; the subfolder shows in Dir1 instead.
        QCOMPARE(window.File1->count(), std::int16_t{2});
        QCOMPARE(window.File1->name(0), std::string("A.txt"));
        QCOMPARE(window.File1->name(1), std::string("b.txt"));
        QCOMPARE(selection(window.File1), QStringLiteral(".."));
        // Row 0 is current, yet nothing is selected.
        QCOMPARE(window.File1->currentIndex(), std::int16_t{0});
        QVERIFY(recorder_.messages.empty());
    }

    // Every box has the program's title, and the icon of its kind.
    void messageKindsShowTheirIcons_data() {
        // Each kind and its expected icon are stored as int and cast back in the test; the stop
        // kind maps to the critical icon.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("icon");
        QTest::newRow("information") << static_cast<int>(core::MessageKind::Information)
                                     << static_cast<int>(QMessageBox::Information);
        QTest::newRow("warning") << static_cast<int>(core::MessageKind::Warning)
                                 << static_cast<int>(QMessageBox::Warning);
        QTest::newRow("stop") << static_cast<int>(core::MessageKind::Stop)
                              << static_cast<int>(QMessageBox::Critical);
    }

    void messageKindsShowTheirIcons() {
        QFETCH(int, kind);
        QFETCH(int, icon);
        ui::qt::MainWindow& window = makeWindow();
        // Called directly, without a shown window; the message reaches only the recorder.
        window.showMessage(static_cast<core::MessageKind>(kind), "文字");
        QCOMPARE(recorder_.messages.size(), std::size_t{1});
        QCOMPARE(recorder_.messages[0].title, text("Orvanta文件名大小写转换工具"));
        QCOMPARE(recorder_.messages[0].text, text("文字"));
        QCOMPARE(static_cast<int>(recorder_.messages[0].icon), icon);
    }

    // A drive that gives no answer: while the window waits for it, it paints under a busy cursor
    // and the user's input waits; after the probe limit the drive is unavailable.
    void aDriveWithoutAnswerIsWaitedForUnderABusyCursor() {
        ui::qt::MainWindow& window = makeWindow();
        source_->add("/media/Asleep");
        // Marks the newest entry as one whose probe never answers until the source is released.
        source_->entries.back().hangs = true;
        volumes_->reread();
        window.Drive1->showDrives();
        // Probes of a drive give up after 300 ms, which bounds how long the choice below blocks.
        volumes_->setProbeLimit(std::chrono::milliseconds(300));
        const int asleep = window.Drive1->findText(QStringLiteral("/media/Asleep"));
        QVERIFY(asleep >= 0);
        showActive(window);
        QList<Qt::CursorShape> cursors;
        // Samples the override cursor every 20 ms. It only fires if the wait for the drive runs
        // the event loop, so a non-empty list also shows the window stayed responsive.
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, &window, [&] {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            cursors << (cursor != nullptr ? cursor->shape() : Qt::ArrowCursor);
        });
        ticker.start(20);

        // Blocks until the probe gives up; the ticker's samples are taken during this call.
        window.Drive1->setCurrentIndex(asleep);  // as the user's choice
        ticker.stop();
        // Releases the hanging entry, so nothing waits on it after the test.
        source_->release();

        QVERIFY(!cursors.isEmpty());
        QVERIFY(cursors.contains(Qt::BusyCursor));
        // The busy cursor is gone once the wait ends, and the window is back on the root drive.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(recorder_.messages.size(), std::size_t{1});
        QCOMPARE(recorder_.messages[0].text, text("驱动器(/media/Asleep)无法访问。"));
        QCOMPARE(window.Drive1->mountPoint(), std::string("/"));
    }

    void unavailableDrive() {
        ui::qt::MainWindow& window = makeWindow();
        const std::string folderBefore = window.Dir1->path();
        const int rootIndex = window.Drive1->findText(QStringLiteral("/"));
        const int offline = window.Drive1->findText(QStringLiteral("/media/Backup-Offline"));
        QVERIFY(rootIndex >= 0 && offline >= 0);
        QCOMPARE(window.Drive1->currentIndex(), rootIndex);

        // The message is raised and the choice undone inside this one call.
        window.Drive1->setCurrentIndex(offline);  // as the user's choice

        QCOMPARE(recorder_.messages.size(), std::size_t{1});
        const ui::qt::Message& message = recorder_.messages.front();
        // The mount point as it is: upper-cased it would name a folder that does not exist.
        QCOMPARE(message.text, text("驱动器(/media/Backup-Offline)无法访问。"));
        QCOMPARE(message.title, text("Orvanta文件名大小写转换工具"));
        QCOMPARE(message.icon, QMessageBox::Critical);
        // The drive list is back on the folder's drive, and the folder list on that drive.
        QCOMPARE(window.Drive1->currentIndex(), rootIndex);
        QCOMPARE(window.Drive1->mountPoint(), std::string("/"));
        QCOMPARE(window.Dir1->path(), folderBefore);
    }

    // A mount point is a name anyone can choose: its markup is shown, not rendered.
    void unavailableDriveNameIsPlainText() {
        // A mount point holding markup, used to check that a message box shows it as text.
        const std::string hostile = "/media/<h1><font color=red>C: FORMATTED";
        ui::qt::MainWindow& window = makeWindow();
        source_->add(hostile, platform::kErrorDriveUnavailable);
        volumes_->reread();
        window.Drive1->showDrives();
        // Real boxes too, so the text format of the shown box and of its label can be checked.
        recorder_.realMessageBoxes = true;
        const int index = window.Drive1->findText(QString::fromStdString(hostile));
        QVERIFY(index >= 0);

        window.Drive1->setCurrentIndex(index);

        const QString expected =
            text("驱动器(") + QString::fromStdString(hostile) + text(")无法访问。");
        QCOMPARE(recorder_.messages.size(), std::size_t{1});
        QCOMPARE(recorder_.messages.front().text, expected);
        QCOMPARE(shownBoxes_.size(), std::size_t{1});
        // Both the box's text format and that of its label are plain text, and the label shows the
        // message unchanged.
        QCOMPARE(shownBoxes_.front().boxFormat, Qt::PlainText);
        QCOMPARE(shownBoxes_.front().labelFormat, Qt::PlainText);
        QCOMPARE(shownBoxes_.front().labelText, expected);
        QCOMPARE(window.Drive1->mountPoint(), std::string("/"));
    }

    // A file name with markup in the run's report is shown as it is.
    void runReportNameIsPlainText() {
        const std::string hostile = "<h1><font color=red>C: FORMATTED";
        testsupport::TempFolder folder;
        ui::qt::MainWindow& window = makeWindow();
        // "~<h1><font color=red>c: formatted" is taken, so the first rename fails.
        showFolder(window, folder, {hostile, "~<h1><font color=red>c: formatted"});
        // Selects only the file whose name holds markup, so the run reports just that one.
        for (std::int16_t index = 0; index < window.File1->count(); ++index) {
            window.File1->setSelected(index, window.File1->name(index) == hostile);
        }
        recorder_.realMessageBoxes = true;

        window.presenter().Command1Click(0);

        QCOMPARE(shownBoxes_.size(), std::size_t{1});
        QCOMPARE(shownBoxes_.front().boxFormat, Qt::PlainText);
        QCOMPARE(shownBoxes_.front().labelFormat, Qt::PlainText);
        // The shown label holds exactly the recorded message, markup and all.
        QCOMPARE(shownBoxes_.front().labelText, recorder_.messages.front().text);
        QVERIFY2(shownBoxes_.front().labelText.contains(
                     QString::fromStdString(hostile + " → <h1><font color=red>c: formatted")),
                 qPrintable(shownBoxes_.front().labelText));
    }

    // A path access error, unlike an unavailable drive, shows no message and leaves Drive1 on the
    // chosen entry, while Dir1 and File1 stay on the folder.
    void otherDriveFailureIsSilent() {
        testsupport::TempFolder folder;
        ui::qt::MainWindow& window = makeWindow();
        showFolder(window, folder, {"one.txt"});
        const int locked = window.Drive1->findText(QStringLiteral("/media/Locked"));
        QVERIFY(locked >= 0);
        window.Drive1->setCurrentIndex(locked);
        QVERIFY(recorder_.messages.empty());
        QCOMPARE(window.Drive1->currentIndex(), locked);
        QCOMPARE(window.Dir1->path(), folder.path());
        QCOMPARE(int{window.File1->count()}, 1);
    }

    void mapNetworkDriveRereadsTheDrives() {
        ui::qt::MainWindow& window = makeWindow();
        const int before = window.Drive1->count();
        // Adds a mount while the dialog would be open; once the service returns, the window must
        // read the drives again to list it.
        recorder_.duringNetworkDialog = [this] {
            source_->add("/run/user/0/gvfs/sftp:host=example");
        };
        QTest::mouseClick(window.Command2, Qt::LeftButton);
        QCOMPARE(recorder_.networkDialogs, 1);
        QCOMPARE(window.Drive1->count(), before + 1);
        QVERIFY(window.Drive1->findText(QStringLiteral("/run/user/0/gvfs/sftp:host=example")) >= 0);
        // Cancelled or failed, the drives are read again all the same.
        recorder_.duringNetworkDialog = [this] { source_->entries.pop_back(); };
        QTest::mouseClick(window.Command2, Qt::LeftButton);
        // After the entry is removed during the second dialog, the list is back to its first size.
        QCOMPARE(window.Drive1->count(), before);
    }

    void aboutButton() {
        ui::qt::MainWindow& window = makeWindow();
        QTest::mouseClick(window.Command3, Qt::LeftButton);
        QCOMPARE(recorder_.aboutWindows, 1);
    }

    // Exit hides the window and asks the endProcess service once to end the process.
    void exitButton() {
        ui::qt::MainWindow& window = makeWindow();
        showActive(window);
        QTest::mouseClick(window.Command1[2], Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(recorder_.processEnds, 1);
    }

    // A disabled Drive1 is what a run leaves during its yields, and that alone is enough for the
    // close to be refused.
    void closeRefusedWhileDrive1Disabled() {
        ui::qt::MainWindow& window = makeWindow();
        showActive(window);
        window.Drive1->setEnabled(false);
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        window.Drive1->setEnabled(true);
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
    }

    void meterDrawsTheTextWhiteUnderTheBar() {
        ui::qt::MainWindow& window = makeWindow();
        const QColor background = window.Picture1->palette().color(QPalette::Window);
        // Counts the pixels of the percentage's rectangle that pass `test`.
        // The meter paints at most once per frame: wait for a held-back paint before grabbing.
        const auto waitForPaint = [&] {
            // Polls for up to a second until no held-back paint is pending, and returns false on
            // timeout.
            return QTest::qWaitFor([&] { return !window.Picture1->paintPending(); }, 1000);
        };
        const auto countPixels = [&](const std::function<bool(const QColor&)>& test) {
            const QImage image = window.Picture1->grab().toImage();
            // The percentage label's rectangle, shrunk by 2 pixels left and right and 1 pixel top
            // and bottom to keep clear of its edges.
            const QRect text = window.Lbl_ProcNum->geometry().adjusted(2, 1, -2, -1);
            int count = 0;
            for (int y = text.top(); y <= text.bottom(); ++y) {
                for (int x = text.left(); x <= text.right(); ++x) {
                    count += test(image.pixelColor(x, y)) ? 1 : 0;
                }
            }
            return count;
        };
        const auto isText = [&](const QColor& c) { return c != background; };
        // Under the bar, the background gives the fill colour ORed with its inverse (red stays
        // low); the text, drawn in the fill colour, comes out light.
        const auto isLightUnderBar = [](const QColor& c) { return c.red() >= 0x60; };

        window.setProgressCaption("100%");
        // An empty bar: the text lies on the bare background, so every pixel that is not
        // background belongs to the text.
        window.setProgressBarWidth(0.0f);
        QVERIFY(waitForPaint());
        const int textPixels = countPixels(isText);
        QVERIFY(textPixels > 0);

        // 2925 twips are 195 pixels, a full bar.
        window.setProgressBarWidth(2925.0f);
        QCOMPARE(window.Progress1->width(), 195);
        QVERIFY(waitForPaint());
        // Painted over, the text's stronger pixels turn light (a plain fill would leave none).
        const int lightPixels = countPixels(isLightUnderBar);
        // Between a quarter of the text's pixels and all of them must turn light; antialiased
        // edges may stay dark.
        QVERIFY2(lightPixels > textPixels / 4 && lightPixels <= textPixels,
                 qPrintable(QStringLiteral("%1 of %2").arg(lightPixels).arg(textPixels)));
        // A third of the meter: 975 twips are 65 pixels.
        window.setProgressBarWidth(975.0f);
        QCOMPARE(window.Progress1->width(), 65);
        // The border is 2925 twips wide, so 975 is a third of it.
        QCOMPARE(window.progressBorderWidth(), 2925.0);
    }

    // The meter's pixels take only the colours its parts are drawn in: the background, the
    // percentage in the fill colour, the bar (the fill colour OR the inverse of the background),
    // the percentage under the bar (white) and the black outline. Nothing in between.
    void meterPixelsTakeOnlyItsColours_data() {
        // Bar widths in twips with their captions; 1462.5 twips is 97.5 pixels, a bar edge
        // crossing the text.
        QTest::addColumn<float>("barTwips");
        QTest::addColumn<QString>("caption");
        QTest::newRow("empty") << 0.0f << "0%";
        QTest::newRow("a third") << 975.0f << "33%";
        QTest::newRow("half, across the text") << 1462.5f << "50%";
        QTest::newRow("two thirds") << 1950.0f << "66%";
        QTest::newRow("full") << 2925.0f << "100%";
    }

    void meterPixelsTakeOnlyItsColours() {
        QFETCH(float, barTwips);
        QFETCH(QString, caption);
        ui::qt::MainWindow& window = makeWindow();
        window.setProgressBarWidth(barTwips);
        window.setProgressCaption(caption.toStdString());
        // Waits until the held-back paint is done, so the grab shows the final bar and caption.
        QTRY_VERIFY(!window.Picture1->paintPending());
        const QImage image = window.Picture1->grab().toImage();

        const QColor background = window.Picture1->palette().color(QPalette::Window);
        const QColor fill(0x12, 0x46, 0x85);
        // Each channel is the fill ORed with the inverse of the background: for a background red
        // of 0xF0, 0x12 | 0x0F gives 0x1F.
        const QColor bar(fill.red() | (255 - background.red()),
                         fill.green() | (255 - background.green()),
                         fill.blue() | (255 - background.blue()));
        const QList<QColor> allowed{background, fill, bar, QColor(Qt::white), QColor(Qt::black)};
        QMap<QString, int> others;
        int textPixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Any pixel outside the five colours is counted by its name for the failure
                // message.
                if (!allowed.contains(pixel)) {
                    ++others[pixel.name()];
                }
                // Fill or white pixels are taken as the percentage's text; at least one must
                // exist.
                textPixels += pixel == fill || (pixel == QColor(Qt::white)) ? 1 : 0;
            }
        }
        QVERIFY2(
            others.isEmpty(),
            qPrintable(
                QStringLiteral("other colours: %1").arg(QStringList(others.keys()).join(u' '))));
        QVERIFY(textPixels > 0);
    }

    void bannerIsGrey() {
        ui::qt::MainWindow& window = makeWindow();
        const QImage image = window.grab().toImage();
        // Left of the title and right of the version label, nothing but the band.
        QCOMPARE(image.pixelColor(5, 5), QColor(0x80, 0x80, 0x80));
        QCOMPARE(image.pixelColor(380, 50), QColor(0x80, 0x80, 0x80));
        QCOMPARE(image.pixelColor(5, 60), window.palette().color(QPalette::Button));
    }

    void outlineIsBlack() {
        ui::qt::MainWindow& window = makeWindow();
        const QImage image = window.Picture1->grab().toImage();
        const int right = window.ProgBorder->width() - 1;
        const int bottom = window.ProgBorder->height() - 1;
        QCOMPARE(image.pixelColor(0, 5), QColor(Qt::black));
        QCOMPARE(image.pixelColor(right, 5), QColor(Qt::black));
        QCOMPARE(image.pixelColor(100, 0), QColor(Qt::black));
        QCOMPARE(image.pixelColor(100, bottom), QColor(Qt::black));
        // Two pixels below the border's bottom edge the black stops, so the outline is no deeper
        // than the border.
        QVERIFY(image.pixelColor(100, bottom + 2) != QColor(Qt::black));
    }

    // A run changes the meter after every entry and runs the event loop about once a
    // millisecond; the meter must still paint no more than about once per 16 ms frame.
    void meterPaintsAtMostOncePerFrame() {
        ui::qt::MainWindow& window = makeWindow();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                paints += event->type() == QEvent::Paint ? 1 : 0;
                return false;
            }
        } counter;
        // Counts the paints of the percentage label only.
        window.Picture1->Lbl_ProcNum->installEventFilter(&counter);
        QElapsedTimer elapsed;
        elapsed.start();
        // 2926 steps, each moving the bar and the caption and running pending events once.
        for (int step = 0; step <= 2925; ++step) {
            window.setProgressBarWidth(static_cast<float>(step));
            // Integer percentages: step 1462 gives 49%, step 2925 gives 100%.
            window.setProgressCaption(std::to_string(step * 100 / 2925) + "%");
            QCoreApplication::processEvents();
        }
        // Waits for the last held-back paint, then runs the events once more so it is counted.
        QVERIFY(QTest::qWaitFor([&] { return !window.Picture1->paintPending(); }, 1000));
        QCoreApplication::processEvents();
        // Frames of 16 ms in the elapsed time, plus two: 500 ms allows 33 paints.
        const qint64 frames = elapsed.elapsed() / 16 + 2;
        QVERIFY2(
            counter.paints >= 1 && counter.paints <= frames,
            qPrintable(QStringLiteral("%1 paints, at most %2").arg(counter.paints).arg(frames)));
        QCOMPARE(window.Picture1->Lbl_ProcNum->text(), QStringLiteral("100%"));
    }

    // On a slow file system every file's percentage is painted before the next file is renamed.
    void meterPaintsAfterEveryFileOfASlowRun_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("renameMilliseconds");
        // Files and the pause per file; more files get shorter pauses.
        QTest::newRow("4 files, 100 ms each") << 4 << 100;
        QTest::newRow("10 files, 30 ms each") << 10 << 30;
        QTest::newRow("20 files, 20 ms each") << 20 << 20;
    }

    void meterPaintsAfterEveryFileOfASlowRun() {
        QFETCH(int, files);
        QFETCH(int, renameMilliseconds);
        testsupport::TempFolder folder;
        // Built from services() directly, on the stack, so cleanup does not destroy it.
        SlowMainWindow window(services(), std::chrono::milliseconds(renameMilliseconds));
        window.yieldThrottle().setInterval(std::chrono::nanoseconds(0));
        std::vector<std::string> names;
        for (int file = 0; file < files; ++file) {
            names.push_back("File" + std::to_string(file) + ".TXT");
        }
        showFolder(window, folder, names);
        // Ticking selects every file, so the run renames all of them.
        core::SetCheck1Value(window, window.state(), 1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A previous run's end on the meter.
        window.setProgressCaption("100%");
        QTRY_VERIFY(!window.Picture1->paintPending());

        // Installed after the previous caption has been painted, so only the run's paints are
        // recorded.
        PaintedCaptions captions;
        window.Lbl_ProcNum->installEventFilter(&captions);
        window.presenter().Command1Click(0);

        QStringList expected;
        for (int done = 1; done <= files; ++done) {
            // One caption per finished file, done * 100 / files: 4 files give 25%, 50%, 75% and
            // 100%.
            expected << QStringLiteral("%1%").arg(done * 100 / files);
        }
        QStringList seen;  // each caption painted during the run, once
        for (const QString& caption : captions.painted) {
            // Repaints of one caption count once; a skipped percentage would show as a gap.
            if (seen.isEmpty() || seen.last() != caption) {
                seen << caption;
            }
        }
        if (!seen.isEmpty() && seen.first() == QStringLiteral("0%")) {
            seen.removeFirst();  // the run's start
        }
        QCOMPARE(seen, expected);
        // The first entry shows the files were actually renamed to lower case.
        QCOMPARE(folder.entries().front(), std::string("file0.txt"));
    }

    void yieldRunsTheEventLoopAtMostOnceAnInterval() {
        ui::qt::MainWindow& window = makeWindow();
        // With an hour's interval, only the first yield may run the event loop.
        window.yieldThrottle().setInterval(std::chrono::hours(1));
        const long long before = window.yieldThrottle().rounds();
        int timerRuns = 0;
        // Queued before the yields; it runs on whichever round comes first.
        QTimer::singleShot(0, &window, [&] { ++timerRuns; });
        for (int i = 0; i < 32767; ++i) {
            window.yield();
        }
        // The first yield after a pause runs the events; within the hour no other one does.
        QVERIFY(window.yieldThrottle().rounds() - before <= 1);
        window.yieldThrottle().setInterval(std::chrono::nanoseconds(0));
        const long long rounds = window.yieldThrottle().rounds();
        for (int i = 0; i < 100; ++i) {
            window.yield();
        }
        // At interval zero each of the 100 yields runs one round.
        QCOMPARE(window.yieldThrottle().rounds() - rounds, 100LL);
        // The timer ran exactly once, in one of those rounds.
        QCOMPARE(timerRuns, 1);
    }
};

// Creates the application and runs every private slot in declaration order; the moc include is
// needed because Q_OBJECT classes are defined in this source file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
