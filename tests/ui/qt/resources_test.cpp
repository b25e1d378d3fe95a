#include <QBitmap>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include <cstdint>
#include <iterator>

#include "core/version_label.h"
#include "filecase_version.h"
#include "ui/qt/hand_cursor.h"
#include "ui/qt/program_icon.h"

// Set by the build: the source tree, the generated Windows resource script and the project's
// version number.
#ifndef FILECASE_SOURCE_DIR
#error "FILECASE_SOURCE_DIR must be defined by the build"
#endif

namespace {

// The icon's sizes: the hicolor theme's folders and the Windows icon's pictures.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sourcePath(const char* relative) {
    return QStringLiteral(FILECASE_SOURCE_DIR "/") + QString::fromLatin1(relative);
}

std::uint32_t le(const QByteArray& data, qsizetype offset, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<std::uint8_t>(data.at(offset + i));
    }
    return value;
}

bool isBlack(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

}  // namespace

class ResourcesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void handCursorSizeAndHotSpot();
    void handCursorDrawing();
    void handCursorComesFromTheCursorFile();
    void programIcon();
    void windowsIconHoldsEverySizeIn32BitColour();
    void versionHeaderFollowsTheProjectVersion();
    void versionRecord();
};

void ResourcesTest::handCursorSizeAndHotSpot() {
    const QCursor cursor = ui::qt::handCursor();
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), QPoint(5, 0));
    QCOMPARE(cursor.bitmap().size(), QSize(32, 32));
    QCOMPARE(cursor.mask().size(), QSize(32, 32));
}

void ResourcesTest::handCursorDrawing() {
    const QCursor cursor = ui::qt::handCursor();
    const QImage ink = cursor.bitmap().toImage();
    const QImage opaque = cursor.mask().toImage();
    auto shown = [&](int x, int y) { return isBlack(opaque, x, y); };

    // The fingertip: black, on the top row at columns 5 and 6 and nowhere else on that row.
    for (int x = 0; x < 32; ++x) {
        QCOMPARE(shown(x, 0), x == 5 || x == 6);
    }
    QVERIFY(isBlack(ink, 5, 0));
    QVERIFY(isBlack(ink, 6, 0));

    int black = 0;
    int white = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (!shown(x, y)) {
                continue;
            }
            QVERIFY2(x < 17 && y < 22, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            if (isBlack(ink, x, y)) {
                ++black;
                continue;
            }
            ++white;
            // White lies inside: every neighbour of a white pixel is drawn, so a black outline
            // separates the inside from the transparent rest.
            for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const int nx = x + step.x();
                const int ny = y + step.y();
                QVERIFY(nx >= 0 && ny >= 0 && nx < 32 && ny < 32);
                QVERIFY2(shown(nx, ny),
                         qPrintable(QStringLiteral("white %1,%2 on the edge").arg(x).arg(y)));
            }
        }
    }
    QVERIFY(black > 0);
    QVERIFY(white > 0);
    // The drawing reaches the edges of its 17 x 22 box: the last column and the last row.
    bool lastColumn = false;
    bool lastRow = false;
    for (int i = 0; i < 22; ++i) {
        lastColumn = lastColumn || shown(16, i);
    }
    for (int i = 0; i < 17; ++i) {
        lastRow = lastRow || shown(i, 21);
    }
    QVERIFY(lastColumn);
    QVERIFY(lastRow);
    // The index finger points straight up: a column two pixels wide, white inside, rising
    // from the hand to the tip.
    for (int y = 1; y < 5; ++y) {
        QVERIFY(shown(4, y) && isBlack(ink, 4, y));
        QVERIFY(shown(5, y) && !isBlack(ink, 5, y));
        QVERIFY(shown(6, y) && !isBlack(ink, 6, y));
        QVERIFY(shown(7, y) && isBlack(ink, 7, y));
        QVERIFY(!shown(3, y) && !shown(8, y));
    }
}

void ResourcesTest::handCursorComesFromTheCursorFile() {
    // The Qt cursor and the Windows cursor are the same file: the one compiled into the program
    // is the one in the source tree, and its own header names the same hot spot.
    const QByteArray compiledIn = readFile(QStringLiteral(":/cursors/hand.cur"));
    const QByteArray cur = readFile(sourcePath("resources/cursors/hand.cur"));
    QVERIFY(!cur.isEmpty());
    QCOMPARE(compiledIn, cur);
    QCOMPARE(le(cur, 2, 2), 2U);   // a cursor file
    QCOMPARE(le(cur, 4, 2), 1U);   // one image
    QCOMPARE(le(cur, 6, 1), 32U);  // 32 wide
    QCOMPARE(le(cur, 7, 1), 32U);  // 32 high
    QCOMPARE(le(cur, 10, 2), 5U);  // hot spot x
    QCOMPARE(le(cur, 12, 2), 0U);  // hot spot y
    const qsizetype image = static_cast<qsizetype>(le(cur, 18, 4));
    QCOMPARE(le(cur, image + 14, 2), 1U);                     // two colours
    QCOMPARE(le(cur, image + 40, 4), 0x000000U);              // colour 0 black
    QCOMPARE(le(cur, image + 44, 4) & 0xFFFFFFU, 0xFFFFFFU);  // colour 1 white

    // Pixel for pixel: the file's mask and colour bits against the Qt cursor.
    const QCursor cursor = ui::qt::handCursor();
    const QImage ink = cursor.bitmap().toImage();
    const QImage opaque = cursor.mask().toImage();
    const qsizetype colourBits = image + 40 + 8;
    const qsizetype maskBits = colourBits + 4 * 32;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            auto bit = [&](qsizetype start) {
                const auto byte = static_cast<std::uint8_t>(cur.at(start + 4 * (31 - y) + x / 8));
                return (byte >> (7 - x % 8)) & 1U;
            };
            const bool transparent = bit(maskBits) != 0;
            QCOMPARE(isBlack(opaque, x, y), !transparent);
            if (!transparent) {
                QCOMPARE(isBlack(ink, x, y), bit(colourBits) == 0);
            }
        }
    }
}

void ResourcesTest::programIcon() {
    const QIcon icon = ui::qt::programIcon();
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : kIconSizes) {
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        // Each size is its own picture, not another one scaled.
        const QImage picture(QStringLiteral(":/icons/orvanta-filecase-%1.png").arg(size));
        QCOMPARE(picture.size(), QSize(size, size));
        QCOMPARE(icon.actualSize(QSize(size, size)), QSize(size, size));
        // Transparent around the sheet, opaque on it.
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(picture.pixel(size / 2, size / 2)), 255);
    }
}

// The Windows icon holds the same pictures as the Linux one, each in 32-bit colour with alpha: the
// small ones as bitmaps (with the AND mask older readers use), 256 pixels as PNG.
void ResourcesTest::windowsIconHoldsEverySizeIn32BitColour() {
    const QByteArray ico = readFile(sourcePath("resources/icons/orvanta-filecase.ico"));
    constexpr int count = static_cast<int>(std::size(kIconSizes));
    QVERIFY(ico.size() > 6 + 16 * count);
    QCOMPARE(le(ico, 2, 2), 1U);  // an icon file
    QCOMPARE(le(ico, 4, 2), static_cast<std::uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        const int size = kIconSizes[i];
        const qsizetype entry = 6 + 16 * i;
        QCOMPARE(le(ico, entry, 1), static_cast<std::uint32_t>(size % 256));
        QCOMPARE(le(ico, entry + 1, 1), static_cast<std::uint32_t>(size % 256));
        QCOMPARE(le(ico, entry + 2, 1), 0U);  // no palette
        QCOMPARE(le(ico, entry + 6, 2), 32U);
        const qsizetype length = static_cast<qsizetype>(le(ico, entry + 8, 4));
        const qsizetype image = static_cast<qsizetype>(le(ico, entry + 12, 4));
        QVERIFY(image + length <= ico.size());
        const QImage expected = QImage(QStringLiteral(":/icons/orvanta-filecase-%1.png").arg(size))
                                    .convertToFormat(QImage::Format_ARGB32);
        if (size >= 256) {
            QVERIFY(ico.mid(image, 8) == QByteArray("\x89PNG\r\n\x1a\n", 8));
            QCOMPARE(
                QImage::fromData(ico.mid(image, length)).convertToFormat(QImage::Format_ARGB32),
                expected);
            continue;
        }
        QCOMPARE(le(ico, image, 4), 40U);  // bitmap header
        QCOMPARE(le(ico, image + 4, 4), static_cast<std::uint32_t>(size));
        QCOMPARE(le(ico, image + 8, 4), static_cast<std::uint32_t>(2 * size));  // plus the mask
        QCOMPARE(le(ico, image + 14, 2), 32U);
        // Blue, green, red, alpha per pixel, the bottom row first: read little-endian, ARGB.
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const qsizetype pixel = image + 40 + 4 * ((size - 1 - y) * size + x);
                QCOMPARE(le(ico, pixel, 4), static_cast<std::uint32_t>(expected.pixel(x, y)));
            }
        }
    }
}

void ResourcesTest::versionHeaderFollowsTheProjectVersion() {
    const QStringList parts = QStringLiteral(FILECASE_PROJECT_VERSION).split(QLatin1Char('.'));
    QVERIFY(parts.size() >= 3);
    QCOMPARE(filecase::kVersionMajor, parts[0].toInt());
    QCOMPARE(filecase::kVersionMinor, parts[1].toInt());
    QCOMPARE(filecase::kVersionRevision, parts[2].toInt());
    const std::string label = core::FormatVersionLabel(
        "", filecase::kVersionMajor, filecase::kVersionMinor, filecase::kVersionRevision);
    QCOMPARE(std::string(filecase::kFileVersion), label);
    QCOMPARE(std::string(filecase::kProductVersion), label);
    QCOMPARE(core::ProgramVersionLabel("版本："), "版本：" + label);
}

void ResourcesTest::versionRecord() {
    const QString rc = QString::fromUtf8(readFile(QStringLiteral(FILECASE_RC_FILE)));
    QVERIFY2(!rc.isEmpty(), FILECASE_RC_FILE);

    const QString numeric = QStringLiteral("%1,%2,%3,0")
                                .arg(filecase::kVersionMajor)
                                .arg(filecase::kVersionMinor)
                                .arg(filecase::kVersionRevision);
    auto statement = [&rc](const QString& keyword) {
        const QRegularExpression pattern(
            QStringLiteral("^\\s*") + keyword + QStringLiteral("\\s+([0-9, ]+)$"),
            QRegularExpression::MultilineOption);
        return pattern.match(rc).captured(1).remove(QLatin1Char(' '));
    };
    QCOMPARE(statement(QStringLiteral("FILEVERSION")), numeric);
    QCOMPARE(statement(QStringLiteral("PRODUCTVERSION")), numeric);
    QCOMPARE(QStringLiteral(FILECASE_PROJECT_VERSION) + QStringLiteral(".0"),
             QString(numeric).replace(QLatin1Char(','), QLatin1Char('.')));

    // One string block, Chinese (PRC) in Unicode, and the matching translation.
    QCOMPARE(rc.count(QStringLiteral("BLOCK \"StringFileInfo\"")), 1);
    QCOMPARE(rc.count(QRegularExpression(QStringLiteral("BLOCK \"[0-9A-Fa-f]{8}\""))), 1);
    QVERIFY(rc.contains(QStringLiteral("BLOCK \"080404B0\"")));
    QVERIFY(rc.contains(
        QRegularExpression(QStringLiteral("VALUE \"Translation\",\\s*0x0804,\\s*0x04B0"))));

    const QRegularExpression valuePattern(QStringLiteral("VALUE \"(\\w+)\", \"([^\"]*)\""));
    QMap<QString, QString> values;
    for (const QRegularExpressionMatch& m : valuePattern.globalMatch(rc)) {
        values.insert(m.captured(1), m.captured(2));
    }
    const QMap<QString, QString> expected = {
        {QStringLiteral("FileVersion"), QStringLiteral("1.00")},
        {QStringLiteral("ProductVersion"), QStringLiteral("1.00")},
        {QStringLiteral("FileDescription"), QStringLiteral("Orvanta文件名大小写转换工具")},
        {QStringLiteral("ProductName"), QStringLiteral("Orvanta文件名大小写转换工具")},
        {QStringLiteral("LegalTrademarks"), QStringLiteral("Orvanta")},
        {QStringLiteral("Comments"), QStringLiteral("build 20021203")},
        {QStringLiteral("CompanyName"), QString::fromUtf8(filecase::kCompanyName)},
        {QStringLiteral("LegalCopyright"), QString::fromUtf8(filecase::kLegalCopyright)},
        {QStringLiteral("InternalName"), QString::fromUtf8(filecase::kInternalName)},
        {QStringLiteral("OriginalFilename"), QString::fromUtf8(filecase::kOriginalFilename)},
    };
    QCOMPARE(values, expected);
    // The header that the program reads carries the same texts.
    QCOMPARE(values.value(QStringLiteral("FileVersion")),
             QString::fromUtf8(filecase::kFileVersion));
    QCOMPARE(values.value(QStringLiteral("ProductName")),
             QString::fromUtf8(filecase::kProductName));
    QCOMPARE(values.value(QStringLiteral("FileDescription")),
             QString::fromUtf8(filecase::kFileDescription));
    QCOMPARE(values.value(QStringLiteral("Comments")), QString::fromUtf8(filecase::kComments));
    QCOMPARE(values.value(QStringLiteral("LegalTrademarks")),
             QString::fromUtf8(filecase::kLegalTrademarks));
    QVERIFY(filecase::kCompanyName[0] != '\0');
    QVERIFY(QString::fromUtf8(filecase::kLegalCopyright)
                .contains(QString::fromUtf8(filecase::kCompanyName)));

    // The icon and the hand cursor are in the program file as well.
    QVERIFY(rc.contains(
        QRegularExpression(QStringLiteral("\\bICON\\s+\"[^\"]*orvanta-filecase\\.ico\""))));
    QVERIFY(rc.contains(QRegularExpression(QStringLiteral("\\bCURSOR\\s+\"[^\"]*hand\\.cur\""))));
}

QTEST_MAIN(ResourcesTest)
#include "resources_test.moc"
