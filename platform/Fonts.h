#pragma once

#include <QFont>
#include <QString>

// A font the layouts name, with the locally installed metric-compatible family
// behind it: Arial and Courier New have Liberation twins, the rest falls back
// to DejaVu Sans. A pixel height of 0 keeps the default size.
QFont LayoutFont(const QString &family, int pixelHeight = 0, bool bold = false);
