#include "text/emoji_runs.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QRawFont>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

const QString kTextFont = u"Noto Sans CJK SC"_s;

/// The font family of each glyph that draws text[from, from + length) in document.
QStringList glyphFamilies(QTextDocument &document, int from, int length)
{
    document.setTextWidth(600);
    document.documentLayout(); // lays the document out
    QStringList families;
    const QTextBlock block = document.firstBlock();
    for (const QGlyphRun &run : block.layout()->glyphRuns(from, length)) {
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
            families.append(run.rawFont().familyName());
    }
    return families;
}

} // namespace

class TestEmojiRuns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsWholeSequences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("runs"); // start, length, …
        QTest::newRow("man standing: joiner, sign, selector")
            << u"\U0001F9CD\u200D\u2642\uFE0F 站起来"_s << QList<int> { 0, 5 };
        QTest::newRow("writing hand with selector") << u"\u270D\uFE0F 写"_s << QList<int> { 0, 2 };
        QTest::newRow("writing hand without selector is text") << u"写 \u270D 字"_s << QList<int> {};
        QTest::newRow("keycap") << u"1\uFE0F\u20E3 第一"_s << QList<int> { 0, 3 };
        QTest::newRow("a plain digit is text") << u"第1步"_s << QList<int> {};
        QTest::newRow("flag") << u"\U0001F1E8\U0001F1F3"_s << QList<int> { 0, 4 };
        QTest::newRow("skin tone") << u"a\U0001F44D\U0001F3FD"_s << QList<int> { 1, 4 };
        QTest::newRow("two in a row share a run") << u"\U0001F4DA\U0001F4DD 读"_s << QList<int> { 0, 4 };
        QTest::newRow("apart") << u"\u2705 完成 \U0001F389"_s << QList<int> { 0, 1, 5, 2 };
        QTest::newRow("a card title after the face was split off")
            << u"\u200D\u2642\uFE0F 站起来"_s << QList<int> { 1, 2 };
    }
    void findsWholeSequences()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, runs);
        QList<int> found;
        for (const EmojiRun &run : emojiRuns(text))
            found << int(run.start) << int(run.length);
        QCOMPARE(found, runs);
    }

    void richTextEscapesTheRest()
    {
        QCOMPARE(emojiRichText(u"<b>&\n\u2705"_s),
            u"&lt;b&gt;&amp;<br><span style=\"font-family:'Noto Color Emoji'\">\u2705</span>"_s);
    }

    // Qt 6.4 chooses a font per character: the text font has ♂ and ✍, so a plain layout draws
    // them in grey. In the emoji font's span each sequence is one colour glyph run.
    void eachSequenceIsDrawnFromTheEmojiFont_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length"); // of the sequence without its closing selector
        QTest::newRow("man standing") << u"\U0001F9CD\u200D\u2642\uFE0F 站起来"_s << 4;
        QTest::newRow("writing hand") << u"\u270D\uFE0F 写信"_s << 1;
    }
    void eachSequenceIsDrawnFromTheEmojiFont()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QTextDocument plain;
        plain.setDefaultFont(QFont(kTextFont));
        plain.setPlainText(text);
        // The fault this mends: part of the sequence comes from a monochrome text font.
        QVERIFY(glyphFamilies(plain, 0, length) != QStringList { kEmojiFontFamily });

        QTextDocument rich;
        rich.setDefaultFont(QFont(kTextFont));
        rich.setHtml(emojiRichText(text));
        // One colour glyph: the sequence shaped whole in the emoji font.
        QCOMPARE(glyphFamilies(rich, 0, length), QStringList { kEmojiFontFamily });
        // The text after it keeps the text font.
        QCOMPARE(glyphFamilies(rich, int(text.indexOf(u' ')) + 1, 1), QStringList { kTextFont });
    }

    // Qt 6.4 shapes U+FE0F as a glyph of its own, so 🏳️‍🌈 showed as 🏳 🌈 and 1️⃣ as 1 and a box.
    void selectorSequencesAreOneGlyph_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::newRow("rainbow flag") << u"\U0001F3F3\uFE0F\u200D\U0001F308"_s;
        QTest::newRow("keycap") << u"1\uFE0F\u20E3"_s;
        QTest::newRow("man standing") << u"\U0001F9CD\u200D\u2642\uFE0F"_s;
    }
    void selectorSequencesAreOneGlyph()
    {
        QFETCH(QString, sequence);
        QVERIFY(!emojiGlyphs(sequence).contains(QChar(0xFE0F)));
        QTextDocument rich;
        rich.setHtml(emojiRichText(sequence));
        QCOMPARE(glyphFamilies(rich, 0, int(rich.characterCount()) - 1), QStringList { kEmojiFontFamily });
    }
};

QTEST_MAIN(TestEmojiRuns)
#include "test_emoji_runs.moc"
