/*
 * Builds a QFont with the requested family first in its family list and a locally installed
 * substitute after it, then applies the optional pixel size and boldness.
 */
#include "Fonts.h"

#include <QStringList>

QFont LayoutFont(const QString &family, int pixelHeight, bool bold) {
  QFont font;
  QStringList families{family};
  if (family == QLatin1String("Arial"))
    families << QStringLiteral("Liberation Sans");
  else if (family == QLatin1String("Courier New")) {
    families << QStringLiteral("Liberation Mono");
    font.setStyleHint(QFont::TypeWriter);
  } else if (family != QLatin1String("DejaVu Sans"))
    families << QStringLiteral("DejaVu Sans");
  font.setFamilies(families);
  if (pixelHeight > 0)
    font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}
