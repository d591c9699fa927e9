#pragma once
// Process-wide number and date formats, the way the plant's workstations expect them:
// ',' as decimal separator, '.' between thousands, dates as dd/mm/yyyy.
// Every conversion between numbers or dates and text in the system goes through here,
// so a change (start-up sets the date format, weighing switches the decimal separator)
// reaches every caller. Reads and writes are guarded: worker threads read it too.

#include <QChar>
#include <QString>
#include <functional>

namespace korva {

struct FormatSettings {
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");

    /// A copy of the settings in force now.
    static FormatSettings current();
    /// Replaces the settings in force.
    static void set(const FormatSettings &settings);
    /// Changes the settings in force under the lock: modify([](FormatSettings &f) { ... }).
    static void modify(const std::function<void(FormatSettings &)> &change);
    /// Back to the plant's defaults (tests start from here).
    static void reset();
};

/// A floating-point number as text, general format with up to 15 significant digits and
/// the current decimal separator (1.5 -> "1,5", 100.0 -> "100", 1e20 -> "1E20").
QString formatFloat(double value);
QString formatFloat(double value, const FormatSettings &settings);

/// Reads a number written with the current decimal separator, an optional sign and
/// exponent; no thousand separators. Blanks around it are ignored. False on anything else.
bool parseFloat(const QString &text, double &value);
bool parseFloat(const QString &text, double &value, const FormatSettings &settings);

}  // namespace korva
