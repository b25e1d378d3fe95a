#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>

#include "forms/about_form.h"
#include "forms/colour_scheme.h"
#include "forms/main_form.h"
#include "platform/volumes.h"
#include "support/fake_volume_source.h"
#include "ui/qt/about_window.h"
#include "ui/qt/desktop_colours.h"
#include "ui/qt/main_window.h"
#include "ui/qt/progress_meter.h"

namespace {

// A dark desktop scheme, as Adwaita's dark variant has it.
QPalette darkPalette() {
    QPalette palette;
    const QColor window(0x24, 0x24, 0x24);
    const QColor text(0xFF, 0xFF, 0xFF);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, QColor(0x30, 0x30, 0x30));
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Highlight, QColor(0x35, 0x84, 0xE4));
        palette.setColor(group, QPalette::HighlightedText, text);
    }
    return palette;
}

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Whether the table gives a label both its text colour and the background it stands on.
bool fixedByTheTable(const forms::Window& form, const forms::Control& label) {
    forms::Colour background = form.background;
    if (!label.look.transparent && label.look.background) {
        background = *label.look.background;
    } else if (const forms::Control* container = forms::find(form, label.container);
               container != nullptr && container->look.background) {
        background = *container->look.background;
    }
    return label.look.text && !forms::isSystemColour(*label.look.text) &&
           !forms::isSystemColour(background);
}

// How far apart two colours are, channel by channel.
int distance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

}  // namespace

// Both windows on a dark desktop: every label is drawn in the colours forms::textColours chooses
// for that scheme, and those are readable wherever the tables leave a colour to the desktop.
class DarkSchemeTest : public QObject {
    Q_OBJECT

private:
    QPalette original_;

    // Checks every label of `form` as `window` draws it.
    static void checkLabels(QWidget& window, const forms::Window& form) {
        const forms::SystemColours desktop = ui::qt::systemColoursOf(darkPalette());
        const forms::SystemColours light = ui::qt::lightColours();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage drawn = window.grab().toImage();
        for (const forms::Control& control : form.controls) {
            if (control.kind != forms::ControlKind::Label) {
                continue;
            }
            const QString name = fromView(control.name);
            auto* label = window.findChild<QLabel*>(name);
            QVERIFY2(label != nullptr, qPrintable(name));
            const forms::TextColours colours = forms::textColours(form, control, desktop, light);
            const QColor text = ui::qt::toQColor(colours.text);
            const QColor background = ui::qt::toQColor(colours.background);
            QCOMPARE(label->palette().color(QPalette::WindowText), text);

            // Readable, unless the table fixes both colours itself (the banner's, kept as they
            // were designed).
            if (!fixedByTheTable(form, control)) {
                QVERIFY2(forms::contrastRatio(colours.text, colours.background) >=
                             forms::kReadableContrast,
                         qPrintable(name));
            }

            // The pixels: the label's corner shows the background, and its text the text colour.
            const QRect area(label->mapTo(&window, QPoint(0, 0)), label->size());
            const QColor corner = drawn.pixelColor(area.topLeft());
            if (name != QStringLiteral("Lbl_ProcNum")) {  // the meter's bar may lie under it
                QVERIFY2(distance(corner, background) <= 2,
                         qPrintable(name + QStringLiteral(": ") + corner.name()));
            }
            // Thin strokes are smoothed into the background, so the pixel nearest the text colour
            // must lie on the text's side of the way between the two.
            int nearest = 255;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    nearest = std::min(nearest, distance(drawn.pixelColor(x, y), text));
                }
            }
            QVERIFY2(nearest * 2 < distance(text, background),
                     qPrintable(name + QStringLiteral(": nearest ") + QString::number(nearest)));
        }
    }

private Q_SLOTS:
    void initTestCase() {
        original_ = QApplication::palette();
        QApplication::setPalette(darkPalette());
    }

    void cleanupTestCase() { QApplication::setPalette(original_); }

    void mainWindowLabelsAreReadable() {
        auto source = std::make_shared<testsupport::FakeVolumeSource>();
        source->add("/");
        ui::qt::MainWindowServices services;
        services.volumes = std::make_shared<platform::Volumes>(source);
        services.messageBox = [](QWidget*, const ui::qt::Message&) {};
        ui::qt::MainWindow window(services);
        checkLabels(window, forms::mainForm());
        // The window follows the dark scheme; the meter keeps the light face its fixed-colour
        // percentage was designed on.
        QCOMPARE(window.palette().color(QPalette::Window), darkPalette().color(QPalette::Button));
        QCOMPARE(window.Picture1->palette().color(QPalette::Window),
                 ui::qt::toQColor(ui::qt::lightColours().buttonFace));
    }

    // A platform theme (GTK's dark Adwaita) makes the style's standard palette its own dark one:
    // the light scheme is then the style's built-in light one, not the theme's.
    void lightSchemeStaysLightUnderADarkTheme() {
        class ThemedStyle : public QProxyStyle {
        public:
            ThemedStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
            QPalette standardPalette() const override { return darkPalette(); }
        };
        QApplication::setStyle(new ThemedStyle);
        const forms::SystemColours light = ui::qt::lightColours();
        QApplication::setStyle(QStringLiteral("Fusion"));
        QCOMPARE(light.windowText, ui::qt::kFusionLightColours.windowText);
        QCOMPARE(light.buttonFace, ui::qt::kFusionLightColours.buttonFace);
        // Without a theme the standard palette is the light scheme itself.
        QCOMPARE(ui::qt::lightColours().buttonFace,
                 ui::qt::systemColoursOf(QApplication::style()->standardPalette()).buttonFace);
    }

    void aboutWindowLabelsAreReadable() {
        ui::qt::AboutWindow window(nullptr, [] {});
        checkLabels(window, forms::aboutForm());
        // The copyright line on the fixed white background is drawn in the light scheme's text.
        QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(window.Lbl_CopyRight->palette().color(QPalette::WindowText),
                 ui::qt::toQColor(ui::qt::lightColours().windowText));
    }
};

QTEST_MAIN(DarkSchemeTest)
#include "dark_scheme_test.moc"
