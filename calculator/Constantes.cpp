#include "Constantes.h"
