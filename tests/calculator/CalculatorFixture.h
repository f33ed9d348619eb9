#pragma once
// What the calculator's tests share: a settings folder of their own, the
// Spanish separators, the unit variables at their start values, and the error
// boxes and plain messages collected instead of shown. Everything the fixture
// changes is put back in TearDown.
#include "FormatSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class CalculatorFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh folder as the current folder, for the files the program writes there.
  void UseWorkFolder();

  QString IniPath() const;
  void WriteIni(const QByteArray &bytes) const;
  QByteArray ReadIni() const; // "(no file)" where there is none

  QTemporaryDir Config;
  QTemporaryDir Work; // the current folder after UseWorkFolder()
  QStringList ErrorBoxes, Messages;

private:
  QByteArray FSavedXdg;
  TFormatSettings FSavedFormat;
  QString FSavedCurrent;
};
