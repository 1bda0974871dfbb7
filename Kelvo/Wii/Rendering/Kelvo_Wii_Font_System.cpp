// The font system's platform half: this platform's pixels are square, so text keeps its height.
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"

f32 Kelvo_Font_System::GetPlatformYScaleFactor() { return 1.0f; }
