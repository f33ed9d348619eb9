/*
 * Gives each calculator test its own settings folder through XDG_CONFIG_HOME, Spanish separators,
 * VAT rate 16 with the keyboard on, and error boxes and messages collected into lists. TearDown
 * undoes the hooks first, then the current folder, the format settings and the environment; it
 * restores the current folder only if UseWorkFolder saved it.
 */
#include "CalculatorFixture.h"

#include "Application.h"
#include "Sumelia_Unidad_Principal.h"
#include "UnidadInteresSimple.h"

#include <QDir>
#include <QFile>

void CalculatorFixture::SetUp() {
  ASSERT_TRUE(Config.isValid());
  FSavedXdg = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", Config.path().toUtf8());
  FSavedFormat = FormatSettings();
  FormatSettings().DecimalSeparator = QLatin1Char(',');
  FormatSettings().ThousandSeparator = QLatin1Char('.');
  TipoIVA = 16;
  TecladoActivo = true;
  ShiftPulsado = 0;
  Application()->SetErrorBoxHook([this](const QString &, const QString &text) { ErrorBoxes << text; });
  SetMostrarMensajeHook([this](const QString &text) { Messages << text; });
}

void CalculatorFixture::TearDown() {
  SetMostrarMensajeHook({});
  Application()->SetErrorBoxHook({});
  if (!FSavedCurrent.isEmpty())
    QDir::setCurrent(FSavedCurrent);
  FormatSettings() = FSavedFormat;
  qputenv("XDG_CONFIG_HOME", FSavedXdg);
}

void CalculatorFixture::UseWorkFolder() {
  ASSERT_TRUE(Work.isValid());
  // Only the first call saves the folder, so after a second call TearDown still returns to the
  // original one.
  if (FSavedCurrent.isEmpty())
    FSavedCurrent = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(Work.path()));
}

QString CalculatorFixture::IniPath() const { return Config.path() + "/Sumelia.ini"; }

void CalculatorFixture::WriteIni(const QByteArray &bytes) const {
  QFile f(IniPath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QByteArray CalculatorFixture::ReadIni() const {
  QFile f(IniPath());
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
}
