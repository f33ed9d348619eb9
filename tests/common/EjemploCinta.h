#pragma once
// The tape file of 5 +, 3 *, 2 * and total on the main window (22 columns),
// as the unit and the end-to-end tests expect it byte for byte.

#include <QByteArray>

inline const QByteArray Ejemplo = "                     5 +\r\n"
                                  "                     5 =\r\n"
                                  "                     3 *\r\n"
                                  "                     2 *\r\n"
                                  " ---------------------\r\n"
                                  "                    30 T\r\n"
                                  "\r\n"
                                  "\r\n";
