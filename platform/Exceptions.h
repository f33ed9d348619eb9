#pragma once
// The failures of the platform layer: every one carries a message text.

#include <QString>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
  explicit Exception(const QString &message)
      : FMessage(message), FUtf8(message.toStdString()) {}
  const QString &Message() const noexcept { return FMessage; }
  const char *what() const noexcept override { return FUtf8.c_str(); }

private:
  QString FMessage;
  std::string FUtf8;
};

// Floating-point failures: raised exactly where an invalid operation, a
// division by zero or an overflow happens.
class EMathError : public Exception {
public:
  using Exception::Exception;
};
class EInvalidOp : public EMathError {
public:
  EInvalidOp() : EMathError(QStringLiteral("Invalid floating point operation")) {}
  using EMathError::EMathError;
};
class EZeroDivide : public EMathError {
public:
  EZeroDivide() : EMathError(QStringLiteral("Floating point division by zero")) {}
  using EMathError::EMathError;
};
class EOverflow : public EMathError {
public:
  EOverflow() : EMathError(QStringLiteral("Floating point overflow")) {}
  using EMathError::EMathError;
};

// Integer conversion out of range (Trunc beyond 64 bits).
class EIntOverflow : public Exception {
public:
  EIntOverflow() : Exception(QStringLiteral("Integer overflow")) {}
  using Exception::Exception;
};

// A text that is no number: the message names the text.
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// File and stream failures of the platform layer.
class EInOutError : public Exception {
public:
  using Exception::Exception;
};

// No default printer, or the printer failed.
class EPrinterError : public Exception {
public:
  using Exception::Exception;
};
