/*
 * Paints an EffectText item into an image and checks single pixels to see that tint and shimmer
 * colour the glyph and leave the background transparent. One item is rendered again after each
 * property change.
 */
#include "features/focus/effect_text.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

QImage render(EffectText &text)
{
    QImage image(text.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, and the alpha checks need unpainted pixels to be 0.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    text.paint(&painter);
    return image;
}

} // namespace

class TestEffectText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tintAndShimmerCoverOnlyTheGlyphs()
    {
        EffectText text;
        // A full block is solid, so the item's centre lies in plain glyph colour with no gaps or
        // edges.
        text.setText(u"█"_s);
        QFont font(u"DejaVu Sans"_s);
        font.setPixelSize(60);
        text.setFont(font);
        text.setColor(Qt::black);
        text.setSize(QSizeF(120, 90));

        QImage plain = render(text);
        const QPoint inside(60, 45);
        QCOMPARE(plain.pixel(inside), qRgb(0, 0, 0));
        QCOMPARE(qAlpha(plain.pixel(2, 2)), 0);

        text.setTintColor(QColor(0x64, 0x74, 0x8B));
        text.setTintStrength(1);
        const QImage tinted = render(text);
        QCOMPARE(tinted.pixel(inside), qRgb(0x64, 0x74, 0x8B));
        QCOMPARE(qAlpha(tinted.pixel(2, 2)), 0);

        // Switches the tint off again, so the shimmer is measured over the black glyph alone.
        text.setTintStrength(0);
        text.setShimmerColor(Qt::white);
        text.setShimmerPhase(0.5); // the band's middle over the item's centre
        const QImage shimmer = render(text);
        QVERIFY(qRed(shimmer.pixel(inside)) >= 245 && qAlpha(shimmer.pixel(inside)) == 255);
        text.setShimmerPhase(0); // the band still left of the text
        QCOMPARE(render(text).pixel(inside), qRgb(0, 0, 0));
        QCOMPARE(qAlpha(shimmer.pixel(2, 2)), 0);
    }
};

QTEST_MAIN(TestEffectText)
#include "test_effect_text.moc"
