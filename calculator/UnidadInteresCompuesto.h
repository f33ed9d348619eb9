#pragma once
// Compound interest window of Sumelia.

#include <QDialog>

class TInteresCompuesto : public QDialog {
public:
  explicit TInteresCompuesto(QWidget *parent = nullptr);
};

extern TInteresCompuesto *InteresCompuesto;
