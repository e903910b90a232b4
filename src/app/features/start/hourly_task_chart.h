#pragma once

#include "controllers/todo_controller.h"
#include "date_time.h"
#include "todo.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QVariantAnimation;

namespace quendra {

/// The dashboard's heat strip of today's completions per hour: 24 cells in two rows of twelve,
/// recounted whenever the task list changes, the current hour outlined in accent blue. The cells
/// fade in one after another when the chart appears.
class HourlyTaskChart : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    /// The 24 counts of the last recount.
    /// The task store whose completions are counted (`store: TodoController`).
    Q_PROPERTY(quendra::TodoController *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QList<int> counts READ counts NOTIFY countsChanged)
    Q_PROPERTY(int currentHour READ currentHour NOTIFY countsChanged)

public:
    static constexpr int kColumns = 12;
    static constexpr qreal kGap = 10;
    static constexpr int kFadeMs = 300;
    static constexpr int kStaggerMs = 10;

    explicit HourlyTaskChart(QQuickItem *parent = nullptr);

    TodoController *store() const { return m_todos; }
    void setStore(TodoController *store);

    QList<int> counts() const { return m_counts; }
    int currentHour() const { return m_currentHour; }
    /// The side of one square cell at the chart's width.
    qreal cellSize() const;
    /// How far cell k has faded in, 0 to 1.
    qreal cellOpacity(int k) const;
    /// Shows every cell at once, without the fade (previews and measurements).
    Q_INVOKABLE void finishFadeIn();

    /// Today's completions per local hour: after midnight and before now, both strictly.
    static QList<int> getHourlyTaskCounts(const TodoList &todos, const DateTime &now);
    /// The heat colour for a count: white, nine rising blue-greys, accent blue from 10.
    static QColor getColor(int count);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void storeChanged();
    void countsChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void recount();

    QPointer<TodoController> m_todos;
    QList<int> m_counts = QList<int>(24, 0);
    int m_currentHour = 0;
    QVariantAnimation *m_fade = nullptr;
    qreal m_fadeMs = 0;
};

} // namespace quendra
