#pragma once
// The base of every move: an action of a client actor that plays one animation on it and, while it
// runs, says where the actor is, which way it faces and how fast it moves. A move belongs to one
// movement system (its owner's), which deletes it; it is made once, when the actor builds its moves,
// and reused every run: Start (target, timers, animation), Update each frame (walk to the target, then
// wait for the animation), then Finish and a follow-up or idle, or Abort.
//
// The behaviour flags m_uAllMoveFlags are masks from the top bit; the constructor sets use velocity,
// reset posing, wait for the animation and the three prevent flags (0x51038000).
#include <initializer_list>

#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Animation;
class Kelvo_AnimationController_Animation;
class Vand_ClientEntity_Actor;
class Vand_ClientEntity_Player;
class Vand_Movement_System;
struct Vand_Msg_Move_Start;
struct Vand_Player_Metrics;

class Vand_Move
{
public:
	static constexpr u16 MSG_MOVE_START = 0x8034;
	static constexpr u16 MSG_MOVE_ABORT = 0x8035;
	static constexpr u32 kuNoAnim = 0xFFFFFFFFu;

	// m_uAllMoveFlags, from the top bit.
	static constexpr u32 kuIgnoreGravity = 0x80000000u;
	static constexpr u32 kuUseVelocity = 0x40000000u;
	static constexpr u32 kuAlwaysCheckNextMoves = 0x20000000u;
	static constexpr u32 kuResetPosing = 0x10000000u;
	static constexpr u32 kuAllowPosing = 0x08000000u;
	static constexpr u32 kuAnimatedTween = 0x04000000u;
	static constexpr u32 kuHoldAnimAtEnd = 0x02000000u;
	static constexpr u32 kuWaitForAnim = 0x01000000u;
	static constexpr u32 kuUseOwnerOri = 0x00800000u;
	static constexpr u32 kuCanStartFalling = 0x00400000u;
	static constexpr u32 kuSecondaryAnim = 0x00200000u;
	static constexpr u32 kuLoopAnim = 0x00100000u;
	static constexpr u32 kuUseAnimDuration = 0x00080000u;
	static constexpr u32 kuUsingActualHashID = 0x00040000u;
	static constexpr u32 kuPreventTarget = 0x00020000u;
	static constexpr u32 kuPreventWeapon = 0x00010000u;
	static constexpr u32 kuPreventFire = 0x00008000u;
	static constexpr u32 kuFinished = 0x00004000u;
	static constexpr u32 kuTargetPosAndOriSet = 0x00002000u;
	static constexpr u32 kuReachedTargetPos = 0x00001000u;
	static constexpr u32 kuReachedTargetOri = 0x00000800u;
	static constexpr u32 kuChangedPolysToIgnore = 0x00000400u;
	static constexpr u32 kuMirrorAnim = 0x00000200u;
	static constexpr u32 kuUpdateControlDataFromVelocity = 0x00000100u;
	static constexpr u32 kuSetYOrientOnFinish = 0x00000080u;
	static constexpr u32 kuAllowReentry = 0x00000040u;
	// The target group, cleared at every end of a run.
	static constexpr u32 kuTargetFlags = kuTargetPosAndOriSet | kuReachedTargetPos | kuReachedTargetOri;
	static constexpr u32 kuDefaultFlags =
		kuUseVelocity | kuResetPosing | kuWaitForAnim | kuPreventTarget | kuPreventWeapon | kuPreventFire;

	// Play flags StartAnim adds (active, unique hash, stoppable; looping, mirrored; velocity or
	// movement offset).
	static constexpr u32 kuPlayFlagsStart = 0xD;
	static constexpr u32 kuPlayFlagsChange = 0x9;
	static constexpr u32 kuPlayLooping = 0x10000;
	static constexpr u32 kuPlayMirrored = 0x40000;
	static constexpr u32 kuPlayVelocity = 0x400000;
	static constexpr u32 kuPlayMovementOffset = 0x01000000;

	// Registers the move with the system (which then owns it); a null system leaves the move without
	// an owner.
	Vand_Move(Vand_Movement_System* pxParent, u32 uID);
	// Frees the follow-up list.
	virtual ~Vand_Move();
	Vand_Move(const Vand_Move&) = delete;
	Vand_Move& operator=(const Vand_Move&) = delete;

	// The move to be current next: this one, a follow-up it started, or null.
	virtual Vand_Move* Update();
	// The payload is null when the move is offered a start as an initial or follow-up move.
	virtual bool ShouldStart(const Vand_Msg_Move_Start*) { return true; }
	virtual bool Start(const Vand_Msg_Move_Start* pxMsg);
	virtual void StartAnim();
	virtual void Abort();
	virtual void SendStartMsg();
	virtual void GetVelocity(Kelvo_Vector_3& v) const;
	virtual void GetPosition(Kelvo_Vector_3& p) const;
	virtual void GetOrient(Kelvo_Matrix_3x3& m) const;
	virtual bool HasFinished() const;
	virtual bool CanBeAborted() const { return false; }
	virtual u32 GetFidgetAnim() const { return 0; }
	virtual bool IsMeleeMove() const { return false; }
	virtual void Finish();
	// The start record the move reads from message 0x8034; a shorter payload counts as no message.
	virtual u32 GetStartMsgSize() const;

	// The follow-up moves, tested in this order; an empty list keeps the one there is.
	void SetNextMoves(std::initializer_list<Vand_Move*> axMoves);
	void ChangeAnim(u32 uAnimID);
	bool IsAtTargetPosition(bool bUnused = false) const;
	bool IsAtTargetOrientation(bool bRoughApproximation) const;
	void SetTargetPosAndOri(const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOri);
	void SetOwnerPolysToIgnore(u16 usFlags);
	const char* GetName() const;

	u32 GetHash() const { return m_uHash; }
	bool IsVelocityBased() const { return HasMoveFlag(kuUseVelocity); }
	bool GetUseOwnerOri() const { return HasMoveFlag(kuUseOwnerOri); }
	bool HasMoveFlag(u32 uFlag) const { return (m_uAllMoveFlags & uFlag) != 0; }
	void SetMoveFlag(u32 uFlag, bool bSet) { m_uAllMoveFlags = bSet ? m_uAllMoveFlags | uFlag : m_uAllMoveFlags & ~uFlag; }
	Vand_ClientEntity_Actor* GetOwner() const;
	u32 GetNextMoveCount() const { return m_uNextMoveCount; }
	Vand_Move* GetNextMove(u32 i) const { return i < m_uNextMoveCount ? m_ppxNextMoves[i] : nullptr; }
	Vand_Move* GetPrevMove() const { return m_pxPrevMove; }

	Vand_Movement_System* m_pxParentSystem;
	Kelvo_Vector_3 m_xInitialPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Quat m_xInitialOrient = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
	u32 m_uHash;
	Kelvo_Vector_3 m_xTargetPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Quat m_xTargetOrient = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
	Vand_Move** m_ppxNextMoves = nullptr; // owned array of moves the system owns
	u32 m_uNextMoveCount = 0;
	Vand_Move* m_pxPrevMove = nullptr;
	f32 m_fLifetimeTimer = 0.0f;
	u32 m_uAnimID = kuNoAnim; // a table entry, or a hash with kuUsingActualHashID
	u32 m_uAnimFlags = 0;
	u32 m_uAnimPriority = 16;
	f32 m_fAnimTweenInDuration = 0.2f;
	f32 m_fAnimTweenOutDuration = 0.0f;
	f32 m_fAnimStartTime = 0.0f;
	f32 m_fAnimEndTime = 1.0f;
	f32 m_fAnimWeight = 1.0f;
	f32 m_fAnimDuration = -1.0f; // negative: the animation's own
	u32 m_uControllerGroupHash;
	u32 m_uControllerAnimationHash = 0; // 0: none
	f32 m_fMovementSpeed = 4.0f;
	f32 m_fMovementTimer = 2.0f;
	f32 m_fAbortTimer = 10.0f;
	u32 m_uAllMoveFlags = kuDefaultFlags;
	u16 m_usInitialPolysToIgnore = 0;

protected:
	// The owner's model, and the controller of the move's animation in it (null when gone).
	Kelvo_Animation* GetOwnerAnimation() const;
	Kelvo_AnimationController_Animation* GetController() const;
	// Whether the owner's model crossed any of the animation flags in the last frame.
	bool OwnerCrossedAnimFlags(u32 uFlags) const;
	// Gravity and the ignored polygons back as they were before the run.
	void RestorePhysics();
	// Sends a message with a copy of the payload (none for size 0) from the owner (999 without one).
	void SendFromOwner(u16 usMsgID, u32 uToGuid, const void* pvPayload, u32 uSize, bool bGuaranteed) const;
	// The start record's common part for this move, as SendStartMsg announces it to the server twin.
	void FillStartRecord(Vand_Msg_Move_Start& rxStart) const;
	u32 GetOwnerGuid() const;
	// The owner when it is a player (found in the players' list), else null.
	Vand_ClientEntity_Player* GetOwnerPlayer() const;
	// The player owner's metrics; the players' defaults for any other owner.
	const Vand_Player_Metrics& GetOwnerMetrics() const;
	// The heading of the owner's current orientation, radians; 0 without an owner.
	f32 GetOwnerHeading() const;
};
