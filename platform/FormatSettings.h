#pragma once
// The regional number settings: decimal and thousands separators.

#include <QChar>

struct TFormatSettings {
  QChar DecimalSeparator = QLatin1Char(',');
  QChar ThousandSeparator = QLatin1Char('.');
};

// The one instance of the process, read from the user's locale on first use.
// Where the locale is C or POSIX, or names no separator, "," and ".".
TFormatSettings &FormatSettings();

// Reads the separators again from the current locale.
void LoadFormatSettingsFromLocale();
