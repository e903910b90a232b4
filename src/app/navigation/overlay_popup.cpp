#include "overlay_popup.h"

#include "log.h"
#include "navigator.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace quendra {

QObject *openOverlayPopup(const QString &view, const QVariantMap &properties)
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
    component.setInitialProperties(popup, properties);
    component.completeCreate();
    // Closed for good: a menu that waits beneath a page closes without being dismissed.
    QObject::connect(popup, SIGNAL(dismissed()), popup, SLOT(deleteLater()));
    QMetaObject::invokeMethod(popup, "open");
    return popup;
}

} // namespace quendra
