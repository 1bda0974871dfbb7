#pragma once
// The base of every game behaviour: a behaviour node that knows the game brain that made it (its way
// to the actor, the knowledge, the tactical system and the factory) and builds its child tree by type
// through that brain. A child made with CreateChildWithType is activated before it is linked, so it
// starts running with its parent's next update.
#include "Project/Quor/Behaviours/Quor_Behaviour.h"

class Kelvo_Vector_3;
class Quor_Project_Brain;
class Vand_ServerActor_NPC;
class Vand_ServerEntity_Actor;
struct Quor_Knowledge;
struct Vand_Msg_Move_Start;

class Quor_Project_Behaviour : public Quor_Behaviour
{
public:
	Quor_Project_Behaviour(u32 uType, Quor_Project_Brain* pxBrain) : Quor_Behaviour(uType), m_pxBrain(pxBrain) {}
	~Quor_Project_Behaviour() override = default;

	// Back to the starting state without being made again (after a teleport, or a mob member's new
	// order); nothing here.
	virtual void ResetState() {}
	virtual const char* GetDebugTypeName() const { return "N/A"; }
	virtual const char* GetDebugState() const { return "N/A"; }
	// Whether the behaviour struck within the last second (a melee attack); a manager does not roll
	// its character's block while its melee child is striking.
	virtual bool IsAttacking() const { return false; }
	// Whether a manager may still swap this attack for another by distance (a dash only until its
	// attack phase).
	virtual bool CanChangeAttack() const { return true; }

	// A child of the type from the brain's factory, with the creation message (or none), activated and
	// linked last; one the factory cannot make, or whose activation fails, is not linked (a failed one
	// goes straight back to the brain).
	bool CreateChildWithType(u32 uType, const Kelvo_Message* pxMessage);
	// The first direct child of the type (not one further down) deactivated and destroyed.
	void DestroyChildWithType(u32 uType);
	// The patrols over the brain's guard zone. The zone's shortest and longest waits; false (nothing
	// changed) without the zone.
	bool TakeGuardZoneWaits(f32& rfMinWaitTime, f32& rfMaxWaitTime) const;
	// A guard-point walker child (type 1002) from the point the character is at and the one before it;
	// false when it was not made (no message, no free point, no route).
	bool CreateGuardPointWalker(u32 uCurrentGuardPoint, u32 uPreviousGuardPoint);
	// The character turns at the rate towards the facing of the guard point; nothing when it is gone.
	void FaceGuardPoint(u32 uGuardPoint, f32 fTimeslice, f32 fTurnsPerSecond) const;
	// The guard point no longer occupied; nothing when it is gone.
	static void FreeGuardPoint(u32 uGuardPoint);
	// Every child unlinked and handed back to the brain (a deactivation has already deactivated them).
	void DestroyChildren();
	// Every child deactivated and handed back, then a child of the type made in their place (as a daze
	// drops whatever the behaviour was doing); false when it was not made.
	bool ReplaceChildrenWithType(u32 uType);
	// A move start (0x8034) to the character's client twin, guaranteed, every byte written: the head of
	// the record (no message flags, the move's ID, a forced abort, no direction, the target position)
	// is filled here, any fields a longer record adds by the caller; uSize bytes are sent from rxStart.
	// Skipped when the message layer has no message.
	void SendMoveStart(Vand_Msg_Move_Start& rxStart, u32 uSize, u32 uMoveID, const Kelvo_Vector_3& xTarget) const;

	// The brain's character as a non-player character; null for any other actor.
	Vand_ServerActor_NPC* GetNPC() const;
	// The closest threat the senses hold for an attack to take on: vision's (only characters that are
	// not players' when bIgnorePlayer), else hearing's; null when neither has one.
	Quor_Knowledge* FindClosestThreat(bool bIgnorePlayer) const;
	// A playable character's meta GUID (2010 to 2013) as the entity it stands for: the active companion
	// of that character type, else the active player character of it; 999 for neither and for 999.
	static u32 ConvertMetaGuid(u32 uMetaGuid);
	// The threat record the senses hold on the character of the meta GUID: vision's, else (when asked)
	// hearing's; null when there is none.
	Quor_Knowledge* GetThreatKnowledgeOnMetaGuid(u32 uMetaGuid, bool bCheckHearing) const;
	// The actor with the GUID while it is worth attacking: it exists, is active, has health, is not
	// dazed and is of a side the character is hostile to; null otherwise.
	Vand_ServerEntity_Actor* FindHatedTarget(u32 uGuid) const;
	// An attacker keeps a new target for the tactical switch-target time (rbRecentlySwitched set,
	// rfRecentlySwitchedTimer counting); after that a blow from someone else turns it on the closest
	// striker its touch holds, when that holds nothing of the target: the behaviour starts over
	// (ResetState) with the striker as ruTarget and as the brain's target. The actor the rest of the
	// update goes for: pxTarget, or after a switch the striker (null when it is not in the world).
	Vand_ServerEntity_Actor* UpdateTargetSwitch(f32 fTimeslice, f32& rfRecentlySwitchedTimer, bool& rbRecentlySwitched, u32& ruTarget,
												Vand_ServerEntity_Actor* pxTarget);
	// The character turns at one turn a second towards the horizontal direction xTo; straight above
	// or below gives no heading, and no turn.
	void TurnTowards(const Kelvo_Vector_3& xTo, float fTimeslice) const;
	// How squarely the character faces along xTo: its horizontal forward vector (orientation e13, 0,
	// e33) dotted with the unit horizontal direction; 0 for a direction with no horizontal part.
	f32 FacingDot(const Kelvo_Vector_3& xTo) const;

	Quor_Project_Brain* m_pxBrain;
};
