#pragma once
// The sorted render queue: drawing that must be ordered (translucent entities) is queued during the
// entity render and drawn afterwards in order. Until the renderer draws such entities the queue only
// records that it is active.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_SortedRender
{
public:
	// Activates the queue and empties it; the entity system calls it when its render begins.
	static void Start();

	static bool IsActive() { return s_bActive; }

private:
	static bool s_bActive;
};
