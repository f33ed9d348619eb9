#pragma once
// The rich-text edit the calculator prints and copies through: a plain text
// edit with line access, loading, printing on the default printer and copy.

#include "TextCodec.h"

#include <QPlainTextEdit>
#include <QStringList>

class QPrinter;

// Text files of lines, as a line list saves and loads them. Reading takes
// valid UTF-8 as UTF-8 and anything else as Windows-1252 (the encoding found
// is given back), and cuts only at CR LF, a lone CR and a lone LF; a break at
// the very end adds no empty line. Writing ends every line with CR LF, in
// the encoding given, so unchanged lines give their bytes back; lines that
// Windows-1252 cannot hold make the whole file UTF-8. Both raise EInOutError.
QStringList SplitTextLines(const QByteArray &bytes, TTextEncoding *encoding = nullptr);
QStringList LoadLinesFromFile(const QString &path, TTextEncoding *encoding = nullptr);
void SaveLinesToFile(const QString &path, const QStringList &lines,
                     TTextEncoding encoding = TTextEncoding::teUTF8);

class TRichEdit : public QPlainTextEdit {
public:
  explicit TRichEdit(QWidget *parent = nullptr) : QPlainTextEdit(parent) { setUndoRedoEnabled(false); }

  // A line break (CR LF, CR or LF) inside a given text splits it into
  // lines, as in a rich edit; one break at its very end only ends the line.
  // Any other character, the paragraph separator included, stays in its line.
  QStringList Lines() const;
  void SetLines(const QStringList &lines);
  void InsertLine(int index, const QString &line);
  void AddLine(const QString &line);
  void Clear();

  // Replaces the text with the file's lines, read as LoadLinesFromFile
  // reads them. Raises EInOutError when the file cannot be read.
  void LoadFromFile(const QString &path);

  // Prints the whole text on the default printer as one job under the title,
  // with no dialog. Raises EPrinterError when there is no default printer or
  // the printer fails.
  void Print(const QString &jobTitle);

  // The same pages, rendered by the same code, into a PDF file.
  void PrintToPdf(const QString &jobTitle, const QString &pdfPath);

  // Selects the whole text and copies it to the system clipboard.
  void CopyAllToClipboard();

private:
  void Render(QPrinter &printer, const QString &jobTitle) const;
};
