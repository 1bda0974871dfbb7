#pragma once
// A contestant's run to one food pickup: of the level's active plain food (never gummi or helium,
// which only the first character eats), the one with the lowest score, its squared distance / 400
// clamped to [0, 2] plus a jitter in [-0.35, 0.35), so near foods compete on distance and chance and
// far ones on chance alone. The route is planned when the search starts; it ends when the walker
// arrives or gives up, or when the food is gone or switched off. The food is held by GUID and looked
// up at each update, so a run-time pickup that leaves the level only ends the search.
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Vand_ServerEntity_PickupObject;

class Quor_Project_Behaviour_SearchFor_Food : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1010;
	static constexpr u32 kuNoGuid = 999;
	static constexpr f32 kfDistanceScaleSq = 400.0f;
	static constexpr f32 kfMaxDistanceScore = 2.0f;
	static constexpr f32 kfJitter = 0.7f;
	static constexpr f32 kfArrivalRange = 0.5f;

	explicit Quor_Project_Behaviour_SearchFor_Food(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour(TYPE, pxBrain) {}
	~Quor_Project_Behaviour_SearchFor_Food() override;

	// Chooses the food and plans the walker's route to it; false without a food, a walker or a route.
	bool Activate() override;
	void Deactivate() override { DestroyChildren(); }
	void PerFrameUpdate(float) override {}
	void Update(float fTimeslice) override;

	// The chosen food while it is in the level; null otherwise.
	Vand_ServerEntity_PickupObject* GetCurrentPickupObject() const;

	u32 m_uCurrentPickupGuid = kuNoGuid;
};
