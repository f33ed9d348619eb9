#include "Exceptions.h"
#include "RichEdit.h"
#include "TextCodec.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPrinterInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Readable failure messages.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QByteArray ReadBytes(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return "<unreadable>";
  return f.readAll();
}

void WriteBytes(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// Runs a poppler tool and gives its standard output.
QString Poppler(const QString &tool, const QStringList &args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromUtf8(p.readAllStandardError()));
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The non-blank lines of a PDF's text, trimmed on the right.
QStringList PdfLines(const QString &pdf) {
  QStringList lines;
  const QString text =
      Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  for (QString line : text.split(u'\n')) {
    line.remove(u'\f');
    while (!line.isEmpty() && line.back().isSpace())
      line.chop(1);
    if (!line.isEmpty())
      lines.append(line);
  }
  return lines;
}

// pdftotext drops the page's common left margin, so compare without it.
QStringList Dedent(const QStringList &lines) {
  qsizetype indent = -1;
  for (const QString &line : lines) {
    qsizetype n = 0;
    while (n < line.size() && line.at(n) == u' ')
      ++n;
    if (n < line.size() && (indent < 0 || n < indent))
      indent = n;
  }
  QStringList out;
  for (const QString &line : lines)
    if (!line.trimmed().isEmpty())
      out.append(line.mid(indent));
  return out;
}

QString PdfInfo(const QString &pdf, const QString &field) {
  for (const QString &line : Poppler(QStringLiteral("pdfinfo"), {pdf}).split(u'\n'))
    if (line.startsWith(field + u':'))
      return line.mid(field.size() + 1).trimmed();
  return QString();
}

struct SplitCase {
  const char *name;
  QByteArray bytes;
  QStringList lines;
};

TEST(TextLines, SplitsAtEveryKindOfBreak) {
  const SplitCase cases[] = {
      {"empty", "", {}},
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"lone cr", "a\rb\r", {"a", "b"}},
      {"lone lf", "a\nb\n", {"a", "b"}},
      {"last line without break", "a\r\nb", {"a", "b"}},
      {"only breaks", "\r\n\r\n", {"", ""}},
      {"cr then crlf", "a\r\r\nb", {"a", "", "b"}},
      {"lf then cr is two breaks", "a\n\rb", {"a", "", "b"}},
      {"mixed", "1\r2\n3\r\n4", {"1", "2", "3", "4"}},
      {"blanks kept", "  5 +  \r\n", {"  5 +  "}},
      {"utf-8", "Versi\xc3\xb3n\r\n", {QStringLiteral("Versión")}},
      {"windows-1252", "Versi\xf3n\r\n\x80\r\n", {QStringLiteral("Versión"), QStringLiteral("€")}},
      {"no other break cuts",
       "a\xe2\x80\xa9"
       "b\xe2\x80\xa8"
       "c\xc2\x85"
       "d\fe\vf\r\n",
       {QString::fromUcs4(U"a\u2029b\u2028c\u0085d\fe\vf")}},
      {"next line byte of windows-1252",
       "a\x85"
       "b\r\n",
       {QString::fromUcs4(U"a\u2026b")}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(SplitTextLines(c.bytes), c.lines) << c.name;
}

TEST(TextLines, SaveWritesCrLfAfterEveryLineAndLoadGivesTheLinesBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("t.SUME"));
  const struct {
    QStringList lines;
    QByteArray bytes;
  } cases[] = {
      {{}, ""},
      {{""}, "\r\n"},
      {{"                     5 +", "", ""}, "                     5 +\r\n\r\n\r\n"},
      {{"a", "b"}, "a\r\nb\r\n"},
  };
  for (const auto &c : cases) {
    SaveLinesToFile(path, c.lines);
    EXPECT_EQ(ReadBytes(path), c.bytes);
    EXPECT_EQ(LoadLinesFromFile(path), c.lines);
  }
}

TEST(TextCodec, EveryByteIsOneWindows1252CharacterAndEncodesBack) {
  QByteArray all(256, Qt::Uninitialized);
  for (int b = 0; b < 256; ++b)
    all[b] = static_cast<char>(b);
  const QString text = DecodeText(all, TTextEncoding::teWindows1252);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(QSet<QChar>(text.begin(), text.end()).size(), 256);
  EXPECT_EQ(text.at(0x80), QChar(0x20AC));
  EXPECT_EQ(text.at(0x9F), QChar(0x0178));
  EXPECT_EQ(text.at(0xF1), QChar(0xF1));
  for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
    EXPECT_EQ(text.at(b), QChar(b)) << b;
  ASSERT_TRUE(CanEncode(text, TTextEncoding::teWindows1252));
  EXPECT_EQ(EncodeText(text, TTextEncoding::teWindows1252), all);
  // C1 controls that the code page gives other characters have no byte
  for (char16_t c : {u'\u0080', u'\u0085', u'\u009F', u'\u2029', u'\u0100'})
    EXPECT_FALSE(CanEncode(QString(QChar(c)), TTextEncoding::teWindows1252)) << int(c);
}

TEST(TextCodec, StrictUtf8) {
  const struct {
    QByteArray bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {QByteArray("ascii \0 nul", 11), true},
      {"\xc3\xb1", true},
      {"\xef\xbb\xbf", true},
      {"\xef\xbf\xbf", true},      // a noncharacter is still UTF-8
      {"\xf4\x8f\xbf\xbf", true},  // U+10FFFF
      {"\xf1", false},             // Windows-1252 n with tilde
      {"\xc3", false},             // cut short
      {"\xc3(", false},            // bad continuation
      {"\xc0\xaf", false},         // overlong
      {"\xe0\x80\xaf", false},     // overlong
      {"\xf0\x80\x80\xaf", false}, // overlong
      {"\xed\xa0\x80", false},     // surrogate
      {"\xf4\x90\x80\x80", false}, // above U+10FFFF
      {"\x80", false},             // lone continuation
      {"\xfe\xff", false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes.toHex().toStdString();
    // valid text, the byte order mark included, decodes to itself
    if (c.valid) {
      EXPECT_EQ(EncodeText(DecodeText(c.bytes, TTextEncoding::teUTF8), TTextEncoding::teUTF8), c.bytes)
          << c.bytes.toHex().toStdString();
    }
    EXPECT_EQ(DetectEncoding(c.bytes), c.valid ? TTextEncoding::teUTF8 : TTextEncoding::teWindows1252);
  }
}

TEST(TextLines, EachFileSavesBackInTheEncodingItWasReadIn) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("t.SUME"));
  const struct {
    const char *name;
    QByteArray bytes;
    TTextEncoding encoding;
  } cases[] = {
      {"ascii is utf-8", "5 +\r\n", TTextEncoding::teUTF8},
      {"utf-8", "A\xc3\xb1o\r\n", TTextEncoding::teUTF8},
      {"windows-1252", "A\xf1o\r\n\x80\r\n", TTextEncoding::teWindows1252},
  };
  for (const auto &c : cases) {
    WriteBytes(path, c.bytes);
    TTextEncoding found = TTextEncoding::teUTF8;
    const QStringList lines = LoadLinesFromFile(path, &found);
    EXPECT_EQ(found, c.encoding) << c.name;
    SaveLinesToFile(path, lines, found);
    EXPECT_EQ(ReadBytes(path), c.bytes) << c.name;
  }
  // A line the code page cannot hold makes the whole file UTF-8.
  SaveLinesToFile(path, {QStringLiteral("Año"), QString::fromUcs4(U"1\u202F000")},
                  TTextEncoding::teWindows1252);
  EXPECT_EQ(ReadBytes(path), QByteArray("A\xc3\xb1o\r\n1\xe2\x80\xaf"
                                        "000\r\n"));
}

TEST(TextLines, SaveReplacesTheWholeOldContent) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("t.SUME"));
  WriteBytes(path, QByteArray(1000, 'x'));
  SaveLinesToFile(path, {"1"});
  EXPECT_EQ(ReadBytes(path), QByteArray("1\r\n"));
}

TEST(TextLines, FailuresRaiseInOutErrorNamingTheFile) {
  QTemporaryDir dir;
  const QString missing = dir.filePath(QStringLiteral("nope/t.SUME"));
  const QString folder = dir.filePath(QStringLiteral("folder"));
  ASSERT_TRUE(QDir().mkdir(folder));
  const struct {
    const char *name;
    std::function<void()> run;
    QString path;
  } cases[] = {
      {"load missing file", [&] { LoadLinesFromFile(missing); }, missing},
      {"load a folder", [&] { LoadLinesFromFile(folder); }, folder},
      {"save into a missing folder", [&] { SaveLinesToFile(missing, {"a"}); }, missing},
      {"save over a folder", [&] { SaveLinesToFile(folder, {"a"}); }, folder},
  };
  for (const auto &c : cases) {
    try {
      c.run();
      ADD_FAILURE() << c.name << ": no exception";
    } catch (const EInOutError &e) {
      EXPECT_TRUE(e.Message().contains(c.path)) << c.name << ": " << e.what();
    }
  }
  EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(RichEdit, InsertLineCountsFromTheTopAndAddsOneLinePerBreak) {
  const struct {
    const char *name;
    QStringList start;
    int index;
    QString text;
    QStringList expected;
  } cases[] = {
      {"into empty", {}, 0, "x", {"x"}},
      {"empty text is an empty line", {"a"}, 0, "", {"", "a"}},
      {"at the top", {"a", "b"}, 0, "x", {"x", "a", "b"}},
      {"in the middle", {"a", "b"}, 1, "x", {"a", "x", "b"}},
      {"at the end", {"a", "b"}, 2, "x", {"a", "b", "x"}},
      {"after an empty last line", {"a", ""}, 2, "x", {"a", "", "x"}},
      {"trailing cr only ends the line", {"a"}, 0, " L1\r", {" L1", "a"}},
      {"a break inside splits", {"a"}, 1, "p\rq", {"a", "p", "q"}},
      {"crlf inside splits", {}, 0, "p\r\nq\r\n", {"p", "q"}},
  };
  for (const auto &c : cases) {
    TRichEdit edit;
    edit.SetLines(c.start);
    ASSERT_EQ(edit.Lines(), c.start) << c.name;
    edit.InsertLine(c.index, c.text);
    EXPECT_EQ(edit.Lines(), c.expected) << c.name;
  }
}

// The document would start a new paragraph at some of these; every one of
// them stays inside its line.
TEST(RichEdit, LinesHoldEveryCharacterButTheLineBreaks) {
  const QStringList odd = {QString::fromUcs4(U"a\u2029b"), QString::fromUcs4(U"c\u2028d"),
                           QString::fromUcs4(U"e\0f", 3), QString::fromUcs4(U"g\uFDD0h\uFDD1i"),
                           QChar(0xFEFF) + QString::fromUcs4(U"j\fk\vl\u0085m")};
  TRichEdit edit;
  edit.SetLines(odd);
  EXPECT_EQ(edit.Lines(), odd);
  edit.InsertLine(0, QString::fromUcs4(U" \u2029\r"));
  edit.InsertLine(4, QStringLiteral("x"));
  edit.AddLine(QStringLiteral("y"));
  QStringList expected = odd;
  expected.insert(0, QString::fromUcs4(U" \u2029"));
  expected.insert(4, QStringLiteral("x"));
  expected.append(QStringLiteral("y"));
  EXPECT_EQ(edit.Lines(), expected);
  EXPECT_EQ(edit.document()->blockCount(), expected.size() + 1);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Imprime.SUMP"));
  WriteBytes(path, "a\xe2\x80\xa9"
                   "b\r\n\xc3\xb1\xe2\x82\xac\r\n");
  edit.LoadFromFile(path);
  EXPECT_EQ(edit.Lines(), QStringList({QString::fromUcs4(U"a\u2029b"), QStringLiteral("ñ€")}));
}

TEST(RichEdit, LinesOfTextSetFromOutside) {
  TRichEdit edit;
  edit.setPlainText(QStringLiteral("a\nb"));
  EXPECT_EQ(edit.Lines(), QStringList({"a", "b"}));
  edit.AddLine(QStringLiteral("c"));
  EXPECT_EQ(edit.Lines(), QStringList({"a", "b", "c"}));
  edit.Clear();
  EXPECT_TRUE(edit.Lines().isEmpty());
  edit.AddLine(QString());
  EXPECT_EQ(edit.Lines(), QStringList({""}));
}

TEST(RichEdit, InsertLineOutOfRangeRaises) {
  TRichEdit edit;
  edit.SetLines({"a"});
  EXPECT_THROW(edit.InsertLine(2, "x"), Exception);
  EXPECT_THROW(edit.InsertLine(-1, "x"), Exception);
  EXPECT_EQ(edit.Lines(), QStringList({"a"}));
}

TEST(RichEdit, LoadFromFileReplacesTheText) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Imprime.SUMP"));
  WriteBytes(path, "1 +\r2 +\n\r\n");
  TRichEdit edit;
  edit.SetLines({"old", "old"});
  edit.LoadFromFile(path);
  EXPECT_EQ(edit.Lines(), QStringList({"1 +", "2 +", ""}));
  EXPECT_THROW(edit.LoadFromFile(dir.filePath(QStringLiteral("none"))), EInOutError);
  EXPECT_EQ(edit.Lines(), QStringList({"1 +", "2 +", ""}));
}

TEST(RichEdit, PdfPagesHoldTheLinesInOrderUnderTheJobTitle) {
  QStringList many;
  for (int i = 1; i <= 150; ++i)
    many.append(QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')));
  const struct {
    const char *name;
    QStringList lines;
    int minPages, maxPages;
  } cases[] = {
      {"one page",
       {" ", " Cabecera uno", " -----------------------", " ", "                     5 +", "",
        "                    30 T"},
       1,
       1},
      {"continued over pages", many, 2, 10},
  };
  QTemporaryDir dir;
  for (const auto &c : cases) {
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    TRichEdit edit;
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(15);
    edit.setFont(font);
    edit.SetLines(c.lines);
    edit.PrintToPdf(QStringLiteral("Imprime.SUMP"), pdf);
    EXPECT_EQ(PdfLines(pdf), Dedent(c.lines)) << c.name;
    EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Imprime.SUMP")) << c.name;
    const int pages = PdfInfo(pdf, QStringLiteral("Pages")).toInt();
    EXPECT_GE(pages, c.minPages) << c.name;
    EXPECT_LE(pages, c.maxPages) << c.name;
  }
}

TEST(RichEdit, PdfIntoAMissingFolderRaisesPrinterError) {
  QTemporaryDir dir;
  TRichEdit edit;
  edit.SetLines({"a"});
  EXPECT_THROW(edit.PrintToPdf(QStringLiteral("t"), dir.filePath(QStringLiteral("no/such.pdf"))),
               EPrinterError);
}

TEST(RichEdit, PrintWithoutDefaultPrinterRaisesPrinterError) {
  if (!QPrinterInfo::defaultPrinter().isNull())
    GTEST_SKIP() << "this machine has a default printer";
  TRichEdit edit;
  edit.SetLines({"a"});
  EXPECT_THROW(edit.Print(QStringLiteral("Imprime.SUMP")), EPrinterError);
}

TEST(RichEdit, CopyPutsTheWholeTextOnTheClipboard) {
  for (const QString &text :
       {QStringLiteral("TOTAL"), QStringLiteral("1.234,50"), QStringLiteral("-5E-005")}) {
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    TRichEdit edit;
    edit.setPlainText(text);
    edit.CopyAllToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
  }
}

} // namespace
