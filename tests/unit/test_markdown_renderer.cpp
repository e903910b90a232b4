/*
 * Checks how Markdown is drawn, from the character formats inside one text item up to a renderer
 * loaded from QML into a window. The first tests use a bare MarkdownTextItem; the later ones go
 * through load(), which keeps its window in m_view, and then inspect the item tree. cleanup()
 * releases that window after each test. The button test also puts a store into the process-wide
 * StoreRegistry and has to take it out again.
 */
#include "ai/text_buffer.h"
#include "controllers/store_registry.h"
#include "controllers/todo_controller.h"
#include "kit/markdown_text_item.h"
#include "markdown/markdown_chip.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

/// The character format of the first fragment whose text is text (or of the object
/// replacement character standing for a chip).
std::optional<QTextCharFormat> formatOf(const QTextDocument *document, const QString &text)
{
    // A fragment is a run of equal format and must match as a whole: "b" finds the bold run, not
    // the letter inside "bi".
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text() == text)
                return it.fragment().charFormat();
        }
    }
    return std::nullopt;
}

// Goes depth first, an item ahead of its own descendants, and leaves out root itself. The node
// table test relies on this order when it picks items by index.
QList<MarkdownTextItem *> textItems(QQuickItem *root)
{
    QList<MarkdownTextItem *> found;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (auto *text = qobject_cast<MarkdownTextItem *>(child))
            found.append(text);
        found.append(textItems(child));
    }
    return found;
}

// The search goes on below hidden items, but they give no match: isVisible() is also false for an
// item whose parent is hidden.
bool findVisibleText(QQuickItem *root, const QString &text)
{
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if ((child->isVisible() && child->property("text").toString() == text) || findVisibleText(child, text))
            return true;
    }
    return false;
}

} // namespace

class TestMarkdownRenderer : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickView> m_view;

    QQuickItem *load(const QByteArray &qml)
    {
        m_view = std::make_unique<QQuickView>();
        m_view->engine()->addImportPath(u"qrc:/qt/qml"_s);
        m_view->resize(480, 800);
        QQmlComponent component(m_view->engine());
        component.setData("import QtQuick\nimport Quendra\n" + qml, QUrl(u"qrc:/test.qml"_s));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        // Also reached when the QML creates an object that is not an item. Callers must check for
        // null.
        if (!item) {
            qWarning() << component.errors();
            return nullptr;
        }
        // An item made by create() has no visual parent; without one it would belong to no window
        // and never be shown.
        item->setParentItem(m_view->contentItem());
        m_view->show();
        return item;
    }

private Q_SLOTS:
    // QTest calls this after each test function, failed ones included, so no window outlives its
    // test.
    void cleanup() { m_view.reset(); }

    void inlineFormats()
    {
        MarkdownTextItem text;
        text.setColor(QColor(0xFF424242));
        text.setAmbientColor(Qt::darkBlue);
        text.setText(u"plain ***bi*** **b** *i* ~~s~~ `c` #标签"_s);
        const QTextDocument *doc = text.document();

        QCOMPARE(formatOf(doc, u"plain "_s)->foreground().color(), QColor(0xFF424242));
        const QTextCharFormat bi = *formatOf(doc, u"bi"_s);
        QVERIFY(bi.fontWeight() == QFont::Bold && bi.fontItalic());
        QCOMPARE(bi.foreground().color(), QColor(Qt::darkBlue)); // the surrounding place's colour
        QCOMPARE(formatOf(doc, u"b"_s)->fontWeight(), int(QFont::Bold));
        QVERIFY(formatOf(doc, u"i"_s)->fontItalic());
        // The strike is a property of the item's own, so fontStrikeOut() would not be the thing to
        // ask.
        QVERIFY(formatOf(doc, u"s"_s)->boolProperty(MarkdownTextItem::strikeProperty));
        const QTextCharFormat code = *formatOf(doc, u"c"_s);
        QCOMPARE(code.background().color(), QColor(0xFFEEEEEE));
        QCOMPARE(code.foreground().color(), QColor(0xFF424242)); // the line's colour
        // A tag takes up one object replacement character in the document, with its name held in
        // the format. That is why no "#" may be left in the plain text.
        const QTextCharFormat chip = *formatOf(doc, QString(QChar::ObjectReplacementCharacter));
        QCOMPARE(chip.objectType(), int(MarkdownChip::objectType));
        QCOMPARE(chip.property(MarkdownChip::tagProperty).toString(), u"标签"_s);
        QVERIFY(!doc->toPlainText().contains(u'#'));
        QVERIFY(!doc->toPlainText().contains(u'*'));
    }

    void wrapsAndGrows()
    {
        MarkdownTextItem text;
        text.setText(u"一段很长的文字，"_s.repeated(20));
        text.setWidth(200);
        // The height of an item without text serves as the measure of one line. The 160 characters
        // above must wrap to more than three of them at a width of 200.
        const qreal oneLine = MarkdownTextItem().implicitHeight();
        QVERIFY(text.implicitHeight() > 3 * oneLine);
        text.setVerticalPadding(2);
        QVERIFY(text.firstBaseline() > 2);
    }

    void rendersNodeTable()
    {
        QQuickItem *root = load("MarkdownRenderer { width: 400; text: \"# 一\\n## 二\\n### 三\\n#### 四\\n##### 五\\n"
                                "###### 六\\n正文 **粗**\\n- a\\n  1. b\\n     - [x] c\\n---\\n```\\ncode\\n```\\n"
                                "![alt](file:///etc/x.png)\\n\" }");
        QVERIFY(root);
        // Heights are settled after loading, so this waits instead of checking once.
        QTRY_VERIFY(root->height() > 0);
        const QList<MarkdownTextItem *> texts = textItems(root);
        QStringList seen;
        for (MarkdownTextItem *text : texts)
            seen.append(text->text());
        // The rule, the code block and the picture add no text item. The empty string at the end
        // is the paragraph after the final line break.
        QCOMPARE(seen,
            (QStringList { u"一"_s, u"二"_s, u"三"_s, u"四"_s, u"五"_s, u"六"_s, u"正文 **粗**"_s, u"a"_s, u"b"_s,
                u"c"_s, QString() }));
        // One colour for each heading level; the last two levels share black.
        const QList<QColor> headings { QColor(0xFFF44336), QColor(0xFFFF9800), QColor(0xFF2196F3), QColor(0xFF448AFF),
            QColor(Qt::black), QColor(Qt::black) };
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(texts.at(i)->color(), headings.at(i));
            QVERIFY(texts.at(i)->bold());
            QCOMPARE(texts.at(i)->pixelSize(), 16);
        }
        QCOMPARE(texts.at(6)->color(), QColor(0xFF424242));
        // bold() is the setting for the whole item; the inline "**粗**" does not change it.
        QVERIFY(!texts.at(6)->bold());
        // nested items sit further right than their parents
        QVERIFY(texts.at(8)->mapToScene({}).x() > texts.at(7)->mapToScene({}).x());
        // Indices 7, 8 and 9 are a, b and c. Scene coordinates make them comparable, as x() is
        // relative to each item's own parent.
        QVERIFY(texts.at(9)->mapToScene({}).x() > texts.at(8)->mapToScene({}).x());
        // a picture that is not on the network shows its source text
        QVERIFY(findVisibleText(root, u"![alt](file:///etc/x.png)"_s));
    }

    void breakButtonFollowsTheStore()
    {
        // The registry lives as long as the process, so a store left by another test has to go
        // first.
        StoreRegistry::instance().clear();
        TodoController store(nullptr);
        StoreRegistry::instance().put(&store);
        QQuickItem *root = load("BreakButton { width: 360; todoId: 3 }");
        QVERIFY(root);
        auto *button = root->findChild<QQuickItem *>(u"breakButtonStart"_s);
        QVERIFY(button);
        QVERIFY(button->property("interactive").toBool());
        store.setIsDecomposing(true);
        QVERIFY(!button->property("interactive").toBool());
        store.setIsDecomposing(false);
        QVERIFY(button->property("interactive").toBool());
        // The store is a local, so cleanup() would come too late: the window must go while the
        // store it follows still exists, and the registry must drop the pointer before this
        // function returns.
        m_view.reset();
        StoreRegistry::instance().clear();
    }
};

QTEST_MAIN(TestMarkdownRenderer)
#include "test_markdown_renderer.moc"
