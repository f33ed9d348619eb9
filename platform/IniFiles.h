#pragma once
// Settings files in the INI layout. The object keeps nothing: every read
// opens, reads and closes the file, every write rewrites it at once, so a
// read always sees what the last write left.

#include <QString>

class TIniFile {
public:
  // A bare name (no folder) resolves to $XDG_CONFIG_HOME, or ~/.config where
  // that is unset, empty or relative; never to the current folder.
  explicit TIniFile(const QString &fileName);

  // The resolved path of the file.
  QString FileName() const { return FFileName; }

  // Sections and keys match without regard to letter case; the first match
  // counts. A missing file, section or key, or an unreadable file, gives
  // the default.
  QString ReadString(const QString &section, const QString &ident, const QString &def) const;
  // A missing, empty or non-decimal value, or one beyond 32 bits, gives the
  // default.
  int ReadInteger(const QString &section, const QString &ident, int def) const;
  // The value as an integer (default as 1 or 0); true when not 0.
  bool ReadBool(const QString &section, const QString &ident, bool def) const;
  // The value in the regional decimal form; a text that does not convert
  // gives the default.
  double ReadFloat(const QString &section, const QString &ident, double def) const;

  // Each write creates the folder, file, section and key as needed and
  // replaces the value of a key that exists. Raises EInOutError when the
  // file cannot be written.
  void WriteString(const QString &section, const QString &ident, const QString &value);
  void WriteInteger(const QString &section, const QString &ident, int value);
  // "1" or "0".
  void WriteBool(const QString &section, const QString &ident, bool value);
  // Shortest general form with at most 15 significant digits, regional
  // decimal separator.
  void WriteFloat(const QString &section, const QString &ident, double value);

private:
  QString FFileName;
};
