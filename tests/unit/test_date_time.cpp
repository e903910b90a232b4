/*
 * Checks reading, writing, zone conversion and arithmetic of DateTime through its text form. The
 * first three groups run from tables: a _data slot fills the rows and the slot of the same name
 * without that suffix runs once for each row. A seeded generator then tests the round trip on many
 * built texts, and the last two slots work through fixed values by hand. DateTime::parse returns
 * an optional, so the result is tested before it is read wherever a text might be refused.
 */
#include "date_time.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using quendra::DateTime;

class TestDateTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesWhatItReads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("local, milliseconds") << u"2024-05-01T09:30:00.000"_s;
        QTest::newRow("local, microseconds") << u"2024-05-01T09:30:00.123456"_s;
        // Whole milliseconds are written with three digits, as .120 here, and finer values with
        // six, as .123456 above, so both widths need a row.
        QTest::newRow("utc") << u"2024-05-01T09:30:00.120Z"_s;
        QTest::newRow("utc, microseconds") << u"1999-12-31T23:59:59.999999Z"_s;
    }
    void writesWhatItReads()
    {
        QFETCH(QString, text);
        const auto parsed = DateTime::parse(text);
        QVERIFY(parsed);
        QCOMPARE(parsed->toIso8601String(), text);
        // The trailing Z is the only mark of UTC in the text, so the flag must agree with it.
        QCOMPARE(parsed->isUtc(), text.endsWith(u'Z'));
    }

    void readsTolerantForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("date alone") << u"2024-05-01"_s << u"2024-05-01T00:00:00.000"_s;
        QTest::newRow("blank separator") << u"2024-05-01 09:30"_s << u"2024-05-01T09:30:00.000"_s;
        QTest::newRow("no seconds") << u"2024-05-01T09:30"_s << u"2024-05-01T09:30:00.000"_s;
        // The seventh digit is cut off, not rounded: .1234567 gives .123456, where rounding would
        // give .123457.
        QTest::newRow("fraction over six digits")
            << u"2024-05-01T09:30:00.1234567"_s << u"2024-05-01T09:30:00.123456"_s;
        QTest::newRow("one fraction digit") << u"2024-05-01T09:30:00.5"_s << u"2024-05-01T09:30:00.500"_s;
        // An offset is subtracted to reach UTC: 09:30 at +02:00 is 07:30Z, and in the next row
        // 09:30 at -01:30 is 11:00Z.
        QTest::newRow("offset becomes utc") << u"2024-05-01T09:30:00+02:00"_s << u"2024-05-01T07:30:00.000Z"_s;
        QTest::newRow("offset without colon") << u"2024-05-01T09:30:00-0130"_s << u"2024-05-01T11:00:00.000Z"_s;
        QTest::newRow("lower-case z") << u"2024-05-01T09:30:00z"_s << u"2024-05-01T09:30:00.000Z"_s;
        QTest::newRow("compact form") << u"20240501T093000"_s << u"2024-05-01T09:30:00.000"_s;
    }
    void readsTolerantForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        const auto parsed = DateTime::parse(text);
        QVERIFY2(parsed, qPrintable(text));
        QCOMPARE(parsed->toIso8601String(), written);
    }

    void rejectsWhatIsNotADate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("word") << u"yesterday"_s;
        QTest::newRow("month 13") << u"2024-13-01"_s;
        QTest::newRow("30 February") << u"2024-02-30"_s;
        QTest::newRow("hour 25") << u"2024-05-01T25:00"_s;
        QTest::newRow("trailing junk") << u"2024-05-01T09:30:00.000Zx"_s;
        QTest::newRow("dot without digits") << u"2024-05-01T09:30:00."_s;
        // Years the writer could only write with six digits.
        QTest::newRow("offset past 9999") << u"9999-12-31T23:59:59-14:00"_s;
        // 24:00 stands for midnight of the next day, here the first day of year 10000.
        QTest::newRow("24:00 past 9999") << u"9999-12-31T24:00"_s;
        // Midnight at +00:01 is 23:59 UTC of the day before, which falls in year 0.
        QTest::newRow("offset before year 1") << u"0001-01-01T00:00:00+00:01"_s;
        QTest::newRow("year 0") << u"0000-06-01"_s;
    }
    void rejectsWhatIsNotADate()
    {
        QFETCH(QString, text);
        QVERIFY(!DateTime::parse(text));
    }

    // Every text the reader accepts is written in a form that reads back to the same value and
    // is written the same again: texts built from the edges of each field, and random ones.
    void everyAcceptedValueIsWrittenBackReadably()
    {
        // The fixed seed gives the same texts on each run, so a failure can be repeated.
        QRandomGenerator random(2024);
        const auto pick = [&random](const QStringList &options) { return options.at(random.bounded(options.size())); };
        // Pads with zeros on the left. The limit is exclusive and may lie past the valid range:
        // digits(2, 14) gives 00 to 13, so months 00 and 13 also occur.
        const auto digits = [&random](int count, int below) {
            return QString::number(random.bounded(below)).rightJustified(count, u'0');
        };
        int accepted = 0;
        for (int i = 0; i < 50000; ++i) {
            const bool edge = i % 2 == 0;
            QString text
                = edge ? pick({ u"0000"_s, u"0001"_s, u"1969"_s, u"1970"_s, u"2024"_s, u"9999"_s }) : digits(4, 10000);
            // One choice serves both separators, so a date is either fully dashed or fully
            // compact.
            const QString dash = pick({ u"-"_s, QString() });
            text += dash + (edge ? pick({ u"01"_s, u"02"_s, u"12"_s, u"13"_s }) : digits(2, 14));
            text += dash + (edge ? pick({ u"01"_s, u"28"_s, u"29"_s, u"31"_s }) : digits(2, 33));
            if (random.bounded(4) > 0) {
                text += pick({ u"T"_s, u" "_s, u"t"_s });
                text += edge ? pick({ u"00"_s, u"23"_s, u"24"_s }) : digits(2, 26);
                const QString colon = pick({ u":"_s, QString() });
                text += colon + (edge ? pick({ u"00"_s, u"59"_s }) : digits(2, 61));
                text += colon + (edge ? pick({ u"00"_s, u"59"_s }) : digits(2, 61));
                // The fraction gets one to nine digits, which covers texts finer than the six
                // digits the writer keeps.
                if (random.bounded(2))
                    text += u'.' + digits(1 + random.bounded(9), 1000000000).right(1 + random.bounded(9));
                const QString zone = pick({ QString(), u"Z"_s, u"+"_s, u"-"_s });
                text += zone;
                if (zone == u"+" || zone == u"-")
                    text += (edge ? pick({ u"00"_s, u"14"_s }) : digits(2, 24)) + pick({ u":"_s, QString() })
                        + (edge ? pick({ u"00"_s, u"01"_s, u"59"_s }) : digits(2, 60));
            }
            const auto read = DateTime::parse(text);
            // Many built texts are no real dates, such as 30 February. Refusing them is fine here;
            // only accepted ones must survive the round trip.
            if (!read)
                continue;
            ++accepted;
            const QString written = read->toIso8601String();
            const auto again = DateTime::parse(written);
            QVERIFY2(again, qPrintable(text + u" was written as "_s + written));
            // Equality compares the moment and not the zone flag, as convertsBetweenLocalAndUtc
            // shows, so the flag is compared separately.
            QVERIFY2(*again == *read && again->isUtc() == read->isUtc(), qPrintable(text));
            QCOMPARE(again->toIso8601String(), written);
        }
        QVERIFY(accepted > 5000); // the generator does reach valid texts
    }

    void convertsBetweenLocalAndUtc()
    {
        // The tests run 8 hours ahead of UTC.
        const auto utc = DateTime::parse(u"2024-05-01T16:30:00.000001Z"_s);
        // 16:30Z plus 8 hours is 00:30 on the next day, so the date must change along with the
        // hour.
        const DateTime local = utc->toLocal();
        QVERIFY(!local.isUtc());
        QCOMPARE(local.toIso8601String(), u"2024-05-02T00:30:00.000001"_s);
        QCOMPARE(local.date(), QDate(2024, 5, 2));
        QCOMPARE(local, *utc);
        QCOMPARE(local.toUtc().toIso8601String(), u"2024-05-01T16:30:00.000001Z"_s);
    }

    void arithmeticAndOrder()
    {
        const DateTime a = *DateTime::parse(u"2024-05-01T23:59:59.999999"_s);
        const DateTime b = a.addUsecs(1);
        QCOMPARE(b.toIso8601String(), u"2024-05-02T00:00:00.000"_s);
        QVERIFY(a < b);
        QCOMPARE(a.usecsTo(b), 1);
        // 28800 seconds are 8 hours; the microseconds must come through a whole-second step
        // unchanged.
        QCOMPARE(a.addSecs(-28800).toIso8601String(), u"2024-05-01T15:59:59.999999"_s);
        QCOMPARE(b.hour(), 0);
        // microsecond() gives only the part below the millisecond: .999999 splits into 999
        // milliseconds and 999 microseconds.
        QCOMPARE(a.microsecond(), 999);
        QCOMPARE(a.millisecond(), 999);
    }
};

QTEST_GUILESS_MAIN(TestDateTime)
#include "test_date_time.moc"
