#pragma once
// Running the real trasvex binary on archives made by the test, and
// comparing folder trees afterwards.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <map>
#include <ostream>
#include <vector>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) {
  *os << '{';
  for (const QString &s : l)
    *os << " \"" << s.toStdString() << '"';
  *os << " }";
}

namespace trasvex_e2e {

// The shipped program, and the same program built for the tests with its
// message boxes printed on standard error.
QString TrasvexBinary();
QString TrasvexTestBinary();
QByteArray LaunchToken();

struct RunResult {
  bool finished = false;
  int exitCode = -1;
  QString standardError;
  // The lines the test build prints in place of the message boxes.
  QStringList warningBoxes;
  QStringList errorBoxes;
};

// Runs the test build offscreen, its message boxes printed to standard error.
RunResult RunTrasvex(const QStringList &arguments, const QString &workingFolder, int timeoutMs = 60000,
                     const QProcessEnvironment &extra = QProcessEnvironment());

// An X server of the test's own on a display number that it chose itself,
// for driving the real message boxes with xdotool.
class TrasvexXServer {
public:
  TrasvexXServer();
  ~TrasvexXServer();
  TrasvexXServer(const TrasvexXServer &) = delete;
  TrasvexXServer &operator=(const TrasvexXServer &) = delete;

  bool Running() const { return !FDisplay.isEmpty(); }
  const QString &Display() const { return FDisplay; }
  QProcessEnvironment Environment() const;

  // Ids of the visible windows whose title matches the pattern.
  QStringList Windows(const QString &pattern) const;
  // Waits until a visible window matches; its id, or empty.
  QString WaitForWindow(const QString &pattern, int timeoutMs = 30000) const;
  QString Title(const QString &window) const;
  // Gives a window the focus and types a key into it.
  bool Key(const QString &window, const QString &key) const;

private:
  QString Xdotool(const QStringList &arguments, bool *ok = nullptr) const;
  QProcess *FServer = nullptr;
  QString FDisplay;
};

// Every file and folder below root: relative path -> contents; folders map
// to the marker "<folder>".
std::map<QString, QByteArray> ReadTree(const QString &root);
inline const QByteArray FolderMarker = "<folder>";

void WriteFile(const QString &path, const QByteArray &data);
QByteArray ReadFile(const QString &path);
// Bytes that do not compress, the same for the same seed.
QByteArray PseudoRandom(int size, unsigned seed);

// Runs a program to completion in a folder; true when it exited with 0.
bool RunTool(const QString &program, const QStringList &arguments, const QString &workingFolder,
             QString *output = nullptr);

// A small ZIP writer: every entry as given, with its central record and the
// end record after them.
struct ZipEntry {
  QByteArray name;
  QByteArray data; // the stored bytes, already compressed when method 8
  quint16 method = 0;
  quint16 flags = 0;
  quint32 externalAttributes = 0x20;
  quint32 uncompressedSize = 0xFFFFFFFF; // 0xFFFFFFFF: the size of data
  quint32 crc = 0;
};
ZipEntry StoredEntry(const QByteArray &name, const QByteArray &data, quint32 attributes = 0x20);
ZipEntry DeflatedEntry(const QByteArray &name, const QByteArray &plain, int level = 6);
ZipEntry FolderEntry(const QByteArray &name);
QByteArray BuildZip(const std::vector<ZipEntry> &entries);

} // namespace trasvex_e2e
