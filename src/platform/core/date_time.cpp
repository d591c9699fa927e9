/*
 * Converts between Qt date-times and the day count, with the fixed epoch and milliseconds per day
 * as the only scale. Formatting and parsing both pass through these conversions and take
 * separators and formats from a FormatSettings copy; the overloads without one read
 * FormatSettings::current(). The local clock is one process-wide ReplaceableClock, whose
 * replacement is read under GuardedValue's lock on every now().
 */
#include "platform/core/date_time.h"

#include <QRegularExpression>
#include <cmath>

namespace korva {

namespace {

const QDate &epoch()
{
    static const QDate e(1899, 12, 30);
    return e;
}

constexpr qint64 msPerDay = 24LL * 60 * 60 * 1000;

ReplaceableClock &localClock()
{
    static ReplaceableClock clock;
    return clock;
}

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

}  // namespace

DayCount toDayCount(const QDateTime &dateTime)
{
    // daysTo is negative before the epoch and the time fraction is added on top. So 29/12/1899
    // 06:00 gives -1 + 0.25 = -0.75.
    const qint64 days = epoch().daysTo(dateTime.date());
    const qint64 ms = dateTime.time().msecsSinceStartOfDay();
    return double(days) + double(ms) / double(msPerDay);
}

DayCount toDayCount(const QDate &date)
{
    return double(epoch().daysTo(date));
}

QDateTime fromDayCount(DayCount days)
{
    // Rounds to whole milliseconds, then splits. Division truncates toward zero, so a negative
    // remainder moves into the previous day: -0.75 gives -64800000 ms, whole 0 and rest -64800000,
    // corrected to whole -1 and rest 21600000, 06:00 on 29/12/1899.
    qint64 totalMs = qint64(std::llround(days * double(msPerDay)));
    qint64 whole = totalMs / msPerDay;
    qint64 rest = totalMs % msPerDay;
    if (rest < 0) {
        rest += msPerDay;
        --whole;
    }
    return QDateTime(epoch().addDays(whole), QTime::fromMSecsSinceStartOfDay(int(rest)));
}

DayCount ReplaceableClock::now() const
{
    // Copies the function under the lock and calls it outside, so a concurrent replace neither
    // waits for the call nor destroys the function being run.
    const std::function<DayCount()> clock = replacement_.get();
    return clock ? clock() : toDayCount(QDateTime::currentDateTime());
}

void ReplaceableClock::replace(std::function<DayCount()> clock)
{
    replacement_.replace(std::move(clock));
}

DayCount localNow()
{
    return localClock().now();
}

void setLocalClock(std::function<DayCount()> clock)
{
    localClock().replace(std::move(clock));
}

QString formatDateTime(const QString &format, DayCount value, const FormatSettings &settings)
{
    const QDateTime dt = fromDayCount(value);
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    const qsizetype n = format.size();
    // Each pass consumes one token: a quoted text, a run of one format letter in either case, a
    // separator or one literal character.
    for (qsizetype i = 0; i < n;) {
        const QChar c = format[i];
        auto run = [&](QChar letter) {
            qsizetype j = i;
            while (j < n && format[j].toLower() == letter)
                ++j;
            return j - i;
        };
        if (c == u'"' || c == u'\'') {
            // An unclosed quote copies the rest of the format and ends the loop.
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        switch (c.toLower().unicode()) {
        case u'd': {
            const qsizetype k = run(u'd');
            out += k >= 2 ? twoDigits(d.day()) : QString::number(d.day());
            i += k;
            continue;
        }
        case u'm': {
            const qsizetype k = run(u'm');
            out += k >= 2 ? twoDigits(d.month()) : QString::number(d.month());
            i += k;
            continue;
        }
        case u'y': {
            const qsizetype k = run(u'y');
            // One or two y give the last two digits; three or more give the full year padded to
            // four: 2024 prints as 24 or 2024.
            out += k <= 2 ? twoDigits(d.year() % 100) : QString::number(d.year()).rightJustified(4, u'0');
            i += k;
            continue;
        }
        case u'h': {
            const qsizetype k = run(u'h');
            out += k >= 2 ? twoDigits(t.hour()) : QString::number(t.hour());
            i += k;
            continue;
        }
        case u'n': {
            const qsizetype k = run(u'n');
            out += k >= 2 ? twoDigits(t.minute()) : QString::number(t.minute());
            i += k;
            continue;
        }
        case u's': {
            const qsizetype k = run(u's');
            out += k >= 2 ? twoDigits(t.second()) : QString::number(t.second());
            i += k;
            continue;
        }
        case u'z': {
            const qsizetype k = run(u'z');
            // Milliseconds are padded only for three or more z, so "z" prints 5 where "zzz" prints
            // 005.
            out += k >= 3 ? QString::number(t.msec()).rightJustified(3, u'0') : QString::number(t.msec());
            i += k;
            continue;
        }
        case u'/':
            out += settings.dateSeparator;
            ++i;
            continue;
        case u':':
            out += settings.timeSeparator;
            ++i;
            continue;
        default:
            out += c;
            ++i;
        }
    }
    return out;
}

QString formatDateTime(const QString &format, DayCount value)
{
    return formatDateTime(format, value, FormatSettings::current());
}

QString dateToText(DayCount value, const FormatSettings &settings)
{
    return formatDateTime(settings.shortDateFormat, value, settings);
}

QString dateTimeToText(DayCount value, const FormatSettings &settings)
{
    QString text = dateToText(value, settings);
    const QTime t = fromDayCount(value).time();
    // The time is left out only when the value is exactly midnight after rounding to the
    // millisecond.
    if (t.msecsSinceStartOfDay() != 0)
        text += u' ' + formatDateTime(settings.longTimeFormat, value, settings);
    return text;
}

std::optional<DayCount> parseDateTime(const QString &text, const FormatSettings &settings)
{
    const QString trimmed = text.trimmed();
    // Order of day, month and year as the short date format gives it.
    QString order;
    // Each of d, m and y counts at its first occurrence, so dd/mm/yyyy gives dmy.
    for (QChar c : settings.shortDateFormat.toLower()) {
        if ((c == u'd' || c == u'm' || c == u'y') && !order.contains(c))
            order += c;
    }
    if (order.size() != 3)
        order = QStringLiteral("dmy");
    const QString sep = QRegularExpression::escape(QString(settings.dateSeparator));
    const QString tsep = QRegularExpression::escape(QString(settings.timeSeparator));
    // The whole trimmed text must match: 1-4, 1-2 and 1-4 date digits, then optionally hours and
    // minutes with optional seconds.
    const QRegularExpression re(QStringLiteral("^(\\d{1,4})%1(\\d{1,2})%1(\\d{1,4})"
                                               "(?:\\s+(\\d{1,2})%2(\\d{1,2})(?:%2(\\d{1,2}))?)?$")
                                    .arg(sep, tsep));
    const auto m = re.match(trimmed);
    if (!m.hasMatch())
        return std::nullopt;
    int parts[3] = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    int day = 0, month = 0, year = 0;
    for (int k = 0; k < 3; ++k) {
        const QChar which = order[k];
        if (which == u'd')
            day = parts[k];
        else if (which == u'm')
            month = parts[k];
        else {
            year = parts[k];
            // Decided by the digits written, not the value: "24" gets the current century, while
            // "0024" stays year 24.
            if (m.captured(k + 1).size() <= 2)
                year += (QDate::currentDate().year() / 100) * 100;
        }
    }
    // A day that does not exist, such as 31/02, gives an invalid QDate and so no value instead of
    // rolling over.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (m.capturedLength(4) > 0) {
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!time.isValid())
            return std::nullopt;
    }
    return toDayCount(QDateTime(date, time));
}

std::optional<DayCount> parseDateTime(const QString &text)
{
    return parseDateTime(text, FormatSettings::current());
}

}  // namespace korva
