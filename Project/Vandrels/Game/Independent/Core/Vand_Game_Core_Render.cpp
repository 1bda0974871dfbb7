// The in-game frame's drawing. The world's render passes (cameras, modules, entities, effects, the
// outline look, the HUD and menus) come with the world render; until then the frame is begun and
// ended, so that every in-game frame reaches the buffer swap.
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"

void Vand_Game_Core::Render()
{
	Kelvo_Render::BeginFrame();
	Kelvo_Render::EndFrame();
}
