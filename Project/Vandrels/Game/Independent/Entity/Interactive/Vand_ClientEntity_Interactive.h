#pragma once
// The client twin of an interactive object (classification 0x8013), made from its first client
// update, as the moves that use it read it: where its user stands and faces, and the animation each
// playable character plays to use it (its use move plays that, so starting the use plays nothing).
// The update also carries the use and done sounds, each played once where the twin is.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ClientEntity_UsableObject.h"

struct Vand_MsgData_Interactive_ClientUpdate;

class Vand_ClientEntity_Interactive : public Vand_ClientEntity_UsableObject
{
public:
	static constexpr u32 kuHashSize = 4;
	static constexpr u16 CLASSIFICATION = 0x8013;
	static constexpr u32 kuNumPlayerAnims = 5;
	// The playable characters' classifications, in the order of m_auPlayerAnimHashes.
	static constexpr u16 kusFirstPlayerClassification = 0x8009;

	// Takes the pending client GUID.
	Vand_ClientEntity_Interactive();
	// The same with the GUID given.
	explicit Vand_ClientEntity_Interactive(u32 uGuid);
	~Vand_ClientEntity_Interactive() override;

	// The client-creation row for 0x8013: the twin, handed the message.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);
	// Message 90 through ProcessInteractiveUpdate (a payload shorter than the update counts as none
	// and is handled); the rest is the usable object's.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The usable object's update, the animations, the origin and its heading matrix, then the sounds.
	void ProcessInteractiveUpdate(const Vand_MsgData_Interactive_ClientUpdate& rxData, f32 fServerTime);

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
