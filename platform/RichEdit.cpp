#include "RichEdit.h"

#include "Exceptions.h"
#include "TextCodec.h"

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

// Cuts at CR LF, lone CR and lone LF only; a break at the very end gives no
// extra line.
QStringList SplitText(const QString &text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (c != u'\r' && c != u'\n')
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

// The document starts a new block at these characters, so a line that holds
// one shows a stand-in and keeps its own text beside its block.
QString Shown(const QString &line) {
  QString shown = line;
  for (QChar &c : shown)
    if (c == QChar::ParagraphSeparator)
      c = QChar::LineSeparator;
    else if (c == QChar(0xFDD0) || c == QChar(0xFDD1))
      c = QChar::ReplacementCharacter;
  return shown;
}

class TLineText : public QTextBlockUserData {
public:
  TLineText(const QString &shown, const QString &line) : Shown(shown), Line(line) {}
  const QString Shown, Line;
};

// The line a block stands for; a block edited since is what it shows.
QString LineOf(const QTextBlock &b) {
  const auto *own = static_cast<const TLineText *>(b.userData());
  return own && own->Shown == b.text() ? own->Line : b.text();
}

// For a block that shows Shown(line).
void SetLineOf(QTextBlock b, const QString &line) {
  const QString shown = Shown(line);
  b.setUserData(shown == line ? nullptr : new TLineText(shown, line));
}

} // namespace

QStringList SplitTextLines(const QByteArray &bytes, TTextEncoding *encoding) {
  const TTextEncoding found = DetectEncoding(bytes);
  if (encoding)
    *encoding = found;
  return SplitText(DecodeText(bytes, found));
}

QStringList LoadLinesFromFile(const QString &path, TTextEncoding *encoding) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EInOutError(
        QStringLiteral("Cannot open file \"%1\". %2").arg(NativePath(path), file.errorString()));
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw EInOutError(
        QStringLiteral("Cannot read file \"%1\". %2").arg(NativePath(path), file.errorString()));
  return SplitTextLines(bytes, encoding);
}

void SaveLinesToFile(const QString &path, const QStringList &lines, TTextEncoding encoding) {
  // A character the code page lacks would be lost; UTF-8 holds them all.
  for (const QString &line : lines)
    if (!CanEncode(line, encoding)) {
      encoding = TTextEncoding::teUTF8;
      break;
    }
  QByteArray bytes;
  for (const QString &line : lines) {
    bytes += EncodeText(line, encoding);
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
    lines.append(LineOf(b));
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

void TRichEdit::SetLines(const QStringList &lines) {
  QStringList all;
  for (const QString &line : lines)
    all += Pieces(line);
  QStringList shown;
  shown.reserve(all.size());
  for (const QString &line : all)
    shown.append(Shown(line));
  setPlainText(shown.isEmpty() ? QString() : shown.join(u'\n') + u'\n');
  QTextBlock b = document()->begin();
  for (qsizetype i = 0; i < all.size() && b.isValid(); ++i, b = b.next())
    if (shown.at(i) != all.at(i))
      SetLineOf(b, all.at(i));
}

void TRichEdit::InsertLine(int index, const QString &line) {
  QTextDocument *doc = document();
  const bool openEnd = !doc->lastBlock().text().isEmpty();
  const int count = doc->blockCount() - (openEnd ? 0 : 1);
  if (index < 0 || index > count)
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
  const QStringList pieces = Pieces(line);
  QStringList shown;
  for (const QString &piece : pieces)
    shown.append(Shown(piece));
  const QString text = shown.join(u'\n') + u'\n';
  // The block the insertion splits may lose its line's own text to a new
  // block: keep it and give it back.
  int touched = -1;
  QString touchedLine;
  QTextCursor cursor(doc);
  if (index < count) {
    touched = index + int(pieces.size());
    touchedLine = LineOf(doc->findBlockByNumber(index));
    cursor.setPosition(doc->findBlockByNumber(index).position());
    cursor.insertText(text);
  } else {
    if (openEnd) {
      touched = count - 1;
      touchedLine = LineOf(doc->lastBlock());
    }
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(openEnd ? u'\n' + text : text);
  }
  for (qsizetype i = 0; i < pieces.size(); ++i)
    SetLineOf(doc->findBlockByNumber(index + int(i)), pieces.at(i));
  if (touched >= 0)
    SetLineOf(doc->findBlockByNumber(touched), touchedLine);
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
