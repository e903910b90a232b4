/*
 * Opens the task sheets and the task menu as popups on the navigator's overlay layer. The public
 * calls only pick a view and its starting properties; open() creates the popup, ties its deletion
 * to its dismissal and returns it. The result is null when there is no layer, no engine or the
 * view cannot be created.
 */
#include "task_dialogs.h"

#include "log.h"
#include "navigation/navigator.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace quendra {

TaskDialogs &TaskDialogs::instance()
{
    static TaskDialogs *dialogs = new TaskDialogs;
    return *dialogs;
}

TaskDialogs *TaskDialogs::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine could take ownership of the shared instance and delete it.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

QObject *TaskDialogs::showAddTodoDialog()
{
    return open(u"AddTodoSheet"_s, {});
}

QObject *TaskDialogs::showEditTodoDialog(const QVariant &todoOrId)
{
    return open(u"EditTodoSheet"_s, { { u"todo"_s, todoOrId } });
}

QObject *TaskDialogs::showAddSubtaskDialog(QObject *viewState)
{
    return open(u"SubtaskEditorSheet"_s, { { u"viewState"_s, QVariant::fromValue(viewState) } });
}

QObject *TaskDialogs::showTodoMenu(const QVariant &todo, const QJSValue &changeCallback)
{
    return open(
        u"TodoMenuDialog"_s, { { u"todo"_s, todo }, { u"changeCallback"_s, QVariant::fromValue(changeCallback) } });
}

QObject *TaskDialogs::open(const QString &view, const QVariantMap &properties)
{
    QQuickItem *layer = Navigator::instance().overlayLayer();
    QQmlEngine *engine = layer ? qmlEngine(layer) : nullptr;
    if (!engine)
        return nullptr;
    QQmlComponent component(engine, Navigator::viewUrl(view));
    // Parented before completion, so the popup finds its window's overlay.
    QObject *popup = component.beginCreate(qmlContext(layer));
    if (!popup) {
        logLine(u"Cannot open "_s + view + u": "_s + component.errorString());
        return nullptr;
    }
    popup->setParent(layer);
    // Set between beginCreate() and completeCreate(), so the view's completion handlers already
    // see the values.
    component.setInitialProperties(popup, properties);
    component.completeCreate();
    // Closed for good: a menu that waits beneath a page closes without being dismissed.
    QObject::connect(popup, SIGNAL(dismissed()), popup, SLOT(deleteLater()));
    // Called by name, as the popup is known here only as a QObject.
    QMetaObject::invokeMethod(popup, "open");
    return popup;
}

} // namespace quendra
