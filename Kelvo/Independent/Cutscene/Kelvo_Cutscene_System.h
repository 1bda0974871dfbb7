#pragma once
// The cutscene system: the level's cutscenes (stored by the handler), the per-frame bookkeeping of
// the current ones, the player's request to skip, the widescreen bars and the subtitle pass of the
// 2D effects, and look-ups of cutscenes and actors for other subsystems.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Handler.h"

class Kelvo_Cutscene;

class Kelvo_Cutscene_System
{
public:
	typedef void (*TraverseCallback)(u32 uHash, Kelvo_Cutscene** ppxCutscene);

	static constexpr u32 kuSkipCutscenesMessage = 127;

	static void Initialise() {}
	// Stop and delete every cutscene, before each level and at exit.
	static void Reset();
	static void Shutdown();
	// Settles the started and finished cutscenes into the current set and advances those that play
	// on the server.
	static void Update();
	// Whether every current cutscene that has the camera may be skipped: skippable and played for
	// strictly more than fMinimumPlayedTime seconds past its start. True when none has the camera.
	static bool GetCanSkipCutscenes(f32 fMinimumPlayedTime);
	// Skips every current cutscene that has the camera to its end.
	static void RequestSkipCutscenes();
	// Skips when allowed and tells the other machines (message 127); true when skipping was allowed,
	// also when nothing had the camera.
	static bool CheckAndRequestSkipCutscenes(f32 fMinimumPlayedTime);
	static void TraverseCurrentCutscenes(TraverseCallback pfnCallback, bool bUnused);

	// Widescreen bars and subtitles, drawn by the 2D effects pass.
	static f32 GetWidescreenBarHeight();
	static bool ShouldRenderWidescreenBars();
	static void RenderWidescreenBars();
	static void RenderSubtitles_Callback(u32 uHash, Kelvo_Cutscene** ppxCutscene);

	static Kelvo_Cutscene_Handler s_xHandler;
	static bool s_bPlayingSoundTrack;
	static f32 s_fCutsceneSkipTime;
	static f32 s_fWidescreenRatio;
	static u32 s_uWidescreenBarColour;
	static u32 s_uSubtitleFontIndex;
};
