#pragma once
// The client half of a destructible object (classification 0x8006). Least form, until the game
// objects come: a client physical object filed by GUID in its class list, with the two marks the
// players' targeting reads (whether players may target it, and whether they may while it is hidden
// behind the static world), and the health bars that the entity render collects and draws after the
// opaque entities; none are collected yet.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"

class Vand_ClientEntity_DestructibleObject : public Vand_ClientEntity_PhysicalObject
{
public:
	static constexpr u32 kuHashSize = 32;
	static constexpr u16 CLASSIFICATION = 0x8006;

	// Filed in s_xList; neither targetable nor targetable while hidden.
	explicit Vand_ClientEntity_DestructibleObject(u32 uGuid);
	~Vand_ClientEntity_DestructibleObject() override;

	bool GetIsTargetable() const override { return m_bIsTargetable; }

	// The live object with the GUID, or null (999 included).
	static Vand_ClientEntity_DestructibleObject* FindEntity(u32 uGuid);
	static void RenderHealthBars() {}

	bool m_bIsTargetable = false;
	bool m_bTargetIfHidden = false;

	static Kelvo_Hashed_List<Vand_ClientEntity_DestructibleObject> s_xList;
};
