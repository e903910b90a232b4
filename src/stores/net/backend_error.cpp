/*
 * Turns a failed backend exchange into an exception that carries its kind and status, putting
 * "Exception: " before a refusal message that is not empty.
 */
#include "backend_error.h"

using namespace Qt::StringLiterals;

namespace quendra {

BackendError::BackendError(Kind kind, const QString &message, int status)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
    , m_status(status)
{ }

BackendError BackendError::refused(const QString &message, int status)
{
    return BackendError(Kind::refused, message.isEmpty() ? QString() : u"Exception: "_s + message, status);
}

} // namespace quendra
