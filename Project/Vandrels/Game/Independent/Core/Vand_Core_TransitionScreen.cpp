// The screen shown while a transition loads the next level: the whole viewport in one colour with
// "Level transition" centred on it.
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"

namespace
{
constexpr u32 kuBackgroundColour = 0xFF00FFFF;
constexpr u32 kuTextColour = 0xFFFFCF3F;
constexpr u32 kuTextFormat = 0x44; // each line centred, the block centred vertically
} // namespace

void Vand_Core::DrawTransitionScreen()
{
	const f32 fWidth = f32(Kelvo_Viewport::Width), fHeight = f32(Kelvo_Viewport::Height);
	Kelvo_Render::BeginFrame();
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	rxQuad.SetRectXY(0.0f, 0.0f, fWidth, fHeight);
	rxQuad.Colour = kuBackgroundColour;
	rxQuad.TextureIndex = -1;
	rxQuad.TranslucencyMode = KELVO_TRANSLUCENCY_OFF;
	rxQuad.Render(true);
	Kelvo_Render::Platform_FlushDisplay();
	Kelvo_Font_System::SetFont(0);
	Kelvo_Font_System::Print(fWidth * 0.5f, fHeight * 0.5f, 1.0f, kuTextColour, kuTextFormat, "Level transition");
	Kelvo_Render::Platform_FlushDisplay();
	Kelvo_Render::EndFrame();
}
