/*
 * Reads the numeric locale name from the environment and turns it into decimal and thousands
 * separators, keeping the TFormatSettings defaults for C, POSIX or unrecognised locales.
 * FormatSettings() fills one process-wide instance on its first call, and
 * LoadFormatSettingsFromLocale() overwrites that instance in place.
 */
#include "FormatSettings.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

namespace {

// The locale name that governs numbers, as the C library picks it.
QString NumericLocaleName() {
  for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const QByteArray value = qgetenv(variable);
    if (!value.isEmpty())
      return QString::fromLocal8Bit(value);
  }
  return QString();
}

bool IsPlainCLocale(const QString &name) {
  // The codeset and modifier are cut off, so "C.UTF-8" reduces to "C".
  const QString base = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
  return base.isEmpty() || base == QLatin1String("C") || base == QLatin1String("POSIX");
}

} // namespace

TFormatSettings FormatSettingsFromLocale(const QString &localeName) {
  TFormatSettings settings;
  if (IsPlainCLocale(localeName))
    return settings;
  const QLocale locale(localeName);
  if (locale.language() == QLocale::C)
    return settings;
  const QString decimal = locale.decimalPoint();
  const QString group = locale.groupSeparator();
  if (decimal.size() == 1)
    settings.DecimalSeparator = decimal.at(0);
  // A group separator equal to the decimal one is refused; if the kept default '.' would then
  // clash with a '.' decimal, the group becomes ','.
  if (group.size() == 1 && group.at(0) != settings.DecimalSeparator)
    settings.ThousandSeparator = group.at(0);
  else if (settings.ThousandSeparator == settings.DecimalSeparator)
    settings.ThousandSeparator =
        settings.DecimalSeparator == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
  return settings;
}

TFormatSettings &FormatSettings() {
  static TFormatSettings settings = FormatSettingsFromLocale(NumericLocaleName());
  return settings;
}

void LoadFormatSettingsFromLocale() { FormatSettings() = FormatSettingsFromLocale(NumericLocaleName()); }
