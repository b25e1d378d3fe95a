/*
 * Checks the about dialog against the designed table from forms::aboutForm(), covering window
 * flags, fixed size, each control's container, place, size and caption, then stacking, colours,
 * fonts, focus, and how the link, button and keys behave. Most tests build an AboutWindow directly
 * under a stack-allocated owner with a do-nothing website opener. Tests that need the real modal
 * loop go through whileModal, which queues their checks on a zero-delay timer before calling
 * AboutWindow::showModal, so the checks run while the window is the active modal widget. Table
 * coordinates are in twips and pass through px before any comparison.
 */
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <string_view>

#include "core/version_label.h"
#include "filecase_version.h"
#include "forms/about_form.h"
#include "ui/qt/about_window.h"
#include "ui/qt/maker_website.h"
#include "ui/qt/program_icon.h"

using ui::qt::AboutWindow;

namespace {

// Converts twips to pixels at 15 twips per pixel, rounding to nearest. For example, 4590 twips
// gives 306 and 2460 gives 164, which is the 306 x 164 size windowSettings expects.
int px(int twips) {
    return qRound(twips / 15.0);
}

// Uses the view's explicit length rather than a terminating null, so a view into a larger string
// converts only its own bytes, decoded as UTF-8.
QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The caption the version label holds after loading: its fixed prefix followed by the build's
// version string. Both layout and versionAppendedOncePerOpening compare against this.
QString expectedVersionLabel() {
    return QStringLiteral("版本：") + QString::fromLatin1(filecase::kFileVersion);
}

// Runs `whileOpen` inside the about window's modal loop, then closes the window if it is still
// open, so a failed check never leaves the test hanging in exec().
void whileModal(QWidget* owner, ui::qt::OpenWebsite opener,
                const std::function<void(AboutWindow*)>& whileOpen) {
    // A zero-delay timer fires only once showModal's event loop is running, so the active modal
    // widget is then the about window. Capturing whileOpen by reference is sound because the timer
    // fires inside showModal, before this function returns.
    QTimer::singleShot(0, owner, [&whileOpen] {
        // If some other widget is modal, qobject_cast yields null and whileOpen is skipped; the
        // caller's later comparisons then fail on their untouched locals instead of crashing.
        auto* window = qobject_cast<AboutWindow*>(QApplication::activeModalWidget());
        if (window != nullptr) {
            whileOpen(window);
        }
        // Asked again because whileOpen may already have closed the window; only a window that is
        // still modal is closed, so showModal can return.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    // Returns only after the window has closed, so values captured by whileOpen are ready for the
    // caller's checks.
    AboutWindow::showModal(owner, std::move(opener));
}

}  // namespace

// Each private slot is one test run by QTEST_MAIN; a slot ending in _data supplies rows to the
// slot of the same name, which reads them with QFETCH.
class AboutWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowSettings();
    void noIconWhateverTheOwnerHas();
    void layout_data();
    void layout();
    void stacking();
    void colours();
    void fonts();
    void onlyTheButtonTakesTheFocus();
    void versionAppendedOncePerOpening();
    void modalAndCentredOverTheOwner();
    void underlineFollowsTheMouse();
    void linkPress_data();
    void linkPress();
    void enterClosesWhereverTheFocusIs();
    void escapeDoesNotClose();
    void closeBoxClosesLikeTheButton();
    void buttonClickCloses();
};

void AboutWindowTest::windowSettings() {
    QWidget owner;
    AboutWindow window(&owner, [] {});
    QCOMPARE(window.objectName(), QStringLiteral("aboutfrm"));
    QCOMPARE(window.windowTitle(), QStringLiteral("关于"));
    const Qt::WindowFlags flags = window.windowFlags();
    // Masking with WindowType_Mask isolates the window type from the hint bits, so the comparison
    // is with Dialog alone.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Fixed client area of 4590 x 2460 twips.
    QCOMPARE(window.minimumSize(), QSize(px(4590), px(2460)));
    // Equal minimum and maximum sizes leave the user no way to resize the window.
    QCOMPARE(window.maximumSize(), QSize(px(4590), px(2460)));
    // The literal size is px(4590) by px(2460), i.e. 306 by 164, which guards against a change in
    // the conversion itself.
    QCOMPARE(window.size(), QSize(306, 164));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(255, 255, 255));
    QVERIFY(window.autoFillBackground());
    // Owned by the main window, so it is no task bar entry of its own.
    QCOMPARE(window.parentWidget(), &owner);
    QCOMPARE(window.font().family(), QStringLiteral("宋体"));
    QCOMPARE(window.font().pointSize(), 9);
    QVERIFY(!window.font().bold());
}

// A fixed dialog border has no icon and no minimize, maximize or help box, even when its owner,
// the main window, has an icon: a window without an icon of its own would show its owner's.
void AboutWindowTest::noIconWhateverTheOwnerHas() {
    QWidget owner;
    // Gives the owner a real icon, so a window falling back to its owner's icon would fail the
    // next check on the about window.
    owner.setWindowIcon(ui::qt::programIcon());
    QVERIFY(!owner.windowIcon().isNull());
    AboutWindow window(&owner, [] {});
    QVERIFY(window.windowIcon().isNull());
    const Qt::WindowFlags flags = window.windowFlags();
    // WindowMinMaxButtonsHint covers both boxes, so either one appearing fails this check.
    QVERIFY(!flags.testFlag(Qt::WindowMinMaxButtonsHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
}

// Every row of the table, built: in its container, at its place, with its caption.
void AboutWindowTest::layout_data() {
    // One row per table control, in table order and named after the control, so a failure report
    // names the control at fault.
    QTest::addColumn<int>("row");
    const forms::Window& form = forms::aboutForm();
    for (std::size_t row = 0; row < form.controls.size(); ++row) {
        // The name is copied into a std::string because a string_view need not end in a null, and
        // newRow needs a null-terminated string.
        QTest::newRow(std::string(form.controls[row].name).c_str()) << static_cast<int>(row);
    }
}

void AboutWindowTest::layout() {
    QFETCH(int, row);
    const forms::Window& form = forms::aboutForm();
    const forms::Control& designed = form.controls[static_cast<std::size_t>(row)];

    QWidget owner;
    AboutWindow window(&owner, [] {});
    // Looked up by object name; null means the window never built a widget with the table's name.
    auto* control = window.findChild<QWidget*>(fromView(designed.name));
    QVERIFY(control != nullptr);
    // An empty container in the table means the control sits on the window itself, whose object
    // name is the form's name.
    QCOMPARE(control->parentWidget()->objectName(),
             fromView(designed.container.empty() ? form.name : designed.container));
    QCOMPARE(control->pos(), QPoint(px(designed.left), px(designed.top)));
    // The load handler appends the version to the version label.
    const QString caption =
        control == window.Label3 ? expectedVersionLabel() : fromView(designed.caption);
    if (designed.look.autoSize) {
        // An auto-size label is exactly as large as its caption in its font.
        auto* label = qobject_cast<QLabel*>(control);
        QVERIFY(label != nullptr);
        // For an auto-size label the designed width and height are not checked; its size must
        // instead equal what its current text needs in its font.
        QCOMPARE(label->size(), label->sizeHint());
        QCOMPARE(label->text(), caption);
    } else {
        QCOMPARE(control->size(), QSize(px(designed.width), px(designed.height)));
    }
    // Only buttons and auto-size labels have their text compared; a fixed-size label's caption is
    // not checked here.
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), caption);
    }
}

// Per container, its controls in the table's order: an earlier row lies above a later one.
void AboutWindowTest::stacking() {
    QWidget owner;
    AboutWindow window(&owner, [] {});
    // Top of the stack first, per container; Qt keeps the topmost child last.
    auto order = [](QWidget* container) {
        QStringList names;
        for (QObject* child : container->children()) {
            if (child->isWidgetType()) {
                // Prepending reverses Qt's child order, so the list starts with the topmost
                // widget, matching the table's first row.
                names.prepend(child->objectName());
            }
        }
        return names;
    };
    const forms::Window& form = forms::aboutForm();
    // Gathers, in table order, the controls whose container equals the argument. The empty string
    // selects the controls placed directly on the window.
    const auto designedIn = [&form](std::string_view container) {
        QStringList names;
        for (const forms::Control& control : form.controls) {
            if (control.container == container) {
                names << fromView(control.name);
            }
        }
        return names;
    };
    QCOMPARE(order(window.Frame1), designedIn("Frame1"));
    const QStringList onWindow = order(&window);
    const QStringList expected = designedIn("");
    QStringList designed;
    // The window can hold child widgets the table does not list. Filtering to the table's names
    // while keeping stacking order compares only the designed controls.
    for (const QString& name : onWindow) {
        if (expected.contains(name)) {
            designed << name;
        }
    }
    QCOMPARE(designed, expected);
}

void AboutWindowTest::colours() {
    QWidget owner;
    AboutWindow window(&owner, [] {});
    // The banner frame fills its own grey background and has no border, so the coloured title
    // labels sit on flat grey.
    QCOMPARE(window.Frame1->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
    QVERIFY(window.Frame1->autoFillBackground());
    QCOMPARE(window.Frame1->frameShape(), QFrame::NoFrame);
    QCOMPARE(window.Label3->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    QCOMPARE(window.Lbl_Title[0]->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    QCOMPARE(window.Lbl_Title[1]->palette().color(QPalette::WindowText), QColor(0xFF, 0x80, 0x80));
    QCOMPARE(window.visitsite->palette().color(QPalette::WindowText), QColor(0, 0, 0xE0));
    QCOMPARE(window.Lbl_CopyRight->palette().color(QPalette::WindowText),
             QApplication::palette().color(QPalette::WindowText));
    // Every label is transparent: it paints only its text.
    for (QLabel* label : window.findChildren<QLabel*>()) {
        QVERIFY2(!label->autoFillBackground(), qPrintable(label->objectName()));
    }
}

void AboutWindowTest::fonts() {
    QWidget owner;
    AboutWindow window(&owner, [] {});
    // Lbl_Title is iterable and holds the title labels; each must share the same italic, non-bold
    // font at 15 points.
    for (QLabel* title : window.Lbl_Title) {
        QCOMPARE(title->font().family(), QStringLiteral("宋体"));
        QCOMPARE(title->font().pointSize(), 15);
        QVERIFY(title->font().italic());
        QVERIFY(!title->font().bold());
    }
    const QFont link = window.visitsite->font();
    QCOMPARE(link.family(), QStringLiteral("Times New Roman"));
    QCOMPARE(link.pointSize(), 9);
    // The link starts without an underline; underlineFollowsTheMouse checks that hovering adds
    // one.
    QVERIFY(!link.underline());
    QVERIFY(!link.bold());
    QCOMPARE(window.visitsite->toolTip(), QStringLiteral("访问Pelmarch官方网站"));
    // BitmapCursor means a cursor built from an image rather than a standard shape; its hot spot
    // sits 5 pixels in from the left edge at the top.
    QCOMPARE(window.visitsite->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(window.visitsite->cursor().hotSpot(), QPoint(5, 0));
    QCOMPARE(window.Label3->font().family(), QStringLiteral("宋体"));
    QCOMPARE(window.Lbl_CopyRight->font().pointSize(), 9);
}

void AboutWindowTest::onlyTheButtonTakesTheFocus() {
    QWidget owner;
    owner.show();
    QString focused;
    bool isDefault = false;
    QStringList focusable;
    whileModal(
        &owner, [] {},
        [&](AboutWindow* window) {
            // If the window never becomes active, focused stays empty and the comparison after the
            // loop fails.
            if (QTest::qWaitForWindowActive(window)) {
                if (QWidget* widget = QApplication::focusWidget()) {
                    focused = widget->objectName();
                }
            }
            // Values are copied into locals here and compared only after whileModal returns and
            // the window has closed.
            isDefault = window->buttonok->isDefault();
            for (QWidget* child : window->findChildren<QWidget*>()) {
                if (child->focusPolicy() != Qt::NoFocus) {
                    focusable << child->objectName();
                }
            }
        });
    QCOMPARE(focused, QStringLiteral("buttonok"));
    QVERIFY(isDefault);
    // Exactly one child may accept focus; any other widget with a focus policy would be added to
    // the list and fail this comparison.
    QCOMPARE(focusable, QStringList{QStringLiteral("buttonok")});
}

void AboutWindowTest::versionAppendedOncePerOpening() {
    // Confirms the version string equals the formatted label built from major, minor and revision
    // with an empty prefix, so the caption checks rely on one agreed string.
    QCOMPARE(std::string(filecase::kFileVersion),
             core::FormatVersionLabel("", filecase::kVersionMajor, filecase::kVersionMinor,
                                      filecase::kVersionRevision));
    QWidget owner;
    owner.show();
    // Three openings in a row: each must show the prefix plus the version exactly once, never a
    // version appended onto text left from an earlier opening.
    for (int opening = 0; opening < 3; ++opening) {
        QString seen;
        whileModal(
            &owner, [] {}, [&](AboutWindow* window) { seen = window->Label3->text(); });
        QCOMPARE(seen, expectedVersionLabel());
    }
    // Every window was discarded when it closed.
    QCOMPARE(owner.findChildren<AboutWindow*>().size(), 0);
}

void AboutWindowTest::modalAndCentredOverTheOwner() {
    QMainWindow owner;
    auto* ownerButton = new QPushButton(QStringLiteral("owner"), &owner);
    owner.setCentralWidget(ownerButton);
    int ownerClicks = 0;
    connect(ownerButton, &QPushButton::clicked, [&ownerClicks] { ++ownerClicks; });
    // A fixed geometry gives the owner a known centre for the centring check at the end.
    owner.setGeometry(120, 90, 387, 428);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    // A click on the owner through the window system, as a user's click arrives.
    auto clickOwner = [&owner, ownerButton] {
        // Clicking through the owner's window handle sends the event along the window-system path
        // that modality blocks; clicking the widget directly would skip that path.
        QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {},
                          ownerButton->mapTo(&owner, ownerButton->rect().center()));
    };

    bool modal = false;
    bool isActiveModal = false;
    QPoint centre;
    QWidget* parent = nullptr;
    whileModal(
        &owner, [] {},
        [&](AboutWindow* window) {
            modal = window->isModal() && window->windowModality() == Qt::ApplicationModal;
            isActiveModal = QApplication::activeModalWidget() == window;
            centre = window->geometry().center();
            parent = window->parentWidget();
            // Clicks the owner while the dialog is modal; the counter must not move.
            clickOwner();
        });
    QVERIFY(modal);
    QVERIFY(isActiveModal);
    QCOMPARE(parent, &owner);
    // While the about window was open the owner took no input; afterwards it does again.
    QCOMPARE(ownerClicks, 0);
    // With the dialog closed, the same click reaches the owner's button once.
    clickOwner();
    QCOMPARE(ownerClicks, 1);

    const QPoint ownerCentre = owner.geometry().center();
    // Allows up to 2 pixels of combined x and y difference between the two centres, for rounding
    // when sizes are odd.
    QVERIFY2((centre - ownerCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("window centre %1,%2, owner centre %3,%4")
                            .arg(centre.x())
                            .arg(centre.y())
                            .arg(ownerCentre.x())
                            .arg(ownerCentre.y())));
}

void AboutWindowTest::underlineFollowsTheMouse() {
    QWidget owner;
    AboutWindow window(&owner, [] {});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLabel* link = window.visitsite;
    auto underlined = [link] { return link->font().underline(); };

    // A point of the bare white background: right of the link, above the button.
    const QPoint bare(window.width() - 5, window.buttonok->y() - 5);
    // Confirms the chosen point hits no child, so moving there is a move over the window's own
    // background.
    QCOMPARE(window.childAt(bare), nullptr);

    QVERIFY(!underlined());
    // Entering the link switches its font to underlined.
    QTest::mouseMove(link, QPoint(2, 2));
    QVERIFY(underlined());
    // Straight onto the button, the copyright notice and the banner: no change.
    QTest::mouseMove(window.buttonok, QPoint(5, 5));
    QVERIFY(underlined());
    QTest::mouseMove(window.Lbl_CopyRight, QPoint(2, 2));
    QVERIFY(underlined());
    QTest::mouseMove(window.Frame1, QPoint(2, window.Frame1->height() - 3));
    QVERIFY(underlined());
    QTest::mouseMove(window.Lbl_Title[0], QPoint(3, 3));
    QVERIFY(underlined());
    // Over the bare background it goes off, and stays off over the other controls.
    QTest::mouseMove(&window, bare);
    QVERIFY(!underlined());
    QTest::mouseMove(window.buttonok, QPoint(6, 6));
    QVERIFY(!underlined());
    // On again over the link, however often.
    QTest::mouseMove(link, QPoint(4, 3));
    // Two moves in a row over the link must still leave it underlined, not toggle it off again.
    QTest::mouseMove(link, QPoint(5, 3));
    QVERIFY(underlined());
    // A point near the bottom-left corner, also expected to be bare background, turns the
    // underline off again.
    QTest::mouseMove(&window, QPoint(3, window.height() - 3));
    QVERIFY(!underlined());
}

void AboutWindowTest::linkPress_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // opened is how many times one press calls the website opener: 1 for the left button whatever
    // the modifiers, 0 for the right and middle buttons.
    QTest::addColumn<int>("opened");
    QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers() << 1;
    QTest::newRow("left with Shift")
        << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1;
    QTest::newRow("left with Ctrl")
        << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << 1;
    QTest::newRow("right") << Qt::RightButton << Qt::KeyboardModifiers() << 0;
    QTest::newRow("middle") << Qt::MiddleButton << Qt::KeyboardModifiers() << 0;
}

void AboutWindowTest::linkPress() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, opened);

    QWidget owner;
    int calls = 0;
    AboutWindow window(&owner, [&calls] { ++calls; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // It opens on the press, before any release.
    QTest::mousePress(window.visitsite, button, modifiers, QPoint(3, 3));
    // The count is checked straight after the press and again after the release, so opening on
    // release, or on both, fails.
    QCOMPARE(calls, opened);
    QTest::mouseRelease(window.visitsite, button, modifiers, QPoint(3, 3));
    QCOMPARE(calls, opened);
    // The window stays open, and the next press opens the site again.
    QVERIFY(window.isVisible());
    QTest::mousePress(window.visitsite, button, modifiers, QPoint(4, 4));
    // 2 * opened is 2 for the left-button rows after two presses and 0 for the others.
    QCOMPARE(calls, 2 * opened);
    // A press elsewhere on the window never opens it.
    QTest::mousePress(window.Lbl_CopyRight, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mousePress(window.Frame1, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(calls, 2 * opened);
}

void AboutWindowTest::enterClosesWhereverTheFocusIs() {
    // Covers both the main Return key and the keypad Enter key.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QWidget owner;
        owner.show();
        bool closedByKey = false;
        whileModal(
            &owner, [] {},
            [&](AboutWindow* window) {
                // Even with the focus taken away from the button, Enter presses it.
                window->setFocus();
                QTest::keyClick(window, key);
                // Read right after the key click, while the modal loop still runs; a window that
                // stayed visible fails.
                closedByKey = !window->isVisible();
            });
        QVERIFY(closedByKey);
    }
}

void AboutWindowTest::escapeDoesNotClose() {
    QWidget owner;
    owner.show();
    bool openAfterEscape = false;
    whileModal(
        &owner, [] {},
        [&](AboutWindow* window) {
            // Escape is sent to the focused button; the window must stay open, unlike a dialog
            // that closes on Escape.
            QTest::keyClick(window->buttonok, Qt::Key_Escape);
            openAfterEscape = window->isVisible();
        });
    QVERIFY(openAfterEscape);
}

void AboutWindowTest::closeBoxClosesLikeTheButton() {
    QWidget owner;
    owner.show();
    bool closed = false;
    whileModal(
        &owner, [] {},
        [&](AboutWindow* window) {
            // The close box sends the window a close request.
            closed = window->close() && !window->isVisible();
        });
    QVERIFY(closed);
    // Once the window has closed, no modal widget may remain, meaning the modal loop ended.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void AboutWindowTest::buttonClickCloses() {
    QWidget owner;
    owner.show();
    bool closedByClick = false;
    bool closedBySpace = false;
    whileModal(
        &owner, [] {},
        [&](AboutWindow* window) {
            QTest::mouseClick(window->buttonok, Qt::LeftButton);
            closedByClick = !window->isVisible();
        });
    // A second opening checks the keyboard path: Space activates the focused button, which must
    // also close the window.
    whileModal(
        &owner, [] {},
        [&](AboutWindow* window) {
            QTest::keyClick(window->buttonok, Qt::Key_Space);
            closedBySpace = !window->isVisible();
        });
    QVERIFY(closedByClick);
    QVERIFY(closedBySpace);
}

// QTEST_MAIN creates the QApplication and runs every private slot; the moc include supplies the
// meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
