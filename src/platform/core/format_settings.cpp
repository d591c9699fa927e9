/*
 * Holds the settings in force as one static object behind one static mutex. current copies them
 * out under the lock, and set, modify and reset write under it. The float conversions work on one
 * settings copy, so a whole conversion sees one decimal separator.
 */
#include "platform/core/format_settings.h"

#include <QMutex>
#include <QMutexLocker>
#include <cmath>

namespace korva {

namespace {
QMutex &settingsLock()
{
    static QMutex lock;
    return lock;
}
FormatSettings &settingsInForce()
{
    static FormatSettings settings;
    return settings;
}
}  // namespace

FormatSettings FormatSettings::current()
{
    QMutexLocker locker(&settingsLock());
    return settingsInForce();
}

void FormatSettings::set(const FormatSettings &settings)
{
    QMutexLocker locker(&settingsLock());
    settingsInForce() = settings;
}

void FormatSettings::modify(const std::function<void(FormatSettings &)> &change)
{
    QMutexLocker locker(&settingsLock());
    // The change runs with the lock held, so it must not call current, set or modify; the mutex is
    // not recursive and would deadlock.
    change(settingsInForce());
}

void FormatSettings::reset()
{
    set(FormatSettings{});
}

QString formatFloat(double value)
{
    return formatFloat(value, FormatSettings::current());
}

QString formatFloat(double value, const FormatSettings &settings)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // 'g' with 15 digits drops trailing zeros and uses exponent form for very large or small
    // magnitudes, which is then rewritten below.
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        // 1e+20 -> 1E20, 1e-07 -> 1E-7
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        bool negative = exponent.startsWith(u'-');
        if (exponent.startsWith(u'+') || negative)
            exponent.remove(0, 1);
        // Keeps at least one digit, so an exponent of 00 stays 0.
        while (exponent.size() > 1 && exponent.startsWith(u'0'))
            exponent.remove(0, 1);
        text = mantissa + u'E' + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    // Only the mantissa holds a '.', so 1.5e-07 becomes 1,5E-7.
    text.replace(u'.', settings.decimalSeparator);
    return text;
}

bool parseFloat(const QString &text, double &value)
{
    return parseFloat(text, value, FormatSettings::current());
}

bool parseFloat(const QString &text, double &value, const FormatSettings &settings)
{
    // Like the platform's text-to-float: the decimal separator in force, an optional sign
    // and exponent, no thousand separators.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    QString normalized;
    normalized.reserve(t.size());
    for (QChar c : t) {
        if (c == settings.decimalSeparator)
            normalized += u'.';
        else if (c.isDigit() || c == u'+' || c == u'-' || c == u'e' || c == u'E')
            normalized += c;
        else
            return false;
    }
    bool ok = false;
    const double v = normalized.toDouble(&ok);
    if (!ok)
        return false;
    // value is written only on success; on false it keeps what the caller had.
    value = v;
    return true;
}

}  // namespace korva
