#include "features/settings/setting_view_state.h"
#include "store_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace quendra;
using namespace quendra::test;

using Setter = void (SettingViewState::*)(bool);
using Getter = bool (AppSettings::*)() const;
// Test data columns hold their values as QVariant, so these member pointer types must be known to
// the meta-type system before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(Setter)
Q_DECLARE_METATYPE(Getter)

class TestSettingViewState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each switch writes its preference at once, in memory and in the store, both ways.
    void switches_data()
    {
        // Each row pairs a setter of the screen with the getter of AppSettings and the preference
        // key it must affect. A new switch needs only a new row.
        QTest::addColumn<Setter>("set");
        QTest::addColumn<Getter>("get");
        QTest::addColumn<QString>("key");
        QTest::newRow("震动反馈") << &SettingViewState::setVibrationEnabled << &AppSettings::vibrationEnabled
                                  << u"vibration_enabled"_s;
        QTest::newRow("礼花效果") << &SettingViewState::setConfettiEnabled << &AppSettings::confettiEnabled
                                  << u"confetti_enabled"_s;
        QTest::newRow("自动朗读任务") << &SettingViewState::setAutoReadTask << &AppSettings::autoReadTask
                                      << u"auto_read_task"_s;
        QTest::newRow("时间点工具") << &SettingViewState::setShowTimer << &AppSettings::showTimer << u"show_timer"_s;
        QTest::newRow("24小时制") << &SettingViewState::setShowTimer24Hours << &AppSettings::showTimer24Hours
                                  << u"show_timer_24_hours"_s;
        QTest::newRow("每小时完成统计") << &SettingViewState::setShowHourCount << &AppSettings::showHourCount
                                        << u"show_hour_count"_s;
        QTest::newRow("极简模式") << &SettingViewState::setMinimalMode << &AppSettings::minimalMode
                                  << u"minimal_mode"_s;
    }
    void switches()
    {
        QFETCH(Setter, set);
        QFETCH(Getter, get);
        QFETCH(QString, key);
        StoreFixture f;
        SettingViewState screen;
        screen.setStore(f.todos);
        // Both values are worked out before the loop starts. A switch that begins as false is set
        // to true and then false, so the first write is a real change and the last one restores
        // the starting value.
        for (bool on : { !(AppSettings::instance().*get)(), (AppSettings::instance().*get)() }) {
            (screen.*set)(on);
            QCOMPARE((AppSettings::instance().*get)(), on);
            // Polls instead of comparing once, since the write to the preferences need not be
            // finished when the setter returns.
            QTRY_COMPARE(f.prefs.values.value(key).toBool(), on);
        }
    }

    // The home screen follows the store's copy of the minimal mode at once.
    void minimalModeReachesHomeScreen()
    {
        StoreFixture f;
        SettingViewState screen;
        screen.setStore(f.todos);
        screen.setMinimalMode(true);
        QVERIFY(f.todos->homeMinimalMode());
        screen.setMinimalMode(false);
        QVERIFY(!f.todos->homeMinimalMode());
    }

    // "首页横幅提示" brings back a banner the user had closed; full screen does not touch it.
    void tipDisplayMode()
    {
        StoreFixture f;
        SettingViewState screen;
        screen.setStore(f.todos);
        QSignalSpy modeChanged(&screen, &SettingViewState::tipDisplayModeChanged);
        // The banner is closed first, so its later return can only come from choosing the banner
        // mode.
        f.todos->setIsTipVisible(false);
        screen.chooseFullscreenTips();
        QVERIFY(!screen.bannerTips());
        QVERIFY(!f.todos->isTipVisible());
        screen.chooseBannerTips();
        QVERIFY(screen.bannerTips());
        QVERIFY(f.todos->isTipVisible());
        // One signal for leaving the banner mode and one for returning to it.
        QCOMPARE(modeChanged.size(), 2);
    }

    // Typing into the draw-cost field, one text after another: whole numbers of at least 0 take
    // effect at once, a negative one is refused with a message, anything else leaves the last
    // valid cost.
    void drawCostField()
    {
        StoreFixture f;
        SettingViewState screen;
        QCOMPARE(screen.lotteryPointsSubtitle(), u"当前设置：50 积分"_s);
        QSignalSpy changed(&screen, &SettingViewState::lotteryPointsChanged);
        const QString negative = u"抽奖消耗不能为负数"_s;
        // Each row is the typed text, the cost expected afterwards and the expected message. The
        // rows build on each other: the cost goes 50, 30, 0, 12 and stays put in between. "-5"
        // keeps 30 and shows the message, and "-0" then counts as 0 and clears it. "-2147483648"
        // still fits an int and is refused as negative, whereas "99999999999" does not fit and is
        // ignored without a message, as are full-width digits.
        const QList<std::tuple<QString, int, QString>> typed {
            { u"30"_s, 30, {} },
            { u"3a"_s, 30, {} },
            { QString(), 30, {} },
            { u"-"_s, 30, {} },
            { u"-5"_s, 30, negative },
            { u"-0"_s, 0, {} },
            { u"-2147483648"_s, 0, negative },
            { u"0"_s, 0, {} },
            { u"+12"_s, 12, {} },
            { u"1.5"_s, 12, {} },
            { u"99999999999"_s, 12, {} },
            { u"１２"_s, 12, {} },
        };
        // The typed text is passed as the failure message, because the line number alone would not
        // tell which row failed.
        for (const auto &[text, cost, error] : typed) {
            screen.lotteryPointsEdited(text);
            QVERIFY2(AppSettings::instance().lotteryPoints() == cost, qPrintable(text));
            QVERIFY2(screen.lotteryPointsError() == error, qPrintable(text));
        }
        QCOMPARE(screen.lotteryPointsSubtitle(), u"当前设置：12 积分"_s);
        QCOMPARE(screen.lotteryPointsHint(), u"12"_s);
        // The cost changes three times, to 30, 0 and 12. This is a lower bound, so extra
        // notifications, for instance for the message, are allowed.
        QVERIFY(changed.size() >= 3);
        QTRY_COMPARE(f.prefs.values.value(u"lottery_points"_s).toInt(), 12);
    }
};

QTEST_GUILESS_MAIN(TestSettingViewState)
#include "test_setting_view_state.moc"
