// The yardstick for the app's start-up: a plain Qt Quick window with ten lines of Chinese text and
// an emoji, in the app's font. It prints what the app's content probe prints at its first frame
// and ends there, so both are timed the same way; with "--stay" it keeps running.
#include "peak_rss.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const char kScene[] = R"(
import QtQuick
Rectangle {
    color: "#F9FBFE"
    Column {
        x: 16; y: 16; spacing: 8
        Repeater {
            model: 10
            Text { text: "第" + (index + 1) + "行：今天先做两分钟的小事 ✨"; font.pixelSize: 16 }
        }
    }
}
)";

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const bool stay = app.arguments().contains(u"--stay"_s);
    QFont font(u"Noto Sans CJK SC"_s);
    font.setPixelSize(14);
    QGuiApplication::setFont(font);

    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(420, 820);
    QQmlComponent component(view.engine());
    component.setData(kScene, QUrl(u"bare.qml"_s));
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    view.setContent(QUrl(), &component, root);
    bool done = false;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&done, stay] {
        if (done)
            return;
        done = true;
        std::fprintf(stderr, "content frame: page bare, peak RSS %ld KiB\n", quendra::peakRssKiB());
        std::fflush(stderr);
        if (!stay)
            ::_exit(0);
    });
    view.show();
    return app.exec();
}
