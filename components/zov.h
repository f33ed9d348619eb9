#pragma once
// Unit zov: seven-segment display, numeric display, calculation tape and
// text replacement.

#include "Extended.h"

#include <QColor>
#include <QImage>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// The angle unit of the trigonometric functions.
enum TAngularConversion : unsigned char { acDEG = 0, acRAD = 1, acGRAD = 2 };

// The failure text of the numeric display.
extern const QString SError;

// A tiny canvas over a QImage: one-pixel axis-aligned lines that set their
// start pixel and stop before their end pixel, and exactly filled rectangles.
// Pixels outside the image are clipped.
class TZOVCanvas {
public:
  // The image must be 32 bits a pixel; the canvas writes its rows directly.
  explicit TZOVCanvas(QImage &image)
      : FBits(image.bits()), FStride(image.bytesPerLine()), FWidth(image.width()), FHeight(image.height()) {}

  void SetPenColor(const QColor &c) { FPen = c.rgb(); }
  void SetBrushColor(const QColor &c) { FBrush = c.rgb(); }

  void MoveTo(int x, int y) {
    FX = x;
    FY = y;
  }
  // Horizontal or vertical only; a diagonal target draws nothing but moves.
  void LineTo(int x, int y);
  // Fills columns x1..x2-1 and rows y1..y2-1 with the brush.
  void FillRect(int x1, int y1, int x2, int y2);

  int PenX() const { return FX; }
  int PenY() const { return FY; }

private:
  void SetPixel(int x, int y, QRgb c);

  uchar *FBits;
  qsizetype FStride;
  int FWidth;
  int FHeight;
  QRgb FPen = 0xFF000000;
  QRgb FBrush = 0xFFFFFFFF;
  int FX = 0;
  int FY = 0;
};

// A row of seven-segment character cells drawn from a text.
class TZOVDigit : public QWidget {
  Q_OBJECT
public:
  explicit TZOVDigit(QWidget *owner = nullptr);
  ~TZOVDigit() override;

  // Runs after the stored properties of a form were applied.
  virtual void Loaded();

  // Draws the control now: normalises Text and composes the off-screen
  // image, then puts it on the screen in one step.
  virtual void Paint();

  // Draws one character into one cell of the off-screen image.
  void DrawChar(TZOVCanvas &canvas, int x, int w, int h, const QString &c);

  // Paint, then the image of the whole control as last composed.
  QImage PaintImage();
  const QImage &Image() const { return FImage; }

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  bool Border() const { return FBorder; }
  void SetBorder(bool value);
  QString Text() const { return FText; }
  void SetText(const QString &value);
  QColor Color() const { return FColor; }
  void SetColor(const QColor &value);
  QColor FontColor() const { return FFontColor; }
  void SetFontColor(const QColor &value);
  int SegmentWidth() const { return FSegmentWidth; }
  void SetSegmentWidth(int value);
  int TopSpace() const { return FTopSpace; }
  void SetTopSpace(int value);
  int LeftSpace() const { return FLeftSpace; }
  void SetLeftSpace(int value);
  int InterSpace() const { return FInterSpace; }
  void SetInterSpace(int value);
  int NumDigits() const { return FNumDigits; }
  void SetNumDigits(int value);

  // The control's own flag: not explicitly hidden.
  bool Visible() const;
  void SetVisible(bool value) { setVisible(value); }

  std::function<void(QObject *Sender)> OnClick;
  std::function<void(QObject *Sender)> OnDblClick;
  std::function<void(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>
      OnMouseDown;
  std::function<void(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseMove;
  std::function<void(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>
      OnMouseUp;

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;

  // Paint of TZOVDigit itself, for derived Paint overrides.
  void PaintDigits();

private:
  template <typename T> void Escribir(T &campo, const T &valor);

  TAlignment FAlignment;
  bool FBorder;
  QColor FColor;
  QColor FFontColor;
  int FSegmentWidth;
  int FTopSpace;
  int FLeftSpace;
  int FInterSpace;
  int FNumDigits;
  QString FText;

  QImage FImage;
  bool FInPaintEvent = false;
  bool FBlitting = false;
  bool FPressed = false;
};

// A seven-segment display that holds a value, takes digit entry, formats the
// value and applies the scientific functions.
class TZOVLabelNumber : public TZOVDigit {
  Q_OBJECT
public:
  explicit TZOVLabelNumber(QWidget *owner = nullptr);
  ~TZOVLabelNumber() override;

  void Loaded() override;
  void Paint() override;

  TAngularConversion ConversionAngular() const { return FConversionAngular; }
  void SetConversionAngular(TAngularConversion value) { FConversionAngular = value; }
  int Decimales() const { return FDecimales; }
  void SetDecimales(int value) { FDecimales = value; }
  bool FormatoGeneral() const { return FFormatoGeneral; }
  void SetFormatoGeneral(bool value) { FFormatoGeneral = value; }
  bool PopupMenu() const { return FPopupMenu; }
  bool SeparadorMiles() const { return FSeparadorMiles; }
  void SetSeparadorMiles(bool value) { FSeparadorMiles = value; }
  Extended Valor() const { return FValor; }
  void SetValor(Extended v);

  // The entry state (read only).
  bool DecimalActivo() const { return FDecimalActivo; }
  bool EntradaActiva() const { return FEntradaActiva; }
  int PosicionDecimal() const { return FPosicionDecimal; }

  void AnadirDigito(int d);
  void PuntoDecimal();
  void Borrar();
  void AsignarValor(Extended v);
  QString FormatearValor(Extended v) const;
  Extended TextoAValor(const QString &s) const;
  void ReiniciarEntrada();

  // The functions: a failure shows "ERROR" and keeps Valor.
  void CambiarSigno();
  void Potencia(Extended y);
  void Factorial();
  void Inversa();
  void LogaritmoDecimal();
  void LogaritmoNeperiano();
  void RaizCuadrada();
  void Seno();
  void Coseno();
  void Tangente();
  void Cotangente();
  void ArcoSeno();
  void ArcoCoseno();
  void ArcoTangente();
  void SenoHiperbolico();
  void CosenoHiperbolico();
  void TangenteHiperbolica();
  void ArcoSenoHiperbolico();
  void ArcoCosenoHiperbolico();
  void ArcoTangenteHiperbolica();

private:
  Extended Angulo() const;
  void Aplicar(const std::function<Extended()> &calculo);

  int FDecimales;
  bool FFormatoGeneral;
  bool FPopupMenu;
  bool FSeparadorMiles;
  Extended FValor;
  TAngularConversion FConversionAngular;
  bool FDecimalActivo;
  bool FEntradaActiva;
  int FPosicionDecimal;
};

// The calculation tape: a list box of lines and the chained operations of a
// printing adding machine.
class TZOVCuenta : public QListWidget {
  Q_OBJECT
public:
  explicit TZOVCuenta(QWidget *owner = nullptr);
  ~TZOVCuenta() override;

  TZOVLabelNumber *XDato() const { return FXDato; }
  void SetXDato(TZOVLabelNumber *value);
  TZOVLabelNumber *XTotal() const { return FXTotal; }
  void SetXTotal(TZOVLabelNumber *value);
  int CaracteresLinea() const { return FCaracteresLinea; }
  void SetCaracteresLinea(int value) { FCaracteresLinea = value; }
  bool DecimalActivo() const { return FDecimalActivo; }
  void SetDecimalActivo(bool value) { FDecimalActivo = value; }
  int Decimales() const { return FDecimales; }
  void SetDecimales(int value) { FDecimales = value; }
  bool FormatoGeneral() const { return FFormatoGeneral; }
  void SetFormatoGeneral(bool value) { FFormatoGeneral = value; }
  QString Operador() const { return FOperador; }
  void SetOperador(const QString &value) { FOperador = value; }
  bool OperadorActivo() const { return FOperadorActivo; }
  void SetOperadorActivo(bool value) { FOperadorActivo = value; }
  int PosicionDecimal() const { return FPosicionDecimal; }
  void SetPosicionDecimal(int value) { FPosicionDecimal = value; }
  bool SeparadorMiles() const { return FSeparadorMiles; }
  void SetSeparadorMiles(bool value) { FSeparadorMiles = value; }
  Extended Valor() const { return FValor; }
  void SetValor(Extended value) { FValor = value; }

  // The lines of the tape. SetItems replaces them all and shows them from
  // the first.
  QStringList Items() const;
  void SetItems(const QStringList &lines);
  // Index of the top visible line.
  int TopIndex() const;

  void AnadirLinea(const QString &texto);
  void AnadirNumero(const QString &marca, Extended valor);
  void AnadirLineasEnBlanco(int cantidad);
  void AnadirSeparador();
  QString FormatearNumero(Extended valor) const;
  void Borrar();
  void ReiniciarTotal();
  void Total(Extended valor);
  void Totalizar();
  void Sumar(Extended v);
  void Restar(Extended v);
  void Multiplicar(Extended v);
  void Dividir(Extended v);
  void SumarDato();
  void RestarDato();
  void MultiplicarDato();
  void DividirDato();
  void Cuadrado();
  void Cubo();
  void Potencia(Extended y);

private:
  void Operacion(Extended v, const QString &simbolo);
  void Elevar(Extended y, const QString &simbolo);
  void OperacionDato(void (TZOVCuenta::*operacion)(Extended));
  void MostrarUltima();

  TZOVLabelNumber *FXDato;
  TZOVLabelNumber *FXTotal;
  int FCaracteresLinea;
  bool FDecimalActivo;
  int FDecimales;
  bool FFormatoGeneral;
  QString FOperador;
  bool FOperadorActivo;
  int FPosicionDecimal;
  bool FSeparadorMiles;
  Extended FValor;
};

// Replaces every occurrence of patron in texto by reemplazo; the part behind
// each replaced occurrence is cut to 2048 characters.
QString ReemplazarTexto(const QString &patron, const QString &texto, const QString &reemplazo);
