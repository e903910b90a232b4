/*
 * Reads the running version when built, hands it to the update check and opens screens by name.
 * Opening takes one of three routes: a placeholder for an unknown view, a plain push, or a push
 * that waits for the return and then lets the task store catch up.
 */
#include "menu_view_state.h"

#include "controllers/todo_controller.h"
#include "navigation/navigator.h"
#include "platform/package_info_service.h"
#include "platform/platform_registry.h"
#include "update_check.h"

#include <QFile>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quendra {

MenuViewState::MenuViewState(QObject *parent)
    : TodoStoreState(parent)
{
    loadVersion();
}

QString MenuViewState::versionSubtitle() const
{
    return m_currentVersion.isEmpty() ? u"正在读取版本..."_s : u"当前版本 "_s + m_currentVersion;
}

void MenuViewState::loadVersion()
{
    auto *info = PlatformRegistry::instance().lookup<PackageInfoService>(channel::packageInfo);
    // Without the channel the subtitle keeps saying it is reading, and every check offers the
    // update with an empty current version.
    const QString version = info ? info->version().trimmed() : QString();
    if (version == m_currentVersion)
        return;
    m_currentVersion = version;
    Q_EMIT currentVersionChanged();
}

void MenuViewState::checkVersion()
{
    UpdateCheck::instance().checkVersion(m_currentVersion);
}

void MenuViewState::open(const QString &view, const QString &title)
{
    _open(view, title);
}

bool MenuViewState::hasView(const QString &view)
{
    const QUrl url = Navigator::viewUrl(view);
    // A URL such as qrc:/x/Y.qml has the path /x/Y.qml, which becomes :/x/Y.qml, the form in which
    // QFile finds resources.
    return QFile::exists(u":"_s + url.path());
}

bool MenuViewState::refetchesOnReturn(const QString &view)
{
    return view == u"Browser"_s || view == u"TodoTemplateView"_s;
}

// The strings are taken by value because the coroutine can outlive the caller's arguments.
QCoro::Task<> MenuViewState::_open(QString view, QString title)
{
    // Copied before the wait: this object may be gone when the pushed screen closes, so only the
    // guarded local is used afterwards.
    QPointer<TodoController> store = m_store;
    if (!hasView(view)) {
        Navigator::instance().push(u"ScreenPlaceholder"_s, { { u"title"_s, title } });
        co_return;
    }
    if (!refetchesOnReturn(view)) {
        Navigator::instance().push(view);
        co_return;
    }
    auto shown = Navigator::instance().pushAndWait(view);
    co_await shown;
    if (store)
        store->catchUp();
}

} // namespace quendra
