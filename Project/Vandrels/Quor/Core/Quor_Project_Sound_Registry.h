#pragma once
// The game's AI sound registry: a registration refreshes the newest entry of the same source and
// kind (its position, range and life; its classification stays) and adds one only when there is
// none, so that footsteps and impacts keep one entry per source and kind.
#include "Project/Quor/Core/Quor_Sound_Registry.h"

class Quor_Project_Sound_Registry : public Quor_Sound_Registry
{
public:
	void RegisterSound(u32 uSourceGuid, u32 uClassification, const Kelvo_Vector_3& xPosition, f32 fRange,
					   u32 uSoundType) override;
};
