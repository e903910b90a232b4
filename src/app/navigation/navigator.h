#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <coroutine>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// The one navigation stack of the window and the modal layers (dialogs, sheets, busy layers) and
/// overlay above it. Pages are a url, a view name resolved by viewUrl(), a Component or an Item.
class Navigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
    Q_PROPERTY(QQuickItem *currentPage READ currentPage NOTIFY depthChanged)
    /// The layer above every screen and dialog (notices, point card, confetti).
    Q_PROPERTY(QQuickItem *overlayLayer READ overlayLayer NOTIFY attachedChanged)
    /// Open dialogs, sheets and busy layers.
    Q_PROPERTY(int layerCount READ layerCount NOTIFY layerCountChanged)

public:
    static Navigator &instance();
    static Navigator *create(QQmlEngine *, QJSEngine *);

    /// The root frame hands over its NavigationStack and overlay layer.
    Q_INVOKABLE void attach(QQuickItem *stack, QQuickItem *overlayLayer);
    Q_INVOKABLE void detach(QQuickItem *stack);

    /// Opens page on top; returns it (nullptr when nothing is attached or the page failed).
    Q_INVOKABLE QQuickItem *push(const QVariant &page, const QVariantMap &properties = {});
    /// Replaces the top page (never the root: on the root it pushes).
    Q_INVOKABLE QQuickItem *replace(const QVariant &page, const QVariantMap &properties = {});
    /// Replaces the whole stack with page, which becomes the new root; closes every layer.
    Q_INVOKABLE QQuickItem *replaceAll(const QVariant &page, const QVariantMap &properties = {});
    /// Replaces the whole stack with a fresh sign-in gate, which shows LoginView once signed out.
    Q_INVOKABLE void replaceAllWithLogin();
    /// Goes back one step: dismisses a showing notice instead, else closes the top layer, else the
    /// top page; never the root. False when there was nothing to go back from.
    Q_INVOKABLE bool pop();
    /// The design's name for pop(), used where a finished task steps back.
    void goBackOneStep() { pop(); }
    /// Closes the top layer, else the top page (never the root); notices stay. A top layer whose
    /// `holdsBack` property is true (it cannot be closed yet) stays, and nothing closes (false).
    Q_INVOKABLE bool closeTopLayer();

    /// Opens the dialog or sheet view of qml/views above every screen (see openOverlayPopup).
    Q_INVOKABLE QObject *openPopup(const QString &view, const QVariantMap &properties = {});

    /// Pushes page and finishes when it has left the stack.
    QCoro::Task<> pushAndWait(const QVariant &page, const QVariantMap &properties = {});

    /// Dialogs and sheets announce themselves while open, so going back closes them first.
    Q_INVOKABLE void layerOpened(QObject *layer);
    Q_INVOKABLE void layerClosed(QObject *layer);

    /// qrc url of a screen in qml/views ("TodoView" → …/qml/views/TodoView.qml).
    Q_INVOKABLE static QUrl viewUrl(const QString &name);

    int depth() const;
    QQuickItem *currentPage() const;
    QQuickItem *overlayLayer() const { return m_overlay; }
    int layerCount() const;

Q_SIGNALS:
    void depthChanged();
    void attachedChanged();
    void layerCountChanged();
    /// page was popped or replaced (it may already be on its way out).
    void pageLeft(QQuickItem *page);

private:
    Navigator() = default;
    QVariant call(const char *function, const QVariant &page = {}, const QVariantMap &properties = {});
    QQuickItem *apply(const char *function, const QVariant &page, const QVariantMap &properties);
    bool closeTopModal();
    bool topLayerHoldsBack() const;
    void track(QQuickItem *page);
    void untrack(QQuickItem *page);
    void pageGone(QQuickItem *page);

    /// Suspends a coroutine until page has left the stack.
    struct PageLeft
    {
        Navigator *navigator;
        QPointer<QQuickItem> page;
        bool await_ready() const { return !page || !navigator->m_tracked.contains(page.data()); }
        void await_suspend(std::coroutine_handle<> waiter) { navigator->m_waiters[page.data()].append(waiter); }
        void await_resume() const { }
    };

    QPointer<QQuickItem> m_stack;
    QPointer<QQuickItem> m_overlay;
    QList<QPointer<QObject>> m_layers;
    QSet<QQuickItem *> m_tracked;
    QHash<QQuickItem *, QList<std::coroutine_handle<>>> m_waiters;
};

} // namespace quendra
