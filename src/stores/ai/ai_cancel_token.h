#pragma once

#include <QObject>
#include <memory>

namespace quendra {

/// Lets whoever started an AI exchange end it early: the exchange stops reading, lets its
/// connection go and reports that it was cancelled, without a notice. One token may cover
/// several exchanges; once cancelled it stays so.
class AiCancelToken : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool isCancelled() const { return m_cancelled; }
    void cancel();

Q_SIGNALS:
    void cancelled();

private:
    bool m_cancelled = false;
};

/// Shared by the one who may cancel and the exchanges that watch, whichever ends first.
using AiCancelTokenPtr = std::shared_ptr<AiCancelToken>;

} // namespace quendra
