// Placeholder until the turn reform lands: leaves the outline as it is.
#include "reform/StrokeAdjuster.h"

int StrokeAdjuster::ReformTurn(Point16) { return 0; }
