#pragma once
// Simple interest window of Sumelia.

#include <QDialog>

class TInteresSimple : public QDialog {
public:
  explicit TInteresSimple(QWidget *parent = nullptr);
};

extern TInteresSimple *InteresSimple;
