#pragma once
// The skin data of the calculator: holds the loaded skin and applies it to
// every window of the program at once, and to windows shown later.
//
// A stored skin is a Qt style sheet with a palette, kept in a skin folder
// (the program's resources by default): "skins.lst" names the stored skins
// in their stored order, one a line as "<name> <file>", and each skin is
// "<file>.qss" beside "<file>.pal" (lines "Role=#rrggbb", or
// "Disabled.Role=#rrggbb" for the disabled colour group).

#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>

class TSkinData : public QObject {
public:
  // Darkens the plain look's highlight where its own text would not read on
  // it (Qt's stock light blue under white).
  explicit TSkinData(QObject *owner = nullptr);

  // Names of the stored skins, in their stored order.
  static QStringList StoredSkinNames();

  // Where the stored skins are read from; ":/skins" unless set.
  static QString SkinFolder();
  static void SetSkinFolder(const QString &folder);

  // Loads stored skin `index` (0-based into StoredSkinNames) and applies it.
  // Any other index changes nothing.
  void AssignStoredSkin(int index);
  // Returns every window to the plain look.
  void ClearSkin();

  // -1 when no skin is loaded.
  int LoadedSkin() const { return FLoaded; }

  struct TStoredSkin {
    QString Name;
    QString StyleSheet;
    QPalette Palette;
  };
  // Reads stored skin `index`; raises EInOutError when its files are missing.
  static TStoredSkin ReadStoredSkin(int index);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void KeepPlainLook();
  static void ChangeLook(const QString &styleSheet, const QPalette &palette);

  int FLoaded = -1;
  bool FPlainKept = false;
  QString FPlainStyleSheet;
  QPalette FPlainPalette;
};
