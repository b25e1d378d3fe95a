#include "ui/qt/form_builder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <string_view>

#include "forms/about_form.h"
#include "forms/colour_scheme.h"
#include "forms/main_form.h"
#include "ui/qt/desktop_colours.h"

namespace {

// The length is passed explicitly, so the view needs no terminating null and may hold embedded
// nulls.
QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Any name other than "aboutfrm", "frmnew" included, yields the main form.
const forms::Window& formNamed(const QString& name) {
    return name == QStringLiteral("aboutfrm") ? forms::aboutForm() : forms::mainForm();
}

// A colour of the tables worked out by hand: the low byte is red, then green, then blue; a
// system colour comes from the window's palette.
QColor expectedColour(forms::Colour value, const QPalette& palette) {
    // System colours are matched first so their codes are never decoded as RGB; a plain value like
    // 0x804020 gives red 0x20, green 0x40, blue 0x80.
    switch (value) {
        case forms::kSystemHighlight:
            return palette.color(QPalette::Highlight);
        case forms::kSystemButtonFace:
            return palette.color(QPalette::Button);
        case forms::kSystemWindowText:
            return palette.color(QPalette::WindowText);
        default:
            return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                          static_cast<int>((value >> 16) & 0xFFu));
    }
}

// Builds a form on a bare window; the drive and folder lists, which need volumes, stand in as
// plain widgets that take the focus.
std::unique_ptr<QWidget> build(const forms::Window& form) {
    // The caller owns the window; child widgets are owned through Qt parenting.
    auto window = std::make_unique<QWidget>();
    ui::qt::buildForm(*window, form, [](const forms::Control& control, QWidget* container) {
        if (control.kind != forms::ControlKind::DriveList &&
            control.kind != forms::ControlKind::FolderList) {
            return static_cast<QWidget*>(nullptr);
        }
        auto* list = new QWidget(container);
        list->setFocusPolicy(Qt::StrongFocus);
        return list;
    });
    return window;
}

}  // namespace

class FormBuilderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowSettings_data() {
        QTest::addColumn<QString>("form");
        QTest::newRow("frmnew") << QStringLiteral("frmnew");
        QTest::newRow("aboutfrm") << QStringLiteral("aboutfrm");
    }

    void windowSettings() {
        QFETCH(QString, form);
        const forms::Window& designed = formNamed(form);
        const std::unique_ptr<QWidget> window = build(designed);
        QCOMPARE(window->objectName(), fromView(designed.name));
        QCOMPARE(window->windowTitle(), fromView(designed.caption));
        // Integer division truncates; setting both minimum and maximum to this size is what makes
        // the window fixed.
        const QSize client(designed.clientWidth / 15, designed.clientHeight / 15);
        QCOMPARE(window->minimumSize(), client);
        QCOMPARE(window->maximumSize(), client);
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // Only a FixedSingle border gets a minimize button and a window icon.
        const bool single = designed.border == forms::Border::FixedSingle;
        QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), single);
        QCOMPARE(!window->windowIcon().isNull(), single);
        // The mask strips the hint flags, leaving just the window type to compare.
        QCOMPARE(flags & Qt::WindowType_Mask, designed.showInTaskbar ? Qt::Window : Qt::Dialog);
        QCOMPARE(window->windowModality(), designed.modal ? Qt::ApplicationModal : Qt::NonModal);
        QVERIFY(window->autoFillBackground());
        QCOMPARE(window->palette().color(QPalette::Window),
                 expectedColour(designed.background, window->palette()));
        QCOMPARE(window->font().family(), fromView(designed.font->face));
        QCOMPARE(window->font().pointSize(), designed.font->points);
    }

    // The frame is centred on the screen's available area: a window manager's title bar and
    // borders count, and the client area sits inside them.
    void centredFramePosition_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QPoint>("corner");
        // The expected corner is the frame's top-left, with leftover halves rounded down: with no
        // frame, (800-387)/2 = 206.5 gives 206 and (600-428)/2 gives 86.
        const QSize mainClient(387, 428);
        QTest::newRow("no frame") << QRect(0, 0, 800, 600) << mainClient << QMargins()
                                  << QPoint(206, 86);
        // The frame grows the box to 389 by 453, so x = (800-389)/2 = 205.5, giving 205, and y =
        // (600-453)/2 = 73.5, giving 73.
        QTest::newRow("title bar 24, borders 1")
            << QRect(0, 0, 800, 600) << mainClient << QMargins(1, 24, 1, 1) << QPoint(205, 73);
        // The box is 395 by 462, so y = 28 + (1052-462)/2 = 323: the panel's offset adds to the
        // centring.
        QTest::newRow("title bar 30, borders 4, a panel at the top")
            << QRect(0, 28, 1920, 1052) << mainClient << QMargins(4, 30, 4, 4) << QPoint(762, 323);
        // x = 1920 + (1280-391)/2 = 2364.5, giving 2364, so the screen's own origin is kept.
        QTest::newRow("second screen on the right") << QRect(1920, 0, 1280, 1024) << mainClient
                                                    << QMargins(2, 20, 2, 2) << QPoint(2364, 287);
    }

    void centredFramePosition() {
        QFETCH(QRect, available);
        QFETCH(QSize, client);
        QFETCH(QMargins, frame);
        QFETCH(QPoint, corner);
        const QPoint placed = ui::qt::centredFramePosition(available, client, frame);
        QCOMPARE(placed, corner);
        // The frame's centre is the available area's, to the pixel.
        const QRect whole(placed, client.grownBy(frame));
        // A tolerance of one pixel absorbs the rounded-down half and QRect's integer centre.
        QVERIFY(qAbs(whole.center().x() - available.center().x()) <= 1);
        QVERIFY(qAbs(whole.center().y() - available.center().y()) <= 1);
    }

    void controls_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("row");
        for (const forms::Window* form : {&forms::mainForm(), &forms::aboutForm()}) {
            // One test row per control of each form, tagged "form control", so a failure names the
            // control.
            for (std::size_t row = 0; row < form->controls.size(); ++row) {
                const std::string tag =
                    std::string(form->name) + " " + std::string(form->controls[row].name);
                QTest::newRow(tag.c_str()) << fromView(form->name) << static_cast<int>(row);
            }
        }
    }

    // Every control of both tables: its kind's focus, its look, its default button, the
    // control its access key goes to.
    void controls() {
        QFETCH(QString, form);
        QFETCH(int, row);
        const forms::Window& designed = formNamed(form);
        const forms::Control& control = designed.controls[static_cast<std::size_t>(row)];
        const std::unique_ptr<QWidget> window = build(designed);
        auto* widget = window->findChild<QWidget*>(fromView(control.name));
        QVERIFY(widget != nullptr);
        const forms::Look& look = control.look;

        // Whether a widget can take focus at all must agree with what its kind allows.
        QCOMPARE(widget->focusPolicy() != Qt::NoFocus, forms::takesFocus(control.kind));
        if (control.kind == forms::ControlKind::Shape) {
            QVERIFY(widget->testAttribute(Qt::WA_TransparentForMouseEvents));
        } else if (control.kind == forms::ControlKind::Label) {
            // A label's text and background are chosen as a pair that stays readable; on this
            // (light) desktop a colour the table fixes is drawn as it is.
            const forms::TextColours colours =
                forms::textColours(designed, control, ui::qt::systemColoursOf(window->palette()),
                                   ui::qt::lightColours());
            QCOMPARE(widget->palette().color(QPalette::WindowText), ui::qt::toQColor(colours.text));
            // A system colour may be swapped for readability, so only colours fixed by the table
            // are compared directly.
            if (look.text && !forms::isSystemColour(*look.text)) {
                QCOMPARE(widget->palette().color(QPalette::WindowText),
                         expectedColour(*look.text, window->palette()));
            }
            // A transparent label draws no background, so its window colour is not checked.
            if (!look.transparent) {
                QCOMPARE(widget->palette().color(QPalette::Window),
                         ui::qt::toQColor(colours.background));
            }
        } else {
            if (look.background) {
                QVERIFY(widget->autoFillBackground());
                QCOMPARE(widget->palette().color(QPalette::Window),
                         expectedColour(*look.background, window->palette()));
            }
        }
        // A control without its own font inherits the form's font.
        const forms::Font& font = look.font != nullptr ? *look.font : *designed.font;
        QCOMPARE(widget->font().family(), fromView(font.face));
        QCOMPARE(widget->font().pointSize(), font.points);
        QCOMPARE(widget->font().italic(), font.italic);
        QCOMPARE(widget->font().underline(), font.underline);
        QVERIFY(!widget->font().bold());
        if (look.cursor == forms::Cursor::Hand) {
            // A hand cursor is a bitmap cursor with its hot spot at (5, 0); any other look sets no
            // cursor, leaving the parent's in effect.
            QCOMPARE(widget->cursor().shape(), Qt::BitmapCursor);
            QCOMPARE(widget->cursor().hotSpot(), QPoint(5, 0));
        } else {
            QVERIFY(!widget->testAttribute(Qt::WA_SetCursor));
        }
        QCOMPARE(widget->toolTip(), fromView(look.toolTip));
        // qobject_cast gives null for widgets that are not push buttons, so these checks apply
        // only to buttons.
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            QCOMPARE(button->isDefault(), control.defaultButton);
            QCOMPARE(button->text(), fromView(control.caption));
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(label->autoFillBackground(), !look.transparent);
            QCOMPARE(label->alignment().testFlag(Qt::AlignHCenter),
                     look.alignment == forms::Alignment::Centre);
            if (look.autoSize) {
                QCOMPARE(label->size(), label->sizeHint());
            }
            QWidget* expectedBuddy = nullptr;
            // A caption without an access key must leave the label with no buddy; with one, the
            // buddy is the control accessKeyTarget picks.
            if (forms::accessKey(control.caption) != 0) {
                const forms::Control* target = forms::accessKeyTarget(designed, control);
                QVERIFY(target != nullptr);
                expectedBuddy = window->findChild<QWidget*>(fromView(target->name));
            }
            QCOMPARE(label->buddy(), expectedBuddy);
        }
    }

    // The focus chain passes the controls that take the focus in the table's tab order.
    void focusChain_data() { windowSettings_data(); }

    void focusChain() {
        QFETCH(QString, form);
        const forms::Window& designed = formNamed(form);
        const std::unique_ptr<QWidget> window = build(designed);
        QStringList expected;
        for (const forms::Control* control : forms::tabOrder(designed)) {
            expected << fromView(control->name);
        }
        QWidget* first = window->findChild<QWidget*>(expected.front());
        QStringList chain{first->objectName()};
        // Walks the circular focus chain once, back to the first widget, keeping only
        // tab-focusable widgets named in the expected list, so the order must match exactly.
        for (QWidget* next = first->nextInFocusChain(); next != first;
             next = next->nextInFocusChain()) {
            if (next != window.get() && (next->focusPolicy() & Qt::TabFocus) != 0 &&
                expected.contains(next->objectName())) {
                chain << next->objectName();
            }
        }
        QCOMPARE(chain, expected);
    }
};

// QTEST_MAIN supplies main with an application object; the moc include is needed because the
// Q_OBJECT class lives in this source file.
QTEST_MAIN(FormBuilderTest)
#include "form_builder_test.moc"
