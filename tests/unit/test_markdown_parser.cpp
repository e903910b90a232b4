/*
 * Feeds Markdown text to the block parser and the inline span splitter and compares the results
 * with short strings. dumpAll() and dumpSpans() turn the parsed structures into that notation, so
 * a table row needs just a source and an expected string, and a failure shows both trees as text.
 * Further tests parse a sample document cut off at each length and measure the indentation of list
 * lines.
 */
#include "markdown/markdown_inline.h"
#include "markdown/markdown_parser.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// Declared ahead because dump() and dumpItems() call each other: a list item may hold a nested
// list, which is a node again.
QString dump(const MarkdownNode &node);

QString dumpItems(const QVariantList &items)
{
    QStringList parts;
    for (const QVariant &value : items) {
        const MarkdownNode item = MarkdownNode::fromVariant(value);
        const QVariantMap data = item.data.toMap();
        QString text;
        if (data.contains(u"number"_s))
            text += data.value(u"number"_s).toString() + u'.';
        if (data.contains(u"checked"_s))
            text += data.value(u"checked"_s).toBool() ? u"[x]"_s : u"[ ]"_s;
        text += data.value(u"text"_s).toString();
        if (data.contains(u"children"_s)) {
            // Only the first child node is written. An empty list does not fail here, as value(0)
            // then gives an invalid variant.
            const QVariantList children = data.value(u"children"_s).toList();
            text += u'{' + dump(MarkdownNode::fromVariant(children.value(0))) + u'}';
        }
        parts.append(text);
    }
    return parts.join(u',');
}

/// A compact form of a node: p(…), h2(…), hr, code[lang](…), img(alt|src), ul[a{ol[1.b]},c].
QString dump(const MarkdownNode &node)
{
    // Paragraphs carry a plain string and lists a QVariantList, for which toMap() gives an empty
    // map. Those two branches therefore read node.data itself.
    const QVariantMap data = node.data.toMap();
    if (node.type == u"paragraph")
        return u"p("_s + node.data.toString() + u')';
    if (node.type == u"header")
        return u"h%1("_s.arg(data.value(u"level"_s).toInt()) + data.value(u"text"_s).toString() + u')';
    if (node.type == u"hr")
        return u"hr"_s;
    if (node.type == u"code")
        return u"code["_s + data.value(u"language"_s).toString() + u"]("_s + data.value(u"code"_s).toString() + u')';
    if (node.type == u"image")
        return u"img("_s + data.value(u"alt"_s).toString() + u'|' + data.value(u"src"_s).toString() + u')';
    return node.type + u'[' + dumpItems(node.data.toList()) + u']';
}

// Blocks are separated by one blank, so "p(a) p() p(b)" shows an empty paragraph between two
// others.
QString dumpAll(const QString &source)
{
    QStringList parts;
    const QList<MarkdownNode> nodes = MarkdownParser(source).parse();
    for (const MarkdownNode &node : nodes)
        parts.append(dump(node));
    return parts.join(u' ');
}

QString dumpSpans(const QString &line)
{
    QStringList parts;
    const QList<InlineSpan> spans = inlineSpans(line);
    for (const InlineSpan &span : spans)
        parts.append(inlineStyleName(span.style) + u'(' + span.text + u')');
    return parts.join(u' ');
}

} // namespace

class TestMarkdownParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blocks_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("nodes");

        // Even empty input gives one paragraph, never an empty node list; everyPrefixParses()
        // holds the parser to the same rule.
        QTest::newRow("empty text") << QString() << u"p()"_s;
        QTest::newRow("heading level 1") << u"# 标题"_s << u"h1(标题)"_s;
        QTest::newRow("heading keeps trailing blanks") << u"###   三级  "_s << u"h3(三级  )"_s;
        QTest::newRow("# directly before a word") << u"#标签"_s << u"p(#标签)"_s;
        QTest::newRow("seven # signs") << u"####### x"_s << u"p(####### x)"_s;
        // The paragraph loses its leading blanks, while the heading row above keeps its trailing
        // ones.
        QTest::newRow("indented # is no heading") << u"  # x"_s << u"p(# x)"_s;
        QTest::newRow("six levels") << u"# a\n## b\n### c\n#### d\n##### e\n###### f"_s
                                    << u"h1(a) h2(b) h3(c) h4(d) h5(e) h6(f)"_s;
        QTest::newRow("rule") << u"a\n ---  \nb"_s << u"p(a) hr p(b)"_s;
        QTest::newRow("lines are never joined") << u"one\ntwo"_s << u"p(one) p(two)"_s;
        QTest::newRow("nested bullets") << u"- a\n  - b\n- c"_s << u"ul[a{ul[b]},c]"_s;
        // A list holds one kind of item, so a change of kind at the same depth closes it and
        // starts another.
        QTest::newRow("bullet then numbered: two lists") << u"- a\n1. b"_s << u"ul[a] ol[1.b]"_s;
        QTest::newRow("number 12") << u"12. 十二"_s << u"ol[12.十二]"_s;
        QTest::newRow("checked box") << u"- [x] 完成"_s << u"todo[[x]完成]"_s;
        QTest::newRow("open box without blank after") << u"- [ ]读书"_s << u"todo[[ ]读书]"_s;
        QTest::newRow("uppercase X is a bullet") << u"- [X] 完成"_s << u"ul[[X] 完成]"_s;
        // "2. two" is back at indentation 0, so it closes the inner lists and joins the outer one
        // as the second item after "1. one".
        QTest::newRow("three kinds nested")
            << u"1. one\n   - a\n     - [x] t\n   - b\n2. two"_s << u"ol[1.one{ul[a{todo[[x]t]},b]},2.two]"_s;
        // "1. c" is indented like "- b" but is of another kind. It does not become a second child
        // list of a: the whole tree ends and a new top-level list starts.
        QTest::newRow("kind change inside nesting") << u"- a\n  - b\n  1. c"_s << u"ul[a{ul[b]}] ol[1.c]"_s;
        // c is indented by 2, less than b with 4 and more than a with 0. It ends up beside a, not
        // beneath it.
        QTest::newRow("deeper then shallower") << u"- a\n    - b\n  - c"_s << u"ul[a{ul[b]},c]"_s;
        QTest::newRow("tab indentation counts") << u"- a\n\t- b"_s << u"ul[a{ul[b]}]"_s;
        QTest::newRow("asterisk and plus are no bullets") << u"* a\n+ b"_s << u"p(* a) p(+ b)"_s;
        QTest::newRow("numbered needs a blank") << u"1.a"_s << u"p(1.a)"_s;
        // The code is trimmed as a whole: the first line loses its two blanks, the second keeps
        // them.
        QTest::newRow("code fence") << u"```cpp\n  int x;\n  return x;\n```\nafter"_s
                                    << u"code[cpp](int x;\n  return x;) p(after)"_s;
        QTest::newRow("unterminated fence") << u"```\na\n\nb"_s << u"code[](a\n\nb)"_s;
        QTest::newRow("image drops the rest") << u" ![猫](https://x/cat.png) 之后"_s << u"img(猫|https://x/cat.png)"_s;
        // The three blank lines between a and b shrink to one empty paragraph.
        QTest::newRow("blank run gives one paragraph") << u"a\n\n\n\nb\nc\nd"_s << u"p(a) p() p(b) p(c) p(d)"_s;
        // Here the text after a splits into three empty lines, and with no text following them
        // each becomes a paragraph of its own.
        QTest::newRow("blank lines near the end each count") << u"a\n\n\n"_s << u"p(a) p() p() p()"_s;
        // The final line break leaves an empty last line, hence the closing p(). No carriage
        // return may remain in the texts.
        QTest::newRow("CRLF text") << u"# 标题\r\n- a\r\n正文\r\n"_s << u"h1(标题) ul[a] p(正文) p()"_s;
    }

    void blocks()
    {
        QFETCH(QString, source);
        QFETCH(QString, nodes);
        QCOMPARE(dumpAll(source), nodes);
    }

    void everyPrefixParses()
    {
        const QString document = u"# 计划\n\n1. 起床\n   - [x] 洗脸\n   - [ ] **刷牙**\n```sh\nls\n"
                                 "```\n![图](https://a/b.png)\n---\n\n\n#标签 *斜体*"_s;
        // Runs from the empty text to the whole document, so it also stops inside marks, such as
        // after one asterisk of "**" or within an open fence. A parser that failed to advance
        // would hang here.
        for (qsizetype i = 0; i <= document.size(); ++i)
            QVERIFY(!MarkdownParser(document.left(i)).parse().isEmpty());
    }

    void indentLevel_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("indent");
        QTest::newRow("top") << u"- a"_s << 0;
        QTest::newRow("two blanks") << u"  1. a"_s << 2;
        // Each leading whitespace character counts as one, a tab too: tab plus blank gives 2.
        QTest::newRow("tab and blank") << u"\t - [ ] a"_s << 2;
        // Four blanks still give 0, because the line does not match the list pattern.
        QTest::newRow("not a list line") << u"    text"_s << 0;
    }

    void indentLevel()
    {
        QFETCH(QString, line);
        QFETCH(int, indent);
        QCOMPARE(MarkdownParser::getIndentLevel(line, MarkdownParser::listLinePattern()), indent);
    }

    void inlineRuns_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("spans");
        QTest::newRow("plain") << u"没有标记"_s << u"plain(没有标记)"_s;
        QTest::newRow("bold italic") << u"a ***b*** c"_s << u"plain(a ) boldItalic(b) plain( c)"_s;
        // Unlike three asterisks, three underscores do not give bold italic.
        QTest::newRow("triple underscore is bold") << u"___b___"_s << u"bold(b)"_s;
        QTest::newRow("bold both forms") << u"**a** __b__"_s << u"bold(a) plain( ) bold(b)"_s;
        QTest::newRow("italic both forms") << u"*a* _b_"_s << u"italic(a) plain( ) italic(b)"_s;
        // Underscores count as marks even between letters, so the word falls into three spans.
        QTest::newRow("underscores inside a word") << u"a_b_c"_s << u"plain(a) italic(b) plain(c)"_s;
        QTest::newRow("strike and code") << u"~~删~~ `x = 1`"_s << u"strike(删) plain( ) code(x = 1)"_s;
        QTest::newRow("tag") << u"去 #跑步abc1 吧"_s << u"plain(去 ) tag(跑步abc1) plain( 吧)"_s;
        QTest::newRow("lone # stays") << u"# 不是标签"_s << u"plain(# 不是标签)"_s;
        // The two asterisks pair with each other as an italic span around nothing, which is why
        // they disappear from the text.
        QTest::newRow("unpaired double asterisk vanishes") << u"**word"_s << u"italic() plain(word)"_s;
        QTest::newRow("unpaired single asterisk stays") << u"*word"_s << u"plain(*word)"_s;
        // The underscore cannot close what an asterisk opened, so it stays in the text as an
        // ordinary character.
        QTest::newRow("back reference pairs only the same delimiter") << u"*a_ b*"_s << u"italic(a_ b)"_s;
        QTest::newRow("code wins where it starts first") << u"`**x**`"_s << u"code(**x**)"_s;
    }

    void inlineRuns()
    {
        QFETCH(QString, line);
        QFETCH(QString, spans);
        QCOMPARE(dumpSpans(line), spans);
    }
};

// The parser needs no window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestMarkdownParser)
#include "test_markdown_parser.moc"
