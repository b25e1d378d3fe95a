/*
 * Checks what a screen reader gets from the main and about windows through QAccessible interfaces.
 * It covers each main control's role and name against the form table, file list items that track
 * focus and selection, the progress meter's value after a run, and the website link actions.
 * makeWindow builds a MainWindow over a fake volume source with one root and stub services, one of
 * which counts website opens; cleanup destroys the window after each test. showFolder fills a
 * temporary folder, opens it through the presenter and gives the file list focus before any keys
 * are sent.
 */
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "forms/about_form.h"
#include "forms/main_form.h"
#include "platform/volumes.h"
#include "support/fake_volume_source.h"
#include "support/temp_folder.h"
#include "ui/qt/about_window.h"
#include "ui/qt/drive_list.h"
#include "ui/qt/file_list.h"
#include "ui/qt/folder_list.h"
#include "ui/qt/main_window.h"
#include "ui/qt/progress_meter.h"
#include "ui/qt/soft_link_area.h"

namespace {

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Asks the form table for the accessible name of the control at the given row, using the
// MainControl value as the index into controls.
QString nameInTable(const forms::Window& form, forms::MainControl row) {
    return QString::fromStdString(
        forms::accessibleName(form, form.controls[static_cast<std::size_t>(row)]));
}

}  // namespace

// The windows as a screen reader sees them, through Qt's own accessibility interfaces. The
// announcements of changes reach only a platform with an accessibility bridge (the offscreen one
// has none, so Qt drops them): the check over the real AT-SPI bus hears those.
class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    // The fake source that the window's volumes read from; each makeWindow call replaces it.
    std::shared_ptr<testsupport::FakeVolumeSource> source_;
    // Counts calls to the openWebsite service; bannerLinkJumps resets it to 0 before it counts.
    int websiteOpens_ = 0;
    // Owns the current test's main window; cleanup resets it so no window carries over into the
    // next test.
    std::unique_ptr<ui::qt::MainWindow> window_;

    ui::qt::MainWindow& makeWindow() {
        source_ = std::make_shared<testsupport::FakeVolumeSource>();
        // A single root entry gives the window exactly one volume to list.
        source_->add("/");
        ui::qt::MainWindowServices services;
        services.volumes = std::make_shared<platform::Volumes>(source_);
        services.openWebsite = [this] { ++websiteOpens_; };
        // The message box, about, network drive and end-process services are set to do nothing, so
        // no test depends on them.
        services.messageBox = [](QWidget*, const ui::qt::Message&) {};
        services.showAbout = [](QWidget*) {};
        services.mapNetworkDrive = [](QWidget*) {};
        services.endProcess = [] {};
        window_ = std::make_unique<ui::qt::MainWindow>(services);
        window_->yieldThrottle().setInterval(std::chrono::nanoseconds(0));
        return *window_;
    }

    void showFolder(ui::qt::MainWindow& window, const testsupport::TempFolder& folder,
                    const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            folder.writeFile(name);
        }
        // openFolder must return 0 before the window is shown with the folder's files listed.
        QCOMPARE(window.presenter().openFolder(folder.path()), 0);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Key clicks in the tests go to File1, so it needs focus. QTRY_VERIFY polls until focus
        // arrives, because activation can be delivered later.
        window.File1->setFocus();
        QTRY_VERIFY(window.File1->hasFocus());
    }

    // Returns each item's accessible name in child order, for comparison with the list's own
    // display text.
    static QStringList itemNames(QAccessibleInterface* list) {
        QStringList names;
        for (int i = 0; i < list->childCount(); ++i) {
            names << list->child(i)->text(QAccessible::Name);
        }
        return names;
    }

    // Builds one character per item, X if selected and . if not; for example, "..X" means only the
    // third of three items is selected.
    static QString selectedMarks(QAccessibleInterface* list) {
        QString marks;
        for (int i = 0; i < list->childCount(); ++i) {
            marks += list->child(i)->state().selected ? QLatin1Char('X') : QLatin1Char('.');
        }
        return marks;
    }

private Q_SLOTS:
    // Runs after every test, destroying the window before the next test's makeWindow builds a new
    // one.
    void cleanup() { window_.reset(); }

    // role holds a QAccessible::Role and row a MainControl, both as int. The expected name is also
    // compared with the table's name, so widget, table and literal must all agree.
    void controlsHaveNamesAndRoles_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        using C = forms::MainControl;
        QTest::newRow("File1") << int(C::File1) << int(QAccessible::List)
                               << QStringLiteral("选择文件");
        QTest::newRow("Dir1") << int(C::Dir1) << int(QAccessible::Tree)
                              << QStringLiteral("选择目录");
        QTest::newRow("Drive1") << int(C::Drive1) << int(QAccessible::ComboBox)
                                << QStringLiteral("驱动器");
        QTest::newRow("Picture1") << int(C::Picture1) << int(QAccessible::ProgressBar)
                                  << QStringLiteral("转换进度");
        QTest::newRow("SoftLink") << int(C::SoftLink) << int(QAccessible::Link)
                                  << fromView(forms::kWebsiteToolTip);
        QTest::newRow("Command1(0)")
            << int(C::Command1_0) << int(QAccessible::Button) << QStringLiteral("->小写");
        QTest::newRow("Check1") << int(C::Check1) << int(QAccessible::CheckBox)
                                << QStringLiteral("选择全部文件");
    }

    void controlsHaveNamesAndRoles() {
        QFETCH(int, row);
        QFETCH(int, role);
        QFETCH(QString, name);
        ui::qt::MainWindow& window = makeWindow();
        const auto control = static_cast<forms::MainControl>(row);
        // The widget is found by the name the table gives that row, so a renamed control fails the
        // null check.
        QWidget* widget =
            window.findChild<QWidget*>(fromView(forms::mainForm().controls[std::size_t(row)].name));
        QVERIFY(widget != nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(iface != nullptr);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), nameInTable(forms::mainForm(), control));
        QCOMPARE(iface->text(QAccessible::Name), name);
    }

    void fileListItemsFollowSpaceAndSelectAll() {
        testsupport::TempFolder folder;
        ui::qt::MainWindow& window = makeWindow();
        showFolder(window, folder, {"ReadMe.TXT", "报告.DOCX", "b.md"});
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window.File1);
        QCOMPARE(list->childCount(), 3);
        QStringList shown;
        // The items' accessible names must match the list's display text in the same order.
        for (std::int16_t i = 0; i < window.File1->count(); ++i) {
            shown << window.File1->displayText(i);
        }
        QCOMPARE(itemNames(list), shown);
        QVERIFY(shown.contains(QStringLiteral("报告.DOCX")));
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface* item = list->child(i);
            QCOMPARE(item->role(), QAccessible::ListItem);
            QVERIFY(item->state().selectable && item->state().focusable);
            QCOMPARE(item->parent(), list);
            QCOMPARE(list->indexOfChild(item), i);
            QCOMPARE(list->child(i), item);  // made once, then kept
        }
        // Nothing is selected at first, but the first item already carries focus.
        QCOMPARE(selectedMarks(list), QStringLiteral("..."));
        QVERIFY(list->child(0)->state().focused);

        QTest::keyClick(window.File1, Qt::Key_Down);
        // Down moves both focus and selection to the second item.
        QCOMPARE(selectedMarks(list), QStringLiteral(".X."));
        QVERIFY(list->child(1)->state().focused && !list->child(0)->state().focused);

        QTest::keyClick(window.File1, Qt::Key_Down, Qt::ControlModifier);  // focus only
        QTest::keyClick(window.File1, Qt::Key_Space);
        // Ctrl+Down moves focus to the third item without selecting it; Space then selects it, and
        // the second item loses its selection, giving "..X".
        QCOMPARE(selectedMarks(list), QStringLiteral("..X"));

        QTest::keyClick(window.File1, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(selectedMarks(list), QStringLiteral("XXX"));
        // Ctrl+A selects all three, and the count label shows 3.
        QCOMPARE(window.Mess2->text(), QStringLiteral("3"));
    }

    void fileListAnnouncesMouseAndProgramChanges() {
        testsupport::TempFolder folder;
        ui::qt::MainWindow& window = makeWindow();
        showFolder(window, folder, {"a.TXT", "b.TXT", "c.TXT"});
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window.File1);
        // Clicks the centre of the third row's rectangle in viewport coordinates, selecting only
        // that row.
        QTest::mouseClick(window.File1->viewport(), Qt::LeftButton, {},
                          window.File1->rowRect(2).center());
        QCOMPARE(selectedMarks(list), QStringLiteral("..X"));

        // The select-all box selects through the program.
        QTest::mouseClick(window.Check1, Qt::LeftButton);
        QCOMPARE(selectedMarks(list), QStringLiteral("XXX"));

        // Other names: the entries read the new ones.
        window.File1->showNames({"x", "y"});
        QCOMPARE(list->childCount(), 2);
        QCOMPARE(itemNames(list), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
        QVERIFY(!list->child(2));
    }

    void aFullListMakesItemsOnlyWhenAsked() {
        ui::qt::MainWindow& window = makeWindow();
        std::vector<std::string> names;
        for (int i = 0; i < ui::qt::FileList::kMaxEntries; ++i) {
            names.push_back("file" + std::to_string(i) + ".TXT");
        }
        window.File1->showNames(std::move(names));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window.File1);
        // The list is filled to FileList::kMaxEntries, so this count also pins that limit at
        // 32767; the last index is therefore 32766.
        QCOMPARE(list->childCount(), 32767);
        QCOMPARE(list->child(32766)->text(QAccessible::Name), QStringLiteral("file32766.TXT"));
        // The select-all box changes every entry; each reads as selected.
        window.show();
        // The window is shown first so the mouse click reaches the check box.
        QTest::mouseClick(window.Check1, Qt::LeftButton);
        QVERIFY(list->child(32766)->state().selected);
    }

    void meterAnswersWithItsValueAfterARun() {
        testsupport::TempFolder folder;
        ui::qt::MainWindow& window = makeWindow();
        showFolder(window, folder, {"A.TXT", "B.TXT"});
        QAccessibleInterface* meter = QAccessible::queryAccessibleInterface(window.Picture1);
        QAccessibleValueInterface* value = meter->valueInterface();
        QVERIFY(value != nullptr);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), 100);
        QCOMPARE(value->currentValue().toInt(), 0);
        QCOMPARE(meter->text(QAccessible::Value), QStringLiteral("0%"));

        QTest::keyClick(window.File1, Qt::Key_A, Qt::ControlModifier);
        QTest::mouseClick(window.Command1[0], Qt::LeftButton);
        // Select-all followed by the first command button renames both files to lower case: A.TXT
        // becomes a.txt and B.TXT becomes b.txt.
        QCOMPARE(folder.entries(), (std::vector<std::string>{"a.txt", "b.txt"}));
        QCOMPARE(window.Lbl_ProcNum->text(), QStringLiteral("100%"));
        QCOMPARE(value->currentValue().toInt(), 100);
        QCOMPARE(meter->text(QAccessible::Value), QStringLiteral("100%"));
        // After the run, the value, the value text and the description all report the full 100%.
        QCOMPARE(meter->text(QAccessible::Description), QStringLiteral("100%"));
    }

    void bannerLinkJumps() {
        ui::qt::MainWindow& window = makeWindow();
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(window.SoftLink);
        QCOMPARE(link->role(), QAccessible::Link);
        QAccessibleActionInterface* actions = link->actionInterface();
        QVERIFY(actions != nullptr);
        QVERIFY(actions->actionNames().contains(QStringLiteral("jump")));
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        websiteOpens_ = 0;
        // Both the jump action and the standard press action call the openWebsite service, each
        // once per call.
        actions->doAction(QStringLiteral("jump"));
        QCOMPARE(websiteOpens_, 1);
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(websiteOpens_, 2);
    }

    void aboutLinkJumps() {
        int opens = 0;
        // A null owner is passed here; this test only queries accessibility and never shows the
        // window.
        ui::qt::AboutWindow about(nullptr, [&opens] { ++opens; });
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(about.visitsite);
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), fromView(forms::kWebsiteToolTip));
        // The link's accessible name is the website tooltip, while its description repeats the
        // link's visible text.
        QCOMPARE(link->text(QAccessible::Description), about.visitsite->text());
        link->actionInterface()->doAction(QStringLiteral("jump"));
        QCOMPARE(opens, 1);
        // The button keeps its caption as its name.
        QCOMPARE(QAccessible::queryAccessibleInterface(about.buttonok)->text(QAccessible::Name),
                 QStringLiteral("确定"));
    }
};

// QTEST_MAIN creates the QApplication and runs the private slots, calling cleanup after each test.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
