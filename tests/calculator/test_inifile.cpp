// The settings file: where it lives, how values are read back, what bad
// content and failed writes give.
#include "CalculatorFixture.h"
#include "Exceptions.h"
#include "FormatSettings.h"
#include "IniFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Lets gtest print QString values as quoted text in failure messages.
static void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// N - 1 drops the literal's closing null but keeps embedded zero bytes, which a plain C-string
// constructor would stop at.
template <size_t N> QByteArray Bytes(const char (&text)[N]) { return QByteArray(text, N - 1); }

class IniFileTest : public CalculatorFixture {
protected:
  void SetUp() override {
    // HOME is saved before the base SetUp and restored after its TearDown, because these tests
    // change it.
    FSavedHome = qgetenv("HOME");
    CalculatorFixture::SetUp();
  }
  void TearDown() override {
    CalculatorFixture::TearDown();
    qputenv("HOME", FSavedHome);
  }

private:
  QByteArray FSavedHome;
};

TEST_F(IniFileTest, BareNameResolvesToTheConfigFolderNeverTheCurrentOne) {
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  struct Case {
    QByteArray xdg;
    QString expected;
  };
  // An absolute XDG_CONFIG_HOME is used as it stands; an empty or relative one falls back to
  // HOME/.config.
  const Case cases[] = {
      {Config.path().toUtf8(), Config.path() + "/Sumelia.ini"},
      {"", home.path() + "/.config/Sumelia.ini"},
      {"relative/folder", home.path() + "/.config/Sumelia.ini"},
  };
  for (const Case &c : cases) {
    qputenv("XDG_CONFIG_HOME", c.xdg);
    EXPECT_EQ(TIniFile("Sumelia.ini").FileName(), c.expected) << c.xdg.constData();
  }
  // An unset variable resolves the same way as an empty one.
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(TIniFile("Sumelia.ini").FileName(), home.path() + "/.config/Sumelia.ini");
}

TEST_F(IniFileTest, WritesCreateFolderFileSectionAndKeyAndEveryReadSeesThem) {
  const QString nested = Config.path() + "/not/yet";
  // The nested folder does not exist yet, so the first write must create it.
  qputenv("XDG_CONFIG_HOME", nested.toUtf8());
  TIniFile ini("Sumelia.ini");
  EXPECT_FALSE(QFile::exists(ini.FileName()));
  ini.WriteBool("Conversion", "DEG", true);
  ini.WriteBool("Conversion", "RAD", false);
  ini.WriteInteger("Opciones", "Decimales", -7);
  ini.WriteString("Imprimir", "L1", "Óptica Núñez, S.L.");
  ini.WriteFloat("Tipo de IVA", "IVA", 16.5);
  // A second object on the same name sees everything at once.
  const TIniFile other("Sumelia.ini");
  EXPECT_TRUE(other.ReadBool("Conversion", "DEG", false));
  EXPECT_FALSE(other.ReadBool("Conversion", "RAD", true));
  EXPECT_EQ(other.ReadInteger("Opciones", "Decimales", 3), -7);
  EXPECT_EQ(other.ReadString("Imprimir", "L1", ""), "Óptica Núñez, S.L.");
  EXPECT_DOUBLE_EQ(other.ReadFloat("Tipo de IVA", "IVA", 0), 16.5);

  QFile f(nested + "/Sumelia.ini");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  // Booleans are stored as 1 and 0, lines end in a bare \n, and 16.5 is written with the regional
  // comma as 16,5.
  EXPECT_TRUE(text.contains("DEG=1\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("RAD=0\n"));
  EXPECT_TRUE(text.contains("Decimales=-7\n"));
  EXPECT_TRUE(text.contains("IVA=16,5\n"));
}

TEST_F(IniFileTest, ReplacingAValueKeepsEverythingElse) {
  WriteIni("; hand-written\r\n[Opciones]\r\nFormato=0\r\nDecimales=2\r\n\r\n[Otra]\r\nX=y\r\n");
  TIniFile ini("Sumelia.ini");
  // The key matches the existing Decimales line despite letter case, and that line is replaced in
  // place with the spelling given. The new key goes at the end of its section, before the blank
  // line, and the CRLF endings and the comment are kept.
  ini.WriteInteger("opciones", "DECIMALES", 5);
  ini.WriteBool("Opciones", "Separador Miles", true);
  EXPECT_EQ(ReadIni(), "; hand-written\r\n[Opciones]\r\nFormato=0\r\nDECIMALES=5\r\nSeparador Miles=1\r\n\r\n"
                       "[Otra]\r\nX=y\r\n");
}

TEST_F(IniFileTest, NamesMatchWithoutLetterCaseAndFirstMatchCounts) {
  WriteIni("[OPCIONES]\n  decimales = 4 \nDecimales=9\n[Opciones]\nDecimales=8\n[Imprimir]\nL1=\"  entre "
           "comillas  \"\n"
           "L2=  con blancos  \nL3='x'\n");
  const TIniFile ini("Sumelia.ini");
  // The first OPCIONES section and its first Decimales win, so the result is 4 rather than 9 or 8;
  // blanks around names and values are trimmed.
  EXPECT_EQ(ini.ReadInteger("Opciones", "Decimales", 3), 4);
  // A surrounding pair of double or single quotes is removed, and the blanks inside it are kept.
  EXPECT_EQ(ini.ReadString("imprimir", "l1", "-"), "  entre comillas  ");
  EXPECT_EQ(ini.ReadString("Imprimir", "L2", "-"), "con blancos");
  EXPECT_EQ(ini.ReadString("Imprimir", "L3", "-"), "x");
  EXPECT_EQ(ini.ReadString("Imprimir", "L4", "-"), "-");
}

struct ValueCase {
  const char *stored; // nullptr: the key is missing
  int integer;        // ReadInteger with default 3
  bool boolean;       // ReadBool with default true
  double real;        // ReadFloat with default 16
};

TEST_F(IniFileTest, ValueFormsAndTheirDefaults) {
  const ValueCase cases[] = {
      {nullptr, 3, true, 16},
      {"", 3, true, 16},
      {"0", 0, false, 0},
      {"2", 2, true, 2},
      {"-12", -12, true, -12},
      {"+5", 5, true, 5},
      {"yes", 3, true, 16},
      {"1.5", 3, true, 16},    // a full stop is no decimal separator here
      {"21,5", 3, true, 21.5}, // the regional decimal comma
      {"0x10", 3, true, 16},   // decimal only
      {"2147483647", 2147483647, true, 2147483647},
      {"2147483648", 3, true, 2147483648.0}, // beyond 32 bits
      {"99999999999999999999999", 3, true, 1e23},
      {"1E400", 3, true, 16}, // beyond the double range
      {"-", 3, true, 16},
      {"7 8", 3, true, 16},
  };
  for (const ValueCase &c : cases) {
    // The missing case still writes the section with another key, so only K itself is absent.
    if (c.stored)
      WriteIni(QByteArray("[S]\nK=") + c.stored + "\n");
    else
      WriteIni("[S]\nOtra=1\n");
    const TIniFile ini("Sumelia.ini");
    const char *label = c.stored ? c.stored : "(missing)";
    // Integers take an optional sign and decimal digits within 32 bits; anything else, including
    // an empty value, gives the default 3.
    EXPECT_EQ(ini.ReadInteger("S", "K", 3), c.integer) << label;
    // Only 0 reads false here; every other row gives true, either from a nonzero integer or from
    // the default.
    EXPECT_EQ(ini.ReadBool("S", "K", true), c.boolean) << label;
    // Floats need the regional comma and a finite double; 2147483648 and the 23-digit value
    // convert even though they are not 32-bit integers.
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "K", 16), c.real) << label;
  }
}

TEST_F(IniFileTest, FloatsAreWrittenInTheRegionalFormAndReadBackTheSame) {
  TIniFile ini("Sumelia.ini");
  struct Case {
    double value;
    const char *text;
  };
  const Case cases[] = {
      {16, "16"}, {16.1, "16,1"}, {0.1, "0,1"}, {-4.25, "-4,25"}, {1.0 / 3, "0,333333333333333"}};
  for (const Case &c : cases) {
    ini.WriteFloat("Tipo de IVA", "IVA", c.value);
    EXPECT_EQ(ini.ReadString("Tipo de IVA", "IVA", ""), c.text);
    // Near rather than equal, because the written text keeps 15 significant digits, as 1/3 shows.
    EXPECT_NEAR(ini.ReadFloat("Tipo de IVA", "IVA", -1), c.value, 1e-15) << c.text;
  }
  // Under a locale with a decimal point the comma text no longer converts.
  ini.WriteFloat("Tipo de IVA", "IVA", 21.5);
  FormatSettings().DecimalSeparator = QLatin1Char('.');
  FormatSettings().ThousandSeparator = QLatin1Char(',');
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Tipo de IVA", "IVA", 16), 16);
}

TEST_F(IniFileTest, GarbageAndBinaryContentGiveDefaults) {
  const QByteArray contents[] = {
      Bytes("\x00\xff\xfe[Opciones\x00]\nFormato=\x01\x02\n=\n[\n]]]\n==\n"),
      QByteArray(4096, '\xff'),
      QByteArray("[Opciones]\nDecimales"),
      QByteArray("Decimales=5\n"), // a key outside any section
      QByteArray("[Opciones]\r\rDecimales\r=\r5"),
  };
  // None of these contents has a usable Opciones key: binary noise, 4096 0xFF bytes, a key with no
  // '=', a key before any section, and bare CR between the parts of a key.
  for (const QByteArray &bytes : contents) {
    WriteIni(bytes);
    const TIniFile ini("Sumelia.ini");
    EXPECT_EQ(ini.ReadInteger("Opciones", "Decimales", 3), 3);
    EXPECT_TRUE(ini.ReadBool("Opciones", "Formato", true));
    EXPECT_EQ(ini.ReadString("Opciones", "Formato", "d"), "d");
  }
  // Binary bytes around a good key do not hide it.
  WriteIni(Bytes("\x00\x01\x02\n[Opciones]\nDecimales=6\n\xff\xfe\n"));
  // Lines of binary bytes before and after the good key do not stop it from being found.
  EXPECT_EQ(TIniFile("Sumelia.ini").ReadInteger("Opciones", "Decimales", 3), 6);
}

TEST_F(IniFileTest, AnUnreadableFileGivesDefaultsAndAFailedWriteRaises) {
  // A folder in the file's place can be neither read nor written, also for root.
  ASSERT_TRUE(QDir(Config.path()).mkdir("Sumelia.ini"));
  TIniFile ini("Sumelia.ini");
  EXPECT_EQ(ini.ReadInteger("Opciones", "Decimales", 3), 3);
  EXPECT_EQ(ini.ReadString("Imprimir", "L1", "x"), "x");
  // Reads fall back to their defaults, but a write raises EInOutError.
  EXPECT_THROW(ini.WriteBool("Conversion", "DEG", true), EInOutError);

  // A config folder that cannot be made: its parent is a file.
  QFile blocker(Config.path() + "/fichero");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A file in the path makes the folder impossible to create, and the exception message must name
  // the target file path.
  qputenv("XDG_CONFIG_HOME", (Config.path() + "/fichero/sub").toUtf8());
  try {
    TIniFile("Sumelia.ini").WriteInteger("Skin", "Tipo", 1);
    ADD_FAILURE() << "no exception";
  } catch (const EInOutError &e) {
    EXPECT_TRUE(e.Message().contains("fichero/sub/Sumelia.ini")) << e.Message().toStdString();
  }
}

TEST_F(IniFileTest, AValueWithALineBreakStaysOnItsLine) {
  TIniFile ini("Sumelia.ini");
  ini.WriteString("Imprimir", "L1", "uno\n[Skin]\nTipo=5");
  EXPECT_EQ(ini.ReadInteger("Skin", "Tipo", 1), 1);
  // Each line break in the written value became one space, so the text cannot open a new section
  // or key.
  EXPECT_EQ(ini.ReadString("Imprimir", "L1", ""), "uno [Skin] Tipo=5");
}

} // namespace
