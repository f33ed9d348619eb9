/*
 * Supports end-to-end tests of trasvex: it finds the built binaries and the launch token, and runs
 * the test build offscreen while sorting the message-box lines it prints. It also owns an Xvfb
 * server with windows driven through xdotool and xprop, reads folder trees into sorted maps and
 * writes small ZIP archives byte by byte. TrasvexXServer starts Xvfb in its constructor and has a
 * display only once Xvfb reports a number. Its Environment, passed as RunTrasvex's extra, replaces
 * the offscreen platform with xcb on that display. ZIP entries come from StoredEntry,
 * DeflatedEntry or FolderEntry and are laid out in the given order by BuildZip.
 */
#include "helper_trasvex_run.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtEndian>
#include <cstdio>
#include <stdexcept>

namespace trasvex_e2e {

QString TrasvexBinary() { return QStringLiteral(BINARY_DIR "/installer/trasvex"); }

QString TrasvexTestBinary() { return QStringLiteral(BINARY_DIR "/tests/trasvex_test_boxes"); }

QByteArray LaunchToken() {
  // The build's token, read back from the cache so that a build with another
  // token still tests the right word.
  QFile cache(QStringLiteral(BINARY_DIR "/CMakeCache.txt"));
  // Cache lines read NAME:TYPE=VALUE, so the value follows the first '='; trimmed also drops a
  // trailing '\r'. A missing cache or entry throws.
  if (cache.open(QIODevice::ReadOnly))
    for (const QByteArray &line : cache.readAll().split('\n'))
      if (line.startsWith("TRASVEX_LAUNCH_TOKEN:"))
        return line.mid(line.indexOf('=') + 1).trimmed();
  throw std::runtime_error("TRASVEX_LAUNCH_TOKEN not found in the build's cache");
}

RunResult RunTrasvex(const QStringList &arguments, const QString &workingFolder, int timeoutMs,
                     const QProcessEnvironment &extra) {
  QProcess process;
  // The system environment comes first and offscreen is set next, so any key in extra,
  // QT_QPA_PLATFORM included, overrides both.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(extra);
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(workingFolder);
  process.start(TrasvexTestBinary(), arguments);
  RunResult result;
  // A program that never starts leaves finished false and exitCode -1.
  if (!process.waitForStarted(10000))
    return result;
  result.finished = process.waitForFinished(timeoutMs);
  // On timeout the process is killed and exitCode stays -1, as it does after a crash; standard
  // error is collected either way.
  if (!result.finished) {
    process.kill();
    process.waitForFinished(5000);
  } else {
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }
  result.standardError = QString::fromUtf8(process.readAllStandardError());
  // Each prefix is cut by its length, 13 for "warning box: " and 11 for "error box: ", so "error
  // box: Disk full" adds "Disk full".
  for (const QString &line : result.standardError.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String("warning box: ")))
      result.warningBoxes << line.mid(13);
    else if (line.startsWith(QLatin1String("error box: ")))
      result.errorBoxes << line.mid(11);
  }
  return result;
}

TrasvexXServer::TrasvexXServer() : FServer(new QProcess) {
  // -displayfd: the server takes a free display number and prints it.
  FServer->start(QStringLiteral("Xvfb"),
                 {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  // If Xvfb does not start, FDisplay stays empty and Running() is false.
  if (!FServer->waitForStarted(10000))
    return;
  QByteArray number;
  QElapsedTimer clock;
  clock.start();
  // Reads standard output in waits of up to 500 ms until a full line arrives, 15 s pass or Xvfb
  // exits; for example "7\n" gives the display ":7".
  while (!number.contains('\n') && clock.elapsed() < 15000 && FServer->state() == QProcess::Running) {
    FServer->waitForReadyRead(500);
    number += FServer->readAllStandardOutput();
  }
  if (number.contains('\n'))
    FDisplay = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

TrasvexXServer::~TrasvexXServer() {
  // terminate first and kill only if Xvfb has not exited within 5 s. The QProcess is deleted in
  // every case, even when the server never started.
  if (FServer->state() != QProcess::NotRunning) {
    FServer->terminate();
    if (!FServer->waitForFinished(5000)) {
      FServer->kill();
      FServer->waitForFinished(5000);
    }
  }
  delete FServer;
}

QProcessEnvironment TrasvexXServer::Environment() const {
  // Holds only these two variables, not the system environment, because RunTrasvex adds extra over
  // its own copy of the system environment.
  QProcessEnvironment env;
  env.insert(QStringLiteral("DISPLAY"), FDisplay);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  return env;
}

QString TrasvexXServer::Xdotool(const QStringList &arguments, bool *ok) const {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), FDisplay);
  process.setProcessEnvironment(env);
  process.start(QStringLiteral("xdotool"), arguments);
  // ok is true only when xdotool started, finished within 15 s and exited normally with 0. With ok
  // null nothing is printed and only the output is returned.
  const bool done = process.waitForStarted(5000) && process.waitForFinished(15000);
  if (ok)
    *ok = done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  if (ok && !*ok)
    fprintf(stderr, "xdotool %s: %s\n", qUtf8Printable(arguments.join(' ')),
            process.readAllStandardError().constData());
  return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList TrasvexXServer::Windows(const QString &pattern) const {
  // One window id per output line; empty output gives an empty list.
  return Xdotool({"search", "--onlyvisible", "--name", pattern}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString TrasvexXServer::WaitForWindow(const QString &pattern, int timeoutMs) const {
  QElapsedTimer clock;
  clock.start();
  // The search runs at least once even with a timeout of 0, then repeats every 50 ms; the first
  // matching id is returned.
  do {
    const QStringList found = Windows(pattern);
    if (!found.isEmpty())
      return found.first();
    QThread::msleep(50);
  } while (clock.elapsed() < timeoutMs);
  return QString();
}

QString TrasvexXServer::Title(const QString &window) const {
  // The title a window manager shows: _NET_WM_NAME, in UTF-8.
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), FDisplay);
  process.setProcessEnvironment(env);
  process.start(QStringLiteral("xprop"), {"-id", window, "_NET_WM_NAME"});
  if (!process.waitForStarted(5000) || !process.waitForFinished(15000))
    return QString();
  // xprop prints a line such as _NET_WM_NAME(UTF8_STRING) = "Copiar", whose title is the text
  // between the first and last quote; a line without two quotes gives an empty string.
  const QString line = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
  const qsizetype first = line.indexOf(QLatin1Char('"'));
  const qsizetype last = line.lastIndexOf(QLatin1Char('"'));
  return first >= 0 && last > first ? line.mid(first + 1, last - first - 1) : QString();
}

bool TrasvexXServer::Key(const QString &window, const QString &key) const {
  // Typed through the keyboard into the focused window: a box that closes on
  // the key press is gone before the release, so it cannot be the target.
  bool ok = false;
  // --sync makes xdotool wait until the focus change has taken effect before the key is sent.
  Xdotool({"windowfocus", "--sync", window, "key", key}, &ok);
  return ok;
}

std::map<QString, QByteArray> ReadTree(const QString &root) {
  std::map<QString, QByteArray> tree;
  const QDir base(root);
  // Hidden and System take in dot files and special entries as well. Keys are paths relative to
  // root in a sorted map, so two trees compare with ==. An unreadable file makes ReadFile throw
  // out of ReadTree.
  QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    const QString relative = base.relativeFilePath(info.filePath());
    tree[relative] = info.isDir() ? FolderMarker : ReadFile(info.filePath());
  }
  return tree;
}

void WriteFile(const QString &path, const QByteArray &data) {
  QFile file(path);
  // Truncate drops earlier contents; a failed open or a short write throws.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
    throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray ReadFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("cannot read " + path.toStdString());
  return file.readAll();
}

QByteArray PseudoRandom(int size, unsigned seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  // Seed 0 still gives a state of 1; an all-zero state would stay zero under the shift-xor steps.
  quint64 state = seed * 0x9E3779B97F4A7C15ull + 1;
  for (int i = 0; i < size; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // Each byte comes from bits 24 to 31 of the state after three xorshift steps.
    bytes[i] = static_cast<char>(state >> 24);
  }
  return bytes;
}

bool RunTool(const QString &program, const QStringList &arguments, const QString &workingFolder,
             QString *output) {
  QProcess process;
  process.setWorkingDirectory(workingFolder);
  // Standard output and error share one channel, so output holds both. When the program fails to
  // start or runs past 120 s, the result is false and output is left untouched.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForStarted(10000) || !process.waitForFinished(120000))
    return false;
  if (output)
    *output = QString::fromUtf8(process.readAll());
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

namespace {

quint32 Crc32(const QByteArray &data) {
  // The lookup table is built once, on the first call, and serves the CRC-32 that ZIP headers
  // carry.
  static const auto table = [] {
    std::vector<quint32> t(256);
    for (quint32 n = 0; n < 256; ++n) {
      quint32 c = n;
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Starts from all ones and inverts at the end, so empty data gives 0.
  quint32 crc = 0xFFFFFFFFu;
  for (char ch : data)
    crc = table[(crc ^ static_cast<quint8>(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// ZIP fields are little-endian whatever the host order.
void Put16(QByteArray &out, quint16 v) {
  char b[2];
  qToLittleEndian(v, b);
  out.append(b, 2);
}

void Put32(QByteArray &out, quint32 v) {
  char b[4];
  qToLittleEndian(v, b);
  out.append(b, 4);
}

// 1 January 2024, 12:00:00 in MS-DOS form.
constexpr quint16 DosTime = 12 << 11;
// The year field is 44 << 9 = 22528; adding month 1 << 5 = 32 and day 1 gives 22561. DosTime, 12
// << 11 = 24576, is 12 h 0 min 0 s.
constexpr quint16 DosDate = ((2024 - 1980) << 9) | (1 << 5) | 1;

} // namespace

ZipEntry StoredEntry(const QByteArray &name, const QByteArray &data, quint32 attributes) {
  ZipEntry e;
  e.name = name;
  e.data = data;
  e.externalAttributes = attributes;
  // Method 0 with the size sentinel kept, so BuildZip writes the data size as both sizes.
  e.crc = Crc32(data);
  return e;
}

ZipEntry DeflatedEntry(const QByteArray &name, const QByteArray &plain, int level) {
  // qCompress gives a 4-byte length, the 2-byte zlib header, the deflate
  // data and the 4-byte Adler-32; a ZIP entry holds the deflate data alone.
  const QByteArray zlib = qCompress(plain, level);
  ZipEntry e;
  e.name = name;
  // For example, a 30-byte qCompress result keeps bytes 6 to 25, which is 20 bytes.
  e.data = zlib.mid(6, zlib.size() - 10);
  e.method = 8;
  // Bits 1 and 2 of the general-purpose flags hold the deflate option: levels 8 and up set 0x0002,
  // levels 2 and below set 0x0004, and others set 0.
  e.flags = level >= 8 ? 0x0002 : level <= 2 ? 0x0004 : 0;
  e.uncompressedSize = static_cast<quint32>(plain.size());
  e.crc = Crc32(plain);
  return e;
}

ZipEntry FolderEntry(const QByteArray &name) {
  ZipEntry e;
  e.name = name;
  // 0x10 is the MS-DOS directory attribute; data stays empty and crc 0.
  e.externalAttributes = 0x10;
  return e;
}

QByteArray BuildZip(const std::vector<ZipEntry> &entries) {
  QByteArray out;
  QByteArray central;
  for (const ZipEntry &e : entries) {
    // The offset of this local header, written later into the central record.
    const quint32 offset = static_cast<quint32>(out.size());
    const quint32 size =
        e.uncompressedSize == 0xFFFFFFFF ? static_cast<quint32>(e.data.size()) : e.uncompressedSize;
    // Both headers share the fields from the version needed to extract to
    // the extra field length.
    auto common = [&](QByteArray &to) {
      // 20 is the version needed to extract.
      Put16(to, 20);
      Put16(to, e.flags);
      Put16(to, e.method);
      Put16(to, DosTime);
      Put16(to, DosDate);
      Put32(to, e.crc);
      Put32(to, static_cast<quint32>(e.data.size()));
      Put32(to, size);
      Put16(to, static_cast<quint16>(e.name.size()));
      Put16(to, 0);
    };
    // Local header, then the name and data directly, with no data descriptor after them.
    Put32(out, 0x04034B50);
    common(out);
    out += e.name;
    out += e.data;

    Put32(central, 0x02014B50);
    // Version made by, then the shared fields, then zero comment length, zero start disk and zero
    // internal attributes.
    Put16(central, 20);
    common(central);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put32(central, e.externalAttributes);
    Put32(central, offset);
    central += e.name;
  }
  // The central directory follows all local entries. The end record holds disk numbers 0, the
  // entry count twice, the directory's size and offset, and an empty comment.
  const quint32 centralOffset = static_cast<quint32>(out.size());
  out += central;
  Put32(out, 0x06054B50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<quint16>(entries.size()));
  Put16(out, static_cast<quint16>(entries.size()));
  Put32(out, static_cast<quint32>(central.size()));
  Put32(out, centralOffset);
  Put16(out, 0);
  return out;
}

} // namespace trasvex_e2e
