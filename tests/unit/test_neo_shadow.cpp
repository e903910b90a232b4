/*
 * Checks box shadows from the recipe in NeoShadows, through layoutShadow and renderShadowMask, to
 * NeoShadowItem drawn in a window. layoutShadow yields a mask key and patches that stretch parts
 * of that mask over the box; compose paints those patches, reference draws the same shadow in one
 * piece, and the two may differ by at most 2 alpha steps. The remaining tests cover shadows that
 * vanish, the area covered, and the sharing of masks between boxes of different sizes.
 */
#include "kit/neo_shadow_item.h"
#include "kit/neo_shadows.h"
#include "kit/scene_texture_cache.h"
#include "kit/shadow_mask.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <cmath>

using namespace quendra;

namespace {

// Paints a layout's patches into a canvas whose origin sits at `origin` item units.
QImage compose(const ShadowLayout &layout, const QImage &mask, const QRect &canvasPx, qreal dpr)
{
    QImage canvas(canvasPx.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    // Patches can be stretched, so the mask has to be interpolated for the result to match the
    // one-piece shadow.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moves the box's origin inside the canvas, which begins at negative coordinates to leave room
    // for shadow above and to the left.
    p.translate(-canvasPx.topLeft());
    for (const ShadowPatch &patch : layout.patches) {
        // Targets are in item units and need scaling by dpr; sources are used as they stand, in
        // mask pixels.
        const QRectF target(patch.target.topLeft() * dpr, patch.target.size() * dpr);
        p.drawImage(target, mask, patch.source);
    }
    return canvas;
}

// The shadow drawn in one piece at its true size: what the patches must add up to.
QImage reference(const QSizeF &box, qreal radius, const BoxShadow &shadow, qreal dpr, const QRect &canvasPx)
{
    const qreal spread = shadow.spreadRadius;
    ShadowMaskKey key;
    // Spread applies on both sides, so a 300 × 80 card with spread -14 casts a 272 × 52 shape at
    // 1x.
    key.shapeWidth = int(std::lround((box.width() + 2 * spread) * dpr));
    key.shapeHeight = int(std::lround((box.height() + 2 * spread) * dpr));
    // The corner shrinks or grows with the spread: 16 - 14 = 2. std::clamp needs an upper bound of
    // at least 0, which holds for the smallest box drawn here: 34 / 2 - 14 = 3.
    const qreal r = std::clamp(radius + spread, 0.0, std::min(box.width(), box.height()) / 2 + spread);
    key.radius = int(std::lround(r * dpr));
    // Sigma is kept as whole hundredths of a pixel: blur 6 gives 6 × 0.57735 + 0.5 = 3.96, stored
    // as 396 at 1x.
    key.sigmaCenti = int(std::lround(shadow.sigma() * dpr * 100));
    // The mask is made at full strength without the colour's alpha. compose leaves out
    // layout.opacity as well, so both images are compared on the same scale.
    key.rgb = shadow.color.rgb() | 0xFF000000;
    const QImage full = renderShadowMask(key);
    QImage canvas(canvasPx.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.translate(-canvasPx.topLeft());
    // The mask has a blur margin of extent() pixels on each side, so the image starts that far up
    // and left of the shape. For offset (0, 2), spread -2 and extent 10 at 1x, that is (2 - 10, 4
    // - 10) = (-8, -6).
    const QPointF at = (shadow.offset - QPointF(spread, spread)) * dpr - QPointF(key.extent(), key.extent());
    p.drawImage(at, full);
    return canvas;
}

// Both images must have the same size and 32-bit pixels. Alpha is enough to compare, since both
// are drawn in one colour.
int maxAlphaDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            worst = std::max(worst, std::abs(qAlpha(la[x]) - qAlpha(lb[x])));
    }
    return worst;
}

} // namespace

class TestNeoShadow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void regularIsTheTwoLayerRecipe()
    {
        const auto layers = NeoShadows::regularShadows();
        QCOMPARE(layers.size(), 2);
        QCOMPARE(layers[0], (BoxShadow { QColor(0x0F, 0x17, 0x2A, 0x12), QPointF(0, 8), 22, -14 }));
        // 115 is 45 % of 255, rounded up from 114.75.
        QCOMPARE(layers[1], (BoxShadow { QColor(0x0F, 0x17, 0x2A, 115), QPointF(0, 2), 6, -2 }));
        // Another colour: the second layer keeps its own 45 % alpha.
        const auto tag = NeoShadows::regularShadows(QColor(0x0F, 0x17, 0x2A, 0x0D));
        QCOMPARE(tag[0].color.alpha(), 0x0D);
        QCOMPARE(tag[1].color.alpha(), 115);
        // The QML form round-trips.
        QCOMPARE(NeoShadows::fromVariant(NeoShadows::toVariant(layers)), layers);
    }

    void patchesAddUpToTheWholeShadow_data()
    {
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<bool>("opaqueBox");
        // Each shape runs twice, because an opaque box lets the layout leave out what the box
        // hides.
        for (const bool opaque : { false, true }) {
            const char *mode = opaque ? " under an opaque box" : "";
            QTest::addRow("card%s", mode) << QSizeF(300, 80) << 16.0 << 1.0 << opaque;
            QTest::addRow("card at 2x%s", mode) << QSizeF(300, 80) << 16.0 << 2.0 << opaque;
            QTest::addRow("tile (no stretch)%s", mode) << QSizeF(48, 48) << 12.0 << 1.0 << opaque;
            QTest::addRow("wide and flat (stretch across only)%s", mode) << QSizeF(400, 40) << 13.0 << 1.0 << opaque;
            QTest::addRow("selected swatch%s", mode) << QSizeF(34, 34) << 10.0 << 1.0 << opaque;
            QTest::addRow("tall%s", mode) << QSizeF(60, 500) << 14.0 << 1.5 << opaque;
        }
    }
    void patchesAddUpToTheWholeShadow()
    {
        QFETCH(QSizeF, box);
        QFETCH(qreal, radius);
        QFETCH(qreal, dpr);
        QFETCH(bool, opaqueBox);
        // Leaves 80 units around the box. The wider layer blurs over about 2.5 × (22 × 0.57735 +
        // 0.5) = 33 units, so neither image is cut off.
        const QRect canvas(QPoint(int(-80 * dpr), int(-80 * dpr)),
            QSize(int((box.width() + 160) * dpr), int((box.height() + 160) * dpr)));
        for (const BoxShadow &shadow : NeoShadows::regularShadows()) {
            const ShadowLayout layout = layoutShadow(box, radius, shadow, dpr, opaqueBox);
            QVERIFY(!layout.isEmpty());
            // The colour's alpha travels as the layout's opacity, apart from the mask.
            QCOMPARE(layout.opacity, shadow.color.alphaF());
            const QImage mask = renderShadowMask(layout.key);
            QImage composed = compose(layout, mask, canvas, dpr);
            QImage expected = reference(box, radius, shadow, dpr, canvas);
            if (opaqueBox) {
                // Everything outside the rounded box must be there; what the box covers is left out.
                QPainterPath boxShape;
                boxShape.addRoundedRect(QRectF(QPointF(0, 0), box.toSize() * dpr), radius * dpr, radius * dpr);
                for (QImage *image : { &composed, &expected }) {
                    QPainter p(image);
                    p.translate(-canvas.topLeft());
                    // Clears the box's area in both images. The one-piece shadow still has pixels
                    // there which the patches may omit, and these must not count as a difference.
                    p.setCompositionMode(QPainter::CompositionMode_Clear);
                    p.fillPath(boxShape, Qt::black);
                }
            }
            const int diff = maxAlphaDifference(composed, expected);
            QVERIFY2(diff <= 2, qPrintable(QString::number(diff)));
        }
    }

    void aShapeShrunkAwayCastsNothing()
    {
        const auto layers = NeoShadows::regularShadows();
        QVERIFY(layoutShadow(QSizeF(28, 28), 10, layers[0], 1).isEmpty()); // 28 - 2 × 14 = 0
        // The second layer has spread -2, so 28 - 2 × 2 = 24 units of shape remain.
        QVERIFY(!layoutShadow(QSizeF(28, 28), 10, layers[1], 1).isEmpty());
        QVERIFY(!layoutShadow(QSizeF(34, 34), 10, layers[0], 1).isEmpty());
        // The shape has its full size here; a colour with zero alpha is enough to make the layout
        // empty.
        QVERIFY(layoutShadow(QSizeF(80, 80), 10, BoxShadow { Qt::transparent, {}, 6, 0 }, 1).isEmpty());
    }

    void theShadowCoversTheGrownMovedBoxPlusTheBlur()
    {
        const BoxShadow layer = NeoShadows::regularShadows()[1]; // offset (0, 2), blur 6, spread -2
        const ShadowLayout layout = layoutShadow(QSizeF(200, 60), 14, layer, 1);
        QRectF bounds;
        for (const ShadowPatch &patch : layout.patches)
            bounds = bounds.united(patch.target);
        const int reach = layout.key.extent();
        QCOMPARE(reach, int(std::ceil(2.5 * (6 * 0.57735 + 0.5))));
        // The 200 × 60 box loses 2 on each side and moves down by 2, giving a 196 × 56 shape at
        // (2, 4). With a reach of 10, the patches must cover (-8, -6) to (208, 70).
        QCOMPARE(bounds, QRectF(2 - reach, 4 - reach, 196 + 2 * reach, 56 + 2 * reach));
    }

    void boxesOfAnySizeShareOneMask()
    {
        const BoxShadow layer = NeoShadows::regularShadows()[0];
        const ShadowMaskKey key = layoutShadow(QSizeF(200, 120), 16, layer, 1).key;
        // The key may depend on radius, layer and dpr but not on these box sizes; otherwise each
        // size would need a mask of its own.
        for (const QSizeF size : { QSizeF(320, 120), QSizeF(999.5, 130), QSizeF(250, 400) })
            QCOMPARE(layoutShadow(size, 16, layer, 1).key, key);
    }

    void itemsDrawUnderTheSoftwareRendererFromSharedTextures()
    {
        QQuickWindow window;
        window.setColor(Qt::white);
        window.resize(420, 900);
        const int count = 12;
        for (int i = 0; i < count; ++i) {
            auto *item = new NeoShadowItem(window.contentItem());
            item->setRadius(16);
            // The last box ends at 30 + 11 × 70 + 40 = 840, inside the 900 high window, so all
            // twelve are drawn.
            item->setPosition(QPointF(40, 30 + i * 70));
            item->setSize(QSizeF(200 + 10 * i, 40)); // every width differs
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shot = window.grabWindow();
        QVERIFY(!shot.isNull());

        // Just below the first box's bottom edge the shadow darkens the white window.
        const QColor under = shot.pixelColor(140, 30 + 40 + 3);
        // The first box ends at x = 240, so 400 lies well beyond its shadow and must keep the
        // window's white.
        const QColor far = shot.pixelColor(400, 30 + 40 + 3);
        QCOMPARE(far, QColor(Qt::white));
        QVERIFY2(under.lightness() < 245, qPrintable(under.name()));

        const auto stats = SceneTextureCache::of(&window)->stats();
        QCOMPARE(stats.created, 2); // one mask per layer for all twelve boxes
        // Twelve items with two layers make 24 requests; the first two create the masks and the
        // other 22 find them.
        QCOMPARE(stats.hits, 2 * (count - 1));
    }
};

// The application object has to exist before a test opens a window. qExec's result becomes the
// exit code, so failures reach whatever runs the program.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    TestNeoShadow test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_neo_shadow.moc"
