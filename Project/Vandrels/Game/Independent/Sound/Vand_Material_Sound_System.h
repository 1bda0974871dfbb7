#pragma once
// The sounds of the surfaces: for every material type and kind of contact (light and heavy steps, a
// punch into a wall, a body falling, a slingshot bullet's impact, a hand grabbing) the sound event of
// the sound data with the name hash the table gives, looked up after each level has loaded. A bullet's
// impact is also told to the AI as a noise its characters can hear.
#include "Project/Vandrels/Game/Independent/Sound/Vand_Material_System.h"

class Kelvo_Sound_Event;
class Kelvo_Vector_3;

enum VAND_MATERIAL_SOUNDEVENT_TYPE : u32
{
	VAND_MATERIAL_SOUND_LIGHT_FOOTSTEP = 0,
	VAND_MATERIAL_SOUND_HEAVY_FOOTSTEP = 1,
	VAND_MATERIAL_SOUND_PUNCH_WALL = 2,
	VAND_MATERIAL_SOUND_BODYFALL = 3,
	VAND_MATERIAL_SOUND_SLINGSHOT_BULLET_IMPACT = 4,
	VAND_MATERIAL_SOUND_HAND_GRAB = 5,
	VAND_NUM_MATERIAL_SOUND_TYPES = 6,
};

class Vand_Material_Sound_System
{
public:
	static constexpr u32 kuNumEntries = u32(VAND_NUM_MATERIAL_TYPES) * u32(VAND_NUM_MATERIAL_SOUND_TYPES);
	// The AI's kind of noise for an impact.
	static constexpr u32 kuImpactSoundType = 2;

	// Looks every entry's event up in the sound store; entries whose event is not loaded stay empty.
	static void PostLoad_Initialise();
	// The event of the material type and kind; none for an empty entry or a type or kind past the table.
	static const Kelvo_Sound_Event* GetMaterialSoundEvent(VAND_MATERIAL_TYPE eMaterial, VAND_MATERIAL_SOUNDEVENT_TYPE eSoundType);
	// Plays the entry's event at the position, fire and forget, at the volume scale; an impact is also
	// registered with the AI (source uSourceGuid, the event's outer radius as its range). Nothing for an
	// empty entry.
	static void PlayEvent(VAND_MATERIAL_TYPE eMaterial, VAND_MATERIAL_SOUNDEVENT_TYPE eSoundType,
						  const Kelvo_Vector_3* pxPos, u32 uSourceGuid, f32 fVolumeScale);

	// The name hashes of the entries, material type major.
	static const u32 s_auEventHashes[kuNumEntries];
	static const Kelvo_Sound_Event* s_axMaterialSoundEvents[kuNumEntries];
};
