#pragma once
// The cutscene system: the loaded cutscenes.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Cutscene_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Skips every current cutscene that controls the camera to its end; none plays yet.
	static void RequestSkipCutscenes();
	// The in-game frame's update of the playing cutscenes; none plays yet.
	static void Update();
	// Skips the playing cutscenes when skipping is allowed now; true when it did. With none playing,
	// nothing is skipped.
	static bool CheckAndRequestSkipCutscenes(f32 fTimeout);
};
