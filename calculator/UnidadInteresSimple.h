#pragma once
// Simple interest window of Sumelia, and the input checks and look that the
// three financial windows share.

#include "Extended.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class TNumericEdit;
class TZOVLabelNumber;

// The message for an input that is no number.
extern const QString MensajeFormatoNumeros;

// The plain message box: the text under the application title, one OK
// button. Tests capture it with the hook instead.
void MostrarMensaje(const QString &texto);
using TMostrarMensajeHook = std::function<void(const QString &texto)>;
void SetMostrarMensajeHook(TMostrarMensajeHook hook);

// Rewrites every "." of each input as "," (in the order given), then reads
// each as a number; false after the message when one is no number or
// `extra` refuses, false without a message when one equals 0 (tested in
// the order of `ordenCeros`).
bool PrepararEntradas(const QList<TNumericEdit *> &orden, const QList<TNumericEdit *> &ordenCeros,
                      const std::function<bool()> &extra = {});

// The window, its labels, edits and result displays as the financial windows
// lay them out.
void PrepararVentana(QDialog *ventana, const QString &titulo, int ancho, int alto);
QLabel *CrearEtiqueta(QWidget *padre, const QString &texto, int x, int y, int w, int h);
TNumericEdit *CrearEdicion(QWidget *padre, bool entero, int x, int y, int w, int h);
TZOVLabelNumber *CrearVisor(QWidget *padre, int x, int y, int w, int h);

// The controls of both interest windows, laid out alike but for the sizes.
class TVentanaInteres : public QDialog {
public:
  struct TMedidas {
    int Ancho, Alto, AnchoEdicion;
    QRect Boton, Panel, Grupo;
  };
  TVentanaInteres(const QString &titulo, const TMedidas &medidas, QWidget *parent);

  QLabel *Label1;
  QLabel *Label2;
  QLabel *Label3;
  TNumericEdit *CI;
  TNumericEdit *IP;
  TNumericEdit *NP;
  QPushButton *BotonCalcular;
  QFrame *Panel1;
  QLabel *Label4;
  QFrame *GroupBox1;
  TZOVLabelNumber *CF;

protected:
  // Prepares and checks the inputs; false when the click ends there.
  // Otherwise the capital, the periods and the rate as a fraction.
  bool LeerEntradas(Extended &C, Extended &N, Extended &R);
};

class TInteresSimple : public TVentanaInteres {
public:
  explicit TInteresSimple(QWidget *parent = nullptr);

  void FormCreate(QObject *Sender);
  void BotonCalcularClick(QObject *Sender);

  QLabel *Label5;
  TZOVLabelNumber *I;
};

extern TInteresSimple *InteresSimple;
