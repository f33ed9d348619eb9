#pragma once
// The rich-text edit the calculator prints and copies through: a plain text
// edit with line access, loading, printing on the default printer and copy.

#include <QPlainTextEdit>
#include <QStringList>

class QPrinter;

// Text files of lines, as a line list saves and loads them. Reading cuts at
// CR LF, a lone CR and a lone LF; a break at the very end adds no empty line.
// Writing ends every line with CR LF. Both raise EInOutError.
QStringList SplitTextLines(const QByteArray &bytes);
QStringList LoadLinesFromFile(const QString &path);
void SaveLinesToFile(const QString &path, const QStringList &lines);

class TRichEdit : public QPlainTextEdit {
public:
  explicit TRichEdit(QWidget *parent = nullptr) : QPlainTextEdit(parent) { setUndoRedoEnabled(false); }

  // A line break inside a given text splits it into lines, as in a rich
  // edit; one break at its very end only ends the line.
  QStringList Lines() const;
  void SetLines(const QStringList &lines);
  void InsertLine(int index, const QString &line);
  void AddLine(const QString &line);
  void Clear();

  // Replaces the text with the file's lines (CR LF, lone CR or lone LF end a
  // line). Raises EInOutError when the file cannot be read.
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
