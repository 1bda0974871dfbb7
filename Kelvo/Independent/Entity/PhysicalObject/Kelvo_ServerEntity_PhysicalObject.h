#pragma once
// The server half of every entity with a body in the world: the engine's physics objects, lifts and
// lights, and every actor and game object of the game. It owns the entity's physics object (a handle
// of the physics world), names the model its client twin shows (shape file, skin, animation, texture
// animation), keeps its health and its link to a parent entity, answers the common physical-object
// messages, keeps its record in level data and saves, and blocks the navigation connections that pass
// through its box.
//
// Kelvo_Entity_Server is a virtual base, so that a class deriving from several physical-object
// classes (a game object that is both the engine's physics object and the game's physical object)
// holds one entity and one physical-object record: the most derived class builds the bases and places
// their chunk data, calling each base's operations in turn.
//
// Files: this one (fields, messages, links, accessors), _ChunkData.cpp (the record in level data and
// saves) and _LinkBlocking.cpp (navigation link blocking).
#include "Kelvo/Independent/Ai/Kelvo_AI_NavVertex.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObject_Record.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"

class Kelvo_LOS_InputData;
class Kelvo_LOS_OutputData;
class Kelvo_Quat;
struct Kelvo_Message_PhysicalObject_ClientUpdate;

class Kelvo_ServerEntity_PhysicalObject : public virtual Kelvo_Entity_Server
{
public:
	static constexpr u32 kuHashSize = 32;

	// m_uPhysicalObjectFlags.
	static constexpr u32 kuFlagPhysicsObject = 0x1;
	static constexpr u32 kuFlagStatic = 0x2;
	static constexpr u32 kuFlagNoCollisions = 0x4;
	static constexpr u32 kuFlagNoModelNoCollision = 0x10;
	static constexpr u32 kuFlagRenderOption20 = 0x20;
	static constexpr u32 kuFlagHidden = 0x40;
	static constexpr u32 kuFlagNoModelNoCollisionPushed = 0x80;
	static constexpr u32 kuFlagRenderOption100 = 0x100;
	static constexpr u32 kuFlagBlockWaypointLinks = 0x200;
	static constexpr u32 kuFlagHasSkin = 0x400;
	static constexpr u32 kuFlagRenderOption800 = 0x800;
	static constexpr u32 kuFlagIgnoredByLOS = 0x1000;
	static constexpr u32 kuFlagBlockWaypointExpansion = 0x2000;
	static constexpr u32 kuFlagLinkedWithPhysics = 0x4000;

	// m_uFlags: the only two bits in use.
	static constexpr u32 kuIsDestructible = 0x80000000u;
	static constexpr u32 kuBlockedLinks = 0x40000000u;

	// The physical object's destruction event.
	static constexpr int kiEventDestroyed = 3;
	static constexpr u32 kuMaxLinksToBlock = 255;

	// Message IDs handled here.
	static constexpr u16 MSG_DESTROY = 2;
	static constexpr u16 MSG_CHANGE_ANIMATION = 8;
	static constexpr u16 MSG_TEXTURE_ANIMATION = 26;
	static constexpr u16 MSG_HIDE = 27;
	static constexpr u16 MSG_SHOW = 28;
	static constexpr u16 MSG_COLLISIONS_ON = 29;
	static constexpr u16 MSG_COLLISIONS_OFF = 30;
	static constexpr u16 MSG_SET_DESTRUCTIBLE = 38;
	static constexpr u16 MSG_DIALOGUE_LINE = 75;
	static constexpr u16 MSG_CLIENT_UPDATE = 90;
	static constexpr u16 MSG_HIDE_FOR_CUTSCENE = 102;
	static constexpr u16 MSG_LINK_TO_MARKER = 129;
	static constexpr u16 MSG_LINK_TO_MARKER_WITH_PHYSICS = 130;
	static constexpr u16 MSG_LINK_TO_BONE = 131;
	static constexpr u16 MSG_LINK_STICKY = 132;
	static constexpr u16 MSG_UNLINK = 133;
	static constexpr u16 MSG_TELEPORT = 135;

	// Level data: the version written, and the record's sizes by version.
	static constexpr u32 kuChunkVersion = 16;
	static constexpr u32 kuRecordSize = Kelvo_PhysicalObject_Record::kuSize;
	static constexpr u32 kuShortRecordSize = Kelvo_PhysicalObject_Record::kuShortSize;
	static constexpr u32 kuVersion11RecordSize = Kelvo_PhysicalObject_Record::kuVersion11Size;
	static constexpr u32 kuLinkRowSize = 4;

	// Files the object in s_xList; no physics object is made. The GUID builds the entity base only
	// where this class is the most derived (999 draws a new GUID): a deriving class that takes a GUID
	// names the base itself.
	explicit Kelvo_ServerEntity_PhysicalObject(int iBBIndex, u32 uGuid = NO_GUID);
	// Leaves s_xList, destroys the physics object and unblocks the links it blocks.
	~Kelvo_ServerEntity_PhysicalObject() override;

	// Navigation link blocking.
	virtual bool CalculateWaypointLinkBlocks(bool bForce);
	virtual void UpdateWaypointLinkBlocks(bool bForceUnblock);

	// The physics object's; the zero vector, the identity and no velocity without one.
	virtual const Kelvo_Vector_3& GetPosition() const;
	virtual const Kelvo_Matrix_3x3& GetOrientation() const;
	virtual const Kelvo_Vector_3& GetImpulse() const;
	// A change of velocity, not scaled by mass.
	virtual void SetLinImpulse(const Kelvo_Vector_3& xImpulse);
	virtual const Kelvo_Vector_3& GetVelocity() const { return GetImpulse(); }
	virtual void SetLinVelocity(const Kelvo_Vector_3& xVelocity);
	virtual void SetPosition(const Kelvo_Vector_3& xPosition);
	virtual void SetOrientation(const Kelvo_Matrix_3x3& xOrientation);
	// Moves the body at once; with bInformClients the twins learn it through message 135.
	virtual void TeleportTo(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, bool bInformClients);

	void Update() override;
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	bool CanBeSavedToChunk() const override { return true; }
	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// Health 0, then the destruction event.
	virtual void MakeDead();
	// The ray against the body's collision volume: no hit for the entity the ray ignores, for flags
	// 0x10 or 0x1000, or without a body or volume. A hit nearer than the output's lowers it and names
	// this object.
	virtual bool LOSTest(const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput) const;
	// Makes the next client update of a body that sends once send again (physics objects).
	virtual void ForceUpdateMessage() {}
	// Derived classes react to a cutscene hiding or showing the object.
	virtual void HandleHideForCutscene(bool) {}

	// Stores the flags and reacts to the bits that change: 0x4 ignores the body or lets it collide
	// again, 0x80 sends a client update at once. 0x400 follows the skin.
	void SetPhysicalObjectFlags(u32 uFlags);
	// Shown, updated with its clients and its body live (or hidden, still and ignored), as objects that
	// are switched on and off are; the clients are told at once when asked.
	void ShowAndUpdate(bool bShow, bool bSendMessages);
	void SetNoCollisionsFlag(bool bSet) { SetPhysicalObjectFlag(kuFlagNoCollisions, bSet); }
	void SetBlockWaypointLinksFlag(bool bSet) { SetPhysicalObjectFlag(kuFlagBlockWaypointLinks, bSet); }
	void SetBlockWaypointExpansionFlag(bool bSet) { SetPhysicalObjectFlag(kuFlagBlockWaypointExpansion, bSet); }
	void SetHealth(f32 fHealth) { m_fHealth = fHealth; }
	void SetBBIndex(int iBBIndex);
	// Gives the body its collision volume from the dynamic-extents lookup, ignoring it where the
	// flags or the shape say it collides with nothing (never the other way).
	void ResetCollisionObject();
	// Starts an animation and tells the twins (message 8); the animation file stays.
	void ChangeAnim(u32 uAnimID, u32 uAnimFileID, int iAnimFlags, f32 fTweenDuration, f32 fStartTime, f32 fEndTime);
	void SendOnDestructionMessages() { SendMessagesForEvent(kiEventDestroyed); }
	// Tells the twins (message 102), then lets the class react.
	void HideForCutscene(bool bHide);
	void InitialisePosition(const Kelvo_Vector_3& xInitialPosition);

	// Parent links. Each answers true when the link changed and the twins were told: false, changing
	// nothing, while already linked (LinkToParent) or unlinked (UnlinkFromParent), or when no message
	// can be had. With physics the body becomes externally controlled and ignores the parent's body;
	// otherwise the body is ignored by the physics world and follows the parent's position.
	bool LinkToParent(u32 uParentGuid, u32 uMarkerHash, bool bWithPhysics);
	bool LinkToParent(u32 uParentGuid, const Kelvo_Vector_3& xBoneRelativePos, const Kelvo_Quat& xBoneRelativeOri,
					  u32 uBoneID);
	bool LinkToParent(u32 uParentGuid, u32 uMarkerHash, u32 uBoneID, const Kelvo_Vector_3& xPosition);
	bool UnlinkFromParent();

	// The client update every physical object's twin reads (message 90's payload).
	void FillClientUpdate(Kelvo_Message_PhysicalObject_ClientUpdate& rxUpdate) const;

	// Navigation link blocking: the shared work arrays around a batch of calculations, the box test's
	// callback, the work list of one object, and marking the object's list.
	static void InitialiseWaypointLinkBlockCalculations(u32 uMaxWaypointsToInclude);
	static void ShutdownWaypointLinkBlockCalculations();
	static bool WaypointCallback(u16 usWaypoint);
	void TestForBlockedLinks();
	void BlockLinks(bool bBlock);

	// The live object with the GUID: none for 999, for an unknown GUID or for an object ready to be
	// destroyed.
	static Kelvo_ServerEntity_PhysicalObject* FindEntity(u32 uGuid);

	// The orientation matrix of a quaternion, and a matrix's quaternion by the trace method.
	static Kelvo_Matrix_3x3 MatrixFromQuat(const Kelvo_Quat& xQuat);
	static Kelvo_Quat QuatFromMatrix(const Kelvo_Matrix_3x3& xMatrix);

	Kelvo_Physics_Object* m_pxDynamicObject = nullptr; // owned: released with the object
	u32 m_uPhysicalObjectFlags = 0;
	u32 m_uFileID = 0;
	u32 m_uSkinID = 0;
	u32 m_uAnimID = 0;
	u32 m_uAnimFileID = 0;
	s32 m_iAnimFlags = 1;
	f32 m_fAnimTimer = 0.0f;
	f32 m_fAnimEndTime = 1.0f;
	f32 m_fHealth = 0.0f;
	s32 m_iBBIndex;
	u32 m_uParentGuid = NO_GUID;
	u32 m_uParentMarkerHashID = 0;
	KELVO_PHYSICS_OBJECT_TYPE m_ePhysicsTypeBeforeAttach = KELVO_PHYSICS_OBJECT_DYNAMIC;
	s16 m_sTextureAnimationSpeed = 100;
	u8 m_ucTextureAnimationSequence = 0;
	u32 m_uFlags = 0;
	u8 m_ucNumLinksToBlock = 0;
	Kelvo_AI_NavConnection_Index* m_pxLinksToBlock = nullptr; // owned; null when empty

	static Kelvo_Hashed_List<Kelvo_ServerEntity_PhysicalObject> s_xList;

	// The work arrays of the link-block calculation.
	static u16* s_pusWaypoints;
	static u16 s_usNumWaypoints;
	static u32 s_uNumWaypointsToInclude;
	static Kelvo_AI_NavConnection_Index* s_pxLinksToBlock;
	static u8 s_ucNumLinksToBlock;

private:
	void SetPhysicalObjectFlag(u32 uFlag, bool bSet)
	{
		SetPhysicalObjectFlags(bSet ? m_uPhysicalObjectFlags | uFlag : m_uPhysicalObjectFlags & ~uFlag);
	}
	bool IsBlockingLinks() const { return (m_uFlags & kuBlockedLinks) != 0; }
	bool HandleLinkMessage(const Kelvo_Message* pxMsg);
	// The parent's body's handle as the body's one to ignore.
	void IgnoreParentBody(u32 uParentGuid);
	// A link's message, with the parent stored; null, changing nothing, while linked or without a
	// message record.
	Kelvo_Message* StartLink(u16 usMsgID, u32 uPayloadSize, u32 uParentGuid);
	// Tells the twins of a link change: the message guaranteed to the client twins.
	void SendLinkMessage(Kelvo_Message* pxMsg);
	// The bone links: the body ignored by the physics world, then the twins told.
	void IgnoreBodyAndSend(Kelvo_Message* pxMsg);
	void HandleTextureAnimation(const Kelvo_Message* pxMsg);
	void PlaceWhereTheTwinShows();
	// Places the body and the object (teleport, then SetPosition and SetOrientation).
	void PlaceFromRecord(const Kelvo_Vector_3& xPosition, const Kelvo_Quat& xOrientation);
	void ReadRecordFromChunkBuffer(Kelvo_BE_Cursor& rxCursor, u32 uVersion);
	void ReadOldRecordFromChunkBuffer(Kelvo_BE_Cursor& rxCursor, u32 uVersion);
	void UpgradeFlags(u32 uVersion);
	// Replaces the block list with uCount rows read from big-endian bytes.
	void ReplaceLinksToBlock(u8 ucCount, const u8* pucRows);
	void FreeLinksToBlock();
};
