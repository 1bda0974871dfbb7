#pragma once
// The client half of an interactive (usable) object, as the moves that use it read it: where its user
// stands and faces, and the animation each playable character plays to use it (its use move plays
// that, so starting the use plays nothing). Found by GUID in its class list and among the usable
// objects. The object's own behaviour comes with the game objects.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ClientEntity_UsableObject.h"

class Vand_ClientEntity_Interactive : public Vand_ClientEntity_UsableObject
{
public:
	static constexpr u32 kuHashSize = 16;
	static constexpr u16 CLASSIFICATION = 0x8013;
	static constexpr u32 kuNumPlayerAnims = 5;
	// The playable characters' classifications, in the order of m_auPlayerAnimHashes.
	static constexpr u16 kusFirstPlayerClassification = 0x8009;

	explicit Vand_ClientEntity_Interactive(u32 uGuid);
	~Vand_ClientEntity_Interactive() override;

	u32 GetUseAnimID(const Vand_ClientEntity_Actor*) const override { return 0; }

	// The animation the actor plays to use the object: its character's entry, 0 for other actors.
	u32 GetInteractAnimHash(const Vand_ClientEntity_Actor* pxActor) const;
	// The live object with the GUID, or null (999 included).
	static Vand_ClientEntity_Interactive* FindEntity(u32 uGuid);

	u32 m_auPlayerAnimHashes[kuNumPlayerAnims] = {};
	Kelvo_Vector_3 m_xOriginPos = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Matrix_3x3 m_xOriginOri = Kelvo_Matrix_3x3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);

	static Kelvo_Hashed_List<Vand_ClientEntity_Interactive> s_xList;
};
