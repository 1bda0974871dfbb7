#pragma once
// Decals: the decal handler and its buffers. Decals come with the special effects; until then there
// is nothing to reset.

class Kelvo_Decal_System
{
public:
	// Deletes the decal handler and resets the decal buffers.
	static void Reset();
};
