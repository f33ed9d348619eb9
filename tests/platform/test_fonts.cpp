// The layouts' font names resolve to the installed metric-compatible families,
// at the pixel height and weight asked for.
#include "Fonts.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

struct TFontCase {
  const char *family;
  int pixels;
  bool bold;
  // This is the family that QFontInfo must report for the resolved font. Pixels and bold are
  // checked against what was asked for.
  const char *shown;
};

const TFontCase kFontCases[] = {
    {"Arial", 13, true, "Liberation Sans"},        {"Arial", 21, false, "Liberation Sans"},
    {"Courier New", 12, false, "Liberation Mono"}, {"MS Sans Serif", 10, false, "DejaVu Sans"},
    {"Verdana", 49, true, "DejaVu Sans"},          {"DejaVu Sans", 15, true, "DejaVu Sans"},
};

TEST(LayoutFont, ResolvesToTheLocalFamily) {
  for (const TFontCase &c : kFontCases) {
    SCOPED_TRACE(c.family);
    const QFont font = LayoutFont(QString::fromLatin1(c.family), c.pixels, c.bold);
    // QFontInfo reports the font actually matched, which can differ from the family, size and
    // weight the QFont requested.
    const QFontInfo info(font);
    EXPECT_EQ(info.family().toStdString(), c.shown);
    EXPECT_EQ(info.pixelSize(), c.pixels);
    EXPECT_EQ(info.bold(), c.bold);
  }
}

TEST(LayoutFont, CourierIsFixedPitch) {
  EXPECT_TRUE(QFontInfo(LayoutFont(QStringLiteral("Courier New"), 12)).fixedPitch());
  // The negative check keeps a family that is always fixed-pitch from passing the Courier New
  // test.
  EXPECT_FALSE(QFontInfo(LayoutFont(QStringLiteral("Arial"), 12)).fixedPitch());
}

TEST(LayoutFont, ZeroHeightKeepsTheDefaultSize) {
  // A height of 0 sets no size at all. Pixel and point size both match a default QFont, while the
  // bold flag still applies.
  const QFont font = LayoutFont(QStringLiteral("Arial"), 0, true);
  EXPECT_EQ(font.pixelSize(), QFont().pixelSize());
  EXPECT_EQ(font.pointSizeF(), QFont().pointSizeF());
  EXPECT_TRUE(font.bold());
}

} // namespace
