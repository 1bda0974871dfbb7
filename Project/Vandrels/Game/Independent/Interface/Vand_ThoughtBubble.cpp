#include "Project/Vandrels/Game/Independent/Interface/Vand_ThoughtBubble.h"

void Vand_ThoughtBubble::SetupStatics() {}
