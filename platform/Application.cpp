/*
 * Sets up the application object with Qt's own Spanish translation, catches the exceptions that
 * leave an event handler in notify, and routes them to one error box, or to a hook set in its
 * place. HandleExceptions does the same for code run outside the event loop.
 */
#include "Application.h"

#include "Exceptions.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <cstdio>
#include <exception>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {
  // Both programs speak Spanish: so do the buttons and dialogs of the
  // toolkit ("Aceptar", "Guardar como"), where the translation is installed.
  auto *translator = new QTranslator(this);
  // Qt looks for the qtbase file for Spanish in Spain, then for Spanish alone; if none is found,
  // the translator is discarded.
  if (translator->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(translator);
  else
    delete translator;
}

void TApplication::SetTitle(const QString &title) {
  FTitle = title;
  setApplicationName(title);
}

bool TApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const Exception &e) {
    ShowException(e.Message());
  } catch (const std::exception &e) {
    ShowException(QString::fromUtf8(e.what()));
  }
  // After an exception the event counts as handled; other exception types are not caught here.
  return true;
}

void TApplication::ShowException(const QString &message) {
  const QString text = ErrorBoxText(message);
  if (FErrorBoxHook) {
    FErrorBoxHook(FTitle, text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, FTitle, text, QMessageBox::Ok);
  box.exec();
}

TApplication *Application() { return qobject_cast<TApplication *>(QCoreApplication::instance()); }

QString ErrorBoxText(const QString &message) {
  // Characters of code up to '.' include '!' and ')', so "Error!" stays as it is, while "No
  // encontrado" gets a full stop. An empty message becomes ".".
  if (!message.isEmpty() && message.back().unicode() <= u'.')
    return message;
  return message + QLatin1Char('.');
}

void HandleExceptions(const std::function<void()> &fn) {
  try {
    fn();
  } catch (const Exception &e) {
    // Without a TApplication, the exception is swallowed silently.
    if (auto *app = Application())
      app->ShowException(e.Message());
  } catch (const std::exception &e) {
    if (auto *app = Application())
      app->ShowException(QString::fromUtf8(e.what()));
  }
}

bool DisplayAvailable(const char *program) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    return true;
  fprintf(stderr, "%s: no display: set DISPLAY (X11) or WAYLAND_DISPLAY to start the program\n", program);
  return false;
}
