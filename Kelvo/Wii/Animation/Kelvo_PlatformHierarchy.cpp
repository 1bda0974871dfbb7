// The hierarchy system's platform hooks: this platform keeps no hierarchy state of its own.
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"

void Kelvo_Hierarchy_System::Platform_Initialise() {}
void Kelvo_Hierarchy_System::Platform_Reset() {}
void Kelvo_Hierarchy_System::Platform_Shutdown() {}

// The skin's mesh and its material come with the hierarchy meshes and smooth skins; until then no skin
// has a texture.
int Kelvo_Hierarchy_Skin::Platform_GetTextureIndex() const { return -1; }
