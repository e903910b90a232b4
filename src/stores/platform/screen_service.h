/*
 * Gives callers the primary screen's usable rectangle and the pixel ratio, both read
 * synchronously.
 */
#pragma once

#include <QObject>
#include <QRect>

namespace quendra {

class ScreenService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QRect primaryAvailableGeometry() const = 0;
    virtual qreal devicePixelRatio() const = 0;
};

} // namespace quendra
