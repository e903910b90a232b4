#include "test_stores.h"

#include "store_fixture.h"

#include <QJsonDocument>

namespace quendra::test {

TestStores::TestStores() = default;
TestStores::~TestStores() = default;

TestStores *TestStores::create(QQmlEngine *, QJSEngine *)
{
    return new TestStores;
}

void TestStores::install()
{
    if (!m_fixture)
        m_fixture = std::make_unique<StoreFixture>();
}

void TestStores::reset()
{
    if (!m_fixture)
        return;
    auto &settings = AppSettings::instance();
    settings.setTipDisplayMode(AppSettings::TipDisplayMode::banner);
    settings.setShowTimer(true);
    settings.setShowHourCount(true);
    m_fixture->todos->setHomeMinimalMode(false);
    m_fixture->todos->setCurrentTabIndex(0);
    m_fixture->todos->setCurrentTipIndex(-1);
    m_fixture->todos->setTips({});
    m_fixture->todos->todosModel()->clear();
}

void TestStores::loadSnapshot(const QString &items, const QString &tips)
{
    if (!m_fixture)
        return;
    const QByteArray json = snapshotJson(items.toUtf8(), 0, tips.toUtf8());
    m_fixture->todos->_updateUIWithData(MyDataResponse::fromJson(QJsonDocument::fromJson(json).object()));
}

} // namespace quendra::test
