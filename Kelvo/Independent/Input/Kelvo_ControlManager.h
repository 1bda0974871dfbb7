#pragma once
// The control manager decides, once per frame, which control maps (Kelvo_ControlMap) receive input.
// Default maps belong to things that always listen (each local player's map) and update every frame.
// Override maps belong to things that take the controller away for a while (a focused menu page,
// the debug-variable menu): while any is pushed, only the top one updates. While the developer
// console is down nothing updates. A map that does not update is reset every frame, so it reads 0.0
// and its edges, timers and smoothing start afresh when it updates again.
//
// The manager holds pointers to maps it does not own: an owner removes its map (RemoveDefaultControls,
// PopOverrideControls) before destroying it. Main thread only.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_ControlMap;

class Kelvo_ControlManager
{
public:
	// Nothing to do: the containers live for the whole program.
	static void Initialise();
	static void Reset();
	static void Shutdown();

	// Registers a default map in a stack of its own (refused while the stacks are being walked).
	static void AddDefaultControls(Kelvo_ControlMap* pxGameControlMap);
	// Removes every default stack that holds the map; the map itself is not touched.
	static void RemoveDefaultControls(Kelvo_ControlMap* pxGameControlMap);

	// Pushes the map on top of the override stack, then resets every map and updates twice, so that
	// a button held at the switch gives no press in the next frame.
	static void PushOverrideControls(Kelvo_ControlMap* pxControlMap);
	// Removes the caller's map from the override stack (the topmost entry holding it), resets it,
	// then resets every map and updates twice; returns the map now on top, or null. A map that is not
	// on the stack changes nothing.
	static Kelvo_ControlMap* PopOverrideControls(Kelvo_ControlMap* pxControlMap);
	// Resets every map and updates twice (a cutscene skip does, so the skip press goes no further).
	static void ResetAllControlMapValues();

	// Once per frame, after the input update: console down, nothing updates; an override pushed, the
	// top one alone; otherwise the first map of every default stack.
	static void Update();

private:
	static void ResetAllMaps();
	static void ResetAllMapsAndUpdateTwice();
	static void UpdateDefaultStacks(bool bResetOnly);
	static void UpdateOverrideStack(bool bResetOnly);

	static u32 s_uDefaultControlsUniqueHash; // the last key handed out
};
