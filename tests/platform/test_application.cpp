/*
 * Checks the error-box path. ErrorBoxText's full-stop rule is run over a table of messages. An
 * EInOutError thrown from a timer handler inside exec() must reach the error-box hook exactly
 * once, as the title and the formatted text.
 */
#include "Application.h"
#include "Exceptions.h"

#include <QTimer>
#include <gtest/gtest.h>

struct ErrorTextCase {
  QString message;
  QString expected;
};

// A full stop is added only when the message is empty or its last character is above '.'. For
// example, "número 5" ends in '5', so it gains one, while "Ya termina." stays as it is.
TEST(ErrorBoxText, FullStopRule) {
  const ErrorTextCase cases[] = {
      {"Stream read error", "Stream read error."},
      {"Ya termina.", "Ya termina."},
      {"Cannot process this file: a.txt ", "Cannot process this file: a.txt "},  // blank < "."
      {"File \"x.zip\" not found!", "File \"x.zip\" not found!"},             // "!" < "."
      {"ends with comma,", "ends with comma,"},                               // "," < "."
      {"ends with minus-", "ends with minus-"},                               // "-" < "."
      {"ends with slash/", "ends with slash/."},                              // "/" > "."
      {"Invalid ZStream operation!", "Invalid ZStream operation!"},
      {"número 5", "número 5."},
      {"", "."},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ErrorBoxText(c.message), c.expected) << c.message.toStdString();
}

TEST(Application, ExceptionFromHandlerReachesErrorBoxOnce) {
  TApplication *app = Application();
  ASSERT_NE(app, nullptr);
  app->SetTitle("Trasvex");
  QStringList shown;
  app->SetErrorBoxHook([&](const QString &caption, const QString &text) { shown << caption + "|" + text; });
  QTimer::singleShot(0, [] { throw EInOutError("Stream read error"); });
  QTimer::singleShot(10, [] { QCoreApplication::quit(); });
  app->exec();
  // The hook captures shown by reference, so it is cleared before shown goes out of scope.
  app->SetErrorBoxHook(nullptr);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0], "Trasvex|Stream read error.");
}
