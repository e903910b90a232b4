#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendra {

/// The reward side of the account: inventory, reward pool, points and tips.
class RewardController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit RewardController(QObject *parent = nullptr);
    static RewardController *create(QQmlEngine *, QJSEngine *);
};

} // namespace quendra
