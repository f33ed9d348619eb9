#include "UTrasvex.h"

#include "Application.h"
#include "Exceptions.h"
#include "FileUtils.h"
#include "UlvoZip.h"

#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <malloc.h>
#include <sys/stat.h>
#include <thread>

QByteArray RutaDestino;
QByteArray ArchivoZip;

static void InitTrasvexResources() { Q_INIT_RESOURCE(Trasvex); }

static QIcon TrasvexIcon() {
  InitTrasvexResources();
  QIcon icon;
  for (const char *size : {"16", "32", "64"})
    icon.addFile(QStringLiteral(":/trasvex/TrasvexIcon%1.png").arg(QLatin1String(size)));
  icon.addFile(QStringLiteral(":/trasvex/Trasvex.png"));
  return icon;
}

void PrepareApplication() {
  if (TApplication *app = Application()) {
    app->SetTitle(QStringLiteral("Trasvex"));
    app->setApplicationVersion(QStringLiteral(TRASVEX_VERSION));
    app->setWindowIcon(TrasvexIcon());
    // Captions stand exactly as given, without the program's name after them.
    app->setApplicationDisplayName(QString());
  }
}

bool LaunchTokenMatches(const char *argument) {
  return argument != nullptr && std::strcmp(argument, TRASVEX_LAUNCH_TOKEN) == 0;
}

QByteArray FolderPart(const QByteArray &path) {
  const qsizetype last = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return path.left(last + 1);
}

QByteArray TrimControls(const QByteArray &path) {
  qsizetype first = 0;
  qsizetype last = path.size();
  while (first < last && static_cast<unsigned char>(path.at(first)) <= 32)
    ++first;
  while (last > first && static_cast<unsigned char>(path.at(last - 1)) <= 32)
    --last;
  return path.mid(first, last - first);
}

static TWarningBoxHook WarningBoxHook;

void SetWarningBoxHook(TWarningBoxHook hook) { WarningBoxHook = std::move(hook); }

void ShowLaunchWarning() {
  const QString caption = Application() ? Application()->Title() : QStringLiteral("Trasvex");
  const QString text = QString::fromUtf8(LaunchWarning);
  if (WarningBoxHook) {
    WarningBoxHook(caption, text);
    return;
  }
  QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok);
  box.exec();
}

namespace {

QLabel *MakeLabel(QWidget *parent, const QString &text, QRect geometry, int pixelSize, const QColor &color) {
  auto *label = new QLabel(text, parent);
  // Names are shown exactly as stored, never read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(geometry);
  QFont font(QStringLiteral("Segoe UI"));
  font.setPixelSize(pixelSize);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

QProgressBar *MakeBar(QWidget *parent, QRect geometry, QStyle *style) {
  auto *bar = new QProgressBar(parent);
  bar->setStyle(style);
  bar->setGeometry(geometry);
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  return bar;
}

// The width of the filled part; -1 for an empty range, which draws apart.
int FilledWidth(const QProgressBar *bar) {
  const qint64 range = qint64(bar->maximum()) - bar->minimum();
  if (range <= 0)
    return -1;
  return static_cast<int>((qint64(bar->value()) - bar->minimum()) * bar->width() / range);
}

// Sets a bar and repaints it at once, once, when what it shows changes.
void ShowProgress(QProgressBar *bar, int maximum, int value) {
  const int before = FilledWidth(bar);
  bar->setUpdatesEnabled(false);
  bar->setMaximum(maximum);
  bar->setValue(value);
  bar->setUpdatesEnabled(true);
  if (FilledWidth(bar) != before)
    bar->repaint();
}

} // namespace

TFTrasvex::TFTrasvex(const QByteArray &argument, QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      FArgument(argument) {
  InitTrasvexResources();
  setObjectName(QStringLiteral("FTrasvex"));
  setWindowTitle(QStringLiteral("Instalación."));
  setFixedSize(418, 152);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFont([] {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
  }());

  const QColor windowText = palette().color(QPalette::WindowText);
  EtiResultado =
      MakeLabel(this, QStringLiteral("Instalando archivos."), QRect(88, 16, 321, 19), 16, Qt::black);
  EtiFich = MakeLabel(this, QString(), QRect(89, 41, 321, 16), 12, QColor(0, 128, 128));
  EtiFich->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  EtiFich->setAutoFillBackground(true);
  Label1 = MakeLabel(this, QStringLiteral("Archivo:"), QRect(16, 83, 41, 13), 11, windowText);
  Label2 = MakeLabel(this, QStringLiteral("Total:"), QRect(16, 112, 28, 13), 11, windowText);
  // These two size themselves to their text, which the fallback fonts widen.
  Label1->adjustSize();
  Label2->adjustSize();

  IMG = new QLabel(this);
  IMG->setGeometry(16, 16, 48, 48);
  IMG->setPixmap(QPixmap(QStringLiteral(":/trasvex/Trasvex.png")));

  // The classic bar of blocks: the look of the original, and it draws in a
  // small fraction of the time the default style takes, on every event.
  QStyle *barStyle = QStyleFactory::create(QStringLiteral("Windows"));
  if (barStyle)
    barStyle->setParent(this);
  Barra = MakeBar(this, QRect(88, 83, 305, 17), barStyle);
  BarraTotal = MakeBar(this, QRect(88, 112, 305, 17), barStyle);
  setTabOrder(Barra, BarraTotal);

  CrearBAKRES = new QTimer(this);
  CrearBAKRES->setInterval(250);
  CrearBAKRES->setTimerType(Qt::PreciseTimer);
  connect(CrearBAKRES, &QTimer::timeout, this, [this] { CrearBAKRESTimer(CrearBAKRES); });

  UlvoZip = new TUlvoZip(this);
  UlvoZip->SetOverwriteAction(oaOverwriteAll);
  UlvoZip->SetApplyAtributes(true);
  // Threads inflate the next entries while this one writes: one core is
  // left to the writing, and beyond four more threads gain nothing.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  UlvoZip->SetInflateWorkers(std::clamp(cores - 1, 1, 4));
  UlvoZip->OnDecompressFile = [this](QObject *sender, int current, int total) {
    UlvoZipDecompressFile(sender, current, total);
  };

  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }

  FormCreate(this);
}

TFTrasvex::~TFTrasvex() = default;

void TFTrasvex::FormCreate(QObject *) {
  ArchivoZip = TrimControls(FArgument);
  // The folder of the trimmed path: a blank kept in front would name another
  // folder than the archive's own.
  RutaDestino = FolderPart(ArchivoZip);
}

void TFTrasvex::FormShow(QObject *) { CrearBAKRES->start(); }

void TFTrasvex::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (!event->spontaneous())
    FormShow(this);
}

void TFTrasvex::keyPressEvent(QKeyEvent *event) {
  if (FRunFailed && event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TFTrasvex::CrearBAKRESTimer(QObject *) {
  if (FRunStarted)
    return;
  FRunStarted = true;
  CrearBAKRES->stop();
  HandleExceptions([this] {
    try {
      Run();
    } catch (...) {
      FRunFailed = true;
      throw;
    }
  });
}

void TFTrasvex::Run() {
  struct stat st;
  if (ArchivoZip.isEmpty() || ::stat(ArchivoZip.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
    close();
    return;
  }
  UlvoZip->OpenArchive(ArchivoZip);
  // Entries go beneath the folder part that the file system sees; what
  // follows its last "/" begins every entry's name.
  const qsizetype slash = RutaDestino.lastIndexOf('/');
  const QByteArray folder = RutaDestino.left(slash + 1);
  const QByteArray prefix = RutaDestino.mid(slash + 1);
  const int n = UlvoZip->Entries().Count();
  for (int i = 0; i < n; ++i) {
    TUlvoZipEntriesEntry *entry = UlvoZip->Entries().EntryAt(i);
    const QByteArray &storedName = entry->CentralRecord.FileName;
    // Shown as text: bytes that are not UTF-8 become replacement characters.
    // The label is drawn again only when its text changes.
    const QString shown = QString::fromUtf8(storedName);
    if (shown != EtiFich->text()) {
      EtiFich->setText(shown);
      EtiFich->repaint();
    }
    ShowProgress(BarraTotal, n, i + 1);
    if (HasParentComponent(storedName))
      throw Exception(QStringLiteral("Cannot process this file: ") + shown + QLatin1Char(' '));
    // "\" separates folders in stored names as it does on Windows.
    QByteArray name = storedName;
    name.replace('\\', '/');
    entry->SaveToPath(folder, prefix + name);
  }
  UlvoZip->CloseArchive();
  DeleteFile(ArchivoZip);
  close();
}

void TFTrasvex::UlvoZipDecompressFile(QObject *, int Current, int Total) {
  ShowProgress(Barra, Total, Current);
}

int TrasvexMain(int argc, char *argv[], const TBoxSinks &sinks) {
  if (!DisplayAvailable("trasvex"))
    return 0;
  // Taken before the application object removes the arguments it knows.
  const bool hasToken = argc > 1;
  const QByteArray token = hasToken ? QByteArray(argv[1]) : QByteArray();
  const QByteArray archive = argc > 2 ? QByteArray(argv[2]) : QByteArray();

  // Each entry is held whole in memory; keep freed blocks for the next one
  // instead of handing them back and faulting fresh pages in again.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);

  TApplication app(argc, argv);
  PrepareApplication();
  SetWarningBoxHook(sinks.Warning);

  if (!LaunchTokenMatches(hasToken ? token.constData() : nullptr)) {
    ShowLaunchWarning();
    return 0;
  }
  if (archive.isEmpty())
    return 0;

  TFTrasvex window(archive);
  if (sinks.Error)
    app.SetErrorBoxHook([&window, &sinks](const QString &caption, const QString &text) {
      sinks.Error(&window, caption, text);
    });
  window.show();
  app.exec();
  return 0;
}
