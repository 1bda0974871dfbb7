#pragma once
// The client twin of a usable object (classification 0x8004, and the base of the interactive objects'
// and pickups' twins), made from its first client update: a game physics object's twin that also
// learns whether a character uses the object without pressing use. While the server names it as a
// character's use target, the character's input reads that flag and the animation to start the use
// with.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ClientEntity_PhysicsObject.h"

class Vand_ClientEntity_Actor;
struct Vand_MsgData_UsableObject_ClientUpdate;

class Vand_ClientEntity_UsableObject : public Vand_ClientEntity_PhysicsObject
{
public:
	static constexpr u32 kuHashSize = 4;
	static constexpr u16 CLASSIFICATION = 0x8004;
	// m_uUsableFlags, from the top bit; the 31 low bits are spare.
	static constexpr u32 kuAutoUse = 0x80000000u;
	// The animation-table entry a character plays when it starts using the object.
	static constexpr u32 kuUseAnim = 124;

	// Takes the pending client GUID.
	Vand_ClientEntity_UsableObject();
	// The same with the GUID given.
	explicit Vand_ClientEntity_UsableObject(u32 uGuid);
	~Vand_ClientEntity_UsableObject() override;

	// The client-creation row for 0x8004: the twin, handed the message.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);

	// Message 90 through ProcessUsableUpdate (a payload shorter than the update counts as none and is
	// handled); the rest is the game physics object's.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The physics object's update, then the auto-use byte's low bit.
	void ProcessUsableUpdate(const Vand_MsgData_UsableObject_ClientUpdate& rxData, f32 fServerTime);

	// The animation the actor plays as it starts the use; 0 for none.
	virtual u32 GetUseAnimID(const Vand_ClientEntity_Actor*) const { return kuUseAnim; }
	virtual bool IsEdible() const { return false; }
	bool IsAutoUse() const { return (m_uUsableFlags & kuAutoUse) != 0; }
	void SetAutoUse(bool bAutoUse) { m_uUsableFlags = bAutoUse ? m_uUsableFlags | kuAutoUse : m_uUsableFlags & ~kuAutoUse; }

	// The live object with the GUID, or null (999 included).
	static Vand_ClientEntity_UsableObject* FindEntity(u32 uGuid);

	u32 m_uUsableFlags = 0;

	static Kelvo_Hashed_List<Vand_ClientEntity_UsableObject> s_xList;
};
