#include "SkinData.h"

#include "Exceptions.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMetaEnum>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

QString &Folder() {
  static QString folder = QStringLiteral(":/skins");
  return folder;
}

QString ReadText(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    throw EInOutError(QStringLiteral("Cannot open skin file ") + path);
  return QString::fromUtf8(file.readAll());
}

struct TListEntry {
  QString Name;
  QString File;
};

QList<TListEntry> ReadList() {
  QList<TListEntry> entries;
  QFile file(Folder() + QStringLiteral("/skins.lst"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return entries;
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  for (const QString &line : lines) {
    const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() == 2)
      entries.append({words[0], words[1]});
  }
  return entries;
}

// "Role=#rrggbb" lines; roles a palette file leaves out come from its Window
// and Button colours the way QPalette derives them.
QPalette ReadPalette(const QString &path) {
  const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
  struct TSetting {
    bool Disabled;
    QPalette::ColorRole Role;
    QColor Color;
  };
  QList<TSetting> settings;
  QColor window, button;
  const QStringList lines = ReadText(path).split(QLatin1Char('\n'));
  for (const QString &raw : lines) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
      continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    QString key = line.left(eq).trimmed();
    const QColor color = QColor::fromString(line.mid(eq + 1).trimmed());
    const bool disabled = key.startsWith(QLatin1String("Disabled."));
    if (disabled)
      key = key.mid(9);
    bool ok = false;
    const int role = roles.keyToValue(key.toLatin1().constData(), &ok);
    if (eq < 0 || !ok || !color.isValid())
      throw EInOutError(QStringLiteral("Bad palette line in ") + path + QStringLiteral(": ") + line);
    settings.append({disabled, QPalette::ColorRole(role), color});
    if (!disabled && role == QPalette::Window)
      window = color;
    if (!disabled && role == QPalette::Button)
      button = color;
  }
  if (!window.isValid() || !button.isValid())
    throw EInOutError(QStringLiteral("Palette without Window and Button colours: ") + path);
  QPalette palette(button, window);
  for (const TSetting &s : settings) {
    if (s.Disabled) {
      palette.setColor(QPalette::Disabled, s.Role, s.Color);
    } else {
      palette.setColor(QPalette::Active, s.Role, s.Color);
      palette.setColor(QPalette::Inactive, s.Role, s.Color);
    }
  }
  return palette;
}

double Luminance(const QColor &c) {
  auto channel = [](double s) { return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor &a, const QColor &b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Mix(const QColor &a, const QColor &b, double t) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                          float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

TSkinData::TSkinData(QObject *owner) : QObject(owner) {
  QPalette palette = QApplication::palette();
  const QColor text = palette.color(QPalette::Active, QPalette::HighlightedText);
  const QColor start = palette.color(QPalette::Active, QPalette::Highlight);
  if (Contrast(start, text) >= 4.5)
    return;
  // Away from the text's lightness first; the other way where that cannot
  // reach, and at worst black or white, one of which always can.
  const QColor black(Qt::black), white(Qt::white);
  const bool darken = Luminance(text) > Luminance(start);
  QColor highlight = Contrast(black, text) > Contrast(white, text) ? black : white;
  bool found = false;
  for (const QColor &towards : {darken ? black : white, darken ? white : black})
    for (int step = 1; step <= 40 && !found; ++step) {
      const QColor c = Mix(start, towards, step / 40.0);
      if (Contrast(c, text) >= 5) {
        highlight = c;
        found = true;
      }
    }
  palette.setColor(QPalette::Active, QPalette::Highlight, highlight);
  palette.setColor(QPalette::Inactive, QPalette::Highlight, highlight);
  QApplication::setPalette(palette);
}

QString TSkinData::SkinFolder() { return Folder(); }

void TSkinData::SetSkinFolder(const QString &folder) { Folder() = folder; }

QStringList TSkinData::StoredSkinNames() {
  QStringList names;
  for (const TListEntry &e : ReadList())
    names.append(e.Name);
  return names;
}

TSkinData::TStoredSkin TSkinData::ReadStoredSkin(int index) {
  const QList<TListEntry> entries = ReadList();
  if (index < 0 || index >= entries.size())
    throw EInOutError(QStringLiteral("No stored skin ") + QString::number(index));
  const QString base = Folder() + QLatin1Char('/') + entries[index].File;
  return {entries[index].Name, ReadText(base + QStringLiteral(".qss")),
          ReadPalette(base + QStringLiteral(".pal"))};
}

void TSkinData::KeepPlainLook() {
  if (FPlainKept)
    return;
  FPlainStyleSheet = qApp->styleSheet();
  FPlainPalette = QApplication::palette();
  FPlainKept = true;
  qApp->installEventFilter(this);
}

// A style sheet gives each control its own font in place of the one it
// inherits from its parent (a bold group's items, the edit inside a numeric
// edit), and putting a sheet away gives back the font a control had when the
// sheet first polished it. So every control keeps, as its own, the font it
// had before a change of look: those there at the change, each new one
// when it is polished, and the children of a control whose font is set
// while a skin is on.
void TSkinData::ChangeLook(const QString &styleSheet, const QPalette &palette) {
  QList<QPair<QPointer<QWidget>, QFont>> fonts;
  for (QWidget *w : QApplication::allWidgets())
    fonts.append({w, w->font()});
  QApplication::setPalette(palette);
  qApp->setStyleSheet(styleSheet);
  for (const auto &[w, font] : fonts)
    if (w && (w->font() != font || w->font().resolveMask() != font.resolveMask()))
      w->setFont(font);
}

bool TSkinData::eventFilter(QObject *watched, QEvent *event) {
  if (FLoaded < 0 || !watched->isWidgetType())
    return false;
  auto *w = static_cast<QWidget *>(watched);
  if (event->type() == QEvent::Polish) {
    w->setFont(w->font());
  } else if (event->type() == QEvent::FontChange) {
    for (QObject *child : w->children()) {
      if (!child->isWidgetType() || static_cast<QWidget *>(child)->isWindow())
        continue;
      auto *c = static_cast<QWidget *>(child);
      c->setFont(c->testAttribute(Qt::WA_SetFont) ? c->font().resolve(w->font()) : w->font());
    }
  }
  return false;
}

void TSkinData::AssignStoredSkin(int index) {
  if (index < 0 || index >= StoredSkinNames().size())
    return;
  // Read the whole skin first, so a broken one leaves the current look.
  const TStoredSkin skin = ReadStoredSkin(index);
  KeepPlainLook();
  FLoaded = index;
  ChangeLook(skin.StyleSheet, skin.Palette);
}

void TSkinData::ClearSkin() {
  FLoaded = -1;
  if (FPlainKept)
    ChangeLook(FPlainStyleSheet, FPlainPalette);
}
