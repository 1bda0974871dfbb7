#pragma once
// The game brain: the framework brain bound to one actor (enemies, mob members, the companion, the
// bosses). It owns the actor's knowledge system and tactical system, carries the character's
// capability flags and the state its behaviours share (target, guard zone, destination, the code
// animation flags the actor's client update carries), schedules the knowledge update every 0.2 s,
// and each frame turns the twin's running move or animation into the actor's velocity, position and
// orientation. Its factory makes every behaviour by type in blocks of one pool of 128 shared by all
// brains; its message handling sits in front of the framework brain's.
//
// m_uProjectBrainFlags, from the most significant bit: use the animation's movement, can move, dash,
// melee, ranged and stomp attacks, can fire standing, ignore attractors, mob attacking a non-actor,
// berserk attack; the next word holds spare bits. Its record: version 3, the framework brain's
// record, the start gamescene node, the guard zone, the knowledge record and the tactical record;
// versions 0 to 2 are read too.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Project/Quor/Brains/Quor_Brain.h"

class Kelvo_Euler_3;
class Kelvo_Matrix_3x3;
class Kelvo_Mempool;
class Quor_Project_Knowledge_System;
class Quor_Project_Tactical_System;
class Vand_ClientEntity_Actor;
class Vand_ServerEntity_Actor;

class Quor_Project_Brain : public Quor_Brain
{
public:
	// m_uProjectBrainFlags
	static constexpr u32 kuUseAnimMovement = 0x80000000u;
	static constexpr u32 kuCanMove = 0x40000000u;
	static constexpr u32 kuHasDashAttack = 0x20000000u;
	static constexpr u32 kuHasMeleeAttack = 0x10000000u;
	static constexpr u32 kuHasRangedAttack = 0x08000000u;
	static constexpr u32 kuHasStompAttack = 0x04000000u;
	static constexpr u32 kuCanStationaryFire = 0x02000000u;
	static constexpr u32 kuIgnoreAttractors = 0x01000000u;
	static constexpr u32 kuMobAttackingNonActor = 0x00800000u;
	static constexpr u32 kuHasBerserkAttack = 0x00400000u;
	static constexpr u32 kuNewBrainFlags = kuUseAnimMovement | kuCanMove;
	// Code animation flags: an attacker ready to strike or fire, idle (also set when the actor is
	// switched on), mob idle, a weapon swing (melee and ranged attackers set it; the client twin plays
	// its punch for it), a blocked hit, blocking.
	static constexpr u32 kuCodeAnimReady = 0x1;
	static constexpr u32 kuCodeAnimActivated = 0x2;
	static constexpr u32 kuCodeAnimIdle = 0x2;
	static constexpr u32 kuCodeAnimMobIdle = 0x10;
	static constexpr u32 kuCodeAnimSwing = 0x20;
	static constexpr u32 kuCodeAnimBlockedHit = 0x200;
	static constexpr u32 kuCodeAnimBlocking = 0x400;

	static constexpr s32 kiGameRecordVersion = 3;
	static constexpr f32 kfKnowledgeUpdatePeriod = 0.2f;
	static constexpr u32 kuParamMeleeBlockChance = 0xE7FE3C13u;
	static constexpr u32 kuParamRangedBlockChance = 0x6B512C5Au;
	static constexpr int kiPoolBlocks = 128;

	static constexpr u16 MSG_ALLEGIANCE = 32774;
	static constexpr u16 MSG_SWITCH_GUARDZONES = 32780;
	static constexpr u16 MSG_SET_MOVEABLE = 32782;
	static constexpr u16 MSG_CREATE_BEHAVIOUR = 32800;
	static constexpr u16 MSG_KNOW_ALL_PLAYERS = 32809;
	static constexpr u16 MSG_SET_IGNORE_ATTRACTORS = 32814;
	static constexpr u16 MSG_MOB_FOLLOW_ACTOR = 32827;
	static constexpr u16 MSG_TELEPORT = 135;

	static constexpr u32 TYPE_MELEE = 1000;
	static constexpr u32 TYPE_MOB_ACTION = 1013;
	static constexpr u32 TYPE_MOB_FOLLOW = 1022;

	// Owned by the actor, whose GUID it takes; makes its tactical and knowledge systems.
	explicit Quor_Project_Brain(Vand_ServerEntity_Actor* pxActor);
	~Quor_Project_Brain() override;

	// The framework's start (both callbacks, active), then the knowledge system's.
	void Initialise() override;
	// While active and not paused: an empty stack gets the actor's behaviour type, a start node its
	// message 62; the tactical system steers round characters from then on.
	void PostLoadInitialise() override;
	void Shutdown() override;
	void DoPerFrameUpdate(float fTimeslice) override;
	void InitialiseFromBlueprint(const Kelvo_Blueprint& rxBlueprint) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	Quor_Behaviour* CreateBehaviour(unsigned int uType, const Kelvo_Message* pxMessage) override;
	void DestroyBehaviour(Quor_Behaviour*& rpxBehaviour) override;
	void RegisterCallbacks() override;
	void UnregisterCallbacks() override;
	bool HandleMessage(const Kelvo_Message* pxMessage) override;
	virtual void UpdateKnowledge(float fTimeslice);
	void DoKnowledgeUpdate(float fTimeslice) { UpdateKnowledge(fTimeslice); }

	// A mob member's order to act on the GUID; false when it is already its target or the order
	// cannot be taken.
	virtual bool HandleMobOrder(u32 uGuid);
	// Joins the mob led by the player with the GUID (999: the fourth character type's player);
	// nothing without such a player.
	virtual void InitialiseMobMember(u32 uLeaderGuid);
	// The top game behaviour starts its state again (after a teleport).
	virtual void ResetBehaviourState();
	// A combo landed on the character: its melee behaviour's timer restarts; nothing on an empty
	// stack.
	virtual void DoMeleeCombo();
	virtual void CreateTouchKnowledge(u32 uSourceGuid, u32 uSourceClassification, f32 fAmount,
									  const Kelvo_Vector_3& xPosition, const Kelvo_Vector_3& xDirection, u32 uType);
	// Idle (mob idle in a mob) and, while the animation moves the actor, a zero velocity.
	void StandStill();
	// Whether the twin runs a move (tests script it).
	virtual bool IsMoveInProgress() const;
	// Whether the actor stands further outside its guard zone than it is allowed; false without one.
	bool IsTooFarOutsideGuardZone() const;

	// A message of the payload to the character itself (To and From its GUID), guaranteed; skipped
	// when the message layer has none.
	void SendToOwner(u16 usMsgID, const void* pData, u32 uSize) const;
	void SetPosition(const Kelvo_Vector_3& xPosition);
	void SetLinVelocity(const Kelvo_Vector_3& xVelocity);
	void SetOrientation(const Kelvo_Matrix_3x3& xOrientation);
	void SetOrientation(const Kelvo_Euler_3& xOrientation);
	void GetActorVelocity(Kelvo_Vector_3& rxVelocity) const;
	const Kelvo_Matrix_3x3& GetActorOrientation() const;

	u32 GetCurrentTargetGuid() const { return m_uCurrentTargetGuid; }
	void SetCurrentTargetGuid(u32 uGuid) { m_uCurrentTargetGuid = uGuid; }
	void AddCodeAnimFlag(u32 uFlag) { m_uCodeAnimFlags |= uFlag; }
	void ClearCodeAnimFlag(u32 uFlag) { m_uCodeAnimFlags &= ~uFlag; }
	void ResetCodeAnimFlags() { m_uCodeAnimFlags = 0; }
	bool HasBrainFlag(u32 uFlag) const { return (m_uProjectBrainFlags & uFlag) != 0; }
	void SetBrainFlag(u32 uFlag, bool bSet)
	{
		m_uProjectBrainFlags = bSet ? m_uProjectBrainFlags | uFlag : m_uProjectBrainFlags & ~uFlag;
	}
	bool CanMove() const { return HasBrainFlag(kuCanMove); }

	static void DetermineLargestBehaviourSize();
	// The pool of 128 blocks, chained in address order; a pool that exists is kept.
	static void InitialiseMempools();
	static void ShutdownMempools();
	// The AI's console variables ("AI.Render Actor Guids" and the rest, Quor_Project_Brain_Debug.cpp),
	// registered once at the AI system's start-up and kept until shutdown.
	static void AddConsoleCommands();
	// Once a frame, between the physics' debug drawing and the debug texts: while either AI display is
	// on, each active living character with a brain near the first local player's character gets its
	// owner GUID and what its top behaviour is doing as debug texts.
	static void RenderDebugInfo();

	static bool s_bRenderAIGuids;
	static bool s_bRenderAIBehaviourStates;
	static bool s_bRenderAIPathLines; // read by the movement behaviours

	static u32 s_uLargestBehaviourSize;
	static Kelvo_Mempool* s_pxBehaviourMempool;

	Vand_ServerEntity_Actor* m_pxMyServerActor;
	Vand_ClientEntity_Actor* m_pxMyClientActor = nullptr;
	s32 m_iKnowledgeUpdateHandle = -1;
	Quor_Project_Knowledge_System* m_pxKnowledgeSystem = nullptr; // owned
	Quor_Project_Tactical_System* m_pxTacticalSystem = nullptr; // owned
	u32 m_uCurrentTargetGuid = 999;
	u32 m_uCodeAnimFlags = 0;
	u32 m_uStartGamesceneNode = 999; // the gamescene node the character starts at; 999 none
	u32 m_uCurrentGuardZone = 999; // the guard zone the character guards; 999 none
	Kelvo_Vector_3 m_xCurrentDestination{0.0f, 0.0f, 0.0f};
	f32 m_fMeleeBlockChance = 0.0f;
	f32 m_fRangedBlockChance = 0.0f;
	u32 m_uProjectBrainFlags = kuNewBrainFlags;
	u32 m_uSpareBrainFlags = 0;

	// Whether the twin's move or animation moves the actor this frame (step 4 of the movement).
	bool AnimationDrivesActor() const;

private:
	void HandleActivate(const Kelvo_Message* pxMessage);
	void TeleportToNode(const Kelvo_Message* pxMessage) const;
	void CreateAndPush(u32 uType, const Kelvo_Message* pxMessage);
	void FollowActor(const Kelvo_Message* pxMessage);
	void MoveByAnimation(float fTimeslice);
};
