/*
 * Converts between bytes and QString for UTF-8 and Windows-1252. UTF-8 goes through hand-written
 * strict decode and encode loops rather than QString's own conversions, so a leading byte order
 * mark survives a round trip. Windows-1252 maps one byte to one character, using a 32-entry table
 * for bytes 0x80 to 0x9F. DetectEncoding reuses the UTF-8 decoder, with no output, as a validator,
 * and EncodeText relies on CanEncode having passed for Windows-1252.
 */
#include "TextCodec.h"

namespace {

// Bytes 0x80 to 0x9F of Windows-1252; the undefined ones stand for
// themselves.
constexpr char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a character in Windows-1252, or -1.
int Cp1252Byte(char16_t c) {
  // Here the code point equals the byte, e.g. U+00E9 gives 0xE9.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
    return c;
  // Entry i stands for byte 0x80 + i, so U+0081 at index 1 gives 0x81.
  for (int i = 0; i < 32; ++i)
    if (Cp1252High[i] == c)
      return 0x80 + i;
  return -1;
}

// Decodes strict UTF-8 into out (when given); false at the first fault.
bool DecodeUtf8(QByteArrayView bytes, QString *out) {
  const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
  const qsizetype n = bytes.size();
  if (out) {
    out->clear();
    out->reserve(n);
  }
  for (qsizetype i = 0; i < n;) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      if (out)
        out->append(QChar(b));
      ++i;
      continue;
    }
    int extra;
    char32_t code;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1;
      code = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2;
      code = b & 0x0F;
      if (b == 0xE0)
        low = 0xA0; // overlong
      else if (b == 0xED)
        high = 0x9F; // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3;
      code = b & 0x07;
      if (b == 0xF0)
        low = 0x90; // overlong
      else if (b == 0xF4)
        high = 0x8F; // above U+10FFFF
    } else {
      // Lead bytes 0xC0 and 0xC1, stray continuation bytes 0x80 to 0xBF, and 0xF5 to 0xFF all end
      // here and fail.
      return false;
    }
    // A lead byte needs extra bytes after it; a lone 0xE2 with only one byte left after it fails
    // here.
    if (n - i <= extra)
      return false;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char c = p[i + k];
      // Only the second byte uses the narrowed range. For E2 82 AC the code goes 0x02, then 0x82,
      // then 0x20AC.
      if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF))
        return false;
      code = (code << 6) | (c & 0x3F);
    }
    // Not through QString::fromUcs4, which drops a byte order mark.
    if (out && code < 0x10000) {
      out->append(QChar(char16_t(code)));
    } else if (out) {
      // From 0x10000 on, the code point becomes a surrogate pair of two QChars.
      out->append(QChar(QChar::highSurrogate(code)));
      out->append(QChar(QChar::lowSurrogate(code)));
    }
    i += extra + 1;
  }
  return true;
}

// QString::toUtf8 and toUcs4 drop a byte order mark at the start, which is
// a character of the line here.
QByteArray EncodeUtf8(const QString &text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    char32_t c = text.at(i).unicode();
    // A valid pair is joined into one code point; a lone surrogate is written as its own
    // three-byte form.
    if (QChar::isHighSurrogate(c) && i + 1 < n && text.at(i + 1).isLowSurrogate())
      c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
    if (c < 0x80) {
      bytes += char(c);
    } else if (c < 0x800) {
      // U+00E9 gives C3 A9, since 0xE9 >> 6 is 3 and 0xE9 & 0x3F is 0x29.
      bytes += char(0xC0 | (c >> 6));
      bytes += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bytes += char(0xE0 | (c >> 12));
      bytes += char(0x80 | ((c >> 6) & 0x3F));
      bytes += char(0x80 | (c & 0x3F));
    } else {
      bytes += char(0xF0 | (c >> 18));
      bytes += char(0x80 | ((c >> 12) & 0x3F));
      bytes += char(0x80 | ((c >> 6) & 0x3F));
      bytes += char(0x80 | (c & 0x3F));
    }
  }
  return bytes;
}

} // namespace

bool IsValidUtf8(QByteArrayView bytes) { return DecodeUtf8(bytes, nullptr); }

TTextEncoding DetectEncoding(QByteArrayView bytes) {
  return IsValidUtf8(bytes) ? TTextEncoding::teUTF8 : TTextEncoding::teWindows1252;
}

QString DecodeText(QByteArrayView bytes, TTextEncoding encoding) {
  QString text;
  if (encoding == TTextEncoding::teUTF8) {
    // The result is ignored; on a fault the text keeps only what came before it.
    DecodeUtf8(bytes, &text);
    return text;
  }
  // One QChar per byte, so the string is sized once and filled in place.
  text.resize(bytes.size());
  QChar *out = text.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    out[i] = QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
  }
  return text;
}

bool CanEncode(const QString &text, TTextEncoding encoding) {
  if (encoding == TTextEncoding::teUTF8)
    return true;
  for (const QChar c : text)
    if (Cp1252Byte(c.unicode()) < 0)
      return false;
  return true;
}

QByteArray EncodeText(const QString &text, TTextEncoding encoding) {
  if (encoding == TTextEncoding::teUTF8)
    return EncodeUtf8(text);
  QByteArray bytes(text.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i)
    bytes[i] = static_cast<char>(Cp1252Byte(text.at(i).unicode()));
  return bytes;
}
