#pragma once
// The sounds of the level's surface materials. They come with the sound; until then the level start
// has no sound events to fill in.
class Vand_Material_Sound_System
{
public:
	// Fills the sound events of each material once a level is loaded.
	static void PostLoad_Initialise() {}
};
