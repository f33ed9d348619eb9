// The installer window: start-up helpers, layout and the timer-driven run.
#include "Application.h"
#include "UTrasvex.h"
#include "UlvoZip.h"
#include "ZipBuilder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

// Readable failure messages.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
// Prints a list as one quoted string with its items separated by quote-comma-quote, so {a, b}
// shows as "a", "b".
static void PrintTo(const QStringList &l, std::ostream *os) {
  *os << '"' << l.join("\", \"").toStdString() << '"';
}

namespace {

// Flipping the case of every letter yields a different string only if the token holds a letter,
// which the ASSERT_NE makes sure of. Null, empty, one character longer, a five-character prefix
// and a leading blank must all be refused. The last check pins the length at 6, which keeps the
// five-character case a strict prefix.
TEST(TrasvexStart, LaunchTokenIsComparedByteForByte) {
  const std::string token = TRASVEX_LAUNCH_TOKEN;
  std::string otherCase = token;
  for (char &c : otherCase)
    c = static_cast<char>(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
  ASSERT_NE(otherCase, token);
  struct Case {
    const char *argument;
    bool matches;
  };
  const std::string longer = token + "x";
  const std::string shorter = token.substr(0, 5);
  const std::string blank = " " + token;
  const Case cases[] = {
      {token.c_str(), true},      {nullptr, false},        {"", false},
      {otherCase.c_str(), false}, {longer.c_str(), false}, {shorter.c_str(), false},
      {blank.c_str(), false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(LaunchTokenMatches(c.argument), c.matches) << (c.argument ? c.argument : "(none)");
  EXPECT_EQ(token.size(), 6u);
}

// FolderPart keeps the raw argument up to and including its last '/' or '\', with no trimming: "\t
// /tmp/x.zip \r\n" gives "\t /tmp/". TrimControls removes control characters and blanks only at
// both ends, so that same argument becomes "/tmp/x.zip".
TEST(TrasvexStart, FolderPartAndTrim) {
  struct Case {
    QString argument;
    QString folder;
    QString trimmed;
  };
  const Case cases[] = {
      {"/tmp/upd/x.zip", "/tmp/upd/", "/tmp/upd/x.zip"},
      {"x.zip", "", "x.zip"},
      {"C:x.zip", "", "C:x.zip"}, // ":" is an ordinary character here
      {"dir\\sub\\x.zip", "dir\\sub\\", "dir\\sub\\x.zip"},
      {"a/b\\c.zip", "a/b\\", "a/b\\c.zip"},
      {"a\\b/c.zip", "a\\b/", "a\\b/c.zip"},
      {"   ", "", ""},
      {"\t /tmp/x.zip \r\n", "\t /tmp/", "/tmp/x.zip"},
      {QString("\x01/x.zip\x1f"), QString("\x01/"), "/x.zip"},
      {"/tmp/dir/", "/tmp/dir/", "/tmp/dir/"},
      {"", "", ""},
      {QString::fromUtf8("\u00a0x.zip"), "", QString::fromUtf8("\u00a0x.zip")}, // code 160 is no blank
  };
  for (const Case &c : cases) {
    EXPECT_EQ(FolderPart(c.argument.toUtf8()), c.folder.toUtf8()) << c.argument.toStdString();
    EXPECT_EQ(TrimControls(c.argument.toUtf8()), c.trimmed.toUtf8()) << c.argument.toStdString();
  }
}

// A name is refused when any component, split on either slash, is exactly "..". Names such as
// "...", "..a" or "a.." are ordinary, and so are absolute or drive-like names.
TEST(TrasvexStart, ParentComponents) {
  struct Case {
    const char *name;
    bool refused;
  };
  const Case cases[] = {
      {"..", true},     {"../x", true},     {"a/../../x", true}, {"..\\x", true},    {"a\\..", true},
      {"a/..", true},   {"a/../b", true},   {"x", false},        {"...", false},     {"..a/x", false},
      {"a../x", false}, {"a/b..", false},   {".", false},        {"./x", false},     {"/x", false},
      {"C:/x", false},  {"a/.../b", false}, {"", false},         {"\\\\..\\", true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(HasParentComponent(QByteArray(c.name)), c.refused) << c.name;
  // What follows a NUL never reaches the file system.
  EXPECT_TRUE(HasParentComponent(QByteArray("..\0x", 4)));
  EXPECT_TRUE(HasParentComponent(QByteArray("a/..\0/b", 7)));
  // Together these cases show that a ".." next to the NUL counts on either side of it, while "..b"
  // after a NUL does not.
  EXPECT_TRUE(HasParentComponent(QByteArray("a\0/../b", 8)));
  EXPECT_FALSE(HasParentComponent(QByteArray("a\0..b", 5)));
}

class TrasvexWindow : public ::testing::Test {
protected:
  // Every error box goes to the hook instead of the screen. It records "caption|text" and whether
  // the window was visible at that moment, so later tests can check both.
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    folder = temp.path() + "/target/";
    ASSERT_TRUE(QDir().mkpath(folder));
    PrepareApplication();
    Application()->SetErrorBoxHook([this](const QString &caption, const QString &text) {
      boxes << caption + "|" + text;
      boxesShownWhileVisible = window && window->isVisible();
    });
  }
  // The window goes first; then the hook, which captures this fixture, is cleared so that no later
  // test calls into it.
  void TearDown() override {
    window.reset();
    Application()->SetErrorBoxHook(nullptr);
  }

  // Writes the builder's bytes into the target folder under the given name. A failed write is
  // recorded as a test failure, but the path is still returned.
  QString WriteArchive(const ZipBuilder &builder, const QString &name = "update.zip") {
    const QString path = folder + name;
    EXPECT_TRUE(WriteBytes(path.toStdString(), builder.Build()));
    return path;
  }

  // Creates the window for the argument and shows it, keeping its timer for
  // the test to fire by hand.
  void Create(const QString &argument) {
    // The timer is stopped right after show so the run never starts on its own; each test starts
    // it by calling CrearBAKRESTimer itself. encodeName turns the path into file-system bytes, as
    // a command-line argument would arrive.
    window = std::make_unique<TFTrasvex>(QFile::encodeName(argument));
    window->show();
    window->CrearBAKRES->stop();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // Records what the window shows each time a control is repainted.
  struct Watch : QObject {
    explicit Watch(TFTrasvex *w) : window(w) {
      w->EtiFich->installEventFilter(this);
      w->Barra->installEventFilter(this);
      w->BarraTotal->installEventFilter(this);
    }
    // The filter never consumes the event, so painting goes on as normal. Only repaints that
    // change the recorded state are kept for the two bars, while every paint of the file label is
    // logged.
    bool eventFilter(QObject *o, QEvent *e) override {
      if (e->type() != QEvent::Paint)
        return false;
      // A bar may paint the same state twice (its own repaint and ours).
      if (o == window->BarraTotal) {
        const QString state = QString("%1 %2/%3")
                                  .arg(window->EtiFich->text())
                                  .arg(window->BarraTotal->value())
                                  .arg(window->BarraTotal->maximum());
        if (total.isEmpty() || total.back() != state)
          total << state;
      } else if (o == window->Barra) {
        const std::pair<int, int> state(window->Barra->value(), window->Barra->maximum());
        if (bar.empty() || bar.back() != state)
          bar.push_back(state);
      } else {
        names << window->EtiFich->text();
      }
      return false;
    }
    TFTrasvex *window;
    QStringList total;
    QStringList names;
    std::vector<std::pair<int, int>> bar;
  };

  QTemporaryDir temp;
  QString folder;
  std::unique_ptr<TFTrasvex> window;
  QStringList boxes;
  // Holds the visibility at the most recent box only; it is not reset between boxes.
  bool boxesShownWhileVisible = false;
};

TEST_F(TrasvexWindow, Layout) {
  Create(folder + "none.zip");
  TFTrasvex &w = *window;
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Instalación."));
  EXPECT_EQ(w.size(), QSize(418, 152));
  // Equal minimum and maximum sizes fix the window at 418 by 152.
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
  const Qt::WindowFlags flags = w.windowFlags();
  EXPECT_FALSE(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags & Qt::WindowTitleHint);

  struct Control {
    QWidget *widget;
    QRect geometry;
  };
  const Control controls[] = {
      {w.EtiResultado, {88, 16, 321, 19}}, {w.EtiFich, {89, 41, 321, 16}},     {w.IMG, {16, 16, 48, 48}},
      {w.Barra, {88, 83, 305, 17}},        {w.BarraTotal, {88, 112, 305, 17}},
  };
  for (const Control &c : controls)
    EXPECT_EQ(c.widget->geometry(), c.geometry) << c.widget->metaObject()->className();
  // The two captions size themselves to their text, from their corner.
  EXPECT_EQ(w.Label1->pos(), QPoint(16, 83));
  EXPECT_EQ(w.Label2->pos(), QPoint(16, 112));
  // Each caption must be at least as wide as its text and must end left of the bars.
  for (QLabel *label : {w.Label1, w.Label2}) {
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    EXPECT_LT(label->geometry().right(), w.Barra->x());
  }

  struct Text {
    QLabel *label;
    QString text;
    int pixelSize;
  };
  const Text texts[] = {{w.EtiResultado, "Instalando archivos.", 16},
                        {w.EtiFich, "", 12},
                        {w.Label1, "Archivo:", 11},
                        {w.Label2, "Total:", 11}};
  for (const Text &t : texts) {
    EXPECT_EQ(t.label->text(), t.text);
    EXPECT_EQ(t.label->font().pixelSize(), t.pixelSize) << t.text.toStdString();
  }
  // A stored name that looks like markup shows as it is stored.
  w.EtiFich->setText("<b>a</b>.txt");
  // The size hint must match the width of the literal characters, within 2 pixels, which shows the
  // text is not read as markup.
  EXPECT_NEAR(w.EtiFich->sizeHint().width(), w.EtiFich->fontMetrics().horizontalAdvance("<b>a</b>.txt"), 2);
  w.EtiFich->setText(QString());
  EXPECT_EQ(w.EtiFich->palette().color(QPalette::WindowText), QColor(0, 128, 128));
  EXPECT_TRUE(w.EtiFich->autoFillBackground());
  EXPECT_EQ(w.EtiResultado->palette().color(QPalette::WindowText), QColor(Qt::black));

  ASSERT_FALSE(w.IMG->pixmap().isNull());
  EXPECT_EQ(w.IMG->pixmap().size(), QSize(48, 48));
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  EXPECT_EQ(Application()->Title(), "Trasvex");
  EXPECT_EQ(QApplication::applicationVersion(), "1.0.0.43");

  for (QProgressBar *bar : {w.Barra, w.BarraTotal}) {
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 0);
  }
  // Focus moves from the file bar to the total bar.
  EXPECT_EQ(w.Barra->nextInFocusChain(), w.BarraTotal);
  // The 250 ms interval is what the real-timer test waits for.
  EXPECT_EQ(w.CrearBAKRES->interval(), 250);
}

// Constructing the window leaves the timer idle. Showing the window starts the timer, but not the
// run itself.
TEST_F(TrasvexWindow, TimerStartsWhenShown) {
  window = std::make_unique<TFTrasvex>(QFile::encodeName(folder + "none.zip"));
  EXPECT_FALSE(window->CrearBAKRES->isActive());
  window->show();
  EXPECT_TRUE(window->CrearBAKRES->isActive());
  EXPECT_FALSE(window->RunStarted());
}

// The target is the folder part of the trimmed argument. "  /srv/upd/u.zip  " gives "/srv/upd/",
// not the leading blanks that FolderPart alone would keep. The results land in the globals
// RutaDestino and ArchivoZip.
TEST_F(TrasvexWindow, FormCreateSetsTargetAndArchive) {
  struct Case {
    QString argument;
    QString target;
    QString archive;
  };
  const Case cases[] = {
      {"/srv/upd/u.zip", "/srv/upd/", "/srv/upd/u.zip"},
      {"u.zip", "", "u.zip"},
      {"  /srv/upd/u.zip  ", "/srv/upd/", "/srv/upd/u.zip"},
      {"   ", "", ""},
      {"C:u.zip", "", "C:u.zip"},
  };
  for (const Case &c : cases) {
    TFTrasvex w(c.argument.toUtf8());
    EXPECT_EQ(RutaDestino, c.target.toUtf8()) << c.argument.toStdString();
    EXPECT_EQ(ArchivoZip, c.archive.toUtf8()) << c.argument.toStdString();
  }
}

// Attribute 0x10 marks "dos/" as a folder entry. The total bar's maximum is the entry count, 3,
// and it steps 1/3, 2/3, 3/3, each time with the entry's name painted alongside. After a full run
// the archive is deleted and the window hides.
TEST_F(TrasvexWindow, ThreeEntriesMoveTheTotalBarAndTheArchiveIsDeleted) {
  ZipBuilder b;
  b.Add("uno.txt", "1");
  b.Add("dos/", "").externalAttributes = 0x10;
  b.Add("dos/tres.txt", "3");
  const QString archive = WriteArchive(b);
  Create(archive);
  Watch watch(window.get());
  // Calling the timer slot directly runs the whole extraction before it returns.
  window->CrearBAKRESTimer(window->CrearBAKRES);

  EXPECT_EQ(watch.total, QStringList({"uno.txt 1/3", "dos/ 2/3", "dos/tres.txt 3/3"}));
  EXPECT_EQ(watch.names, QStringList({"uno.txt", "dos/", "dos/tres.txt"}));
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(';').toStdString();
  EXPECT_FALSE(QFileInfo::exists(archive));
  EXPECT_TRUE(QFileInfo(folder + "dos/tres.txt").isFile());
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->RunStarted());
  EXPECT_FALSE(window->RunFailed());
}

// The middle entry uses method 12, which the run cannot process. The first file is written, the
// third never is, and the archive and the window both stay.
TEST_F(TrasvexWindow, FailureOnTheSecondEntryShowsOneBoxAndKeepsEverything) {
  ZipBuilder b;
  b.Add("a.txt", "first");
  b.Add("b.bin", "xx", 12);
  b.Add("c.txt", "third");
  const QString archive = WriteArchive(b);
  Create(archive);
  window->CrearBAKRESTimer(window->CrearBAKRES);

  // The box text ends with the entry name followed by a trailing space.
  EXPECT_EQ(boxes, QStringList{"Trasvex|Cannot process this file: b.bin "});
  EXPECT_TRUE(boxesShownWhileVisible);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->RunFailed());
  EXPECT_EQ(window->EtiFich->text(), "b.bin");
  EXPECT_EQ(window->BarraTotal->value(), 2);
  EXPECT_EQ(window->BarraTotal->maximum(), 3);
  EXPECT_TRUE(QFileInfo::exists(archive));
  EXPECT_TRUE(QFileInfo(folder + "a.txt").isFile());
  EXPECT_FALSE(QFileInfo::exists(folder + "c.txt"));
  // The archive stays open in the component.
  EXPECT_TRUE(window->UlvoZip->IsZipFile());

  // Later ticks start nothing again.
  window->CrearBAKRESTimer(window->CrearBAKRES);
  // After the first run starts, each further tick does nothing, so no second box appears.
  EXPECT_EQ(boxes.size(), 1);

  // Escape now closes the window; other keys do not.
  QTest::keyClick(window.get(), Qt::Key_Return);
  EXPECT_TRUE(window->isVisible());
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
}

// Before a run has taken place, Escape is ignored.
TEST_F(TrasvexWindow, EscapeBeforeTheRunDoesNotClose) {
  Create(folder + "none.zip");
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_TRUE(window->isVisible());
}

// The ".." entry stops the run: nothing is written outside the folder, later entries are skipped
// and the archive is kept.
TEST_F(TrasvexWindow, ParentComponentIsRefused) {
  ZipBuilder b;
  b.Add("ok.txt", "ok");
  b.Add("sub/../../escape.txt", "bad");
  b.Add("after.txt", "after");
  const QString archive = WriteArchive(b);
  Create(archive);
  window->CrearBAKRESTimer(window->CrearBAKRES);
  EXPECT_EQ(boxes, QStringList{"Trasvex|Cannot process this file: sub/../../escape.txt "});
  EXPECT_FALSE(QFileInfo::exists(temp.path() + "/escape.txt"));
  EXPECT_FALSE(QFileInfo::exists(folder + "after.txt"));
  EXPECT_TRUE(QFileInfo::exists(archive));
  EXPECT_TRUE(window->isVisible());
}

// A missing file, a blank argument and a folder with an archive's name all end with the window
// closed and no box shown. The folder itself is left in place.
TEST_F(TrasvexWindow, NothingToOpenJustCloses) {
  ASSERT_TRUE(QDir().mkpath(folder + "folder.zip"));
  const QString arguments[] = {folder + "missing.zip", "   ", folder + "folder.zip"};
  for (const QString &argument : arguments) {
    SCOPED_TRACE(argument.toStdString());
    Create(argument);
    window->CrearBAKRESTimer(window->CrearBAKRES);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(boxes.isEmpty());
  }
  EXPECT_TRUE(QFileInfo(folder + "folder.zip").isDir());
}

// Plain text with no archive structure and a valid archive with no entries are handled alike: the
// file is deleted, the window closes and the folder ends up empty.
TEST_F(TrasvexWindow, FileWithoutEntriesIsDeleted) {
  ZipBuilder empty;
  const std::string cases[] = {"no archive at all, just text\n", empty.Build()};
  for (const std::string &bytes : cases) {
    const QString archive = folder + "update.zip";
    ASSERT_TRUE(WriteBytes(archive.toStdString(), bytes));
    Create(archive);
    window->CrearBAKRESTimer(window->CrearBAKRES);
    EXPECT_FALSE(QFileInfo::exists(archive));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  }
}

// With mode 0444 the entries are still unpacked without a box, and the test expects the archive
// file to stay.
TEST_F(TrasvexWindow, ReadOnlyArchiveIsUnpackedAndKept) {
  ZipBuilder b;
  b.Add("a.txt", "a");
  const QString archive = WriteArchive(b);
  ASSERT_EQ(::chmod(QFile::encodeName(archive).constData(), 0444), 0);
  Create(archive);
  window->CrearBAKRESTimer(window->CrearBAKRES);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_TRUE(QFileInfo(folder + "a.txt").isFile());
  EXPECT_TRUE(QFileInfo::exists(archive));
  EXPECT_FALSE(window->isVisible());
}

TEST_F(TrasvexWindow, FileBarFollowsDeflatedEntriesOnly) {
  // A linear congruential step whose high bits fill each byte gives data that deflate can hardly
  // shrink, so the stored-block entry really spans several blocks.
  std::string noise(300000, '\0');
  uint32_t x = 12345;
  for (char &c : noise) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 23);
  }
  ZipBuilder b;
  b.Add("big.bin", noise, 8).level = 0; // about 300,000 bytes of source: 5 blocks
  b.Add("stored.txt", std::string(100000, 's'));
  const QString archive = WriteArchive(b);
  Create(archive);
  Watch watch(window.get());
  // Each event shows on the bar before the entry goes on.
  std::vector<std::pair<int, int>> events;
  std::vector<std::pair<int, int>> shownAfterEvent;
  // The original handler runs first so the bar is updated, then the event is recorded together
  // with the last state the bar painted.
  TOnDecompressFile handler = window->UlvoZip->OnDecompressFile;
  window->UlvoZip->OnDecompressFile = [&](QObject *sender, int32_t current, int32_t total) {
    handler(sender, current, total);
    events.emplace_back(current, total);
    shownAfterEvent.push_back(watch.bar.empty() ? std::pair(0, 100) : watch.bar.back());
  };
  window->CrearBAKRESTimer(window->CrearBAKRES);
  EXPECT_TRUE(boxes.isEmpty());

  // The first event reports 0 of 300000. Each later one must be higher, keep the same total and
  // already be painted on the bar when it arrives.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events.front(), std::pair(0, 300000));
  for (size_t i = 1; i < events.size(); ++i) {
    EXPECT_EQ(events[i].second, 300000);
    EXPECT_GT(events[i].first, events[i - 1].first);
    EXPECT_EQ(shownAfterEvent[i], events[i]) << i;
  }
  // An empty bar looks the same for any range: that first event need not paint.
  EXPECT_EQ(watch.bar.size(), 4u);
  // The stored entry leaves the bar as the last event set it.
  EXPECT_EQ(window->Barra->value(), events.back().first);
  EXPECT_EQ(window->Barra->maximum(), 300000);
  EXPECT_LT(window->Barra->value(), 300000);
}

TEST_F(TrasvexWindow, RunStartsFromTheTimerAfterTheWindowShows) {
  ZipBuilder b;
  b.Add("a.txt", "first");
  b.Add("bad.bin", "xx", 99);
  const QString archive = WriteArchive(b);
  window = std::make_unique<TFTrasvex>(QFile::encodeName(archive));
  QElapsedTimer clock;
  clock.start();
  window->show();
  // Here the real timer starts the run. It must not begin before about one 250 ms interval, with 5
  // ms of slack for timer granularity.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->RunStarted(); }, 5000));
  EXPECT_GE(clock.elapsed(), 245);
  // The box came once, from the message loop, and further ticks add none.
  QTest::qWait(700);
  EXPECT_EQ(boxes, QStringList{"Trasvex|Cannot process this file: bad.bin "});
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(QFileInfo(folder + "a.txt").isFile());
}

// The bytes of a file named by the file system's bytes; "<none>" when there
// is no file.
QByteArray FileBytes(const QByteArray &path) {
  QFile f(QFile::decodeName(path));
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return "<none>";
  QByteArray bytes;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, n);
  ::close(fd);
  return bytes;
}

// Every name below a folder, as bytes, with the contents of its files.
std::map<QByteArray, QByteArray> Tree(const QByteArray &root) {
  std::map<QByteArray, QByteArray> tree;
  DIR *dir = ::opendir(root.constData());
  if (!dir)
    return tree;
  while (const dirent *e = ::readdir(dir)) {
    const QByteArray name = e->d_name;
    if (name == "." || name == "..")
      continue;
    const QByteArray path = root + "/" + name;
    struct stat st;
    ::lstat(path.constData(), &st);
    if (S_ISDIR(st.st_mode)) {
      tree[name + "/"] = "<folder>";
      for (const auto &[sub, bytes] : Tree(path))
        tree[name + "/" + sub] = bytes;
    } else {
      tree[name] = S_ISLNK(st.st_mode) ? "<link>" : FileBytes(path);
    }
  }
  ::closedir(dir);
  return tree;
}

// Removes a folder with whatever names it holds; QTemporaryDir cannot remove
// names that are not UTF-8.
void RemoveTree(const QByteArray &root) {
  ::nftw(
      root.constData(), [](const char *path, const struct stat *, int, FTW *) { return ::remove(path); }, 16,
      FTW_DEPTH | FTW_PHYS);
}

// Each entry lands on its own file inside the archive's folder, whatever the
// stored names, the archive's own file or the links in the folder.
TEST_F(TrasvexWindow, EntriesLandOnTheirOwnFilesInsideTheFolder) {
  struct Case {
    const char *what;
    std::vector<std::pair<std::string, std::string>> entries; // a name ending in "/" is a folder
    // Links and files put in the case's folder before the run: name -> link text.
    std::vector<std::pair<std::string, std::string>> links;
    const char *failing; // the name in the box's path, with the reason; none: success
    const char *reason;
    std::map<QByteArray, QByteArray> written; // files expected in the folder afterwards
  };
  const char *inUse = "The file is in use: it is the archive being unpacked";
  const char *leaves = "The path leads out of the target folder";
  const Case cases[] = {
      {"names differing in one byte that is not UTF-8",
       {{"caf\xe9.txt", "e9"}, {"caf\xe8.txt", "e8"}},
       {},
       nullptr,
       nullptr,
       {{"caf\xe9.txt", "e9"}, {"caf\xe8.txt", "e8"}}},
      {"the archive's own name",
       {{"first.txt", "1"}, {"update.zip", "evil"}, {"later.txt", "L"}},
       {},
       "update.zip",
       inUse,
       {{"first.txt", "1"}}},
      {"the archive's own name in the ./ form", {{"./update.zip", "evil"}}, {}, "./update.zip", inUse, {}},
      {"the archive's own name after a backslash",
       {{".\\update.zip", "evil"}},
       {},
       "./update.zip",
       inUse,
       {}},
      {"a hard link to the archive", {{"copy.zip", "evil"}}, {{"copy.zip", "<hard>"}}, "copy.zip", inUse, {}},
      {"a link to the archive",
       {{"alias.zip", "evil"}},
       {{"alias.zip", "update.zip"}},
       "alias.zip",
       inUse,
       {}},
      {"a link to an outside folder",
       {{"ok.txt", "ok"}, {"lnk/evil.txt", "evil"}},
       {{"lnk", "<outside>"}},
       "lnk/evil.txt",
       leaves,
       {{"ok.txt", "ok"}}},
      {"a relative link that climbs out",
       {{"up/evil.txt", "evil"}},
       {{"up", "../outside"}},
       "up/evil.txt",
       leaves,
       {}},
      {"a link to an outside file",
       {{"flnk", "evil"}},
       {{"flnk", "<outside>/victim.txt"}},
       "flnk",
       leaves,
       {}},
      {"a folder entry through an outside link",
       {{"lnk/new/", ""}},
       {{"lnk", "<outside>"}},
       "lnk/new/",
       leaves,
       {}},
      {"a link that stays inside",
       {{"sub/", ""}, {"inner/ok.txt", "ok"}},
       {{"inner", "sub"}},
       nullptr,
       nullptr,
       {{"sub/ok.txt", "ok"}}},
  };
  int index = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const QString root = temp.path() + "/case" + QString::number(index++);
    folder = root + "/target/";
    const QByteArray target = QFile::encodeName(folder);
    const QByteArray outside = QFile::encodeName(root + "/outside");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(root + "/outside"));
    ASSERT_TRUE(WriteBytes((outside + "/victim.txt").toStdString(), "victim"));
    ZipBuilder b;
    for (const auto &[name, content] : c.entries)
      b.Add(name, content).externalAttributes = name.back() == '/' ? 0x10 : 0x20;
    const QString archive = WriteArchive(b);
    const QByteArray archiveBytes = FileBytes(QFile::encodeName(archive));
    // Links are made after the archive is written. "<hard>" shares the archive's file, and
    // "<outside>" is replaced by the outside folder's absolute path.
    for (const auto &[name, text] : c.links) {
      const QByteArray link = target + QByteArray::fromStdString(name);
      if (text == "<hard>") {
        ASSERT_EQ(::link(QFile::encodeName(archive).constData(), link.constData()), 0);
      } else {
        QByteArray to = QByteArray::fromStdString(text);
        to.replace("<outside>", outside);
        ASSERT_EQ(::symlink(to.constData(), link.constData()), 0);
      }
    }
    // Taken after the links are placed, so the comparison after a failed run counts only what the
    // run itself made.
    std::map<QByteArray, QByteArray> before = Tree(target);
    boxes.clear();
    Create(archive);
    window->CrearBAKRESTimer(window->CrearBAKRES);

    EXPECT_EQ(Tree(outside), (std::map<QByteArray, QByteArray>{{"victim.txt", "victim"}}));
    // The label shows the last name as text: what is not UTF-8 becomes a
    // replacement character.
    std::string last = c.entries.back().first;
    for (const auto &[name, content] : c.entries)
      if (c.failing && QByteArray::fromStdString(name).replace('\\', '/') == c.failing) {
        last = name;
        break;
      }
    QString shown = QString::fromStdString(last);
    // index has already been incremented, so 1 means the first case, whose byte 0xE9 is not valid
    // UTF-8.
    if (index == 1)
      shown = QStringLiteral("caf") + QChar(0xFFFD) + ".txt";
    EXPECT_EQ(window->EtiFich->text(), shown);
    for (const auto &[name, bytes] : c.written)
      EXPECT_EQ(FileBytes(target + name), bytes) << name.toStdString();
    if (c.failing) {
      // absoluteFilePath collapses "./", so the "./update.zip" cases expect the box to name
      // target/update.zip.
      const QString path = QFileInfo(folder + c.failing).absoluteFilePath();
      EXPECT_EQ(boxes,
                QStringList{QStringLiteral("Trasvex|Cannot create file \"%1\". %2.").arg(path, c.reason)});
      EXPECT_TRUE(window->isVisible());
      EXPECT_EQ(FileBytes(QFile::encodeName(archive)), archiveBytes);
      // Nothing but the files of the entries before the failing one is new.
      std::map<QByteArray, QByteArray> after = Tree(target);
      for (const auto &[name, bytes] : c.written)
        before[name] = bytes;
      EXPECT_EQ(after, before);
    } else {
      EXPECT_TRUE(boxes.isEmpty()) << boxes.join(';').toStdString();
      EXPECT_FALSE(window->isVisible());
      EXPECT_FALSE(QFileInfo::exists(archive));
    }
    window.reset();
    RemoveTree(QFile::encodeName(root));
  }
}

// Inflating ahead on worker threads changes nothing that is seen: the same
// files, the same label texts and bar positions in the same order, the same
// progress events, the same box at the same entry.
TEST_F(TrasvexWindow, WorkersChangeNothingThatIsSeen) {
  const std::string text = [] {
    std::string t;
    for (int i = 0; t.size() < 900000; ++i)
      t += "línea " + std::to_string(i * 7919 % 100003) + " de texto\n";
    return t;
  }();
  // An entry whose deflate data ends before its data does: zlib then reads
  // the bytes after it as the Adler-32 trailer and compares them.
  auto trailing = [](const std::string &plain, const std::string &after) {
    ZipItem item;
    item.content = plain;
    item.method = 8;
    item.data = RawDeflate(plain) + after;
    return item;
  };
  const std::string small = "pocas palabras";
  // A zlib stream ends in the 4-byte Adler-32 of its input, so these bytes are the check that zlib
  // accepts after the raw data.
  const std::string adler = ZlibCompress(small).substr(ZlibCompress(small).size() - 4);

  struct Case {
    const char *what;
    std::vector<ZipItem> items;
    QStringList boxes;
  };
  auto item = [](const std::string &name, const std::string &content, uint16_t method, int level = 6) {
    ZipItem i;
    i.name = name;
    i.content = content;
    i.method = method;
    i.level = level;
    if (!name.empty() && name.back() == '/')
      i.externalAttributes = 0x10;
    return i;
  };
  // Half of a real deflate stream followed by 20000 bytes of 0xFF, which must end in "data
  // error.".
  ZipItem corrupt = item("roto.bin", Noise(300000, 9), 8);
  corrupt.data = RawDeflate(corrupt.content).substr(0, 150000) + std::string(20000, '\xFF');
  // The entry declares 9000 bytes but holds 5000. The mixed archive expects no box, so this
  // mismatch is not reported.
  ZipItem claimsMore = item("corto.txt", text.substr(0, 5000), 8);
  claimsMore.uncompressedSize = 9000;
  ZipItem wrongCheck = trailing(small, "XXXX");
  wrongCheck.name = "cola-mala.txt";
  ZipItem rightCheck = trailing(small, adler);
  rightCheck.name = "cola-buena.txt";

  std::vector<ZipItem> mixed = {item("dir/", "", 0),
                                item("dir/texto.txt", text, 8),
                                item("ruido.bin", Noise(400000, 3), 8, 9),
                                item("guardado.bin", Noise(200000, 4), 0),
                                item("vacío.txt", "", 8),
                                claimsMore,
                                rightCheck,
                                item("dir/otro.txt", text.substr(1000, 300000), 8, 1),
                                item("ruido2.bin", Noise(70000, 5), 8),
                                item("último.txt", "fin", 8)};
  // The corrupt entry goes in at index 3, the entry with the wrong check just before the last
  // entry.
  std::vector<ZipItem> failing = mixed;
  failing.insert(failing.begin() + 3, corrupt);
  std::vector<ZipItem> failingCheck = mixed;
  failingCheck.insert(failingCheck.end() - 1, wrongCheck);
  const Case cases[] = {{"a mixed archive", mixed, {}},
                        {"a corrupt entry among others", failing, {"Trasvex|data error."}},
                        {"a trailer whose check fails", failingCheck, {"Trasvex|data error."}}};

  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    struct Seen {
      QStringList shown;
      QStringList events;
      QStringList boxes;
      std::map<QByteArray, QByteArray> files;
      bool archiveKept;
    };
    Seen seen[2];
    // Run 0 uses no workers and run 1 uses three. Each run has its own folder, and everything
    // visible is recorded for comparison.
    for (int run = 0; run < 2; ++run) {
      const int workers = run == 0 ? 0 : 3;
      const QString root = temp.path() + "/run" + QString::number(workers) + "-" + QString::fromUtf8(c.what);
      folder = root + "/";
      ASSERT_TRUE(QDir().mkpath(folder));
      ZipBuilder b;
      b.items = c.items;
      const QString archive = WriteArchive(b);
      boxes.clear();
      Create(archive);
      window->UlvoZip->SetInflateWorkers(workers);
      // Logs label text and both bars as "value/maximum" at every paint of any of the three
      // controls.
      struct Snapshots : QObject {
        TFTrasvex *w;
        QStringList *log;
        bool eventFilter(QObject *, QEvent *e) override {
          if (e->type() == QEvent::Paint)
            *log << QString("%1 | %2/%3 | %4/%5")
                        .arg(w->EtiFich->text())
                        .arg(w->Barra->value())
                        .arg(w->Barra->maximum())
                        .arg(w->BarraTotal->value())
                        .arg(w->BarraTotal->maximum());
          return false;
        }
      } snapshots;
      snapshots.w = window.get();
      snapshots.log = &seen[run].shown;
      for (QWidget *control : {static_cast<QWidget *>(window->EtiFich), static_cast<QWidget *>(window->Barra),
                               static_cast<QWidget *>(window->BarraTotal)})
        control->installEventFilter(&snapshots);
      const TOnDecompressFile shown = window->UlvoZip->OnDecompressFile;
      window->UlvoZip->OnDecompressFile = [&, shown](QObject *sender, int32_t current, int32_t total) {
        seen[run].events << QString("%1/%2").arg(current).arg(total);
        shown(sender, current, total);
      };
      window->CrearBAKRESTimer(window->CrearBAKRES);
      seen[run].boxes = boxes;
      seen[run].archiveKept = QFileInfo::exists(archive);
      seen[run].files = Tree(QFile::encodeName(root));
      // The archive is left out of the file list because archiveKept records it separately.
      seen[run].files.erase("update.zip");
      window.reset();
    }
    EXPECT_EQ(seen[1].shown, seen[0].shown);
    EXPECT_EQ(seen[1].events, seen[0].events);
    EXPECT_EQ(seen[1].boxes, seen[0].boxes);
    EXPECT_EQ(seen[1].files, seen[0].files);
    EXPECT_EQ(seen[1].archiveKept, seen[0].archiveKept);
    // The cases do what they are there for.
    EXPECT_GT(seen[0].events.size(), 8);
    EXPECT_EQ(seen[0].boxes, c.boxes);
    // The archive is kept exactly when a box appeared.
    EXPECT_EQ(seen[0].archiveKept, !c.boxes.isEmpty());
  }
}

// The archive's path is the argument's bytes too: one that is not UTF-8 is
// found, unpacked into its own folder and deleted.
TEST_F(TrasvexWindow, ArchivePathThatIsNotUtf8) {
  ZipBuilder b;
  b.Add("dentro.txt", "dentro");
  const QByteArray sub = QFile::encodeName(folder) + "carpeta\xf1/";
  ASSERT_EQ(::mkdir(sub.constData(), 0755), 0);
  const QByteArray archive = sub + "actualizaci\xf3n.zip";
  const std::string bytes = b.Build();
  const int fd = ::open(archive.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
  window = std::make_unique<TFTrasvex>(archive);
  window->show();
  window->CrearBAKRES->stop();
  window->CrearBAKRESTimer(window->CrearBAKRES);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(';').toStdString();
  EXPECT_EQ(FileBytes(sub + "dentro.txt"), "dentro");
  EXPECT_EQ(FileBytes(archive), "<none>");
  EXPECT_FALSE(window->isVisible());
  // QTemporaryDir cannot remove these names, so the subfolder is removed by bytes.
  RemoveTree(sub);
}

} // namespace
