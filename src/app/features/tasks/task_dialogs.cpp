/*
 * Maps each kind of task dialog to the name of its view and its starting properties, then opens it
 * as an overlay popup. The callers share one instance, and each call returns what openOverlayPopup
 * gave.
 */
#include "task_dialogs.h"

#include "navigation/overlay_popup.h"

#include <QJSEngine>

using namespace Qt::StringLiterals;

namespace quendra {

TaskDialogs &TaskDialogs::instance()
{
    static TaskDialogs *dialogs = new TaskDialogs;
    return *dialogs;
}

TaskDialogs *TaskDialogs::create(QQmlEngine *, QJSEngine *)
{
    // The instance is a static that C++ callers use too, so the QML engine must not delete it.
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
    // Wrapped as a QObject pointer, so the sheet works on the caller's own state object.
    return open(u"SubtaskEditorSheet"_s, { { u"viewState"_s, QVariant::fromValue(viewState) } });
}

QObject *TaskDialogs::showTodoMenu(const QVariant &todo, const QJSValue &changeCallback)
{
    return open(
        u"TodoMenuDialog"_s, { { u"todo"_s, todo }, { u"changeCallback"_s, QVariant::fromValue(changeCallback) } });
}

QObject *TaskDialogs::open(const QString &view, const QVariantMap &properties)
{
    return openOverlayPopup(view, properties);
}

} // namespace quendra
