#pragma once
// Options dialog of Sumelia.

#include <QDialog>

class TPropiedades : public QDialog {
public:
  explicit TPropiedades(QWidget *parent = nullptr);
};

extern TPropiedades *Propiedades;
