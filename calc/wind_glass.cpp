#include "calc/wind_glass.h"
namespace nq { float DesignWk = 0.0f; }
