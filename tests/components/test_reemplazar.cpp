#include "zov.h"

#include <gtest/gtest.h>

TEST(ReemplazarTexto, Cases) {
  struct Case {
    QString patron, texto, reemplazo, esperado;
  } cases[] = {
      {".", "12.5", ",", "12,5"},
      {".", "1.000.000", ",", "1,000,000"},
      {".", "1234", ",", "1234"},
      {".", "", ",", ""},
      {".", "...", ",", ",,,"},
      {".", ".", "", ""},
      {"ab", "xaabby", "", "xy"}, // the removal forms a new occurrence
      {"ab", "aab", "b", "b"},    // the replacement forms one with the character before it
      {"aa", "aaaa", "b", "bb"},
      {"A", "a.A", "x", "a.x"}, // case-sensitive
      {"ñ", "año ñu", "n", "ano nu"},
      {"", "12.5", ",", "12.5"},       // empty pattern: unchanged
      {".", "1.5", ".", "1.5"},        // replacement equals the pattern
      {".", "1.5.2", "..", "1..5..2"}, // replacement holds the pattern
      {"a", "banana", "aa", "baanaanaa"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ReemplazarTexto(c.patron, c.texto, c.reemplazo), c.esperado)
        << c.patron.toStdString() << " in " << c.texto.toStdString();
}

TEST(ReemplazarTexto, PartBehindEachOccurrenceIsCutTo2048) {
  QString tail;
  for (int i = 0; i < 2999; ++i)
    tail += QChar('0' + i % 10);
  const QString texto = "." + tail;
  EXPECT_EQ(ReemplazarTexto(".", texto, ","), "," + tail.left(2048));

  // Every replacement cuts again: the second occurrence lies inside the
  // first 2048 characters and its own tail is cut once more.
  const QString dos = "1." + QString(100, 'x') + "." + QString(3000, 'y');
  const QString esperado = "1," + QString(100, 'x') + "," + QString(2048 - 101, 'y');
  EXPECT_EQ(ReemplazarTexto(".", dos, ","), esperado);

  // A tail of exactly 2048 characters is kept whole.
  const QString justo = "." + QString(2048, 'z');
  EXPECT_EQ(ReemplazarTexto(".", justo, ","), "," + QString(2048, 'z'));
}

TEST(ReemplazarTexto, ArgumentsUnchanged) {
  const QString patron = ".", texto = "1.5", reemplazo = ",";
  ReemplazarTexto(patron, texto, reemplazo);
  EXPECT_EQ(patron, ".");
  EXPECT_EQ(texto, "1.5");
  EXPECT_EQ(reemplazo, ",");
}
