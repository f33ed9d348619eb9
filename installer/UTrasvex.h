#pragma once
// The installer window: it unpacks the archive named on the command line into
// the archive's own folder, deletes the archive and closes.

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;
class TUlvoZip;

// Set once by FormCreate: the target folder (ending in its separator, or
// empty) and the archive path.
extern QString RutaDestino;
extern QString ArchivoZip;

// Title, version and icon of the application object.
void PrepareApplication();

// The launch token of the build, compared byte for byte.
bool LaunchTokenMatches(const char *argument);

// The folder part of a path: everything up to and including the last "/" or
// "\"; empty when there is neither.
QString FolderPart(const QString &path);

// The path without its leading and trailing characters of codes 0 to 32.
QString TrimControls(const QString &path);

// True when one of the name's components between "/" or "\" is "..".
bool HasParentComponent(const QByteArray &storedName);

// The warning of a wrong launch token, shown modally (or to the hook).
inline constexpr const char *LaunchWarning = "Esta utilidad debe ser abierta desde Diarven 7.";
using TWarningBoxHook = std::function<void(const QString &caption, const QString &text)>;
void SetWarningBoxHook(TWarningBoxHook hook);
void ShowLaunchWarning();

class TFTrasvex : public QWidget {
  Q_OBJECT
public:
  // argument is the second command-line argument, as it was passed.
  explicit TFTrasvex(const QString &argument, QWidget *parent = nullptr);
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

  QString FArgument;
  bool FRunStarted = false;
  bool FRunFailed = false;
};
