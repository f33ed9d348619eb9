#pragma once
// Loan window of Sumelia.

#include <QDialog>

class TPrestamoFrances : public QDialog {
public:
  explicit TPrestamoFrances(QWidget *parent = nullptr);
};

extern TPrestamoFrances *PrestamoFrances;
