#pragma once
// Program constants of Sumelia.

#include "Extended.h"

#include <QString>

inline const QString VersionPrograma = QStringLiteral("3.2.0.405");
// Follows "Copyright" in the About window, hence the leading blank.
inline const QString CopyrightPrograma = QStringLiteral(" © Sumelia. Todos los derechos reservados.");
// Digit cells of the main window's displays.
constexpr int NumeroDigitos = 20;
// Pesetas per euro.
constexpr Extended CambioEuroPeseta = 166.386L;
// The 15-digit decimal, not e to full precision.
constexpr Extended NumeroE = 2.71828182845905L;
