#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

namespace quendra {

/// The application-wide stores, registered once at start and found by type from anywhere.
class StoreRegistry
{
public:
    static StoreRegistry &instance();

    /// Registers store under its type and runs its start hook (onInit) when it has one.
    template <typename T> T *put(T *store)
    {
        m_stores.insert(&T::staticMetaObject, store);
        m_order.append(QString::fromLatin1(T::staticMetaObject.className()).section(QStringLiteral("::"), -1));
        if constexpr (requires { store->onInit(); })
            store->onInit();
        return store;
    }

    template <typename T> T *find() const { return static_cast<T *>(m_stores.value(&T::staticMetaObject)); }

    /// Class names (without namespace) in registration order.
    QStringList order() const { return m_order; }
    /// Forgets every store (tests start each case from scratch).
    void clear();

private:
    QHash<const QMetaObject *, QObject *> m_stores;
    QStringList m_order;
};

} // namespace quendra

#include <QJSEngine>

namespace quendra {

/// The QML singleton factory of a store: the registered instance, owned by C++.
template <typename T> T *storeForQml()
{
    T *store = StoreRegistry::instance().find<T>();
    if (store)
        QJSEngine::setObjectOwnership(store, QJSEngine::CppOwnership);
    return store;
}

} // namespace quendra
