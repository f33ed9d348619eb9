#pragma once
// The two encodings of text files: UTF-8, and the Windows code page of the
// files the calculator wrote on Windows.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

enum class TTextEncoding { teUTF8, teWindows1252 };

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(QByteArrayView bytes);

// Valid UTF-8 is taken as UTF-8, anything else as Windows-1252.
TTextEncoding DetectEncoding(QByteArrayView bytes);

// Every byte is one character in Windows-1252; the five bytes the code page
// leaves undefined become U+0081, U+008D, U+008F, U+0090 and U+009D, so that
// any file decodes and encodes back to its own bytes. A byte order mark is
// kept as a character. UTF-8 input must be valid.
QString DecodeText(QByteArrayView bytes, TTextEncoding encoding);

// Whether every character of the text has a byte sequence in the encoding.
bool CanEncode(const QString &text, TTextEncoding encoding);

// The text's bytes; the text must be encodable (CanEncode).
QByteArray EncodeText(const QString &text, TTextEncoding encoding);
