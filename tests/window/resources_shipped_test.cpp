/*
 * Checks the pointer images and the skin in the resources folder. CursorFile loads the hand cursor
 * and the drag icon with their sizes and hotspots. It rejects damaged copies of the cursor's bytes
 * with Failure::InvalidPicture and moves a hotspot that lies off the picture back onto it. The
 * last test copies the skin into the program folder and starts Form1 to see it applied with no
 * message shown.
 */
#include "platform/system/Failure.h"
#include "platform/widgets/CursorFile.h"
#include "support/Form1Fixture.h"

#include <QFile>
#include <QPixmap>
#include <QtEndian>

namespace {

const QString kResources = QStringLiteral(QUORRELIN_RESOURCES);

TEST(ShippedResources, PointerImagesLoadWithTheirHotspots) {
    const QCursor hand = CursorFile::load(FileSystem(), kResources + QStringLiteral("/HAND-M.CUR"));
    EXPECT_EQ(hand.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(hand.hotSpot(), QPoint(10, 1)); // the fingertip
    const QImage handImage = hand.pixmap().toImage();
    // The hotspot must land on a drawn pixel of the hand, while the bottom-right corner stays
    // see-through.
    EXPECT_GT(qAlpha(handImage.pixel(hand.hotSpot())), 0);
    EXPECT_EQ(qAlpha(handImage.pixel(31, 31)), 0);

    const QCursor drag = CursorFile::load(FileSystem(), kResources + QStringLiteral("/drag.ico"));
    EXPECT_EQ(drag.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(drag.hotSpot(), QPoint(16, 16)); // an icon points with its centre
}

TEST(ShippedResources, BrokenPointerFilesFailAsInvalidPictures) {
    QFile file(kResources + QStringLiteral("/HAND-M.CUR"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A bitmap of zero bits a pixel has rows of no bytes, which no pixel could be read from.
    QByteArray zeroBits = bytes;
    // In the CUR layout the first entry's image offset sits at byte 18. The check below makes sure
    // that image is a bitmap and not PNG, so byte 14 of its header is the bit count.
    const int dibAt = qFromLittleEndian<quint32>(bytes.constData() + 18);
    ASSERT_FALSE(bytes.mid(dibAt).startsWith("\x89PNG"));
    zeroBits[dibAt + 14] = 0;
    zeroBits[dibAt + 15] = 0;
    for (const QByteArray& broken :
         {bytes.left(30), QByteArray("\0\0\3\0\1\0", 6) + bytes.mid(6), QByteArray(), zeroBits}) {
        try {
            CursorFile::fromBytes(broken);
            ADD_FAILURE() << "accepted " << broken.size() << " bytes";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), Failure::InvalidPicture);
        }
    }
}

TEST(ShippedResources, ACursorHotspotOffThePictureIsMovedOntoIt) {
    QFile file(kResources + QStringLiteral("/HAND-M.CUR"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    const struct {
        quint16 x, y;
        QPoint expected;
    } cases[] = {{5, 0xB201, {5, 31}}, {0xFFFF, 7, {31, 7}}, {32, 32, {31, 31}}, {31, 0, {31, 0}}};
    for (const auto& c : cases) {
        // Bytes 10 and 12 hold the first entry's hotspot x and y, read unsigned: 0xFFFF clamps to
        // 31 instead of counting as -1, and 32 becomes 31.
        qToLittleEndian<quint16>(c.x, bytes.data() + 10);
        qToLittleEndian<quint16>(c.y, bytes.data() + 12);
        const QCursor cursor = CursorFile::fromBytes(bytes);
        EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
        EXPECT_EQ(cursor.hotSpot(), c.expected) << c.x << ", " << c.y;
    }
}

using ShippedSkin = Form1Fixture;

TEST_F(ShippedSkin, AppliesWithoutAReport) {
    QFile skin(kResources + QStringLiteral("/x/o.cjs"));
    ASSERT_TRUE(skin.open(QIODevice::ReadOnly));
    programFolder.write(QStringLiteral("x/o.cjs"), skin.readAll());
    Form1& window = start();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_FALSE(window.styleSheet().isEmpty());
}

} // namespace
