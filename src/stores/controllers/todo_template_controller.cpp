/*
 * Keeps the shown template list in step with the change journal. Adding, updating and deleting
 * each build a JournalEntry, record it in the outbox and touch m_templates only once it is
 * recorded; without an outbox nothing changes. Adds and updates then sort the list again. Loading
 * replaces the whole list with the backend's answer, and reordering only records the new order of
 * ids.
 */
#include "todo_template_controller.h"

#include "json_writer.h"
#include "net/backend_api.h"
#include "snapshot_sync.h"
#include "store_registry.h"
#include "sync/change_outbox.h"

#include <QPointer>
#include <algorithm>

namespace quendra {

namespace {

// t is a copy, so dropping the id here leaves the caller's template as it was.
QByteArray withoutId(TodoTemplate t)
{
    t.id.reset();
    return t.toJson();
}

} // namespace

TodoTemplateController::TodoTemplateController(QObject *parent)
    : QObject(parent)
{ }

TodoTemplateController *TodoTemplateController::create(QQmlEngine *, QJSEngine *)
{
    return storeForQml<TodoTemplateController>();
}

QCoro::Task<> TodoTemplateController::loadTemplates()
{
    QPointer<TodoTemplateController> self(this);
    auto request = BackendClient::instance().call(api::loadTemplates);
    auto result = co_await request;
    // The store may be gone after the wait, hence self; a failed request leaves the present list
    // standing.
    if (result && self)
        m_templates.replaceAll(std::move(*result));
}

void TodoTemplateController::setOutbox(ChangeOutbox *outbox, SnapshotSync *sync)
{
    m_outbox = outbox;
    m_sync = sync;
}

QCoro::Task<> TodoTemplateController::addTemplate(TodoTemplate t)
{
    if (!m_outbox)
        co_return;
    JournalEntry entry;
    entry.op = JournalOp::addTemplate;
    entry.body = withoutId(t);
    // The same id goes into the entry and onto the shown row, so a later update or delete of that
    // row names the template this entry adds.
    entry.localIds = { m_outbox->newLocalId() };
    if (!m_outbox->record({ entry }))
        co_return;
    t.id = entry.localIds.first();
    m_templates.append(t);
    _keepInIndexOrder();
}

QCoro::Task<> TodoTemplateController::updateTemplate(qint64 id, TodoTemplate t)
{
    JournalEntry entry;
    entry.op = JournalOp::updateTemplate;
    entry.target = id;
    entry.body = t.toJson();
    entry.before = m_sync ? m_sync->lastWritten(JournalOp::updateTemplate, id) : QByteArray();
    if (!m_outbox || !m_outbox->recordUpdate(entry))
        co_return;
    t.id = id;
    // The backend keeps the place of a template sent without one.
    if (!t.index) {
        // A template held at index 3 and sent without an index keeps 3 here, so the sort below
        // leaves it in its place.
        for (const TodoTemplate &held : m_templates.items()) {
            if (held.id == id)
                t.index = held.index;
        }
    }
    m_templates.replaceById(t);
    _keepInIndexOrder();
}

void TodoTemplateController::_keepInIndexOrder()
{
    // The order a fresh load of the list would give.
    QList<TodoTemplate> sorted = m_templates.items();
    // Stable, so templates that compare equal keep their present order instead of jumping about on
    // each change.
    std::stable_sort(sorted.begin(), sorted.end(), &TodoTemplate::indexLess);
    m_templates.syncTo(sorted);
}

QCoro::Task<> TodoTemplateController::deleteTemplate(qint64 id)
{
    JournalEntry entry;
    entry.op = JournalOp::deleteTemplate;
    entry.target = id;
    if (m_outbox && m_outbox->record({ entry }))
        m_templates.removeById(id);
    co_return;
}

QCoro::Task<> TodoTemplateController::reorderTemplates(QList<qint64> ids)
{
    JsonWriter w;
    w.beginArray();
    for (qint64 id : std::as_const(ids))
        w.value(id);
    w.endArray();
    JournalEntry entry;
    entry.op = JournalOp::reorderTemplates;
    entry.body = w.take();
    if (m_outbox)
        m_outbox->record({ entry });
    co_return;
}

} // namespace quendra
