#include "preferences_service.h"

namespace quendra {

// A stored value of another type reads as absent, as a typed read of the wrong type would fail.

std::optional<bool> PreferencesService::getBool(const QString &key) const
{
    const auto v = value(key);
    if (!v || (v->typeId() != QMetaType::Bool && v->typeId() != QMetaType::LongLong && v->typeId() != QMetaType::Int))
        return std::nullopt;
    return v->toBool();
}

std::optional<qint64> PreferencesService::getInt(const QString &key) const
{
    const auto v = value(key);
    if (!v || (v->typeId() != QMetaType::LongLong && v->typeId() != QMetaType::Int))
        return std::nullopt;
    return v->toLongLong();
}

std::optional<QString> PreferencesService::getString(const QString &key) const
{
    const auto v = value(key);
    if (!v || v->typeId() != QMetaType::QString)
        return std::nullopt;
    return v->toString();
}

} // namespace quendra
