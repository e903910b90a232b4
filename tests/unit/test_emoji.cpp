/*
 * Runs extractEmoji and removeFirstEmoji over a table of texts, where a row holds the text, the
 * face it should yield and the name left behind. Both functions get the same text, so they have to
 * agree on which sequence comes first and where it ends. Without a match the face is 👾 and the
 * name is the text unchanged.
 */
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
        // The pattern reaches beyond pictures: a dash in mid-sentence becomes the face, and the
        // words on either side of it close up.
        QTest::newRow("em dash inside counts") << u"写报告—初稿"_s << u"—"_s << u"写报告初稿"_s;
        QTest::newRow("ideographic full stop counts") << u"先喝水。"_s << u"。"_s << u"先喝水"_s;
        QTest::newRow("copyright sign") << u"© 版权"_s << u"©"_s << u"版权"_s;
        QTest::newRow("registered sign") << u"商标®"_s << u"®"_s << u"商标"_s;
        // Only the first match is taken out; a later emoji stays in the name.
        QTest::newRow("first of two") << u"📚 读书 ✅"_s << u"📚"_s << u"读书 ✅"_s;
        // The face is a whole user-perceived character: never cut inside a sequence.
        QTest::newRow("variation selector") << u"♻\uFE0F 回收"_s << u"♻\uFE0F"_s << u"回收"_s;
        QTest::newRow("joiner sequence") << u"\U0001F9CD\u200D\u2642\uFE0F 站起来!"_s
                                         << u"\U0001F9CD\u200D\u2642\uFE0F"_s << u"站起来!"_s;
        QTest::newRow("rainbow flag") << u"🏳️‍🌈 游行"_s << u"🏳️‍🌈"_s << u"游行"_s;
        QTest::newRow("family of four") << u"👨‍👩‍👧‍👦 聚餐"_s << u"👨‍👩‍👧‍👦"_s
                                        << u"聚餐"_s;
        QTest::newRow("country flag") << u"🇨🇳 国庆"_s << u"🇨🇳"_s << u"国庆"_s;
        QTest::newRow("subdivision flag with tags")
            << u"🏴󠁧󠁢󠁳󠁣󠁴󠁿 苏格兰"_s << u"🏴󠁧󠁢󠁳󠁣󠁴󠁿"_s << u"苏格兰"_s;
        // The digit is not in the pattern; the keycap mark is, and takes its base along.
        QTest::newRow("keycap") << u"1️⃣ 第一步"_s << u"1️⃣"_s << u"第一步"_s;
        QTest::newRow("skin tone") << u"👍🏽 点赞"_s << u"👍🏽"_s << u"点赞"_s;
        // Trimming touches the ends only. The blanks before and after the removed runner both
        // stay, hence two in a row.
        QTest::newRow("sequence later in the text")
            << u"去 🏃‍♀️ 跑步"_s << u"🏃‍♀️"_s << u"去  跑步"_s;
        QTest::newRow("only an emoji") << u"🧍‍♂️"_s << u"🧍‍♂️"_s << QString();
        QTest::newRow("mahjong tile U+1F004") << u"\U0001F004 打牌"_s << u"\U0001F004"_s << u"打牌"_s;
        QTest::newRow("U+1FBFF is the last") << u"a\U0001FBFF"_s << u"\U0001FBFF"_s << u"a"_s;
        QTest::newRow("U+1FC00 is past the pattern") << u"\U0001FC00 x"_s << u"👾"_s << u"\U0001FC00 x"_s;
        // The text opens with U+3301, just outside the pattern, so the match has to come from its
        // second character.
        QTest::newRow("U+3300 last, U+3301 not") << u"\u3301\u3300"_s << u"\u3300"_s << u"\u3301"_s;
        // Half a surrogate pair is no character to match, and it must come back unaltered.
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
