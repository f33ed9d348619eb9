#include "zov.h"
