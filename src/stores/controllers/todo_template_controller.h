#pragma once

#include "models/template_list_model.h"
#include "my_data_response.h"
#include "snapshot_sync.h"
#include "sync/change_outbox.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// The user's task templates. Every change is recorded in the change journal and shows at once;
/// reordering the template screen has already done locally.
class TodoTemplateController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(quendra::TemplateListModel *templates READ templatesModel CONSTANT)

public:
    // No default argument: Qt 6.4 builds a QML singleton with the default constructor when there
    // is one, ignoring create(), and QML would get a second, empty store.
    explicit TodoTemplateController(QObject *parent);
    static TodoTemplateController *create(QQmlEngine *, QJSEngine *);

    TemplateListModel *templatesModel() { return &m_templates; }
    const QList<TodoTemplate> &templates() const { return m_templates.items(); }

    /// This store's part of a snapshot (already sorted by index).
    void applySnapshot(const MyDataResponse &data) { m_templates.syncTo(data.todoTemplates); }
    /// Where every change is recorded before it shows, and what updates change from.
    void setOutbox(ChangeOutbox *outbox, SnapshotSync *sync);

    QCoro::Task<> loadTemplates();
    QCoro::Task<> addTemplate(TodoTemplate t);
    QCoro::Task<> updateTemplate(qint64 id, TodoTemplate t);
    QCoro::Task<> deleteTemplate(qint64 id);
    QCoro::Task<> reorderTemplates(QList<qint64> ids);

private:
    void _keepInIndexOrder();

    QPointer<ChangeOutbox> m_outbox;
    QPointer<SnapshotSync> m_sync;
    TemplateListModel m_templates;
};

} // namespace quendra
