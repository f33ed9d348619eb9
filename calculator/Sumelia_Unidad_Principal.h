#pragma once
// The main window of Sumelia: tape, displays, keypad, memories, tool bar and
// the side panel with the trigonometric and financial keys.

#include "Extended.h"
#include "Keyboard.h"
#include "TextCodec.h"

#include <QIcon>
#include <QList>
#include <QWidget>

class TZOVCuenta;
class TZOVLabelNumber;
class TSkinSpeedButton;
class TSkinCheckRadioBox;
class TSkinNotebook;
class TSkinStdLabel;
class TSkinToolBar;
class TFileDialog;
class TSkinData;
class TRichEdit;

// VAT rate in percent, as last read from the settings.
extern Extended TipoIVA;
// False while a modal window, a file dialog, a print or the help start runs.
extern bool TecladoActivo;
// 1 while a Shift prefix waits for the next key-down.
extern int ShiftPulsado;

class TSumeliaFormulario : public QWidget {
  Q_OBJECT
public:
  // Lays out the window and its controls, then runs FormCreate.
  explicit TSumeliaFormulario(QWidget *parent = nullptr);
  ~TSumeliaFormulario() override;

  // Width of the window (its client area); the height never changes.
  int Width() const { return width(); }
  void SetWidth(int value);

  // Handlers.
  void FormCreate(QObject *Sender);
  void AppMessage(TMsg &Msg, bool &Handled);
  void OpcionesOperadores(QObject *Sender);
  void OpcionesMemoria(QObject *Sender);
  void BotonPuntearClick(QObject *Sender);
  void Sonidos(QObject *Sender);
  void Grupo(QObject *Sender);
  void Unidades(QObject *Sender);
  void Opciones(QObject *Sender);
  void BotonPropiedadesClick(QObject *Sender);
  void BotonInteresSimpleClick(QObject *Sender);
  void BotonInteresCompuestoClick(QObject *Sender);
  void SpeedButton26Click(QObject *Sender);
  void SpeedButton20Click(QObject *Sender);

  // Command keys, tape files and printing: declared by Sumelia_Unidad_Principal_Comandos.cpp's author
  void AnadirIVA();
  void QuitarIVA();
  void LineaNIF();
  // Writes the print work file and leaves the page text, with the header
  // the settings ask for, in Editor.
  void PaginaImpresion();
  void UnidadAngular(TSkinCheckRadioBox *Item);
  // end

  // Options dialog: declared by Sumelia_Unidad_Principal_Propiedades.cpp's author
  // end

  // Financial windows: declared by Sumelia_Unidad_Principal_Financieros.cpp's author
  // end

  // The tape and the displays.
  TZOVCuenta *Cuenta = nullptr;
  TZOVLabelNumber *Datos = nullptr;
  TZOVLabelNumber *Operandos = nullptr;
  TZOVLabelNumber *M1 = nullptr;
  TZOVLabelNumber *M2 = nullptr;
  TZOVLabelNumber *M3 = nullptr;
  TZOVLabelNumber *M4 = nullptr;
  TZOVLabelNumber *M5 = nullptr;

  // Tool bar, left to right.
  TSkinToolBar *bsSkinToolBar1 = nullptr;
  TSkinSpeedButton *BotonAbrirCuenta = nullptr;
  TSkinSpeedButton *GuardarCuenta = nullptr;
  TSkinSpeedButton *ImprimirCuenta = nullptr;
  TSkinSpeedButton *BorrarCuenta = nullptr;
  TSkinSpeedButton *BotonCopiar = nullptr;
  TSkinSpeedButton *BotonPropiedades = nullptr;
  TSkinSpeedButton *BotonPuntear = nullptr;
  TSkinSpeedButton *BotonAcercaDe = nullptr;
  TSkinSpeedButton *BotonAyuda = nullptr;

  // Memory area.
  TSkinStdLabel *EtiquetaMemorias = nullptr;
  TSkinStdLabel *Label2 = nullptr;
  TSkinStdLabel *Label3 = nullptr;
  TSkinStdLabel *Label4 = nullptr;
  TSkinStdLabel *Label5 = nullptr;
  TSkinStdLabel *Label6 = nullptr;
  TSkinSpeedButton *BotonM1Sumar = nullptr;
  TSkinSpeedButton *BotonM1Restar = nullptr;
  TSkinSpeedButton *BotonM1Leer = nullptr;
  TSkinSpeedButton *BotonM1Borrar = nullptr;
  TSkinSpeedButton *BotonM2Sumar = nullptr;
  TSkinSpeedButton *BotonM2Restar = nullptr;
  TSkinSpeedButton *BotonM2Leer = nullptr;
  TSkinSpeedButton *BotonM2Borrar = nullptr;
  TSkinSpeedButton *BotonM3Sumar = nullptr;
  TSkinSpeedButton *BotonM3Restar = nullptr;
  TSkinSpeedButton *BotonM3Leer = nullptr;
  TSkinSpeedButton *BotonM3Borrar = nullptr;
  TSkinSpeedButton *BotonM4Sumar = nullptr;
  TSkinSpeedButton *BotonM4Restar = nullptr;
  TSkinSpeedButton *BotonM4Leer = nullptr;
  TSkinSpeedButton *BotonM4Borrar = nullptr;
  TSkinSpeedButton *BotonM5Sumar = nullptr;
  TSkinSpeedButton *BotonM5Restar = nullptr;
  TSkinSpeedButton *BotonM5Leer = nullptr;
  TSkinSpeedButton *BotonM5Borrar = nullptr;

  // Entry and result.
  TSkinStdLabel *EtiquetaDatoResultado = nullptr;

  // Keypad: digits, zeros, operations, powers and percent.
  TSkinSpeedButton *Numero1 = nullptr;
  TSkinSpeedButton *Numero2 = nullptr;
  TSkinSpeedButton *Numero3 = nullptr;
  TSkinSpeedButton *Numero4 = nullptr;
  TSkinSpeedButton *Numero5 = nullptr;
  TSkinSpeedButton *Numero6 = nullptr;
  TSkinSpeedButton *Numero7 = nullptr;
  TSkinSpeedButton *Numero8 = nullptr;
  TSkinSpeedButton *Numero9 = nullptr;
  TSkinSpeedButton *CeroSimple = nullptr;
  TSkinSpeedButton *CeroDoble = nullptr;
  TSkinSpeedButton *TripleCero = nullptr;
  TSkinSpeedButton *OperadorMultiplicacion = nullptr;
  TSkinSpeedButton *OperadorDivision = nullptr;
  TSkinSpeedButton *OperadorResta = nullptr;
  TSkinSpeedButton *OperadorSuma = nullptr;
  TSkinSpeedButton *OperadorAlCuadrado = nullptr;
  TSkinSpeedButton *BotonElevarAlCubo = nullptr;
  TSkinSpeedButton *BotonElevarAN = nullptr;
  TSkinSpeedButton *OperadorPorcentage = nullptr;

  // Keypad: command keys.
  TSkinSpeedButton *OperadorIgual = nullptr;
  TSkinSpeedButton *BorrarOperando = nullptr;
  TSkinSpeedButton *OperadorCambioSigno = nullptr;
  TSkinSpeedButton *OperadorDecimal = nullptr;
  TSkinSpeedButton *OperadorTotal = nullptr;
  TSkinSpeedButton *BorrarOperacion = nullptr;
  TSkinSpeedButton *BotonInverso = nullptr;
  TSkinSpeedButton *BotonRaizCuadrada = nullptr;
  TSkinSpeedButton *BotonMasIVA = nullptr;
  TSkinSpeedButton *BotonMenosIVA = nullptr;
  TSkinSpeedButton *BotonNIF = nullptr;
  TSkinSpeedButton *BotonValorPI = nullptr;
  TSkinSpeedButton *BotonLogaritmoBase10 = nullptr;
  TSkinSpeedButton *BotonLogaritmoNatural = nullptr;
  TSkinSpeedButton *BotonFactorial = nullptr;
  TSkinSpeedButton *BotonValorE = nullptr;
  TSkinSpeedButton *BotonTrigonometria = nullptr;
  TSkinSpeedButton *BotonFinancieras = nullptr;
  TSkinSpeedButton *BotonEurosPTS = nullptr;
  TSkinSpeedButton *BotonPTSEuros = nullptr;

  // Side panel: its close key and the notebook with its two pages.
  TSkinSpeedButton *BotonCerrarOpciones = nullptr;
  TSkinNotebook *Notebook = nullptr;
  QWidget *PaginaTrigonometria = nullptr;
  QWidget *PaginaFinancieras = nullptr;

  // Page "Trigonometria".
  TSkinSpeedButton *BotonSeno = nullptr;
  TSkinSpeedButton *BotonCoseno = nullptr;
  TSkinSpeedButton *BotonTangente = nullptr;
  TSkinSpeedButton *BotonCotangente = nullptr;
  TSkinSpeedButton *BotonArcoSeno = nullptr;
  TSkinSpeedButton *BotonArcoCoseno = nullptr;
  TSkinSpeedButton *BotonArcoTangente = nullptr;
  TSkinSpeedButton *BotonSenoHiperbolico = nullptr;
  TSkinSpeedButton *BotonCosenoHiperbolico = nullptr;
  TSkinSpeedButton *BotonTangenteHiperbolica = nullptr;
  TSkinSpeedButton *BotonArcoSenoHiperbolico = nullptr;
  TSkinSpeedButton *BotonArcoCosenoHiperbolico = nullptr;
  TSkinSpeedButton *BotonArcoTangenteHiperbolica = nullptr;
  TSkinCheckRadioBox *CheckDEG = nullptr;
  TSkinCheckRadioBox *CheckRAD = nullptr;
  TSkinCheckRadioBox *CheckGRAD = nullptr;

  // Page "Financieras".
  TSkinSpeedButton *BotonInteresSimple = nullptr;
  TSkinSpeedButton *BotonInteresCompuesto = nullptr;
  TSkinSpeedButton *SpeedButton26 = nullptr;
  TSkinSpeedButton *SpeedButton1 = nullptr;

  // Never shown: the page text of a print, and the text of a copy.
  TRichEdit *Editor = nullptr;
  TRichEdit *Clipboard = nullptr;

  // Non-visual components.
  TFileDialog *DialogoAbrir = nullptr;
  TFileDialog *DialogoGuardar = nullptr;
  TSkinData *SD = nullptr;
  // The pictures of the tool bar and of the close key, 16 x 16.
  QList<QIcon> IList16;

protected:
  void showEvent(QShowEvent *event) override;

private:
  void Layout();
  bool FCentred = false;
  // The encoding of the file the tape's lines came from, for writing them
  // back as they were; a new or cleared tape is UTF-8.
  TTextEncoding FCodificacionCuenta = TTextEncoding::teUTF8;
};

extern TSumeliaFormulario *SumeliaFormulario;
