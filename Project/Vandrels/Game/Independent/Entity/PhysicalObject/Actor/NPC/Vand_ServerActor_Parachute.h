#pragma once
// The server half of a parachutist of the flight mini-game (classification 0x802A): an NPC that
// descends along a course running along X. Every frame it publishes how far along the course it is
// (its X + 900), which the second character's flight display draws. Here only that and its registry;
// its record, its event and its ways come with the AI.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"

class Vand_ServerActor_Parachute : public Vand_ServerActor_NPC
{
public:
	static constexpr u16 CLASSIFICATION = 0x802A;
	static constexpr u32 kuHashSize = 32;
	static constexpr f32 kfCourseStart = 900.0f;

	// With the GUID (999: the next game-created one), filed in the NPCs' registries and its own.
	explicit Vand_ServerActor_Parachute(u32 uGuid);
	~Vand_ServerActor_Parachute() override;

	// The distance along the course, then the NPC's update.
	void Update() override;

	f32 m_fParachuteGroundDistance = 0.0f;

	static Kelvo_Hashed_List<Vand_ServerActor_Parachute> s_xList;
};
