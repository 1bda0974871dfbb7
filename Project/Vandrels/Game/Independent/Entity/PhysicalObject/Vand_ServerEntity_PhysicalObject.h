#pragma once
// The game's layer over the engine's server physical object: what every damageable thing of the game
// shares. Every server actor and game object derives from it. It keeps the resistance to damage types
// and the full health, takes damage (0x8040, and 0x8024 from designers) with a knock-back push sent to
// itself as an impulse (0x8041), fires the designers' health events, kills outright, follows a parent
// marker through its client twin's attachment, tells the navigation which waypoints its blocked links
// cut off, and asks its client twin (Vand_ClientEntity_PhysicalObject) to play sounds and particle
// effects. Its client update is Vand_Message_PhysicalObject_ClientUpdate.
//
// The engine's physical object is a virtual base (and the server entity one of that), so that a game
// object can be the engine's physics object too: the most derived class names both. Built as the most
// derived class this one draws a new GUID and has no extents index (-1).
//
// Health events (the entity's event table), checked on every damage message in table order: 10000
// always, resisted or not; 10001 when health was lost; 10020 + p (p 0 to 99) when health crossed p
// percent of the full health downwards (from above to at or below). Each sends its static-message
// block with the object as the sender.
//
// Level record, version 17: the version word, the engine's record, the flag word, the resistance
// (from version 1) and the full health (from version 17; before, the health just read). Saves store
// the stream form and are read back through the factory, as level data.
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"

struct Vand_Msg_Damage;

class Vand_ServerEntity_PhysicalObject : public virtual Kelvo_ServerEntity_PhysicalObject
{
public:
	static constexpr u32 kuHashSize = 32;
	static constexpr u32 kuChunkVersion = 17;

	// m_uAllVandPhysicalObjectFlags, from the top bit.
	static constexpr u32 kuResetNoCollFlagOnUnhide = 0x80000000u;
	static constexpr u32 kuCanBePickedUpByHandOfZantor = 0x40000000u;
	static constexpr u32 kuExplodesWhenDroppedByHoZ_DEPRECATED = 0x20000000u;
	static constexpr u32 kuIsSpecialObjectForCollisions = 0x10000000u;
	static constexpr u32 kuUnusedVandPhysicalObjectFlags = 0x0FFFFFFFu;
	// The bit of the body's polygons-to-ignore mask that the special-collisions flag stands for.
	static constexpr u16 kusSpecialCollisionsPolyFlag = 0x8000;

	// Health events.
	static constexpr u16 kusEventDamaged = 10000;
	static constexpr u16 kusEventHealthLost = 10001;
	static constexpr u16 kusEventHealthPercent = 10020; // to 10119
	static constexpr u16 kusNumHealthPercentEvents = 100;

	// Knock-back: the push of a blow is its damage times this (a killing hand flick: times
	// s_fHoZFlickImpulseStrength); the classification that is never pushed.
	static constexpr f32 kfDamageImpulseScale = 0.15f;
	static constexpr u16 kusNeverPushedClassification = 0x8020;
	// An impulse whose flags hold it to a length keeps at most this one (above its square).
	static constexpr f32 kfImpulseLimit = 100.0f;

	// Messages handled here (and the engine's 27 and 28).
	static constexpr u16 MSG_BLOCK_WAYPOINT_LINKS = 0x8010;
	static constexpr u16 MSG_UNBLOCK_WAYPOINT_LINKS = 0x8011;
	static constexpr u16 MSG_LINK_TO_PARENT = 0x8014;
	static constexpr u16 MSG_UNLINK_FROM_PARENT = 0x8016;
	static constexpr u16 MSG_RESTORE_HEALTH = 0x801E;
	static constexpr u16 MSG_PLAY_PFX = 0x8022;
	static constexpr u16 MSG_DESIGNER_DAMAGE = 0x8024;
	static constexpr u16 MSG_DAMAGE = 0x8040;
	static constexpr u16 MSG_IMPULSE = 0x8041;
	static constexpr u16 MSG_CREATE_PROJECTILE = 0x8043;
	static constexpr u16 MSG_PLAY_SOUND_EVENT = 0x804F;
	// The effect flags of the client twin's particle effects.
	static constexpr u16 kusPFXFlags = 0x000F;

	// Flags and resistance 0, the full health the current health; at the head of its s_xList bucket.
	Vand_ServerEntity_PhysicalObject();
	// Leaves s_xList, lets go of its blocked links and has each of their waypoints looked at again.
	~Vand_ServerEntity_PhysicalObject() override;

	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	// MakeDeadByMessage without a message.
	void MakeDead() override;
	// Nothing at health 0 or below; else unlinked from a parent, the destruction event, health 0.
	virtual void MakeDeadByMessage(const Vand_Msg_Damage* pxMsg);
	virtual void TakeDamageByMessage(const Vand_Msg_Damage* pxMsg);
	void Update() override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	void UpdateWaypointLinkBlocks(bool bForceUnblock) override;
	bool CalculateWaypointLinkBlocks(bool bForce) override;
	// Saved in the stream form, so no chunk buffer.
	bool IsFilledFromChunkBuffer() const override { return false; }
	u32 GetChunkBufferSize() override { return 0; }
	void FillInChunkBuffer(char*&) override {}
	// A change of velocity of the body (not scaled by mass); nothing without one.
	virtual void ApplyImpulse(const Kelvo_Vector_3& xImpulse);
	virtual void WakePhysicsObject();
	// The centre of the body's collision box in the world; the object's position without a box.
	virtual void GetTargetPoint(Kelvo_Vector_3& rxPoint) const;
	virtual Kelvo_Vector_3 GetVTPosition() const { return GetPosition(); }
	virtual bool GetIsTargetable() const { return true; }
	// Message 90 (the 72-byte update, the entity's classification) to the client twin.
	void MakeClientUpdateMessage() override;

	// Registers "HandOfZantor.FlickActorDeathImpulseStrength", removed at the next reset.
	static void AddConsoleCommands();
	// The server actor calls it whenever the health changes; nothing here.
	void SetHUDHealth(f32) {}
	// Message 0x804F, 0x8022 to the client twin; nothing for a hash of 0.
	void PlaySoundEventOnClients(u32 uHashID) const;
	void PlayPFXOnClients(u32 uHashID, u32 uMarkerHashID, bool bAttach) const;

	// The live object with the GUID: none for 999, for an unknown GUID or for an object ready to be
	// destroyed.
	static Vand_ServerEntity_PhysicalObject* FindEntity(u32 uGuid);

	u32 m_uAllVandPhysicalObjectFlags = 0;
	u32 m_uResistance = 0; // bit n: immune to damage of type n
	f32 m_fInitialHealth;

	static f32 s_fHoZFlickImpulseStrength;
	static Kelvo_Hashed_List<Vand_ServerEntity_PhysicalObject> s_xList;

protected:
	bool IsResisted(u32 uType) const;
	// A record of one version that starts with its version word, then holds the physical object's:
	// reads both; true when they read and the version is uVersion, so that the class's own part follows.
	bool ReadVersionAndPhysicalObject(Kelvo_BE_Cursor& rxCursor, u32 uVersion);

private:
	void KnockBack(const Vand_Msg_Damage& rxMsg, f32 fHealthBefore);
	void SendHealthEvents(f32 fHealthBefore);
	void HandleHide(const Kelvo_Message* pxMsg);
	void HandleShow(const Kelvo_Message* pxMsg);
	void HandleBlockWaypointLinks();
	void HandleLinkToParent(const Kelvo_Message* pxMsg);
	void HandleDesignerDamage(const Kelvo_Message* pxMsg);
	bool HandleImpulse(const Kelvo_Message* pxMsg);
	void FollowTwinsParent();
	void MarkBlockedWaypoints() const;
	// A message with the payload to the client twin, with the entity's classification.
	void SendToClients(u16 usMsgID, const void* pPayload, u32 uSize) const;
};
