/*
 * Draws text as segmented-display characters into an off-screen image, which the widget then
 * shows. Any setter that changes a field calls Paint. PaintDigits upper-cases, trims and pads the
 * text, divides the inner area into FNumDigits equal cells, looks up each character's segments in
 * the table, draws them with a small pixel canvas and adds a bevelled frame. The finished image is
 * kept in FImage and drawn by paintEvent; the FBlitting and FInPaintEvent flags keep painting and
 * repainting from calling each other in a loop. Mouse events go to optional callbacks, and a click
 * is reported only for a left press released inside the widget.
 */
#include "zov.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <array>

namespace {

// One character with its twelve segment flags, in the order given by the comment above the table.
struct TDato {
  char Caracter;
  std::array<bool, 12> Segmentos;
};

constexpr bool X = true;
constexpr bool _ = false;

// Segments: top, upper right, lower right, bottom, lower left, upper left,
// middle, upper arm, lower arm, upper dot, lower dot, point.
constexpr std::array<TDato, 30> Datos = {{
    {'0', {X, X, X, X, X, X, _, _, _, _, _, _}}, {'1', {_, X, X, _, _, _, _, _, _, _, _, _}},
    {'2', {X, X, _, X, X, _, X, _, _, _, _, _}}, {'3', {X, X, X, X, _, _, X, _, _, _, _, _}},
    {'4', {_, X, X, _, _, X, X, _, _, _, _, _}}, {'5', {X, _, X, X, _, X, X, _, _, _, _, _}},
    {'6', {X, _, X, X, X, X, X, _, _, _, _, _}}, {'7', {X, X, X, _, _, _, _, _, _, _, _, _}},
    {'8', {X, X, X, X, X, X, X, _, _, _, _, _}}, {'9', {X, X, X, X, _, X, X, _, _, _, _, _}},
    {':', {_, _, _, _, _, _, _, _, _, X, X, _}}, {'.', {_, _, _, _, _, _, _, _, _, _, _, X}},
    {',', {_, _, _, _, _, _, _, _, _, _, _, X}}, {'+', {_, _, _, _, _, _, X, X, X, _, _, _}},
    {'-', {_, _, _, _, _, _, X, _, _, _, _, _}}, {'A', {X, X, X, _, X, X, X, _, _, _, _, _}},
    {'B', {_, _, X, X, X, X, X, _, _, _, _, _}}, {'C', {X, _, _, X, X, X, _, _, _, _, _, _}},
    {'D', {_, X, X, X, X, _, X, _, _, _, _, _}}, {'E', {X, _, _, X, X, X, X, _, _, _, _, _}},
    {'F', {X, _, _, _, X, X, X, _, _, _, _, _}}, {'I', {_, X, X, _, _, _, _, _, _, _, _, _}},
    {'H', {_, X, X, _, X, X, X, _, _, _, _, _}}, {'L', {_, _, _, X, X, X, _, _, _, _, _, _}},
    {'O', {_, _, X, X, X, _, X, _, _, _, _, _}}, {'P', {X, X, _, _, X, X, X, _, _, _, _, _}},
    {'R', {_, _, _, _, X, _, X, _, _, _, _, _}}, {'S', {X, _, X, X, _, X, X, _, _, _, _, _}},
    {'T', {_, _, _, X, X, X, X, _, _, _, _, _}}, {'U', {_, X, X, X, X, X, _, _, _, _, _, _}},
}};

// Cell positions are worked out for at most 32 cells; any character past the 32nd is drawn at x 0.
constexpr int MaxCeldas = 32;

// Leading and trailing characters with codes 0 to 32 removed.
QString Recortar(const QString &s) {
  // A string made only of blanks or control codes trims to empty.
  qsizetype a = 0, b = s.size();
  while (a < b && s[a].unicode() <= 32)
    ++a;
  while (b > a && s[b - 1].unicode() <= 32)
    --b;
  return s.mid(a, b - a);
}

} // namespace

// Points outside the image are silently dropped, and alpha is forced to opaque. The row starts y *
// FStride past FBits.
void TZOVCanvas::SetPixel(int x, int y, QRgb c) {
  if (x >= 0 && y >= 0 && x < FWidth && y < FHeight)
    reinterpret_cast<QRgb *>(FBits + y * FStride)[x] = c | 0xFF000000u;
}

// Only horizontal or vertical moves are drawn, and the end point is left out. A diagonal move
// draws nothing but still moves the pen. Example: from (0,5) to (3,5) sets x = 0, 1 and 2.
void TZOVCanvas::LineTo(int x, int y) {
  if (y == FY) {
    int step = x > FX ? 1 : -1;
    for (int i = FX; i != x; i += step)
      SetPixel(i, y, FPen);
  } else if (x == FX) {
    int step = y > FY ? 1 : -1;
    for (int j = FY; j != y; j += step)
      SetPixel(x, j, FPen);
  }
  FX = x;
  FY = y;
}

// The rectangle is half-open: x1 to x2 - 1 and y1 to y2 - 1. It is empty when x2 <= x1 or y2 <=
// y1.
void TZOVCanvas::FillRect(int x1, int y1, int x2, int y2) {
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x)
      SetPixel(x, y, FBrush);
}

TZOVDigit::TZOVDigit(QWidget *owner)
    : QWidget(owner), FAlignment(taLeftJustify), FBorder(true),
      FColor(QApplication::palette().color(QPalette::Button)), FFontColor(Qt::black), FSegmentWidth(2),
      FTopSpace(3), FLeftSpace(3), FInterSpace(3), FNumDigits(8), FText(QStringLiteral("9AF+-:.,")) {
  resize(125, 25);
}

TZOVDigit::~TZOVDigit() = default;

void TZOVDigit::Loaded() {}

bool TZOVDigit::Visible() const {
  // The widget counts as visible unless hide was called on it explicitly, so the image is still
  // built before it is first shown.
  return !(testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden));
}

// A write that changes the field repaints at once; an equal one does nothing.
template <typename T> void TZOVDigit::Escribir(T &campo, const T &valor) {
  if (campo == valor)
    return;
  campo = valor;
  Paint();
}

void TZOVDigit::SetAlignment(TAlignment value) { Escribir(FAlignment, value); }
void TZOVDigit::SetBorder(bool value) { Escribir(FBorder, value); }
void TZOVDigit::SetText(const QString &value) { Escribir(FText, value); }
void TZOVDigit::SetColor(const QColor &value) { Escribir(FColor, value); }
void TZOVDigit::SetFontColor(const QColor &value) { Escribir(FFontColor, value); }
void TZOVDigit::SetSegmentWidth(int value) { Escribir(FSegmentWidth, value); }
void TZOVDigit::SetTopSpace(int value) { Escribir(FTopSpace, value); }
void TZOVDigit::SetLeftSpace(int value) { Escribir(FLeftSpace, value); }
void TZOVDigit::SetInterSpace(int value) { Escribir(FInterSpace, value); }
void TZOVDigit::SetNumDigits(int value) { Escribir(FNumDigits, value); }

void TZOVDigit::Paint() { PaintDigits(); }

QImage TZOVDigit::PaintImage() {
  Paint();
  // If the widget is hidden, PaintDigits returns early and the previous image is returned.
  return FImage;
}

void TZOVDigit::PaintDigits() {
  if (!Visible())
    return;

  // Upper-casing with the current locale lets lower-case letters match the upper-case table
  // entries.
  QString t = QLocale().toUpper(FText);
  t = Recortar(t);
  // Example: "12" with 8 cells gets 6 leading spaces when right-justified, 3 when centred and none
  // when left-justified. Text longer than FNumDigits is left as it is.
  if (t.size() < FNumDigits) {
    if (FAlignment == taRightJustify)
      t = QString(FNumDigits - t.size(), QLatin1Char(' ')) + t;
    else if (FAlignment == taCenter)
      t = QString((FNumDigits - t.size()) / 2, QLatin1Char(' ')) + t;
  }
  // The padded text replaces FText directly, without Escribir, so no second repaint is triggered;
  // the padding is trimmed off again on the next paint.
  FText = t;

  const int W = width();
  const int H = height();
  QImage control(qMax(W, 0), qMax(H, 0), QImage::Format_RGB32);
  control.fill(FColor.rgb());

  const int bw = W - 2 * FLeftSpace;
  const int bh = H - 2 * FTopSpace;
  if (bw > 0 && bh > 0 && FNumDigits >= 1) {
    QImage bitmap(bw, bh, QImage::Format_RGB32);
    bitmap.fill(FColor.rgb());
    // Example: width 125 and left space 3 give bw 119. With 8 cells and a gap of 3, each cell is
    // (119 - 21) / 8 = 12.25, truncated to 12, so the cells start at 0, 15, 30 and so on.
    const int w = static_cast<int>(static_cast<double>(bw - (FNumDigits - 1) * FInterSpace) / FNumDigits);
    std::array<int, MaxCeldas> posiciones{};
    for (int i = 0; i < FNumDigits && i < MaxCeldas; ++i)
      posiciones[i] = i * (FInterSpace + w);
    TZOVCanvas canvas(bitmap);
    canvas.SetPenColor(FFontColor);
    canvas.SetBrushColor(FFontColor);
    for (qsizetype i = 0; i < t.size(); ++i)
      DrawChar(canvas, i < MaxCeldas ? posiciones[i] : 0, w, bh, t.mid(i, 1));
    QPainter p(&control);
    p.drawImage(FLeftSpace, FTopSpace, bitmap);
  }

  // The outer ring is grey at top and left and white at right and bottom; the inner ring is black
  // and light grey. Because LineTo leaves out each end point, the corners are shared without being
  // drawn twice.
  if (FBorder && W > 0 && H > 0) {
    const int R = W - 1;
    const int B = H - 1;
    TZOVCanvas frame(control);
    frame.MoveTo(0, B - 1);
    frame.SetPenColor(QColor(0x80, 0x80, 0x80));
    frame.LineTo(0, 0);
    frame.LineTo(R, 0);
    frame.SetPenColor(QColor(0xFF, 0xFF, 0xFF));
    frame.LineTo(R, B);
    frame.LineTo(0, B);
    frame.MoveTo(1, B - 1);
    frame.SetPenColor(QColor(0, 0, 0));
    frame.LineTo(1, 1);
    frame.LineTo(R - 1, 1);
    frame.SetPenColor(QColor(0xC0, 0xC0, 0xC0));
    frame.LineTo(R - 1, B - 1);
    frame.LineTo(1, B - 1);
  }

  FImage = control;
  // repaint() is called only outside a paint event, and FBlitting tells paintEvent to draw the
  // stored image without building it again.
  if (!FInPaintEvent && isVisible()) {
    FBlitting = true;
    repaint();
    FBlitting = false;
  }
}

// A string that is not a single character, or whose character has no table entry, draws nothing.
void TZOVDigit::DrawChar(TZOVCanvas &canvas, int x, int w, int h, const QString &c) {
  if (c.size() != 1)
    return;
  const TDato *dato = nullptr;
  for (const TDato &d : Datos)
    if (c[0] == QLatin1Char(d.Caracter)) {
      dato = &d;
      break;
    }
  if (!dato)
    return;

  // Each bar is drawn as s parallel lines, each one pixel shorter at the ends than the last, which
  // gives the bars bevelled tips. n is half the thickness, and the centred bars use it.
  const int s = FSegmentWidth;
  const int x0 = x;
  const int x1 = x0 + w;
  const int y1 = h;
  const int ym = h / 2;
  const int hw = w / 2;
  const int cx = x0 + hw;
  const int n = s / 2;
  const int w8 = w / 8;
  const int h8 = h / 8;
  auto linea = [&](int xa, int ya, int xb, int yb) {
    canvas.MoveTo(xa, ya);
    canvas.LineTo(xb, yb);
  };
  // The side line of a bar of even thickness has one line less below.
  auto lado = [&](int j) { return !(j == n && s % 2 == 0); };
  const auto &seg = dato->Segmentos;

  if (seg[0])
    for (int j = 1; j <= s; ++j)
      linea(x0 + j, j - 1, x1 - j, j - 1);
  if (seg[1])
    for (int j = 1; j <= s; ++j)
      linea(x1 - j, j + 1, x1 - j, ym - j);
  if (seg[2])
    for (int j = 1; j <= s; ++j)
      linea(x1 - j, ym + j + 1, x1 - j, y1 - j - 1);
  if (seg[3])
    for (int j = 1; j <= s; ++j)
      linea(x0 + j, y1 - j, x1 - j, y1 - j);
  if (seg[4])
    for (int j = 1; j <= s; ++j)
      linea(x0 + j - 1, ym + j + 1, x0 + j - 1, y1 - j - 1);
  if (seg[5])
    for (int j = 1; j <= s; ++j)
      linea(x0 + j - 1, j + 1, x0 + j - 1, ym - j);
  // The middle bar is a centre line plus n lines above and, per lado, n below. Example: s = 2
  // gives n = 1 and two lines; s = 3 gives three.
  if (seg[6]) {
    linea(x0 + 1, ym, x1 - 1, ym);
    for (int j = 1; j <= n; ++j) {
      linea(x0 + j + 1, ym - j, x1 - j - 1, ym - j);
      if (lado(j))
        linea(x0 + j + 1, ym + j, x1 - j - 1, ym + j);
    }
  }
  // The arms run from the middle up or down by half the cell width, giving the vertical stroke of
  // '+'.
  if (seg[7]) {
    linea(cx, ym, cx, ym - hw);
    for (int j = 1; j <= n; ++j) {
      linea(cx - j, ym, cx - j, ym - hw + j);
      if (lado(j))
        linea(cx + j, ym, cx + j, ym - hw + j);
    }
  }
  if (seg[8]) {
    linea(cx, ym, cx, ym + hw);
    for (int j = 1; j <= n; ++j) {
      linea(cx - j, ym, cx - j, ym + hw - j);
      if (lado(j))
        linea(cx + j, ym, cx + j, ym + hw - j);
    }
  }
  // The two colon dots are s-by-s squares at four eighths of the cell width, placed at two and six
  // eighths of its height.
  if (seg[9])
    canvas.FillRect(x0 + 4 * w8, 2 * h8, x0 + 4 * w8 + s, 2 * h8 + s);
  if (seg[10])
    canvas.FillRect(x0 + 4 * w8, 6 * h8, x0 + 4 * w8 + s, 6 * h8 + s);
  if (seg[11])
    canvas.FillRect(x0 + 3 * w8, y1 - s, x0 + 3 * w8 + s, y1);
  // The comma adds a block of width s and height 2s to the right of and above the point square.
  if (dato->Caracter == ',')
    canvas.FillRect(x0 + 3 * w8 + s, y1 - 3 * s, x0 + 3 * w8 + 2 * s, y1 - s);
}

void TZOVDigit::paintEvent(QPaintEvent *) {
  // Unless PaintDigits itself asked for this repaint, the image is rebuilt first so that size
  // changes take effect.
  if (!FBlitting) {
    FInPaintEvent = true;
    Paint();
    FInPaintEvent = false;
  }
  if (FImage.isNull())
    return;
  QPainter p(this);
  p.drawImage(0, 0, FImage);
}

void TZOVDigit::mousePressEvent(QMouseEvent *event) {
  FPressed = event->button() == Qt::LeftButton;
  if (OnMouseDown)
    OnMouseDown(this, event->button(), event->modifiers(), event->position().toPoint().x(),
                event->position().toPoint().y());
}

void TZOVDigit::mouseMoveEvent(QMouseEvent *event) {
  if (OnMouseMove)
    OnMouseMove(this, event->modifiers(), event->position().toPoint().x(), event->position().toPoint().y());
}

void TZOVDigit::mouseReleaseEvent(QMouseEvent *event) {
  // A click needs a left press followed by a left release inside the widget's rectangle. OnMouseUp
  // is called before OnClick.
  const bool click =
      FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  FPressed = false;
  if (OnMouseUp)
    OnMouseUp(this, event->button(), event->modifiers(), event->position().toPoint().x(),
              event->position().toPoint().y());
  if (click && OnClick)
    OnClick(this);
}

void TZOVDigit::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && OnDblClick)
    OnDblClick(this);
}
