#pragma once
// The cutscene system: the loaded cutscenes.

class Kelvo_Cutscene_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Skips every current cutscene that controls the camera to its end; none plays yet.
	static void RequestSkipCutscenes();
};
