#include "text/emoji.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

class TestEmoji : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splitsTheFirstEmoji_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("name");

        QTest::newRow("broom, blank, text") << u"🧹 扫地"_s << u"🧹"_s << u"扫地"_s;
        QTest::newRow("no emoji") << u"打扫房间"_s << u"👾"_s << u"打扫房间"_s;
        QTest::newRow("empty") << QString() << u"👾"_s << QString();
        QTest::newRow("em dash inside counts") << u"写报告—初稿"_s << u"—"_s << u"写报告初稿"_s;
        QTest::newRow("ideographic full stop counts") << u"先喝水。"_s << u"。"_s << u"先喝水"_s;
        QTest::newRow("copyright sign") << u"© 版权"_s << u"©"_s << u"版权"_s;
        QTest::newRow("registered sign") << u"商标®"_s << u"®"_s << u"商标"_s;
        QTest::newRow("first of two") << u"📚 读书 ✅"_s << u"📚"_s << u"读书 ✅"_s;
        // The variation selector is not part of the face; it stays in front of the name.
        QTest::newRow("variation selector left behind") << u"♻\uFE0F 回收"_s << u"♻"_s << u"\uFE0F 回收"_s;
        QTest::newRow("joiner sequence: first person only")
            << u"\U0001F9CD\u200D\u2642\uFE0F 站起来"_s << u"\U0001F9CD"_s << u"\u200D\u2642\uFE0F 站起来"_s;
        QTest::newRow("mahjong tile U+1F004") << u"\U0001F004 打牌"_s << u"\U0001F004"_s << u"打牌"_s;
        QTest::newRow("U+1FBFF is the last") << u"a\U0001FBFF"_s << u"\U0001FBFF"_s << u"a"_s;
        QTest::newRow("U+1FC00 is past the pattern") << u"\U0001FC00 x"_s << u"👾"_s << u"\U0001FC00 x"_s;
        QTest::newRow("U+3300 last, U+3301 not") << u"\u3301\u3300"_s << u"\u3300"_s << u"\u3301"_s;
        QTest::newRow("lone lead surrogate")
            << QString(QChar(0xD83D)) + u"x"_s << u"👾"_s << QString(QChar(0xD83D)) + u"x"_s;
    }

    void splitsTheFirstEmoji()
    {
        QFETCH(QString, text);
        QFETCH(QString, face);
        QFETCH(QString, name);
        QCOMPARE(extractEmoji(text), face);
        QCOMPARE(removeFirstEmoji(text), name);
    }
};

QTEST_GUILESS_MAIN(TestEmoji)
#include "test_emoji.moc"
