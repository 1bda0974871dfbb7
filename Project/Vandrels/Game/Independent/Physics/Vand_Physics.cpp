/*
 * Supplies the default mask of world polygon flags to ignore.
 */
#include "Project/Vandrels/Game/Independent/Physics/Vand_Physics.h"

u16 Vand_Physics::GetDefaultFlagsOfPolysToIgnore() { return 0x6104; }
