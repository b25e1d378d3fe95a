/*
 * Drives a shown FileList with synthetic mouse and key events and checks its selection, current
 * row, scrolling and its two signals: mouseReleased after each mouse release and
 * selectionChangedByKeys after a key that changes the selection. Each test gets a new list sized
 * for about ten rows, while thirty files, f100.txt to f129.txt, are written once into a shared
 * temporary folder. The perform helper turns a short script of steps into events, and selectionOf
 * turns the selection into a string of X and dot marks, so most cases are table rows of steps,
 * expected marks and current row.
 */
#include "ui/qt/file_list.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "platform/folder_listing.h"
#include "support/temp_folder.h"

using ui::qt::FileList;

namespace {

// A real folder's files, as the window's handlers list them for File1.
std::vector<std::string> listed(const std::string& folder) {
    // The error is not checked here; the tests list folders they have just made.
    std::error_code error;
    return platform::listFolderFiles(folder, error);
}

// Counts the paints of the list's viewport.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Counts each Paint event the viewport receives and returns the base filter's result, so the
    // event still reaches the viewport and is drawn as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

// One mark per entry, X for selected and a dot otherwise; with four entries and only row 2
// selected the result is "..X.". The index is std::int16_t, the type FileList uses for rows.
QString selectionOf(const FileList& list) {
    QString marks;
    for (std::int16_t i = 0; i < list.count(); ++i) {
        marks += list.isSelected(i) ? QLatin1Char('X') : QLatin1Char('.');
    }
    return marks;
}

// Adding 100 gives names of equal length: f100.txt for i = 0 up to f129.txt for i = 29.
std::string numbered(int i) {
    std::string name = "f" + std::to_string(100 + i) + ".txt";
    return name;
}

}  // namespace

class FileListTest : public QObject {
    Q_OBJECT

private:
    // Filled once by initTestCase with the thirty numbered files and shared by all tests.
    testsupport::TempFolder folder_;
    // Created in init and deleted in cleanup, so each test starts with a new visible list that
    // holds the focus.
    FileList* list_ = nullptr;

    // The files of another folder, shown from the top.
    void show(const std::string& folder) {
        // AtTop makes row 0 current with the view scrolled to the top, the starting point every
        // gesture table assumes.
        list_->showNames(listed(folder), FileList::CurrentRow::AtTop);
    }

    // Carries out steps such as "click:2", "shift:5", "ctrl:3", "ctrlshift:7", "drag:1-4",
    // "right:2", "key:Down", "key:S+End", "key:C+Up", "key:C+Space", "key:C+A".
    void perform(const QString& steps) {
        // Steps are separated by spaces; the text before the first colon picks the kind and the
        // rest is its argument, so "key:S+End" gives kind "key" and argument "S+End".
        for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString kind = step.section(QLatin1Char(':'), 0, 0);
            const QString arg = step.section(QLatin1Char(':'), 1);
            // Mouse events go to the viewport, whose coordinates rowRect uses; the centre of a
            // row's rectangle lands inside that row.
            QWidget* vp = list_->viewport();
            auto at = [this](int row) {
                return list_->rowRect(static_cast<std::int16_t>(row)).center();
            };
            if (kind == QLatin1String("click")) {
                QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, at(arg.toInt()));
            } else if (kind == QLatin1String("shift")) {
                QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, at(arg.toInt()));
            } else if (kind == QLatin1String("ctrl")) {
                QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, at(arg.toInt()));
            } else if (kind == QLatin1String("ctrlshift")) {
                QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier,
                                  at(arg.toInt()));
            } else if (kind == QLatin1String("right")) {
                QTest::mouseClick(vp, Qt::RightButton, Qt::NoModifier, at(arg.toInt()));
            } else if (kind == QLatin1String("drag")) {
                drag(arg.section(QLatin1Char('-'), 0, 0).toInt(),
                     arg.section(QLatin1Char('-'), 1, 1).toInt());
            } else if (kind == QLatin1String("key")) {
                Qt::KeyboardModifiers mods;
                QString key = arg;
                // Strips leading prefixes of a letter and a plus sign: S adds Shift and any other
                // letter adds Control. For "C+A" the loop sets Control and leaves "A"; the size
                // check stops before a one-character key could be taken as a prefix.
                while (key.size() > 2 && key.at(1) == QLatin1Char('+')) {
                    mods |= key.at(0) == QLatin1Char('S') ? Qt::ShiftModifier : Qt::ControlModifier;
                    key = key.mid(2);
                }
                // QKeySequence parses names such as "Down", "End" or "Space"; an empty sequence
                // means a key name in a table that it does not know.
                const QKeySequence sequence = QKeySequence::fromString(key);
                QVERIFY2(!sequence.isEmpty(), qPrintable(key));
                // Keys go to the list widget itself with the gathered modifiers, while mouse steps
                // go to its viewport.
                QTest::keyClick(list_, sequence[0].key(), mods);
            } else {
                // A step kind not handled above fails the test instead of being skipped.
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
            }
        }
    }

    // Presses on row from, sends one move per row up to and including row to, then releases on to.
    // For drag:2-6 the moves land on rows 3, 4, 5 and 6; for drag:8-5 the step is -1 and they land
    // on 7, 6 and 5; for drag:4-4 the step is also -1, the loop starts at 3, which equals to +
    // step, so no move is sent and only the press and release act.
    void drag(int from, int to) {
        QWidget* vp = list_->viewport();
        const QPoint start = list_->rowRect(static_cast<std::int16_t>(from)).center();
        const QPoint end = list_->rowRect(static_cast<std::int16_t>(to)).center();
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, start);
        // QTest::mouseMove sends no button state; send the move events the way a drag makes them.
        const int step = from < to ? 1 : -1;
        for (int row = from + step; row != to + step; row += step) {
            const QPoint pos = list_->rowRect(static_cast<std::int16_t>(row)).center();
            // The held left button goes in the buttons argument, with NoButton as the event's own
            // button, as a move during a real drag reports it.
            QMouseEvent move(QEvent::MouseMove, pos, vp->mapToGlobal(pos), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(vp, &move);
        }
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, end);
    }

private Q_SLOTS:
    // Sized for about ten rows, each counted as the font height plus 2 pixels, plus the frame at
    // top and bottom: a 15-pixel font and a 1-pixel frame give 10 * 17 + 2 = 172 pixels.
    // endAndPageKeysMoveAndScroll relies on the thirty files overflowing this height. Exposure is
    // awaited so that clicks and grabs meet a painted widget.
    void init() {
        list_ = new FileList;
        list_->resize(200, 10 * (list_->fontMetrics().height() + 2) + 2 * list_->frameWidth());
        list_->show();
        QVERIFY(QTest::qWaitForWindowExposed(list_));
        list_->setFocus();
    }

    void cleanup() {
        delete list_;
        list_ = nullptr;
    }

    // Runs once before all tests, so the thirty files are written a single time.
    void initTestCase() {
        for (int i = 0; i < 30; ++i) {
            folder_.writeFile(numbered(i));
        }
    }

    // showNames replaces the entries and clears the selection made on the earlier listing; rows
    // outside 0 to count - 1 read as empty and unselected, and setSelected on them changes
    // nothing.
    void showsTheNamesGivenNoneSelected() {
        QCOMPARE(list_->objectName(), QStringLiteral("File1"));
        show(folder_.path());
        list_->setSelected(3, true);
        list_->showNames({"Alpha", "zeta"});
        QCOMPARE(list_->count(), std::int16_t{2});
        QCOMPARE(list_->name(0), std::string("Alpha"));
        QCOMPARE(list_->name(1), std::string("zeta"));
        QCOMPARE(selectionOf(*list_), QStringLiteral(".."));
        // Out of range: empty name, not selected, writes ignored.
        QCOMPARE(list_->name(2), std::string());
        QCOMPARE(list_->name(-1), std::string());
        list_->setSelected(2, true);
        list_->setSelected(-1, true);
        QVERIFY(!list_->isSelected(2));
        QCOMPARE(selectionOf(*list_), QStringLiteral(".."));
    }

    // An empty list has current index -1. The click still emits mouseReleased while the Down key
    // emits nothing, so the count is 1.
    void anEmptyListTakesGesturesAndDoesNothing() {
        show(folder_.path());
        list_->showNames({});
        QCOMPARE(list_->count(), std::int16_t{0});
        QCOMPARE(list_->currentIndex(), std::int16_t{-1});
        // Gestures on an empty list do nothing and still announce the release.
        QSignalSpy released(list_, &FileList::mouseReleased);
        QTest::mouseClick(list_->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::keyClick(list_, Qt::Key_Down);
        QCOMPARE(released.count(), 1);
    }

    // Only row 7 stays selected: setSelected(4, false) clears row 4 without touching row 7.
    void setSelectedChangesOneEntryOnly() {
        show(folder_.path());
        list_->setSelected(4, true);
        list_->setSelected(7, true);
        list_->setSelected(4, false);
        QVERIFY(!list_->isSelected(4));
        QVERIFY(list_->isSelected(7));
        QCOMPARE(selectionOf(*list_).count(QLatin1Char('X')), 1);
    }

    // Each row gives the marks of the first twelve entries and the current row after the steps. A
    // plain or ctrl click sets the anchor a shift click ranges from: in "shift ranges from the
    // ctrl-clicked row" the anchor is 9, so shift:2 selects rows 2 to 9 and drops row 0. Ctrl with
    // an arrow moves only the current row, and Ctrl+Space then toggles it.
    void gestures_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expected");  // the first 12 entries
        QTest::addColumn<int>("current");
        // clang-format off
        QTest::newRow("click") << "click:3" << "...X........" << 3;
        QTest::newRow("click clears the rest") << "click:3 click:5" << ".....X......" << 5;
        QTest::newRow("shift range down") << "click:2 shift:5" << "..XXXX......" << 5;
        QTest::newRow("shift range up") << "click:6 shift:3" << "...XXXX....." << 3;
        QTest::newRow("shift keeps the anchor") << "click:4 shift:7 shift:1" << ".XXXX......." << 1;
        QTest::newRow("shift ranges from the ctrl-clicked row") << "click:0 ctrl:9 shift:2" << "..XXXXXXXX.." << 2;
        QTest::newRow("ctrl adds") << "click:1 ctrl:4 ctrl:8" << ".X..X...X..." << 8;
        QTest::newRow("ctrl toggles off") << "click:1 ctrl:4 ctrl:1" << "....X......." << 1;
        QTest::newRow("ctrl+shift adds a range") << "click:1 ctrl:5 ctrlshift:7" << ".X...XXX...." << 7;
        QTest::newRow("drag down") << "drag:2-6" << "..XXXXX....." << 6;
        QTest::newRow("drag up") << "drag:8-5" << ".....XXXX..." << 5;
        QTest::newRow("drag back over its start") << "drag:4-4" << "....X......." << 4;
        QTest::newRow("right click changes nothing") << "click:2 right:6" << "..X........." << 2;
        QTest::newRow("down") << "click:2 key:Down" << "...X........" << 3;
        QTest::newRow("up") << "click:2 key:Up key:Up" << "X..........." << 0;
        QTest::newRow("up at the top stays") << "click:0 key:Up" << "X..........." << 0;
        QTest::newRow("shift+down") << "click:2 key:S+Down key:S+Down" << "..XXX......." << 4;
        QTest::newRow("shift+up past the anchor") << "click:3 key:S+Down key:S+Up key:S+Up" << "..XX........" << 2;
        QTest::newRow("home") << "click:5 key:Home" << "X..........." << 0;
        QTest::newRow("shift+home") << "click:3 key:S+Home" << "XXXX........" << 0;
        QTest::newRow("ctrl moves focus only") << "click:1 key:C+Down key:C+Down" << ".X.........." << 3;
        QTest::newRow("ctrl+space toggles") << "click:1 key:C+Down key:C+Down key:C+Space" << ".X.X........" << 3;
        QTest::newRow("ctrl+space toggles off") << "click:1 key:C+Space" << "............" << 1;
        QTest::newRow("ctrl+a") << "click:1 key:C+A" << "XXXXXXXXXXXX" << 1;
        // clang-format on
    }

    // Apart from the Ctrl+A row, which selects all thirty, entries 12 to 29 must stay unselected,
    // so no gesture reaches beyond the rows it names.
    void gestures() {
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        QFETCH(int, current);
        show(folder_.path());
        perform(steps);
        QCOMPARE(selectionOf(*list_).left(12), expected);
        QCOMPARE(int{list_->currentIndex()}, current);
        if (!steps.contains(QLatin1String("C+A"))) {
            QCOMPARE(selectionOf(*list_).mid(12).count(QLatin1Char('X')), 0);
        }
    }

    // End selects only the last row and scrolls until its bottom is inside the viewport. The first
    // PageDown measures pageStep, the rows one page moves; with pageStep 9, Shift+PageDown moves
    // to row 18 and selects rows 9 to 18, ten rows, and PageUp returns to row 9 with only it
    // selected.
    void endAndPageKeysMoveAndScroll() {
        show(folder_.path());
        QCOMPARE(list_->topIndex(), std::int16_t{0});
        QTest::keyClick(list_, Qt::Key_End);
        QCOMPARE(list_->currentIndex(), std::int16_t{29});
        QCOMPARE(selectionOf(*list_).count(QLatin1Char('X')), 1);
        QVERIFY(list_->isSelected(29));
        QVERIFY(list_->topIndex() > 0);
        QVERIFY(list_->rowRect(29).bottom() <= list_->viewport()->height());

        QTest::keyClick(list_, Qt::Key_Home);
        QCOMPARE(list_->topIndex(), std::int16_t{0});
        QTest::keyClick(list_, Qt::Key_PageDown);
        const int pageStep = list_->currentIndex();
        QVERIFY(pageStep >= 1);
        QVERIFY(pageStep < 10);  // about one screen of ten rows
        QCOMPARE(selectionOf(*list_).count(QLatin1Char('X')), 1);
        QTest::keyClick(list_, Qt::Key_PageDown, Qt::ShiftModifier);
        QCOMPARE(int{list_->currentIndex()}, 2 * pageStep);
        // Shift+PageDown selects from the anchor (the row the first PageDown selected).
        QCOMPARE(selectionOf(*list_).count(QLatin1Char('X')), pageStep + 1);
        QVERIFY(list_->isSelected(static_cast<std::int16_t>(pageStep)));
        QVERIFY(list_->isSelected(static_cast<std::int16_t>(2 * pageStep)));
        QTest::keyClick(list_, Qt::Key_PageUp);
        QCOMPARE(int{list_->currentIndex()}, pageStep);
        QCOMPARE(selectionOf(*list_).count(QLatin1Char('X')), 1);
    }

    // seenInSlot is the first ten marks as the slot sees them, which shows the selection is
    // already updated when mouseReleased is emitted; the right click keeps the first click's
    // selection and reports the right button.
    void releaseIsAnnouncedAfterTheSelection_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("seenInSlot");
        QTest::addColumn<int>("button");
        QTest::newRow("click") << "click:3"
                               << "...X......" << static_cast<int>(Qt::LeftButton);
        QTest::newRow("shift") << "click:1 shift:4"
                               << ".XXXX....." << static_cast<int>(Qt::LeftButton);
        QTest::newRow("ctrl") << "click:1 ctrl:4"
                              << ".X..X....." << static_cast<int>(Qt::LeftButton);
        QTest::newRow("drag") << "drag:2-5"
                              << "..XXXX...." << static_cast<int>(Qt::LeftButton);
        QTest::newRow("right") << "click:2 right:7"
                               << "..X......." << static_cast<int>(Qt::RightButton);
    }

    // Each step is one mouse gesture with one release, so the expected release count is the number
    // of steps, the spaces plus one; for "click:1 shift:4" that is 2.
    void releaseIsAnnouncedAfterTheSelection() {
        QFETCH(QString, steps);
        QFETCH(QString, seenInSlot);
        QFETCH(int, button);
        show(folder_.path());
        QString seen;
        int lastButton = 0;
        int releases = 0;
        connect(list_, &FileList::mouseReleased, this, [&](Qt::MouseButton released) {
            seen = selectionOf(*list_).left(10);
            lastButton = static_cast<int>(released);
            ++releases;
        });
        perform(steps);
        QCOMPARE(seen, seenInSlot);
        QCOMPARE(lastButton, button);
        QCOMPARE(releases, steps.count(QLatin1Char(' ')) + 1);
    }

    // None of these keys emit mouseReleased, though several of them change the selection.
    void keysAnnounceNoRelease() {
        show(folder_.path());
        QSignalSpy released(list_, &FileList::mouseReleased);
        perform(QStringLiteral("key:Down key:S+End key:C+A key:C+Space"));
        QCOMPARE(released.count(), 0);
    }

    // A key that changes the selection says so once, after the change; a key that leaves it as it
    // was, a mouse gesture and a change made by the program say nothing.
    void keysAnnounceTheirChange_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("announcements");
        QTest::addColumn<QString>("seenAtTheLast");
        // "Ctrl+A twice" announces once because the second leaves every row selected. After AtTop,
        // "Space" selects the current row 0, while Space on the already selected row 0 changes
        // nothing. An empty seenAtTheLast marks a row where the slot never runs.
        QTest::newRow("Ctrl+A") << "key:C+A"
                                << "XXXXXXXXXX" << 1 << "XXXXXXXXXX";
        QTest::newRow("Ctrl+A twice") << "key:C+A key:C+A"
                                      << "XXXXXXXXXX" << 1 << "XXXXXXXXXX";
        QTest::newRow("Down") << "key:Down"
                              << ".X........" << 1 << ".X........";
        QTest::newRow("Shift+Down twice") << "click:1 key:S+Down key:S+Down"
                                          << ".XXX......" << 2 << ".XXX......";
        QTest::newRow("Shift+End then Home") << "key:S+End key:Home"
                                             << "X........." << 2 << "X.........";
        QTest::newRow("Space") << "key:Space"
                               << "X........." << 1 << "X.........";
        QTest::newRow("Space on the selected row") << "click:0 key:Space"
                                                   << "X........." << 0 << "";
        QTest::newRow("Ctrl+Down moves the focus only") << "click:0 key:C+Down key:C+Down"
                                                        << "X........." << 0 << "";
        QTest::newRow("Ctrl+Space toggles") << "click:0 key:C+Down key:C+Down key:C+Space"
                                            << "X.X......." << 1 << "X.X.......";
        QTest::newRow("Ctrl+Space toggles off") << "key:C+A key:C+Down key:C+Space"
                                                << "X.XXXXXXXX" << 2 << "X.XXXXXXXX";
        QTest::newRow("Up at the top") << "click:0 key:Up"
                                       << "X........." << 0 << "";
        QTest::newRow("mouse only") << "click:1 shift:4 ctrl:6 drag:2-5 right:7"
                                    << "..XXXX...." << 0 << "";
    }

    // The slot records the first ten marks each time it runs, so seen holds the selection after
    // the last change, not before it.
    void keysAnnounceTheirChange() {
        QFETCH(QString, steps);
        QFETCH(QString, selection);
        QFETCH(int, announcements);
        QFETCH(QString, seenAtTheLast);
        show(folder_.path());
        int heard = 0;
        QString seen;
        connect(list_, &FileList::selectionChangedByKeys, this, [&] {
            ++heard;
            seen = selectionOf(*list_).left(10);
        });
        perform(steps);
        QCOMPARE(selectionOf(*list_).left(selection.size()), selection);
        QCOMPARE(heard, announcements);
        QCOMPARE(seen, seenAtTheLast);
    }

    // setSelected and both showNames calls change the selection or the entries without emitting
    // selectionChangedByKeys.
    void programChangesAreNotAnnounced() {
        show(folder_.path());
        QSignalSpy byKeys(list_, &FileList::selectionChangedByKeys);
        list_->setSelected(2, true);
        list_->setSelected(2, false);
        list_->setSelected(5, true);
        list_->showNames(listed(folder_.path()));
        show(folder_.path());
        QCOMPARE(byKeys.count(), 0);
    }

    // While the left button is held for a drag, the selection keys leave the drag's range alone and
    // say nothing; the release then announces the selection.
    void keysDuringADragDoNothing() {
        show(folder_.path());
        QWidget* vp = list_->viewport();
        QSignalSpy byKeys(list_, &FileList::selectionChangedByKeys);
        QSignalSpy released(list_, &FileList::mouseReleased);
        const auto at = [this](int row) {
            return list_->rowRect(static_cast<std::int16_t>(row)).center();
        };
        const auto moveTo = [&](int row) {
            QMouseEvent move(QEvent::MouseMove, at(row), vp->mapToGlobal(at(row)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(vp, &move);
        };
        // The press on row 1 and the move to row 3 hold the drag's range at rows 1 to 3 while
        // Shift+End, Ctrl+A and Space arrive.
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, at(1));
        moveTo(3);
        QTest::keyClick(list_, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(list_, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(list_, Qt::Key_Space);
        QCOMPARE(selectionOf(*list_).left(10), QStringLiteral(".XXX......"));
        moveTo(4);
        // The move to row 4 and the release there extend the range to rows 1 to 4 and emit
        // mouseReleased once.
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, at(4));
        QCOMPARE(selectionOf(*list_).left(10), QStringLiteral(".XXXX....."));
        QCOMPARE(byKeys.count(), 0);
        QCOMPARE(released.count(), 1);
        // After the release the keys work again.
        QTest::keyClick(list_, Qt::Key_Down, Qt::ShiftModifier);
        // The drag left row 4 current with the anchor on row 1, so Shift+Down selects rows 1 to 5
        // and emits the first key announcement.
        QCOMPARE(selectionOf(*list_).left(10), QStringLiteral(".XXXXX...."));
        QCOMPARE(byKeys.count(), 1);
    }

    // The same folder read again keeps the current row (within the new count) and selects
    // nothing; another folder starts at its top.
    void newNamesKeepTheCurrentRowOrStartAtTheTop() {
        testsupport::TempFolder other;
        other.writeFile("a");
        other.writeFile("b");
        other.writeFile("c");
        show(other.path());
        // Rows 0 to 2 are selected and row 2, the shift-clicked one, is current.
        perform(QStringLiteral("click:0 shift:2"));
        QCOMPARE(selectionOf(*list_), QStringLiteral("XXX"));
        // A file renamed on disk keeps its old entry until the list is read again.
        QVERIFY(std::rename(other.pathOf("b").c_str(), other.pathOf("B2").c_str()) == 0);
        QCOMPARE(list_->name(1), std::string("b"));
        // Kept leaves row 2 current because three names still fit, while the selection is cleared
        // and the freshly read names replace the stored ones.
        list_->showNames(listed(other.path()), FileList::CurrentRow::Kept);
        QCOMPARE(list_->count(), std::int16_t{3});
        QCOMPARE(list_->name(1), std::string("B2"));
        QCOMPARE(selectionOf(*list_), QStringLiteral("..."));
        QCOMPARE(list_->currentIndex(), std::int16_t{2});
        // Fewer names: the current row stays within them.
        list_->showNames({"only"}, FileList::CurrentRow::Kept);
        QCOMPARE(list_->currentIndex(), std::int16_t{0});

        // After End scrolled the thirty-file list down, showing it again with AtTop resets both
        // the current row and the top row to 0.
        show(folder_.path());
        QTest::keyClick(list_, Qt::Key_End);
        QVERIFY(list_->topIndex() > 0);
        show(folder_.path());
        QCOMPARE(list_->currentIndex(), std::int16_t{0});
        QCOMPARE(list_->topIndex(), std::int16_t{0});
    }

    void namesThatAreNotUtf8KeepTheirBytesAndShowMarked() {
        testsupport::TempFolder other;
        const std::string latin1 = "caf\xE9.TXT";
        const std::string utf8 = "caf\xC3\xA9.txt";
        other.writeFile(latin1, "latin1");
        other.writeFile(utf8, "utf8");
        show(other.path());
        QCOMPARE(list_->count(), std::int16_t{2});
        // The two names may come back in either order, so the Latin-1 name's row is found before
        // comparing.
        std::int16_t latinIndex = list_->name(0) == latin1 ? 0 : 1;
        QCOMPARE(list_->name(latinIndex), latin1);
        QCOMPARE(list_->name(static_cast<std::int16_t>(1 - latinIndex)), utf8);
        // The raw name reaches the very file.
        QCOMPARE(other.readFile(list_->name(latinIndex)), std::string("latin1"));
        // The byte that is not valid UTF-8 shows as the escape text \xE9, while name still returns
        // the raw bytes that open the file; the valid UTF-8 name is decoded for display.
        QVERIFY(list_->displayText(latinIndex).contains(QStringLiteral("\\xE9")));
        QCOMPARE(list_->displayText(static_cast<std::int16_t>(1 - latinIndex)),
                 QString::fromUtf8("café.txt"));
        QVERIFY(list_->displayText(0) != list_->displayText(1));
        // The marked row paints without trouble.
        QVERIFY(!list_->viewport()->grab().isNull());
    }

    // qWait(1) lets paints pending from showing the list run before the filter is installed.
    // setSelected then only schedules a repaint: no paint arrives during the loop, and QTRY_VERIFY
    // spins the event loop until one does.
    void setSelectedDoesNotPaintAtOnce() {
        show(folder_.path());
        PaintCounter counter;
        QTest::qWait(1);
        list_->viewport()->installEventFilter(&counter);
        const int before = counter.paints;
        for (std::int16_t i = 0; i < list_->count(); ++i) {
            list_->setSelected(i, true);
        }
        QCOMPARE(counter.paints, before);
        // The change does reach the screen.
        QTRY_VERIFY(counter.paints > before);
        list_->viewport()->removeEventFilter(&counter);
    }

    // 32,807 names, 40 more than kMaxEntries, so the list keeps the first 32,767 and name(32767)
    // is empty. The six-digit counter keeps every name the same length.
    void aFullListCapsAt32767AndRepaintsAtMostOncePerFrame() {
        const int total = 32767 + 40;
        std::vector<std::string> names;
        for (int i = 0; i < total; ++i) {
            names.push_back("n" + std::to_string(100000 + i));
        }
        list_->showNames(names);
        QCOMPARE(list_->count(), FileList::kMaxEntries);
        // The first 32,767 in their order: the last 40 names are the ones left out.
        QCOMPARE(list_->name(0), names.front());
        QCOMPARE(list_->name(32766), names[32766]);
        QCOMPARE(list_->name(32767), std::string());

        // A select-all loop that yields after every entry, as the program's loops do.
        PaintCounter counter;
        list_->viewport()->installEventFilter(&counter);
        QElapsedTimer clock;
        clock.start();
        for (std::int16_t i = 0; i < list_->count(); ++i) {
            list_->setSelected(i, true);
            QCoreApplication::processEvents();
        }
        // Bounds the paint count checked below to one paint per 15 ms plus two: a 600 ms loop may
        // paint at most 42 times, far fewer than its 32,767 setSelected calls.
        const qint64 elapsed = clock.elapsed();
        list_->viewport()->removeEventFilter(&counter);
        int selected = 0;
        for (std::int16_t i = 0; i < list_->count(); ++i) {
            selected += list_->isSelected(i) ? 1 : 0;
        }
        QCOMPARE(selected, 32767);
        // Paints are bounded by frames, not by entries (one frame is 16 ms; allow for timer
        // slack).
        QVERIFY2(counter.paints <= elapsed / 15 + 2,
                 qPrintable(QStringLiteral("%1 paints in %2 ms").arg(counter.paints).arg(elapsed)));

        // End on the full list makes row 32,766 current and scrolls to the bottom, where the top
        // row's index equals the scroll bar's maximum.
        QTest::keyClick(list_, Qt::Key_End);
        QCOMPARE(list_->currentIndex(), std::int16_t{32766});
        QCOMPARE(int{list_->topIndex()}, list_->verticalScrollBar()->maximum());
    }
};

// QTEST_MAIN builds the application object and runs the private slots; the moc include supplies
// the Q_OBJECT code for the class defined in this file.
QTEST_MAIN(FileListTest)
#include "file_list_test.moc"
