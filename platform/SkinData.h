#pragma once
// The skin data of the calculator: holds the loaded skin and applies it to
// every window of the program at once, and to windows shown later.

#include <QObject>
#include <QString>
#include <QStringList>

class TSkinData : public QObject {
public:
  explicit TSkinData(QObject *owner = nullptr) : QObject(owner) {}

  // Names of the stored skins, in their stored order.
  static QStringList StoredSkinNames();

  // Loads stored skin `index` (0-based into StoredSkinNames) and applies it.
  void AssignStoredSkin(int index);
  // Returns every window to the plain look.
  void ClearSkin();

  // -1 when no skin is loaded.
  int LoadedSkin() const { return FLoaded; }

private:
  int FLoaded = -1;
};
