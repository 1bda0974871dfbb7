#pragma once
// The server half of an object a character can use (classification 0x8004, and the base of the
// interactive objects and the pickups): a game physics object that is active or inactive, ranks by a
// priority among the objects within a character's reach, may be used without the use button, and
// turns a use into the engine's trigger (message 5), whose hook fires event 2 and switches the object
// off (message 4 to itself). Messages 3 and 4 switch it on and off (shown and updated, or hidden and
// off the update list unless it updates while inactive); 5 and 10 reach their hooks only while it is
// active. Each is handled whether it changes anything or not.
//
// Every frame each active player walks s_xList and takes the object of the highest priority that
// accepts it as its use target (strictly higher than the best so far, from 0: priority 0 is never
// chosen, and of equal ones the first met wins); an object that refuses a character because it wants
// another one names that character (1 Jorv, 2 Tovik, 3 Wenn, 4 Tillow, 5 Halda). A plain usable
// object accepts nobody.
//
// Level record, version 5: the version word, the game physics object's record, the usable flag word
// and the priority (from version 3; before, inactive of priority 1) and the kind (from version 5).
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"

class Vand_ServerEntity_Actor;

class Vand_ServerEntity_UsableObject : public Vand_ServerEntity_PhysicsObject
{
public:
	static constexpr u32 kuHashSize = 32;
	static constexpr u16 CLASSIFICATION = 0x8004;
	static constexpr u32 kuChunkVersion = 5;
	// m_uUsableFlags, from the top bit; the rest are kept as read.
	static constexpr u32 kuActive = 0x80000000u;
	static constexpr u32 kuAutoUse = 0x40000000u;
	static constexpr u32 kuUpdateWhileInactive = 0x20000000u;
	// The engine's messages a usable object answers, and its use event.
	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;
	static constexpr u16 MSG_TRIGGER = 5;
	static constexpr u16 MSG_UNTRIGGER = 10;
	static constexpr u16 kusEventUsed = 2;

	// Inactive, priority 1, kind 0. A GUID of 999 takes a new run-time GUID (the GUID builds the entity
	// only where this class is the most derived).
	explicit Vand_ServerEntity_UsableObject(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_UsableObject() override;

	// The factory's row for 0x8004: read, its body ignored by the physics step, shown only when active.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// A record cut short fails the cursor (the factory then refuses the object).
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	// Message 90 with the 84-byte update to the twins.
	void MakeClientUpdateMessage() override;

	// The engine's trigger (message 5) to the object itself; nothing without a message.
	virtual void Use(Vand_ServerEntity_Actor* pxActor);
	// Whether the actor may use the object now; an object refusing it because another character is
	// needed writes that character into *puVandrelNeeded (when given). Here: never.
	virtual bool CanUse(const Vand_ServerEntity_Actor* pxActor, u32* puVandrelNeeded);
	virtual bool IsInUseArea(const Vand_ServerEntity_Actor*) const { return false; }
	virtual bool GetAutoUse() const { return (m_uUsableFlags & kuAutoUse) != 0; }
	virtual u32 GetPriority() const { return m_uPriority; }
	virtual s32 GetUsableObjectType() const { return m_iUsableObjectType; }
	// Shown and back on the update list (unless it updates while inactive anyway).
	virtual void OnActivation();
	// Hidden and off the update list (unless it updates while inactive).
	virtual void OnDeactivation();
	// Event 2, then message 4 to itself: every use switches the object off.
	virtual void OnTrigger();
	virtual void OnUnTrigger() {}

	bool IsActive() const { return (m_uUsableFlags & kuActive) != 0; }
	bool GetUpdateWhileInactive() const { return (m_uUsableFlags & kuUpdateWhileInactive) != 0; }
	// The flag and the update list only: neither hook runs, so the object is not shown or hidden.
	void SetActive(bool bActive);
	void SetUpdateWhileInactive(bool bUpdate);

	// The live object with the GUID, or null (999 included).
	static Vand_ServerEntity_UsableObject* FindEntity(u32 uGuid);

	u32 m_uUsableFlags = 0;
	u32 m_uPriority = 1;
	s32 m_iUsableObjectType = 0;

	static Kelvo_Hashed_List<Vand_ServerEntity_UsableObject> s_xList;

protected:
	// A message of the ID without payload from the object to itself.
	void SendToSelf(u16 usMsgID) const;

private:
	void SetUsableFlag(u32 uFlag, bool bSet) { m_uUsableFlags = bSet ? m_uUsableFlags | uFlag : m_uUsableFlags & ~uFlag; }
	void ApplyUpdateListRule() { SetNeverUpdates(!(IsActive() || GetUpdateWhileInactive())); }
	void SetShown(bool bShown);
};
