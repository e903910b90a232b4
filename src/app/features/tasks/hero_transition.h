#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// `Hero.tag` on an item makes it one end of a shared-element transition: when a page is pushed
/// right after HeroTransition.launch(tag), the tagged item of the old page flies to the tagged
/// item of the new page, and back when that page leaves.
class HeroAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString tag READ tag WRITE setTag NOTIFY tagChanged)

public:
    explicit HeroAttached(QObject *parent);
    ~HeroAttached() override;

    QString tag() const { return m_tag; }
    void setTag(const QString &tag);
    QQuickItem *item() const { return qobject_cast<QQuickItem *>(parent()); }

Q_SIGNALS:
    void tagChanged();

private:
    QString m_tag;
};

/// The attaching type: `Hero.tag: "todo_focus_" + id`.
class Hero : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Hero is an attached property")
    // Spelled with its namespace: the registered type description uses the name as written.
    QML_ATTACHED(quendra::HeroAttached)

public:
    static HeroAttached *qmlAttachedProperties(QObject *object) { return new HeroAttached(object); }
};

/// The flights between tagged items, drawn in the navigator's overlay layer.
class HeroTransition : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// Flights under way.
    Q_PROPERTY(int flightCount READ flightCount NOTIFY flightCountChanged)

public:
    static HeroTransition &instance();
    static HeroTransition *create(QQmlEngine *, QJSEngine *);

    /// Call right before pushing a page: the visible item tagged tag flies to the page's item
    /// with the same tag.
    Q_INVOKABLE void launch(const QString &tag);
    int flightCount() const { return m_flightCount; }

    /// Length of a flight; matches the page transition.
    static constexpr int kFlightMs = 400;

    void add(HeroAttached *hero);
    void remove(HeroAttached *hero);

Q_SIGNALS:
    void flightCountChanged();
    /// A flight began; back is true for the return to the list.
    void flightStarted(const QString &tag, bool back);

private:
    HeroTransition();
    void pageLeft(QQuickItem *page);
    void scheduleFlight(QQuickItem *from, QQuickItem *to, const QString &tag, bool back);
    void fly(QQuickItem *from, QQuickItem *to, const QString &tag, bool back);
    QQuickItem *visibleHero(const QString &tag, QQuickItem *outside) const;
    /// Where item sits once its page is at rest (pages slide during a transition).
    static QRectF restingSceneRect(QQuickItem *item);
    static QQuickItem *pageOf(QQuickItem *item);

    struct Pending
    {
        QString tag;
        QPointer<QQuickItem> source;
        qint64 atMs = 0;
    };
    struct Link
    {
        QString tag;
        QPointer<QQuickItem> destination;
    };

    QList<QPointer<HeroAttached>> m_heroes;
    std::optional<Pending> m_pending;
    QList<Link> m_links;
    int m_flightCount = 0;
};

} // namespace quendra
