#pragma once
// The game's layer over the engine's client physical object: the client twin of a
// Vand_ServerEntity_PhysicalObject and the base of every client actor and client game object. It
// keeps the client copy of the damage resistance, belongs to the list of targets while its owner says
// so, plays the sounds (0x804F) and particle effects (0x8022) its server twin asks for, and applies
// the game's client update (message 90, Vand_Message_PhysicalObject_ClientUpdate) before the engine's
// part of it. Its model is the engine object's, drawn by it.
//
// The particle effect is placed by the first case that applies, the animation being the model's:
// with a marker, the attach bit and an animation, the effect hangs on the marker; with the attach bit
// and an animation, it is held to bone 0 where the model's bounding sphere is; with a marker and an
// animation, it is made once where the marker is (nothing when the marker is missing); otherwise once
// at the bounding sphere's centre (the object's place without an animation). An effect that cannot be
// made still has its attachment made around the ID 0.
//
// The engine's client object is a virtual base, so that a game object can be the engine's physics
// object too: the most derived class names it (with the GUID, where one is given).
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

class Kelvo_Physics_Object;

class Vand_ClientEntity_PhysicalObject : public virtual Kelvo_ClientEntity_PhysicalObject
{
public:
	static constexpr u32 kuHashSize = 32;

	// Takes the pending client GUID; no body, no collision box, no resistance; at the head of its
	// s_xList bucket.
	Vand_ClientEntity_PhysicalObject();
	// The same with the GUID given (named to the engine's object too by the most derived class).
	explicit Vand_ClientEntity_PhysicalObject(u32 uGuid);
	// Destroys the body; leaves both lists.
	~Vand_ClientEntity_PhysicalObject() override;

	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	virtual bool GetIsTargetable() const { return true; }
	// Files the object in s_xTargetList (unless it is there already, or another live object of its
	// GUID is, GUID 999 excepted), or takes it out.
	void SetTargetable(bool bTargetable);

	// The live object with the GUID: none for 999, for an unknown GUID or for an object ready to be
	// destroyed.
	static Vand_ClientEntity_PhysicalObject* FindEntity(u32 uGuid);
	const Kelvo_Physics_Object* GetPhysicsObject() const { return m_pxDynamicObject; }

	Kelvo_Physics_Object* m_pxDynamicObject = nullptr; // owned: destroyed with the object
	s32 m_iCollisionBoxIndex = -1;						 // -1: none
	u32 m_uResistance = 0;								 // bit n: the server twin is immune to damage of type n

	static Kelvo_Hashed_List<Vand_ClientEntity_PhysicalObject> s_xList;
	static Kelvo_Hashed_List<Vand_ClientEntity_PhysicalObject> s_xTargetList;

private:
	void HandleClientUpdate(const Kelvo_Message* pxMsg);
	void HandleSoundEvent(const Kelvo_Message* pxMsg);
	void HandlePFX(const Kelvo_Message* pxMsg);
	bool IsTargetListed() const;
};

// The twin of a client object made from its first client update, its shape put where the update puts
// the object when bPlace. An update too short for the record the twin starts from makes nothing (the
// message logs the refusal), so the next whole update makes the twin.
template <class Twin, class Record, bool bPlace = true> Kelvo_Entity_Client* Vand_CreateTwinFromUpdate(const Kelvo_Message* pxMsg)
{
	if (!pxMsg->GetPayload<Record>())
		return nullptr;
	auto* pxTwin = new Twin();
	pxTwin->HandleMessage(pxMsg);
	if constexpr (bPlace)
		pxTwin->InitialiseShapePositionAndOrientation();
	return pxTwin;
}
