// Developer aid: renders one QML scene that uses the Quendra module and saves it as a PNG.
//   quendra-qml-preview SCENE.qml OUT.png [DELAY_MS]
#include "controllers/store_registry.h"
#include "controllers/todo_controller.h"
#include "markdown/markdown_document.h"
#include "platform/clock.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Touch the application library so the linker keeps it and its QML module registers.
    qRegisterMetaType<quendra::MarkdownDocument *>();
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: quendra-qml-preview SCENE.qml OUT.png [DELAY_MS]\n");
        return 2;
    }
    // QUENDRA_PREVIEW_COMPLETED="600,4000": a task store whose tasks were completed that many
    // seconds ago, for scenes that read it (the combo countdown).
    const QString completed = qEnvironmentVariable("QUENDRA_PREVIEW_COMPLETED");
    if (!completed.isEmpty()) {
        auto *todos = quendra::StoreRegistry::instance().put(new quendra::TodoController);
        quendra::TodoList list;
        for (const QString &secs : completed.split(u',')) {
            auto todo = std::make_shared<quendra::Todo>();
            todo->id = list.size() + 1;
            todo->completeTime = quendra::Clock::instance().now().addSecs(-secs.trimmed().toLongLong());
            list.append(todo);
        }
        todos->todosModel()->replaceAll(list);
    }

    QQuickView view;
    view.engine()->addImportPath(u"qrc:/qt/qml"_s);
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setSource(QUrl::fromLocalFile(args.at(1)));
    if (view.status() != QQuickView::Ready) {
        for (const QQmlError &error : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 1;
    }
    view.show();
    const QString out = args.at(2);
    QTimer::singleShot(args.value(3, u"1500"_s).toInt(), &view, [&view, out] {
        const bool saved = view.grabWindow().save(out);
        std::fprintf(stderr, "%s %s\n", saved ? "saved" : "failed to save", qPrintable(out));
        QGuiApplication::exit(saved ? 0 : 1);
    });
    return app.exec();
}
