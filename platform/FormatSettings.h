#pragma once
// The regional number settings: decimal and thousands separators.

#include <QChar>
#include <QString>

struct TFormatSettings {
  QChar DecimalSeparator = QLatin1Char(',');
  QChar ThousandSeparator = QLatin1Char('.');
};

// The one instance of the process, read from the user's locale on first use.
// Where the locale is C or POSIX, or names no separator, "," and ".".
TFormatSettings &FormatSettings();

// Reads the separators again from the current locale (LC_ALL, LC_NUMERIC,
// LANG, the first one set).
void LoadFormatSettingsFromLocale();

// The separators of a locale name such as "es_ES.UTF-8"; C, POSIX, an empty
// or an unknown name give "," and ".".
TFormatSettings FormatSettingsFromLocale(const QString &localeName);
