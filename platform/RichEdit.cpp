#include "RichEdit.h"

#include "Exceptions.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace {

// Cuts at CR LF, lone CR, lone LF and the paragraph separator; a break at
// the very end gives no extra line.
QStringList SplitText(const QString &text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (c != u'\r' && c != u'\n' && c != QChar::ParagraphSeparator)
      continue;
    lines.append(text.mid(start, i - start));
    if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
      ++i;
    start = i + 1;
  }
  if (start < n)
    lines.append(text.mid(start));
  return lines;
}

// The lines one given text stands for: an empty text is one empty line.
QStringList Pieces(const QString &text) {
  QStringList pieces = SplitText(text);
  if (pieces.isEmpty())
    pieces.append(QString());
  return pieces;
}

QString NativePath(const QString &path) { return QDir::toNativeSeparators(path); }

} // namespace

QStringList SplitTextLines(const QByteArray &bytes) { return SplitText(QString::fromUtf8(bytes)); }

QStringList LoadLinesFromFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EInOutError(
        QStringLiteral("Cannot open file \"%1\". %2").arg(NativePath(path), file.errorString()));
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw EInOutError(
        QStringLiteral("Cannot read file \"%1\". %2").arg(NativePath(path), file.errorString()));
  return SplitTextLines(bytes);
}

void SaveLinesToFile(const QString &path, const QStringList &lines) {
  QByteArray bytes;
  for (const QString &line : lines) {
    bytes += line.toUtf8();
    bytes += "\r\n";
  }
  QSaveFile file(path);
  // A folder we may not create files in still lets us rewrite a file of ours.
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly))
    throw EInOutError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(NativePath(path), file.errorString()));
  if (file.write(bytes) != bytes.size() || !file.commit())
    throw EInOutError(
        QStringLiteral("Cannot write file \"%1\". %2").arg(NativePath(path), file.errorString()));
}

// Every line in the document ends with a break, so the last block is empty;
// text set from outside may leave that break out.
QStringList TRichEdit::Lines() const {
  QStringList lines;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
    lines.append(b.text());
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

void TRichEdit::SetLines(const QStringList &lines) {
  QStringList all;
  for (const QString &line : lines)
    all += Pieces(line);
  setPlainText(all.isEmpty() ? QString() : all.join(u'\n') + u'\n');
}

void TRichEdit::InsertLine(int index, const QString &line) {
  QTextDocument *doc = document();
  const bool openEnd = !doc->lastBlock().text().isEmpty();
  const int count = doc->blockCount() - (openEnd ? 0 : 1);
  if (index < 0 || index > count)
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
  const QString text = Pieces(line).join(u'\n') + u'\n';
  QTextCursor cursor(doc);
  if (index < count) {
    cursor.setPosition(doc->findBlockByNumber(index).position());
    cursor.insertText(text);
  } else {
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(openEnd ? u'\n' + text : text);
  }
}

void TRichEdit::AddLine(const QString &line) {
  const QTextDocument *doc = document();
  InsertLine(doc->blockCount() - (doc->lastBlock().text().isEmpty() ? 1 : 0), line);
}

void TRichEdit::Clear() { clear(); }

void TRichEdit::LoadFromFile(const QString &path) { SetLines(LoadLinesFromFile(path)); }

void TRichEdit::Render(QPrinter &printer, const QString &jobTitle) const {
  printer.setDocName(jobTitle);
  printer.setCreator(QGuiApplication::applicationDisplayName());
  QFont pageFont = font();
  // A pixel height means screen pixels at 96 per inch, not printer dots.
  if (pageFont.pixelSize() > 0)
    pageFont.setPointSizeF(pageFont.pixelSize() * 72.0 / 96.0);

  QPainter painter;
  if (!painter.begin(&printer))
    throw EPrinterError(
        QStringLiteral("Printing \"%1\" failed: the printer could not be started").arg(jobTitle));
  const QFont deviceFont(pageFont, &printer);
  painter.setFont(deviceFont);
  painter.setPen(Qt::black);
  const QFontMetricsF metrics(deviceFont, &printer);
  const qreal step = metrics.lineSpacing();
  const qreal width = printer.width();
  const qreal height = printer.height();

  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  qreal y = 0;
  auto nextRow = [&]() {
    if (y > 0 && y + step > height) {
      if (!printer.newPage())
        throw EPrinterError(QStringLiteral("Printing \"%1\" failed: no new page").arg(jobTitle));
      y = 0;
    }
  };
  for (const QString &text : Lines()) {
    QTextLayout layout(text, deviceFont, &printer);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
      row.setLineWidth(width);
      row.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    // An empty line still takes its row on the page.
    const int rows = qMax(1, layout.lineCount());
    for (int i = 0; i < rows; ++i) {
      nextRow();
      if (i < layout.lineCount())
        layout.lineAt(i).draw(&painter, QPointF(0, y));
      y += step;
    }
  }
  painter.end();
  if (printer.printerState() == QPrinter::Error)
    throw EPrinterError(QStringLiteral("Printing \"%1\" failed at the printer").arg(jobTitle));
}

void TRichEdit::Print(const QString &jobTitle) {
  const QPrinterInfo target = QPrinterInfo::defaultPrinter();
  if (target.isNull())
    throw EPrinterError(QStringLiteral("There is no default printer currently selected"));
  QPrinter printer(target, QPrinter::HighResolution);
  Render(printer, jobTitle);
}

void TRichEdit::PrintToPdf(const QString &jobTitle, const QString &pdfPath) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdfPath);
  Render(printer, jobTitle);
}

void TRichEdit::CopyAllToClipboard() {
  selectAll();
  copy();
}
