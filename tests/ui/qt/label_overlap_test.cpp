#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QTest>

#include <memory>
#include <vector>

#include "platform/volumes.h"
#include "ui/qt/about_window.h"
#include "ui/qt/application.h"
#include "ui/qt/main_window.h"

namespace {

// Where a label's text may paint, in its window's coordinates: the rectangle its font gives for
// the caption as shown (italic overhang and bearings included), placed as the label aligns it.
QRect paintedTextRect(const QLabel& label) {
    const QFontMetrics metrics(label.font());
    QString shown = label.text();
    if (label.buddy() != nullptr) {
        shown.remove(QLatin1Char('&'));
    }
    const QRect contents = label.contentsRect();
    const QRect aligned =
        QStyle::alignedRect(label.layoutDirection(), label.alignment(),
                            QSize(metrics.horizontalAdvance(shown), metrics.height()), contents);
    const QRect glyphs =
        metrics.boundingRect(shown).translated(aligned.left(), aligned.top() + metrics.ascent());
    return QRect(label.mapTo(label.window(), glyphs.topLeft()), glyphs.size());
}

// The two titles of a banner: the second is the first's coloured rim, laid on purpose 15 twips
// to the right of and above it.
bool areTheTitlePair(const QLabel* one, const QLabel* other) {
    return one->objectName().startsWith(QStringLiteral("Lbl_Title")) &&
           other->objectName().startsWith(QStringLiteral("Lbl_Title"));
}

}  // namespace

// No caption runs into another one, in the fonts that stand in for "宋体" here.
class LabelOverlapTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::prepareApplication(*qApp); }

    void noCaptionOverlapsAnother_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("frmnew") << QStringLiteral("frmnew");
        QTest::newRow("aboutfrm") << QStringLiteral("aboutfrm");
    }

    void noCaptionOverlapsAnother() {
        QFETCH(QString, window);
        ui::MainWindowServices services;
        services.volumes = std::make_shared<platform::Volumes>();
        ui::MainWindow main(services);
        std::unique_ptr<ui::AboutWindow> about;
        QWidget* shown = &main;
        if (window == QStringLiteral("aboutfrm")) {
            about = std::make_unique<ui::AboutWindow>(&main, [] {});
            shown = about.get();
        }
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));

        std::vector<const QLabel*> labels;
        for (const QLabel* label : shown->findChildren<QLabel*>()) {
            if (label->window() == shown && !label->text().isEmpty()) {
                labels.push_back(label);
            }
        }
        QVERIFY(labels.size() >= 5);
        for (std::size_t one = 0; one < labels.size(); ++one) {
            const QRect text = paintedTextRect(*labels[one]);
            // Nothing of the caption is cut off by its own label.
            const QRect own(labels[one]->mapTo(shown, QPoint()), labels[one]->size());
            QVERIFY2(own.contains(text), qPrintable(labels[one]->objectName()));
            for (std::size_t other = one + 1; other < labels.size(); ++other) {
                if (areTheTitlePair(labels[one], labels[other])) {
                    continue;
                }
                const QRect otherText = paintedTextRect(*labels[other]);
                QVERIFY2(!text.intersects(otherText),
                         qPrintable(QStringLiteral("%1 (%2,%3 %4x%5) and %6 (%7,%8 %9x%10)")
                                        .arg(labels[one]->objectName())
                                        .arg(text.x())
                                        .arg(text.y())
                                        .arg(text.width())
                                        .arg(text.height())
                                        .arg(labels[other]->objectName())
                                        .arg(otherText.x())
                                        .arg(otherText.y())
                                        .arg(otherText.width())
                                        .arg(otherText.height())));
            }
        }
    }
};

QTEST_MAIN(LabelOverlapTest)
#include "label_overlap_test.moc"
