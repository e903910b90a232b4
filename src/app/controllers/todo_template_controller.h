#pragma once

#include "models/template_list_model.h"
#include "my_data_response.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// The user's task templates. Every change is followed by a fresh load of the list, except
/// reordering, which the template screen has already done locally.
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
    void applySnapshot(const MyDataResponse &data) { m_templates.replaceAll(data.todoTemplates); }

    QCoro::Task<> loadTemplates();
    QCoro::Task<> addTemplate(TodoTemplate t);
    QCoro::Task<> updateTemplate(qint64 id, TodoTemplate t);
    QCoro::Task<> deleteTemplate(qint64 id);
    QCoro::Task<> reorderTemplates(QList<qint64> ids);

private:
    TemplateListModel m_templates;
};

} // namespace quendra
