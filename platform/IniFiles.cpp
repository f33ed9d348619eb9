/*
 * Reads and writes single INI keys by loading the whole file as UTF-8, splitting it into lines,
 * and locating a section header and then a key inside that section's body. Reads and writes share
 * SplitIni, FindSection, SectionEnd and FindKey, so both treat headers, comments and quotes alike.
 * Each write edits the line list and saves the whole file through QSaveFile, keeping the line
 * ending the file already had.
 */
#include "IniFiles.h"

#include "Exceptions.h"
#include "NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <cmath>

namespace {

QString ConfigFolder() {
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
    return xdg;
  return QDir::homePath() + QStringLiteral("/.config");
}

struct TIniText {
  QStringList Lines;
  QString LineEnd = QStringLiteral("\n");
};

// Splits at CR LF, lone CR and lone LF.
TIniText SplitIni(const QByteArray &bytes) {
  TIniText ini;
  const QString text = QString::fromUtf8(bytes);
  // A single CR LF anywhere makes the whole file be written back with CR LF, so mixed endings are
  // unified on the next write.
  if (text.contains(QLatin1String("\r\n")))
    ini.LineEnd = QStringLiteral("\r\n");
  QString line;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      ini.Lines << line;
      line.clear();
      if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
        ++i;
    } else {
      line += c;
    }
  }
  // A final line without a terminator is kept, while a trailing terminator adds no empty line.
  if (!line.isEmpty())
    ini.Lines << line;
  return ini;
}

bool SectionName(const QString &line, QString &name) {
  const QString t = line.trimmed();
  if (!t.startsWith(QLatin1Char('[')))
    return false;
  const qsizetype close = t.indexOf(QLatin1Char(']'));
  // A header lacking ']' takes the rest of the line as its name, so "[Main" gives "Main".
  name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
  return true;
}

bool KeyLine(const QString &line, QString &name, QString &value) {
  const QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
    return false;
  const qsizetype eq = t.indexOf(QLatin1Char('='));
  if (eq < 0)
    return false;
  name = t.left(eq).trimmed();
  value = t.mid(eq + 1).trimmed();
  // One matching pair of surrounding quotes is stripped: 'a b' reads as a b, while a value with
  // only an opening quote stays as it is.
  if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
      value.back() == value.front())
    value = value.mid(1, value.size() - 2);
  return true;
}

bool SameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Index of the first line of the first matching section's body, or -1.
qsizetype FindSection(const QStringList &lines, const QString &section) {
  QString name;
  for (qsizetype i = 0; i < lines.size(); ++i)
    if (SectionName(lines[i], name) && SameName(name, section))
      return i + 1;
  return -1;
}

// One past the last line of the section body starting at `body`.
qsizetype SectionEnd(const QStringList &lines, qsizetype body) {
  QString name;
  qsizetype i = body;
  while (i < lines.size() && !SectionName(lines[i], name))
    ++i;
  return i;
}

qsizetype FindKey(const QStringList &lines, qsizetype body, qsizetype end, const QString &ident) {
  QString name, value;
  for (qsizetype i = body; i < end; ++i)
    if (KeyLine(lines[i], name, value) && SameName(name, ident))
      return i;
  return -1;
}

// A value written inside one line: line breaks would split the file's layout.
QString OneLine(QString value) {
  value.replace(QLatin1Char('\r'), QLatin1Char(' '));
  value.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return value;
}

} // namespace

TIniFile::TIniFile(const QString &fileName) {
  if (fileName.contains(QLatin1Char('/')))
    FFileName = fileName;
  else
    FFileName = ConfigFolder() + QLatin1Char('/') + fileName;
}

QString TIniFile::ReadString(const QString &section, const QString &ident, const QString &def) const {
  QFile file(FFileName);
  if (!file.open(QIODevice::ReadOnly))
    return def;
  const TIniText ini = SplitIni(file.readAll());
  const qsizetype body = FindSection(ini.Lines, section);
  if (body < 0)
    return def;
  const qsizetype at = FindKey(ini.Lines, body, SectionEnd(ini.Lines, body), ident);
  if (at < 0)
    return def;
  QString name, value;
  KeyLine(ini.Lines[at], name, value);
  return value;
}

int TIniFile::ReadInteger(const QString &section, const QString &ident, int def) const {
  const QString text = ReadString(section, ident, QString());
  bool ok = false;
  // A missing key arrives as an empty string, which fails toInt and so also gives def.
  const int value = text.toInt(&ok, 10);
  return ok ? value : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &ident, bool def) const {
  // A value that is not an integer, such as true, gives def rather than false.
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString &section, const QString &ident, double def) const {
  const QString text = ReadString(section, ident, QString());
  if (text.isEmpty())
    return def;
  Extended value = 0;
  // The text is read with the current regional decimal separator, the same one WriteFloat writes
  // with.
  if (!TryStrToFloat(text, value))
    return def;
  // Beyond the double range the value would come back as an infinity.
  const double d = static_cast<double>(value);
  return std::isfinite(d) ? d : def;
}

void TIniFile::WriteString(const QString &section, const QString &ident, const QString &value) {
  const QString failure = QStringLiteral("Unable to write to %1").arg(FFileName);
  TIniText ini;
  QFile existing(FFileName);
  // A missing file starts from an empty line list; an existing but unreadable file is an error, so
  // its contents are never overwritten blind.
  if (existing.exists()) {
    if (!existing.open(QIODevice::ReadOnly))
      throw EInOutError(failure);
    ini = SplitIni(existing.readAll());
    existing.close();
  }
  const QString line = ident + QLatin1Char('=') + OneLine(value);
  const qsizetype body = FindSection(ini.Lines, section);
  if (body < 0) {
    // A new section goes at the end of the file, with the key as its only line.
    ini.Lines << QLatin1Char('[') + section + QLatin1Char(']') << line;
  } else {
    const qsizetype end = SectionEnd(ini.Lines, body);
    const qsizetype at = FindKey(ini.Lines, body, end, ident);
    if (at >= 0) {
      ini.Lines[at] = line;
    } else {
      qsizetype insert = end;
      // Backs up over the blank lines that end the section, so the gap before the next header
      // stays after the new key: [A], x=1, blank, [B] gets y=2 where the blank was, ahead of it.
      while (insert > body && ini.Lines[insert - 1].trimmed().isEmpty())
        --insert;
      ini.Lines.insert(insert, line);
    }
  }

  if (!QDir().mkpath(QFileInfo(FFileName).absolutePath()))
    throw EInOutError(failure);
  QSaveFile file(FFileName);
  // When no temporary file can be made next to the target, QSaveFile writes the file directly
  // instead of renaming a finished copy.
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly))
    throw EInOutError(failure);
  QByteArray bytes;
  // Every line, the last one included, ends with the file's line ending.
  for (const QString &l : ini.Lines)
    bytes += (l + ini.LineEnd).toUtf8();
  if (file.write(bytes) != bytes.size() || !file.commit())
    throw EInOutError(failure);
}

void TIniFile::WriteInteger(const QString &section, const QString &ident, int value) {
  WriteString(section, ident, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &ident, bool value) {
  WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString &section, const QString &ident, double value) {
  WriteString(section, ident, FloatToStr(static_cast<Extended>(value)));
}
