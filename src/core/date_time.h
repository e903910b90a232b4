#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <compare>
#include <optional>

namespace quendra {

namespace detail {
constexpr qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
} // namespace detail

/// A point in time with microsecond precision that remembers whether it is a local or a UTC value.
///
/// Local values keep their wall-clock fields as read, so a text written by this client reads back
/// to the very same text without a trip through the machine's time zone.
class DateTime
{
public:
    DateTime() = default;

    static DateTime fromLocalFields(QDate date, int hour, int minute, int second, int microsecond = 0);
    static DateTime fromUtcFields(QDate date, int hour, int minute, int second, int microsecond = 0);
    static DateTime fromUsecsSinceEpochUtc(qint64 usecs);
    static DateTime fromQDateTime(const QDateTime &dateTime);
    /// The machine's wall clock as a local value, to the microsecond.
    static DateTime currentLocal();

    /// The ISO-8601 reader: date alone, "T" or blank, optional minutes/seconds/fraction (six digits
    /// count), optional "Z" or numeric offset. A zone designator gives a UTC value. Refuses a time
    /// whose year, once 24:00 and the offset are applied, is outside 1 to 9999.
    static std::optional<DateTime> parse(const QString &input);

    /// YYYY-MM-DDTHH:MM:SS.mmm, then three microsecond digits when not zero, then "Z" for UTC values.
    QString toIso8601String() const;

    bool isValid() const { return m_valid; }
    bool isUtc() const { return m_utc; }

    DateTime toLocal() const;
    DateTime toUtc() const;
    QDateTime toQDateTime() const;

    /// Microseconds since the epoch of the instant this value names.
    qint64 usecsSinceEpoch() const;
    qint64 msecsSinceEpoch() const { return detail::floorDiv(usecsSinceEpoch(), 1000); }

    QDate date() const;
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    int microsecond() const;

    DateTime addUsecs(qint64 usecs) const;
    DateTime addSecs(qint64 secs) const { return addUsecs(secs * 1'000'000); }
    DateTime addMSecs(qint64 msecs) const { return addUsecs(msecs * 1000); }
    /// Microseconds from this to other (other - this).
    qint64 usecsTo(const DateTime &other) const { return other.usecsSinceEpoch() - usecsSinceEpoch(); }

    /// Same instant (the local/UTC flag is not compared).
    friend bool operator==(const DateTime &a, const DateTime &b)
    {
        return a.m_valid == b.m_valid && (!a.m_valid || a.instantEquals(b));
    }
    friend std::strong_ordering operator<=>(const DateTime &a, const DateTime &b) { return a.compare(b); }

private:
    bool instantEquals(const DateTime &other) const;
    std::strong_ordering compare(const DateTime &other) const;

    // Wall-clock fields as microseconds since 1970-01-01T00:00 counted as if UTC. For a UTC value
    // this is the instant itself; for a local value the instant is derived on demand.
    qint64 m_fieldsUs = 0;
    bool m_utc = false;
    bool m_valid = false;
};

/// The backend's own time stamps run this far behind the wall clock the user sees; the app
/// applies this fixed offset, never the machine's time zone.
inline constexpr qint64 kBackendClockOffsetSecs = 28800;

} // namespace quendra
