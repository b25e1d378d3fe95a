#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QTest>

#include <map>
#include <memory>
#include <vector>

#include "forms/main_form.h"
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
    void initTestCase() { ui::qt::prepareApplication(*qApp); }

    void noCaptionOverlapsAnother_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("frmnew") << QStringLiteral("frmnew");
        QTest::newRow("aboutfrm") << QStringLiteral("aboutfrm");
    }

    void noCaptionOverlapsAnother() {
        QFETCH(QString, window);
        ui::qt::MainWindowServices services;
        services.volumes = std::make_shared<platform::Volumes>();
        ui::qt::MainWindow main(services);
        std::unique_ptr<ui::qt::AboutWindow> about;
        QWidget* shown = &main;
        if (window == QStringLiteral("aboutfrm")) {
            about = std::make_unique<ui::qt::AboutWindow>(&main, [] {});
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

    // A caption's font is made smaller only as far as it must be: half a point larger, the
    // caption of at least one label showing it would run into the next label on its row. A
    // caption that merely touches its neighbour ("选择文件数：" and the count after it) keeps the
    // table's size.
    void captionsShrinkOnlyAsFarAsTheyMust() {
        ui::qt::MainWindowServices services;
        services.volumes = std::make_shared<platform::Volumes>();
        ui::qt::MainWindow main(services);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const forms::Window& form = forms::mainForm();

        std::vector<QLabel*> labels;
        for (QLabel* label : main.findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                labels.push_back(label);
            }
        }
        const auto runsIntoItsNeighbour = [&labels, &main](QLabel* label) {
            const QRect text = paintedTextRect(*label);
            for (const QLabel* other : labels) {
                const QRect otherPlace(other->mapTo(&main, QPoint()), other->size());
                const QRect place(label->mapTo(&main, QPoint()), label->size());
                if (other != label && other->text() != label->text() &&
                    otherPlace.left() > place.left() && otherPlace.top() < place.bottom() &&
                    place.top() < otherPlace.bottom() && text.right() >= otherPlace.left()) {
                    return true;
                }
            }
            return false;
        };

        std::map<QString, bool> shrunkNeedlessly;  // caption -> no label of it needs the shrink
        for (QLabel* label : labels) {
            const forms::Control* row = forms::find(form, label->objectName().toStdString());
            QVERIFY2(row != nullptr, qPrintable(label->objectName()));
            const forms::Font& tableFont = row->look.font != nullptr ? *row->look.font : *form.font;
            const QFont shown = label->font();
            if (shown.pointSizeF() >= tableFont.points) {
                continue;
            }
            QFont larger = shown;
            larger.setPointSizeF(shown.pointSizeF() + 0.5);
            label->setFont(larger);
            const bool needed = runsIntoItsNeighbour(label);
            label->setFont(shown);
            auto [entry, added] = shrunkNeedlessly.emplace(label->text(), !needed);
            if (!added) {
                entry->second = entry->second && !needed;
            }
        }
        for (const auto& [caption, needlessly] : shrunkNeedlessly) {
            QVERIFY2(!needlessly, qPrintable(caption));
        }
        const QLabel* mess1 = main.findChild<QLabel*>(QStringLiteral("Mess1"));
        QVERIFY(mess1 != nullptr);
        QCOMPARE(mess1->font().pointSizeF(), static_cast<double>(form.font->points));
    }
};

QTEST_MAIN(LabelOverlapTest)
#include "label_overlap_test.moc"
