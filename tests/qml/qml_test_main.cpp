#include <QFont>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTest>

using namespace Qt::StringLiterals;

// Runs one tst_*.qml file (-input FILE) with the application's QML module and the test helpers
// of the QuendraTest module (TestClock, …) importable.
class QmlTestSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        QQuickStyle::setStyle(u"Basic"_s);
        QGuiApplication::setFont(QFont(u"Noto Sans CJK SC"_s));
    }
    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(u"qrc:/qt/qml"_s); }
};

QUICK_TEST_MAIN_WITH_SETUP(quendra_qml, QmlTestSetup)

#include "qml_test_main.moc"
