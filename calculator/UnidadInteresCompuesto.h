/*
 * Declares the compound interest window, which reuses the shared interest layout and adds its own
 * calculate handler.
 */
#pragma once
// Compound interest window of Sumelia.

#include "UnidadInteresSimple.h"

class TInteresCompuesto : public TVentanaInteres {
public:
  explicit TInteresCompuesto(QWidget *parent = nullptr);

  void FormCreate(QObject *Sender);
  void BotonCalcularClick(QObject *Sender);
};

extern TInteresCompuesto *InteresCompuesto;
