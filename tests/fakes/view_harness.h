#pragma once

#include "navigation/navigator.h"
#include "notices/notice_queue.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <memory>

namespace quendra::test {

/// A window holding the application's navigation stack with a chosen root page, attached to the
/// Navigator, so state objects can be driven inside their real screens. Set the Basic style
/// before the first one is made.
class ViewHarness
{
public:
    /// rootPage: QML text of the root item (for example "LoginView {}"), with Quendra imported.
    explicit ViewHarness(const QByteArray &rootPage, QSize size = { 420, 820 })
    {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(size);
        auto *component = new QQmlComponent(view->engine(), view.get());
        component->setData("import QtQuick\nimport Quendra\nItem {\n"
                           "    property alias stack: stack\n"
                           "    property alias overlay: overlay\n"
                           "    NavigationStack { id: stack; anchors.fill: parent\n"
                           "        rootComponent: Component { "
                + rootPage
                + " } }\n"
                  "    OverlayLayer { id: overlay }\n}",
            QUrl(QStringLiteral("qrc:/test/Harness.qml")));
        root = qobject_cast<QQuickItem *>(component->create());
        if (!root)
            qWarning("%s", qPrintable(component->errorString()));
        view->setContent(component->url(), component, root);
        stack = root ? root->property("stack").value<QQuickItem *>() : nullptr;
        auto *overlay = root ? root->property("overlay").value<QQuickItem *>() : nullptr;
        view->show();
        exposed = QTest::qWaitForWindowExposed(view.get());
        Navigator::instance().attach(stack, overlay ? overlay->property("overlayItem").value<QQuickItem *>() : nullptr);
        NoticeQueue::instance().clear();
    }

    ~ViewHarness()
    {
        Navigator::instance().detach(stack);
        NoticeQueue::instance().clear();
        if (stack)
            QTRY_VERIFY_WITH_TIMEOUT(!stack->property("busy").toBool(), 5000);
    }

    /// Pushes a screen by view name and waits until its transition has ended.
    QQuickItem *push(const QString &name)
    {
        QQuickItem *page = Navigator::instance().push(name);
        settle();
        return page;
    }
    /// Waits until no page transition runs (the stack refuses changes during one).
    void settle() const { QTRY_VERIFY_WITH_TIMEOUT(!stack->property("busy").toBool(), 5000); }

    bool ready() const { return root && stack && exposed; }
    QQuickItem *currentPage() const { return Navigator::instance().currentPage(); }
    int depth() const { return Navigator::instance().depth(); }

    /// The first object of type T inside page (a screen's state object).
    template <typename T> static T *find(QObject *page) { return page ? page->findChild<T *>() : nullptr; }
    /// The item named name inside page.
    static QQuickItem *item(QObject *page, const char *name)
    {
        return page ? page->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
    }

    std::unique_ptr<QQuickView> view;
    QQuickItem *root = nullptr;
    QQuickItem *stack = nullptr;
    bool exposed = false;
};

} // namespace quendra::test
