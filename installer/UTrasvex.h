#pragma once
// The installer window: it unpacks the archive named on the command line into
// the archive's own folder, deletes the archive and closes.

#include "FileUtils.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;
class TUlvoZip;

// Set once by FormCreate: the target folder (ending in its separator, or
// empty) and the archive path, as the file system's bytes.
extern QByteArray RutaDestino;
extern QByteArray ArchivoZip;

// Title, version and icon of the application object.
void PrepareApplication();

// The launch token of the build, compared byte for byte.
bool LaunchTokenMatches(const char *argument);

// The folder part of a path: everything up to and including the last "/" or
// "\"; empty when there is neither.
QByteArray FolderPart(const QByteArray &path);

// The path without its leading and trailing characters of codes 0 to 32.
QByteArray TrimControls(const QByteArray &path);

// The warning of a wrong launch token, shown modally (or to the hook).
inline constexpr const char *LaunchWarning = "Esta utilidad debe ser abierta desde Diarven 7.";
using TWarningBoxHook = std::function<void(const QString &caption, const QString &text)>;
void SetWarningBoxHook(TWarningBoxHook hook);
void ShowLaunchWarning();

// The program start: token check, then the window and its message loop.
// The sinks, given only by the tests' own build, take the place of the
// modal boxes; the shipped program passes none.
struct TBoxSinks {
  TWarningBoxHook Warning;
  // Called for each error box; the window given is the installer's.
  std::function<void(QWidget *window, const QString &caption, const QString &text)> Error;
};
int TrasvexMain(int argc, char *argv[], const TBoxSinks &sinks = {});

class TFTrasvex : public QWidget {
  Q_OBJECT
public:
  // argument is the second command-line argument, as it was passed.
  explicit TFTrasvex(const QByteArray &argument, QWidget *parent = nullptr);
  ~TFTrasvex() override;

  void FormCreate(QObject *Sender);
  void FormShow(QObject *Sender);
  void CrearBAKRESTimer(QObject *Sender);
  void UlvoZipDecompressFile(QObject *Sender, int Current, int Total);

  // True once the run has begun; it never begins again.
  bool RunStarted() const { return FRunStarted; }
  // True when the run stopped on an error; Escape then closes the window.
  bool RunFailed() const { return FRunFailed; }

  QLabel *EtiResultado;
  QLabel *EtiFich;
  QLabel *Label1;
  QLabel *Label2;
  QLabel *IMG;
  QProgressBar *Barra;
  QProgressBar *BarraTotal;
  QTimer *CrearBAKRES;
  TUlvoZip *UlvoZip;

protected:
  void showEvent(QShowEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  void Run();

  QByteArray FArgument;
  bool FRunStarted = false;
  bool FRunFailed = false;
};
