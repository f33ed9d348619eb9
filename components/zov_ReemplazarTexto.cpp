#include "zov.h"

QString ReemplazarTexto(const QString &patron, const QString &texto, const QString &reemplazo) {
  if (patron.isEmpty())
    return texto;
  // A replacement that holds the pattern would be found again at once, so
  // the search then goes on behind the text just written.
  const bool saltar = reemplazo.contains(patron);
  QString w = texto;
  qsizetype desde = 0;
  for (;;) {
    const qsizetype p = w.indexOf(patron, desde);
    if (p < 0)
      break;
    w = w.left(p) + reemplazo + w.mid(p + patron.size(), 2048);
    if (saltar)
      desde = p + reemplazo.size();
  }
  return w;
}
