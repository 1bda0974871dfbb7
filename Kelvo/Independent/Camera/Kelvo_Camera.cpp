#include "Kelvo/Independent/Camera/Kelvo_Camera.h"

void Kelvo_Camera::SetToDefaults() {}
