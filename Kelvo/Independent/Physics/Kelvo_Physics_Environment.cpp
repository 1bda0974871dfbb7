#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"

// A world without sectors has no face to hit.
bool Kelvo_Physics_Environment::FindPolyInLOS(const Kelvo_LOS_InputData*, Kelvo_LOS_OutputData*) { return false; }
