/*
 * Keeps a date and time as one count of microseconds, plus a flag that says whether it counts UTC
 * or the fields of a local wall clock. Local values carry no offset; the machine's time zone comes
 * in only when they are turned into an instant or back. Parsing, formatting and the field getters
 * all work by splitting the count into days and the time within the day. Division rounds down
 * throughout, so moments before 1970 split properly too.
 */
#include "date_time.h"

#include <QTimeZone>
#include <chrono>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

constexpr qint64 kUsPerSec = 1'000'000;
constexpr qint64 kUsPerDay = 86'400 * kUsPerSec;
// QDate counts Julian days, so this shift makes 1970-01-01 day 0.
const qint64 kEpochJulianDay = QDate(1970, 1, 1).toJulianDay();

using detail::floorDiv;

// Does no range check: 1970-01-02 01:00 gives 90,000 seconds' worth, and hour 24 simply runs into
// the next day, which parse() relies on.
qint64 fieldsToUs(QDate date, int hour, int minute, int second, int microsecond)
{
    return (date.toJulianDay() - kEpochJulianDay) * kUsPerDay + ((qint64(hour) * 60 + minute) * 60 + second) * kUsPerSec
        + microsecond;
}

// Microseconds since the epoch of a local wall-clock reading, through the machine's time zone.
qint64 localFieldsToInstant(qint64 fieldsUs)
{
    // For -1 this gives day -1 and 86,399,999,999 within the day, the last microsecond of 1969.
    const qint64 days = floorDiv(fieldsUs, kUsPerDay);
    const qint64 inDay = fieldsUs - days * kUsPerDay;
    const qint64 ms = inDay / 1000;
    const QDateTime local(
        QDate::fromJulianDay(days + kEpochJulianDay), QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::LocalTime);
    // QDateTime holds only milliseconds, so the microseconds below them are added back by hand.
    return local.toMSecsSinceEpoch() * 1000 + inDay % 1000;
}

qint64 instantToLocalFields(qint64 instantUs)
{
    const qint64 ms = floorDiv(instantUs, 1000);
    const qint64 rest = instantUs - ms * 1000;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    // Reading the local clock's fields as if they were UTC turns them into a plain count: instant
    // 0 in a zone two hours ahead becomes 7,200,000,000.
    const QDateTime asUtc(local.date(), local.time(), Qt::UTC);
    return asUtc.toMSecsSinceEpoch() * 1000 + rest;
}

// Only clears ok and never sets it, so one flag can gather the failures of many calls. The caller
// keeps the range within the text.
int digitsValue(QStringView text, qsizetype from, qsizetype count, bool *ok)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9') {
            *ok = false;
            return 0;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

DateTime DateTime::fromLocalFields(QDate date, int hour, int minute, int second, int microsecond)
{
    DateTime dt;
    dt.m_fieldsUs = fieldsToUs(date, hour, minute, second, microsecond);
    dt.m_valid = date.isValid();
    return dt;
}

DateTime DateTime::fromUtcFields(QDate date, int hour, int minute, int second, int microsecond)
{
    DateTime dt = fromLocalFields(date, hour, minute, second, microsecond);
    dt.m_utc = true;
    return dt;
}

DateTime DateTime::fromUsecsSinceEpochUtc(qint64 usecs)
{
    DateTime dt;
    dt.m_fieldsUs = usecs;
    dt.m_utc = true;
    dt.m_valid = true;
    return dt;
}

// Anything not in UTC, a fixed offset included, ends up as the machine's local time. The source
// has millisecond precision.
DateTime DateTime::fromQDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    const DateTime utc = fromUsecsSinceEpochUtc(dateTime.toMSecsSinceEpoch() * 1000);
    return dateTime.timeSpec() == Qt::UTC ? utc : utc.toLocal();
}

DateTime DateTime::currentLocal()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return fromUsecsSinceEpochUtc(std::chrono::duration_cast<std::chrono::microseconds>(now).count()).toLocal();
}

std::optional<DateTime> DateTime::parse(const QString &input)
{
    // YYYY-MM-DD[(T| )HH[:MM[:SS[.ffffff]]]][Z|±HH[[:]MM]], also without the separators.
    const QStringView text(input);
    const qsizetype n = text.size();
    qsizetype pos = 0;
    bool ok = true;

    // When too few characters are left, the position stays put and only ok is cleared, so callers
    // may read several fields before testing it.
    auto digitsAt = [&](qsizetype count) -> int {
        if (pos + count > n) {
            ok = false;
            return 0;
        }
        const int v = digitsValue(text, pos, count, &ok);
        pos += count;
        return v;
    };
    auto skip = [&](QChar c) {
        if (pos < n && text[pos] == c)
            ++pos;
    };

    const int year = digitsAt(4);
    skip(u'-');
    const int month = digitsAt(2);
    skip(u'-');
    const int day = digitsAt(2);
    if (!ok)
        return std::nullopt;

    int hour = 0, minute = 0, second = 0, micro = 0;
    bool hasZone = false;
    int offsetSeconds = 0;
    if (pos < n && (text[pos] == u'T' || text[pos] == u't' || text[pos] == u' ')) {
        ++pos;
        hour = digitsAt(2);
        // A digit directly after the hour starts the minutes, which admits the compact form 1530
        // beside 15:30.
        if (pos < n && (text[pos] == u':' || text[pos].isDigit())) {
            skip(u':');
            minute = digitsAt(2);
            if (pos < n && (text[pos] == u':' || text[pos].isDigit())) {
                skip(u':');
                second = digitsAt(2);
                if (pos < n && (text[pos] == u'.' || text[pos] == u',')) {
                    ++pos;
                    const qsizetype start = pos;
                    while (pos < n && text[pos].isDigit())
                        ++pos;
                    const qsizetype count = pos - start;
                    if (count == 0)
                        return std::nullopt;
                    // Only six digits count; further digits are read and dropped.
                    const qsizetype used = std::min<qsizetype>(count, 6);
                    micro = digitsValue(text, start, used, &ok);
                    // Scales a short fraction up to microseconds: ".5" reads as 5 and becomes
                    // 500,000.
                    for (qsizetype i = used; i < 6; ++i)
                        micro *= 10;
                }
            }
        }
        if (!ok)
            return std::nullopt;
        skip(u' ');
        if (pos < n && (text[pos] == u'Z' || text[pos] == u'z')) {
            hasZone = true;
            ++pos;
        } else if (pos < n && (text[pos] == u'+' || text[pos] == u'-')) {
            const int sign = text[pos] == u'-' ? -1 : 1;
            ++pos;
            const int oh = digitsAt(2);
            int om = 0;
            // Text left after the offset's hours must be its minutes: +05, +0530 and +05:30 pass,
            // while +05: fails for want of digits.
            if (pos < n) {
                skip(u':');
                om = digitsAt(2);
            }
            if (!ok || om > 59)
                return std::nullopt;
            hasZone = true;
            offsetSeconds = sign * (oh * 3600 + om * 60);
        }
    }
    // Leftover text rejects the whole input. A zone is read only after a time, so a bare date
    // followed by Z ends here.
    if (pos != n || !ok)
        return std::nullopt;

    const QDate date(year, month, day);
    if (!date.isValid() || minute > 59 || second > 59)
        return std::nullopt;
    // 24:00 is the end of the day, as ISO-8601 allows; later hours are not times.
    if (hour > 24 || (hour == 24 && (minute || second || micro)))
        return std::nullopt;

    DateTime read = hasZone ? fromUtcFields(date, hour, minute, second, micro)
                            : fromLocalFields(date, hour, minute, second, micro);
    // Fields ahead of UTC are moved back: 2024-01-01T00:30+02:00 becomes 2023-12-31T22:30Z.
    // Without a zone the offset is 0.
    read.m_fieldsUs -= qint64(offsetSeconds) * kUsPerSec;
    // Only four-digit years are written back, so 24:00 or an offset must not leave them.
    const int writtenYear = read.date().year();
    if (writtenYear < 1 || writtenYear > 9999)
        return std::nullopt;
    return read;
}

// The trailing Z alone marks UTC; a local value is written without a zone, and parse() reads it
// back as local.
QString DateTime::toIso8601String() const
{
    if (!m_valid)
        return {};
    const qint64 days = floorDiv(m_fieldsUs, kUsPerDay);
    const qint64 inDay = m_fieldsUs - days * kUsPerDay;
    const QDate d = QDate::fromJulianDay(days + kEpochJulianDay);
    const qint64 secs = inDay / kUsPerSec;
    const int us = int(inDay % kUsPerSec);

    auto pad = [](qint64 v, int width) { return QString::number(v).rightJustified(width, u'0'); };
    QString out;
    out.reserve(30);
    const int y = d.year();
    if (y >= 0 && y <= 9999)
        out += pad(y, 4);
    else
        out += (y < 0 ? u"-"_s : u"+"_s) + pad(std::abs(y), 6);
    out += u'-' + pad(d.month(), 2) + u'-' + pad(d.day(), 2) + u'T' + pad(secs / 3600, 2) + u':'
        + pad(secs / 60 % 60, 2) + u':' + pad(secs % 60, 2) + u'.' + pad(us / 1000, 3);
    // Milliseconds are always written, the next three digits only when needed: 5,000 microseconds
    // give .005 and 5,250 give .005250.
    if (us % 1000 != 0)
        out += pad(us % 1000, 3);
    if (m_utc)
        out += u'Z';
    return out;
}

// An invalid value yields 0, the same as the epoch itself, so a caller who must tell them apart
// checks validity first.
qint64 DateTime::usecsSinceEpoch() const
{
    if (!m_valid)
        return 0;
    return m_utc ? m_fieldsUs : localFieldsToInstant(m_fieldsUs);
}

DateTime DateTime::toLocal() const
{
    if (!m_valid || !m_utc)
        return *this;
    DateTime dt;
    // The UTC flag is left unset, which is what marks the result as local.
    dt.m_fieldsUs = instantToLocalFields(m_fieldsUs);
    dt.m_valid = true;
    return dt;
}

DateTime DateTime::toUtc() const
{
    if (!m_valid || m_utc)
        return *this;
    return fromUsecsSinceEpochUtc(usecsSinceEpoch());
}

QDateTime DateTime::toQDateTime() const
{
    if (!m_valid)
        return {};
    const qint64 days = floorDiv(m_fieldsUs, kUsPerDay);
    const qint64 inDay = m_fieldsUs - days * kUsPerDay;
    // The conversion drops the microseconds below a full millisecond.
    return QDateTime(QDate::fromJulianDay(days + kEpochJulianDay), QTime::fromMSecsSinceStartOfDay(int(inDay / 1000)),
        m_utc ? Qt::UTC : Qt::LocalTime);
}

QDate DateTime::date() const
{
    return QDate::fromJulianDay(floorDiv(m_fieldsUs, kUsPerDay) + kEpochJulianDay);
}

int DateTime::hour() const
{
    return int((m_fieldsUs - floorDiv(m_fieldsUs, kUsPerDay) * kUsPerDay) / (3600 * kUsPerSec));
}

int DateTime::minute() const
{
    return int((m_fieldsUs - floorDiv(m_fieldsUs, kUsPerDay) * kUsPerDay) / (60 * kUsPerSec) % 60);
}

int DateTime::second() const
{
    return int((m_fieldsUs - floorDiv(m_fieldsUs, kUsPerDay) * kUsPerDay) / kUsPerSec % 60);
}

// Counts within the second, and microsecond() within the millisecond, so each gives 0 to 999: a
// fraction of .005250 reads as 5 and 250.
int DateTime::millisecond() const
{
    return int((m_fieldsUs - floorDiv(m_fieldsUs, kUsPerSec) * kUsPerSec) / 1000);
}

int DateTime::microsecond() const
{
    return int(m_fieldsUs - floorDiv(m_fieldsUs, 1000) * 1000);
}

DateTime DateTime::addUsecs(qint64 usecs) const
{
    if (!m_valid)
        return *this;
    if (m_utc)
        return fromUsecsSinceEpochUtc(m_fieldsUs + usecs);
    // Local values are added to as instants, so elapsed time counts, not clock readings: 24 hours
    // from noon across a one-hour jump forward give 13:00.
    return fromUsecsSinceEpochUtc(usecsSinceEpoch() + usecs).toLocal();
}

bool DateTime::instantEquals(const DateTime &other) const
{
    // Two values of the same kind compare by their counts alone; only a mixed pair needs the time
    // zone.
    if (m_utc == other.m_utc)
        return m_fieldsUs == other.m_fieldsUs;
    return usecsSinceEpoch() == other.usecsSinceEpoch();
}

std::strong_ordering DateTime::compare(const DateTime &other) const
{
    // An invalid value sorts before every valid one.
    if (m_valid != other.m_valid)
        return m_valid ? std::strong_ordering::greater : std::strong_ordering::less;
    if (m_utc == other.m_utc)
        return m_fieldsUs <=> other.m_fieldsUs;
    return usecsSinceEpoch() <=> other.usecsSinceEpoch();
}

} // namespace quendra
