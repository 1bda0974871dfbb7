// The widescreen bars and the subtitle pass of the cutscene system.
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"

// One bar's share of the screen height: the picture between the bars has the widescreen ratio.
f32 Kelvo_Cutscene_System::GetWidescreenBarHeight()
{
	const f32 fExcess = (s_fWidescreenRatio * (1.0f / Kelvo_Camera::s_fPhysicalScreenXOverYAspectRatio) - 1.0f) * 0.5f;
	return fExcess / (2.0f * fExcess + 1.0f);
}

void Kelvo_Cutscene_System::RenderWidescreenBars()
{
	Kelvo_Render::Platform_AllowFullScreenRendering();
	const f32 h = GetWidescreenBarHeight();
	const f32 W = f32(Kelvo_Viewport::Width), H = f32(Kelvo_Viewport::Height);
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	rxQuad.Colour = s_uWidescreenBarColour;
	rxQuad.TextureIndex = -1;
	rxQuad.TranslucencyMode = KELVO_TRANSLUCENCY_NORMAL;
	rxQuad.SetRectXY(0.0f, 0.0f, W, h * H);
	rxQuad.Render(true);
	rxQuad.SetRectXY(0.0f, (1.0f - h) * H, W, h * H);
	rxQuad.Render(true);
	Kelvo_Render::Platform_FlushDisplay();
}

void Kelvo_Cutscene_System::RenderSubtitles_Callback(u32, Kelvo_Cutscene** ppxCutscene)
{
	if (ppxCutscene && *ppxCutscene)
		(*ppxCutscene)->RenderSubtitles();
}
