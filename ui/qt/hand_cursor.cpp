#include "ui/qt/hand_cursor.h"

#include <QBitmap>
#include <QByteArray>
#include <QFile>
#include <QImage>

#include <cstdint>
#include <optional>

namespace ui::qt {

namespace {

// Little-endian reads from the cursor file; out-of-range reads give nothing.
std::optional<std::uint32_t> readLe(const QByteArray& data, qsizetype offset, int bytes) {
    if (offset < 0 || offset + bytes > data.size()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<std::uint8_t>(data.at(offset + i));
    }
    return value;
}

// Builds the cursor from the first image of a Windows .cur file with one bit per pixel: a
// directory entry with the hot spot, a bitmap header, a two-colour palette, the colour bits and
// the transparency mask, both stored bottom row first with rows padded to four bytes.
std::optional<QCursor> cursorFromCurFile(const QByteArray& file) {
    const auto type = readLe(file, 2, 2);
    const auto count = readLe(file, 4, 2);
    if (!type || *type != 2 || !count || *count < 1) {
        return std::nullopt;
    }
    const auto hotX = readLe(file, 6 + 4, 2);
    const auto hotY = readLe(file, 6 + 6, 2);
    const auto imageOffset = readLe(file, 6 + 12, 4);
    if (!hotX || !hotY || !imageOffset) {
        return std::nullopt;
    }
    const qsizetype header = static_cast<qsizetype>(*imageOffset);
    const auto headerSize = readLe(file, header, 4);
    const auto width = readLe(file, header + 4, 4);
    const auto doubledHeight = readLe(file, header + 8, 4);
    const auto bitsPerPixel = readLe(file, header + 14, 2);
    const auto paletteSize = readLe(file, header + 32, 4);
    if (!headerSize || !width || !doubledHeight || !bitsPerPixel || !paletteSize ||
        *bitsPerPixel != 1 || *width == 0 || *width > 256 || *doubledHeight != 2 * *width) {
        return std::nullopt;
    }
    const int size = static_cast<int>(*width);
    const qsizetype palette = header + static_cast<qsizetype>(*headerSize);
    const qsizetype colours = *paletteSize == 0 ? 2 : static_cast<qsizetype>(*paletteSize);
    const qsizetype stride = ((size + 31) / 32) * 4;
    const qsizetype colourBits = palette + 4 * colours;
    const qsizetype maskBits = colourBits + stride * size;
    if (colours < 2 || maskBits + stride * size > file.size()) {
        return std::nullopt;
    }
    // A palette entry is blue, green, red, unused; a colour counts as black when it is dark.
    auto isDark = [&](int index) {
        const qsizetype entry = palette + 4 * index;
        const int sum = static_cast<std::uint8_t>(file.at(entry)) +
                        static_cast<std::uint8_t>(file.at(entry + 1)) +
                        static_cast<std::uint8_t>(file.at(entry + 2));
        return sum < 3 * 128;
    };
    auto bitAt = [&](qsizetype start, int x, int y) {
        const qsizetype row = start + stride * (size - 1 - y);
        return (static_cast<std::uint8_t>(file.at(row + x / 8)) >> (7 - x % 8)) & 1U;
    };

    // Qt's two-colour cursor: a bitmap bit of 1 is black, 0 white; a mask bit of 0 transparent.
    QImage ink(size, size, QImage::Format_Mono);
    QImage opaque(size, size, QImage::Format_Mono);
    for (QImage* image : {&ink, &opaque}) {
        image->setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        image->fill(0);
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (bitAt(maskBits, x, y) != 0) {
                continue;  // transparent: the screen shows through
            }
            opaque.setPixel(x, y, 1);
            ink.setPixel(x, y, isDark(static_cast<int>(bitAt(colourBits, x, y))) ? 1 : 0);
        }
    }
    return QCursor(QBitmap::fromImage(ink), QBitmap::fromImage(opaque), static_cast<int>(*hotX),
                   static_cast<int>(*hotY));
}

}  // namespace

QCursor handCursor() {
    QFile file(QStringLiteral(":/cursors/hand.cur"));
    if (file.open(QIODevice::ReadOnly)) {
        if (auto cursor = cursorFromCurFile(file.readAll())) {
            return *cursor;
        }
    }
    // Without the compiled-in cursor the system's own pointing hand is the nearest thing.
    return QCursor(Qt::PointingHandCursor);
}

}  // namespace ui::qt
