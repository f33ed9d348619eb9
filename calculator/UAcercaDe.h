#pragma once
// About window of Sumelia.

#include <QDialog>

class TFAcercaDe : public QDialog {
public:
  explicit TFAcercaDe(QWidget *parent = nullptr);
};

extern TFAcercaDe *FAcercaDe;
