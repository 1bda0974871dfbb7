#pragma once
// Debug line sets drawn at the end of the frame: a chain of sets, the first of them the built-in
// one-shot set of 1024 lines whose lines last one frame. The renderer drives the chain (Initialise,
// Reset, Update at the start of a frame, Render at its end, Shutdown); code that draws debug lines
// adds them to s_pxOneShotLineSet, which exists from Initialise to Shutdown.
#include "Kelvo/Independent/Debugging/Kelvo_DebugLineRender_OneShotLineSet.h"

class Kelvo_DebugLineRender
{
public:
	static constexpr u32 kuOneShotLines = 1024;

	static void Initialise();
	static void Reset();
	static void Update();
	static void Render();
	static void Shutdown();

	static Kelvo_DebugLineRender_LineSet* s_pxFirstLineSet;
	static Kelvo_DebugLineRender_OneShotLineSet* s_pxOneShotLineSet;

private:
	// Deletes and unlinks every finished set.
	static void RemoveFinished();
};
