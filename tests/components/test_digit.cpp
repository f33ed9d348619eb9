/*
 * Paints the TZOVDigit segment display into its off-screen image and checks it pixel by pixel
 * against expected sets. Union builds expected pixel sets from inclusive rectangles. Pantalla
 * gives a display with distinct background and ink colours. LitInCell and LitAt read ink pixels in
 * bitmap coordinates, offset by the margins. Tests cover defaults, glyph and cell geometry, the
 * bevelled frame, text trimming, upper-casing and padding, repaint on setter changes, degenerate
 * sizes, and whether the screen grab equals Image(). Image-based checks call PaintImage after the
 * last setter so the image reflects the current properties.
 */
#include "zov.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace {

// Background and ink colours differ from each other and from the frame's grey, white, black and
// silver, so an exact pixelColor comparison tells ink, background and frame apart.
const QColor Fondo(0x10, 0x20, 0x30);
const QColor Tinta(0xE0, 0x30, 0x40);

using Pixel = std::pair<int, int>; // column, row
using PixelSet = std::set<Pixel>;

// Both ranges are inclusive, so {1, 10, 0, 0} covers columns 1 through 10 of row 0, which is ten
// pixels.
struct Rect {
  int x1, x2, y1, y2; // inclusive column and row ranges
};

// Expands each rectangle into single pixels; overlapping rectangles merge because the result is a
// set.
PixelSet Union(std::initializer_list<Rect> rects) {
  PixelSet s;
  for (const Rect &r : rects)
    for (int x = r.x1; x <= r.x2; ++x)
      for (int y = r.y1; y <= r.y2; ++y)
        s.insert({x, y});
  return s;
}

// A display with known colours and the constructor's geometry.
struct Pantalla {
  // The widget is created with this parent, so the parent deletes it; parent is declared first so
  // it exists before d is constructed.
  QWidget parent;
  TZOVDigit *d;
  Pantalla() : d(new TZOVDigit(&parent)) {
    d->SetColor(Fondo);
    d->SetFontColor(Tinta);
  }
};

// The lit pixels of the off-screen bitmap (control minus margins) in the
// columns x0 .. x0 + w - 1.
PixelSet LitInCell(const TZOVDigit &d, int x0, int w) {
  // Coordinates are stored relative to x0, so sets from different cells or displays can be
  // compared directly.
  const QImage &img = d.Image();
  PixelSet s;
  // Bitmap height is the control height minus the top and bottom margins; with the defaults this
  // is 25 - 2 * 3 = 19 rows.
  const int bh = d.height() - 2 * d.TopSpace();
  for (int x = x0; x < x0 + w; ++x)
    for (int y = 0; y < bh; ++y)
      if (img.pixelColor(x + d.LeftSpace(), y + d.TopSpace()) == Tinta)
        s.insert({x - x0, y});
  return s;
}

// Takes bitmap coordinates and adds the margins to reach the control's image, as LitInCell does.
bool LitAt(const TZOVDigit &d, int x, int y) {
  return d.Image().pixelColor(x + d.LeftSpace(), y + d.TopSpace()) == Tinta;
}

} // namespace

TEST(DigitDefaults, ConstructorValues) {
  QWidget parent;
  TZOVDigit d(&parent);
  EXPECT_EQ(d.Alignment(), taLeftJustify);
  EXPECT_TRUE(d.Border());
  EXPECT_EQ(d.FontColor(), QColor(Qt::black));
  EXPECT_EQ(d.SegmentWidth(), 2);
  EXPECT_EQ(d.TopSpace(), 3);
  EXPECT_EQ(d.LeftSpace(), 3);
  EXPECT_EQ(d.InterSpace(), 3);
  EXPECT_EQ(d.NumDigits(), 8);
  EXPECT_EQ(d.Text(), QString("9AF+-:.,"));
  // The bitmap is 125 - 2 * 3 = 119 columns wide.
  EXPECT_EQ(d.width(), 125);
  EXPECT_EQ(d.height(), 25);
  EXPECT_TRUE(d.Visible());
}

// Lit pixels of one cell at x0 = 0 for the constructor's geometry (w = 12,
// h = 19, ym = 9, hw = 6, w8 = 1, h8 = 2, s = 2).
TEST(DigitGeometry, GlyphPixelsOfOneCell) {
  // The seven segments are the top bar, upper right, lower right, bottom bar, lower left, upper
  // left and middle bar. Each is drawn as an outer line with an inner line one pixel shorter at
  // both ends. "arms" is the vertical stroke of the plus sign. The 15-column window also covers
  // the three gap columns, so any ink spilling past the cell fails the test.
  const PixelSet seg1 = Union({{1, 10, 0, 0}, {2, 9, 1, 1}});
  const PixelSet seg2 = Union({{11, 11, 2, 7}, {10, 10, 3, 6}});
  const PixelSet seg3 = Union({{11, 11, 11, 16}, {10, 10, 12, 15}});
  const PixelSet seg4 = Union({{1, 10, 18, 18}, {2, 9, 17, 17}});
  const PixelSet seg5 = Union({{0, 0, 11, 16}, {1, 1, 12, 15}});
  const PixelSet seg6 = Union({{0, 0, 2, 7}, {1, 1, 3, 6}});
  const PixelSet seg7 = Union({{1, 10, 9, 9}, {2, 9, 8, 8}});
  const PixelSet arms = Union({{6, 6, 4, 14}, {5, 5, 5, 13}});
  auto join = [](std::initializer_list<PixelSet> sets) {
    PixelSet s;
    for (const auto &p : sets)
      s.insert(p.begin(), p.end());
    return s;
  };
  struct Case {
    QString c;
    PixelSet lit;
  } cases[] = {
      {"1", join({seg2, seg3})},
      {"8", join({seg1, seg2, seg3, seg4, seg5, seg6, seg7})},
      {"-", seg7},
      {"+", join({seg7, arms})},
      {".", Union({{3, 4, 17, 18}})},
      {",", Union({{3, 4, 17, 18}, {5, 6, 13, 16}})},
      {":", Union({{4, 5, 4, 5}, {4, 5, 12, 13}})},
      {"R", join({seg5, seg7})},
      {"T", join({seg4, seg5, seg6, seg7})},
      {"X", {}},
  };
  for (const Case &c : cases) {
    // A fresh display per case keeps ink from an earlier case out of the image.
    Pantalla disp;
    disp.d->SetText(c.c);
    disp.d->PaintImage();
    EXPECT_EQ(LitInCell(*disp.d, 0, 15), c.lit) << c.c.toStdString();
  }
}

// Cells are 12 columns plus a gap of 3, so they start every 15 columns. Eight cells and seven gaps
// take 8 * 12 + 7 * 3 = 117 of the 119 columns.
TEST(DigitGeometry, CellStartsAndUnusedColumns) {
  Pantalla disp;
  disp.d->SetText("88888888");
  disp.d->PaintImage();
  const int starts[] = {0, 15, 30, 45, 60, 75, 90, 105};
  for (int x0 : starts) {
    // Column x0 of row 0 is unlit because the top bar's outer line starts one column in. Column x0
    // + 12 is the first gap column.
    EXPECT_FALSE(LitAt(*disp.d, x0, 0)) << x0;
    EXPECT_TRUE(LitAt(*disp.d, x0 + 1, 0)) << x0;
    EXPECT_TRUE(LitAt(*disp.d, x0, 2)) << x0;
    EXPECT_TRUE(LitAt(*disp.d, x0 + 11, 2)) << x0;
    EXPECT_FALSE(LitAt(*disp.d, x0 + 12, 2)) << x0;
  }
  // The last two columns of the 119-pixel bitmap stay background.
  for (int x = 117; x < 119; ++x)
    for (int y = 0; y < 19; ++y)
      EXPECT_EQ(disp.d->Image().pixelColor(x + 3, y + 3), Fondo) << x << "," << y;
}

// Derived from the expected values: 313 - 2 * 5 = 303 bitmap columns. The stride of 15 is w = 11
// plus InterSpace 4. Twenty cells and nineteen gaps fill 20 * 11 + 19 * 4 = 296 of those columns.
TEST(DigitGeometry, TwentyCellsOf313Pixels) {
  QWidget parent;
  TZOVDigit d(&parent);
  d.SetColor(Fondo);
  d.SetFontColor(Tinta);
  d.resize(313, 25);
  d.SetLeftSpace(5);
  d.SetTopSpace(5);
  d.SetInterSpace(4);
  d.SetNumDigits(20);
  d.SetText(QString(20, '8'));
  d.PaintImage();
  // w = 11: the top bar runs over columns x0 + 1 .. x0 + 9.
  for (int i = 0; i < 20; ++i) {
    const int x0 = 15 * i;
    EXPECT_TRUE(LitAt(d, x0 + 1, 0)) << i;
    EXPECT_TRUE(LitAt(d, x0 + 9, 0)) << i;
    EXPECT_FALSE(LitAt(d, x0 + 10, 0)) << i;
    EXPECT_TRUE(LitAt(d, x0 + 10, 2)) << i;
    EXPECT_FALSE(LitAt(d, x0 + 11, 2)) << i;
  }
}

TEST(DigitGeometry, MiddleBarRowsBySegmentWidth) {
  struct Case {
    int s;
    std::set<int> rows;
  } cases[] = {{1, {9}}, {2, {8, 9}}, {3, {8, 9, 10}}, {4, {7, 8, 9, 10}}};
  // Column 6 lies inside the middle bar for every width. The rows grow around row 9 and take the
  // extra row above first: s = 2 adds row 8, and s = 4 adds rows 7 and 10.
  for (const Case &c : cases) {
    Pantalla disp;
    disp.d->SetSegmentWidth(c.s);
    disp.d->SetText("-");
    disp.d->PaintImage();
    std::set<int> rows;
    for (int y = 0; y < 19; ++y)
      if (LitAt(*disp.d, 6, y))
        rows.insert(y);
    EXPECT_EQ(rows, c.rows) << "s=" << c.s;
  }
}

TEST(DigitGeometry, SegmentWidthOneDrawsSingleLines) {
  Pantalla disp;
  disp.d->SetSegmentWidth(1);
  disp.d->SetText("1");
  disp.d->PaintImage();
  // With width 1 the inner lines vanish, leaving one column for each right-hand segment.
  EXPECT_EQ(LitInCell(*disp.d, 0, 15), Union({{11, 11, 2, 7}, {11, 11, 11, 16}}));
}

TEST(DigitFrame, CornerAndEdgePixels) {
  Pantalla disp;
  disp.d->PaintImage();
  const QImage &img = disp.d->Image();
  // R and B are the last column and row of the 125 x 25 control. The expected colours form a
  // bevel: grey outer top and left, white outer bottom and right, black inner top and left, silver
  // inner bottom and right. Pixel (0, B) belongs to neither outer line and keeps the background.
  const int R = 124, B = 24;
  const QColor grey(0x80, 0x80, 0x80), white(0xFF, 0xFF, 0xFF), black(0, 0, 0), silver(0xC0, 0xC0, 0xC0);
  struct Case {
    int x, y;
    QColor c;
  } cases[] = {
      {0, 0, grey},           {0, B - 1, grey},    {0, 12, grey},  {60, 0, grey},      {R, 0, white},
      {R, 12, white},         {R, B, white},       {60, B, white}, {1, B, white},      {1, B - 1, black},
      {1, 1, black},          {1, 12, black},      {60, 1, black}, {R - 1, 1, silver}, {R - 1, 12, silver},
      {R - 1, B - 1, silver}, {60, B - 1, silver}, {0, B, Fondo},  {2, 2, Fondo},
  };
  for (const Case &c : cases)
    EXPECT_EQ(img.pixelColor(c.x, c.y), c.c) << c.x << "," << c.y;
}

TEST(DigitFrame, BorderOffLeavesMarginsInColor) {
  Pantalla disp;
  disp.d->SetBorder(false);
  disp.d->SetText("");
  disp.d->PaintImage();
  const QImage &img = disp.d->Image();
  for (int x = 0; x < img.width(); ++x)
    for (int y = 0; y < img.height(); ++y)
      ASSERT_EQ(img.pixelColor(x, y), Fondo) << x << "," << y;
}

TEST(DigitFrame, FrameDrawsOverBitmapWhereMarginsAreThin) {
  Pantalla disp;
  disp.d->SetLeftSpace(0);
  disp.d->SetTopSpace(0);
  disp.d->SetText("8");
  disp.d->PaintImage();
  // Without margins the top bar of the first cell would light (1, 0); the
  // frame's grey line is drawn over it.
  EXPECT_EQ(disp.d->Image().pixelColor(1, 0), QColor(0x80, 0x80, 0x80));
  // Pixel (5, 1) would be on the top bar's inner line; the frame's black inner line covers it too.
  EXPECT_EQ(disp.d->Image().pixelColor(5, 1), QColor(0, 0, 0));
}

// Text is trimmed of spaces, tabs and newlines and upper-cased, accented letters included.
// Centring pads with half the spare cells rounded down: 8 - 3 = 5 gives 2 spaces. Right alignment
// pads with all spare cells, and text longer than the cell count gets no padding.
TEST(DigitText, NormalisationAndAlignment) {
  struct Case {
    TAlignment a;
    int cells;
    QString written;
    QString read;
  } cases[] = {
      {taLeftJustify, 8, "dato", "DATO"},
      {taLeftJustify, 8, "  \t dato \n", "DATO"},
      {taCenter, 8, "ab", "   AB"},
      {taCenter, 8, "abc", "  ABC"},
      {taRightJustify, 10, "0", "         0"},
      {taRightJustify, 8, " 1,5 ", "     1,5"},
      {taRightJustify, 4, "123456", "123456"},
      {taCenter, 4, "", "  "},
      {taLeftJustify, 8, "ñandú", "ÑANDÚ"},
  };
  for (const Case &c : cases) {
    Pantalla disp;
    disp.d->SetNumDigits(c.cells);
    disp.d->SetAlignment(c.a);
    disp.d->SetText(c.written);
    EXPECT_EQ(disp.d->Text(), c.read) << c.written.toStdString();
  }
}

TEST(DigitText, SmallLettersShowTheirGlyphs) {
  Pantalla disp;
  disp.d->SetText("dato");
  disp.d->PaintImage();
  const QString letters = "DATO";
  for (int i = 0; i < 4; ++i) {
    Pantalla ref;
    ref.d->SetText(letters.mid(i, 1));
    ref.d->PaintImage();
    // Width 12 excludes the gap columns. The non-empty check stops an empty-equals-empty
    // comparison from passing when a letter has no glyph.
    EXPECT_EQ(LitInCell(*disp.d, 15 * i, 12), LitInCell(*ref.d, 0, 12)) << i;
    EXPECT_FALSE(LitInCell(*ref.d, 0, 12).empty());
  }
}

TEST(DigitText, HiddenControlKeepsTextUntilPainted) {
  QWidget parent;
  TZOVDigit d(&parent);
  d.hide();
  EXPECT_FALSE(d.Visible());
  d.SetText("  dato");
  // While hidden, the raw text is kept unchanged.
  EXPECT_EQ(d.Text(), QString("  dato"));
  d.show();
  EXPECT_TRUE(d.Visible());
  // Painting after show trims and upper-cases the stored text.
  d.Paint();
  EXPECT_EQ(d.Text(), QString("DATO"));
}

TEST(DigitText, WindowRepaintNormalises) {
  QWidget window;
  window.resize(200, 50);
  TZOVDigit *d = new TZOVDigit(&window);
  d->hide();
  d->SetText("abc");
  d->show();
  window.show();
  // Goes through the window's real paint event rather than calling Paint directly; processEvents
  // flushes anything still queued.
  window.repaint();
  QApplication::processEvents();
  EXPECT_EQ(d->Text(), QString("ABC"));
}

TEST(DigitText, CharactersBeyondTheCellsOverTheFirst) {
  Pantalla disp;
  disp.d->SetText("11111111-");
  disp.d->PaintImage();
  // All nine characters are kept in Text() even though only eight cells exist.
  EXPECT_EQ(disp.d->Text().size(), 9);
  // Cell 0 shows the 1 and the middle bar of the ninth character.
  EXPECT_TRUE(LitAt(*disp.d, 11, 2));
  // Row 9 is the middle bar, which in cell 0 can only come from the ninth character "-".
  EXPECT_TRUE(LitAt(*disp.d, 1, 9));
  // Cell 1 has no middle bar.
  EXPECT_FALSE(LitAt(*disp.d, 16, 9));
}

namespace {
// Counts Paint calls through the override, so the test sees each repaint a setter triggers.
struct CountingDigit : TZOVDigit {
  using TZOVDigit::TZOVDigit;
  int paints = 0;
  void Paint() override {
    ++paints;
    TZOVDigit::Paint();
  }
};
} // namespace

// The cases run in order on one widget, so each "other" value must differ from the value current
// at that point. For example, NumDigits goes from the default 8 to 9, and Text goes from
// "9AF+-:.," to "abc".
TEST(DigitWrites, ChangedValueRepaintsEqualValueDoesNothing) {
  QWidget parent;
  CountingDigit d(&parent);
  struct Case {
    const char *name;
    std::function<void(TZOVDigit &)> same, other;
  } cases[] = {
      {"Alignment", [](TZOVDigit &x) { x.SetAlignment(x.Alignment()); },
       [](TZOVDigit &x) { x.SetAlignment(taCenter); }},
      {"Border", [](TZOVDigit &x) { x.SetBorder(x.Border()); }, [](TZOVDigit &x) { x.SetBorder(false); }},
      {"Color", [](TZOVDigit &x) { x.SetColor(x.Color()); }, [](TZOVDigit &x) { x.SetColor(Qt::green); }},
      {"FontColor", [](TZOVDigit &x) { x.SetFontColor(x.FontColor()); },
       [](TZOVDigit &x) { x.SetFontColor(Qt::red); }},
      {"SegmentWidth", [](TZOVDigit &x) { x.SetSegmentWidth(x.SegmentWidth()); },
       [](TZOVDigit &x) { x.SetSegmentWidth(3); }},
      {"TopSpace", [](TZOVDigit &x) { x.SetTopSpace(x.TopSpace()); }, [](TZOVDigit &x) { x.SetTopSpace(4); }},
      {"LeftSpace", [](TZOVDigit &x) { x.SetLeftSpace(x.LeftSpace()); },
       [](TZOVDigit &x) { x.SetLeftSpace(4); }},
      {"InterSpace", [](TZOVDigit &x) { x.SetInterSpace(x.InterSpace()); },
       [](TZOVDigit &x) { x.SetInterSpace(2); }},
      {"NumDigits", [](TZOVDigit &x) { x.SetNumDigits(x.NumDigits()); },
       [](TZOVDigit &x) { x.SetNumDigits(9); }},
      {"Text", [](TZOVDigit &x) { x.SetText(x.Text()); }, [](TZOVDigit &x) { x.SetText("abc"); }},
  };
  for (const Case &c : cases) {
    const int before = d.paints;
    c.same(d);
    EXPECT_EQ(d.paints, before) << c.name;
    c.other(d);
    EXPECT_EQ(d.paints, before + 1) << c.name;
  }
}

TEST(DigitWrites, EqualTextIsNotNormalised) {
  QWidget parent;
  TZOVDigit d(&parent);
  d.hide();
  d.SetText("abc");
  d.show();
  // The comparison is against the raw stored text, so no paint runs and the lower case survives;
  // "ABC " differs, so painting trims it to "ABC".
  d.SetText("abc"); // equal: no paint, so the small letters stay
  EXPECT_EQ(d.Text(), QString("abc"));
  d.SetText("ABC ");
  EXPECT_EQ(d.Text(), QString("ABC"));
}

// Covers zero and negative cell counts, more cells than fit, segment widths of 0, negative or 30,
// a flood of commas and tiny or empty widgets. Only the image size is checked, and the run must
// finish.
TEST(DigitBadInput, OddSizesAndCountsDrawWithoutFault) {
  struct Case {
    int w, h, cells, s;
    QString text;
  } cases[] = {
      {4, 4, 8, 2, "88"},
      {0, 0, 8, 2, "8"},
      {125, 25, 0, 2, "8"},
      {125, 25, -3, 2, "8"},
      {125, 25, 40, 2, QString(40, '8')},
      {125, 25, 8, 2, QString(100, ',')},
      {125, 25, 8, 0, "8+:,"},
      {125, 25, 8, -2, "8+:,"},
      {125, 25, 8, 30, "8+:,"},
      {2, 2, 1, 2, "8"},
  };
  for (const Case &c : cases) {
    Pantalla disp;
    disp.d->resize(c.w, c.h);
    disp.d->SetNumDigits(c.cells);
    disp.d->SetSegmentWidth(c.s);
    disp.d->SetText(c.text);
    // The image is held by value here, not by reference as in the other tests.
    const QImage img = disp.d->PaintImage();
    EXPECT_EQ(img.width(), c.w);
    EXPECT_EQ(img.height(), c.h);
  }
}

TEST(DigitScreen, ShownControlShowsTheComposedImage) {
  QWidget window;
  window.resize(200, 60);
  TZOVDigit *d = new TZOVDigit(&window);
  d->SetColor(Fondo);
  d->SetFontColor(Tinta);
  window.show();
  // The widget is visible at this point, so SetText repaints it before the grab.
  d->SetText("12:3,");
  // The grab is converted to RGB32 so it can compare equal to Image(); the size is asserted first
  // so the image comparison only runs on equal sizes.
  const QImage shown = d->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), d->Image().size());
  EXPECT_EQ(shown, d->Image());
  EXPECT_TRUE(LitAt(*d, 15 + 11, 2)); // the 2 in the second cell
}
