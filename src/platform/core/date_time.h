#pragma once
// Date-times as the system keeps them: a day count from 30/12/1899 with the time of day as
// the fraction (0.5 is noon), so "date + n" and "date - date" work in days. Conversions to
// and from Qt's types, the local clock, and text in the platform's date formats
// ("dd/mm/yyyy", "hh:nn:ss").

#include "platform/core/format_settings.h"
#include "platform/core/guarded_value.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

namespace korva {

/// Days from 30/12/1899, time of day as fraction.
using DayCount = double;

DayCount toDayCount(const QDateTime &dateTime);
DayCount toDayCount(const QDate &date);
/// Rounded to the millisecond, as the platform keeps it.
QDateTime fromDayCount(DayCount days);

/// A clock that reads the machine's time unless a test puts its own in place (an empty
/// function restores the machine's). Safe to read from any thread.
class ReplaceableClock {
public:
    DayCount now() const;
    void replace(std::function<DayCount()> clock);

private:
    GuardedValue<std::function<DayCount()>> replacement_;
};

/// The workstation's clock. Tests may replace it (setLocalClock) to put the clock where a
/// case needs it; an empty function restores the real clock.
DayCount localNow();
void setLocalClock(std::function<DayCount()> clock);

/// Formats with the platform's date-time format letters: d dd m mm yy yyyy h hh n nn s ss
/// z zzz, '/' and ':' as the separators in force, text in quotes copied as is.
QString formatDateTime(const QString &format, DayCount value, const FormatSettings &settings);
QString formatDateTime(const QString &format, DayCount value);

/// The date as text in the short date format; the time is added (long time format) when the
/// value has one.
QString dateTimeToText(DayCount value, const FormatSettings &settings);
QString dateToText(DayCount value, const FormatSettings &settings);

/// Reads a date written in the short date format in force (day, month, year in that
/// format's order, separated by the date separator), optionally followed by a time
/// "hh:nn[:ss]". A two-digit year is taken in the current century. No value for anything else.
std::optional<DayCount> parseDateTime(const QString &text, const FormatSettings &settings);
std::optional<DayCount> parseDateTime(const QString &text);

}  // namespace korva
