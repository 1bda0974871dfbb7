#pragma once
// The flight rings of the wings mini-game, as far as the second character's flight needs them: each
// ring a place on the course (which runs along X), the ring standing across the course with its radius,
// and the times he has flown through it. The list is filled by whoever sets up the course (tests, for
// now); the HUD's next ring is named by GUID (999: none). Main thread.
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Vand_ServerEntity_Jorv;

class Vand_ServerEntity_JorvRing
{
public:
	struct Ring
	{
		u32 m_uGuid;
		Kelvo_Vector_3 m_xPosition;
		f32 m_fRadius;
		u32 m_uCrossings = 0;
	};

	// The ring of the GUID, or null.
	static Ring* Find(u32 uGuid);
	// Whether the way from his last ring-test place to his place now crosses the ring's plane within
	// its radius; a crossing is counted on the ring.
	static bool TestActor(Ring& rxRing, const Vand_ServerEntity_Jorv* pxJorv);

	static std::vector<Ring> s_axRings;
};
