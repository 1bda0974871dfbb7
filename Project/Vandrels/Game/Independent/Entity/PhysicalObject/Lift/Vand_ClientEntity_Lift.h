#pragma once
// The client twin of the game's lift (classification 21), made by its first client update: the
// engine's client lift joined with the game's client physical object. Messages go to the engine lift
// first (which takes the client update) and then to the game part.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_Lift.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"

class Vand_ClientEntity_Lift : public Vand_ClientEntity_PhysicalObject, public virtual Kelvo_ClientEntity_Lift
{
public:
	static constexpr u16 CLASSIFICATION = Kelvo_ClientEntity_Lift::CLASSIFICATION;
	static constexpr u32 kuHashSize = 32;

	Vand_ClientEntity_Lift();
	~Vand_ClientEntity_Lift() override;

	// The twin, handed the message, its shape placed.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);

	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The engine lift's: the server moves the lift.
	void Update() override { Kelvo_ClientEntity_Lift::Update(); }

	static Kelvo_Hashed_List<Vand_ClientEntity_Lift> s_xList;
};
