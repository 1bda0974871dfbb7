#pragma once
// The base of the moves that hold an actor to a level attractor (ladders, ledges, poles): it keeps the
// attractor's ID (looked up again whenever it is needed), carries it in its 44-byte start message,
// keeps the actor's root or one of its markers on the attractor's axis, can face the actor away from
// the attractor's normal, and ends as soon as the attractor is gone or disabled. A subclass's
// ShouldStart picks the attractor and names it with SetPendingAttractor; the next Start takes it.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Kelvo_Attractor_Compiled;
class Vand_ClientEntity_Player;

class Vand_Move_Attractor : public Vand_Move
{
public:
	static constexpr u32 kuNoAttractorID = 0xFFFFFFFFu;
	// m_uAttractorMoveFlags, from the top bit.
	static constexpr u32 kuCorrectToAttractorLine = 0x80000000u;
	static constexpr u32 kuOrientationOppositeAttractor = 0x40000000u;
	static constexpr u32 kuLockCameraBehindPlayer = 0x20000000u;
	// How long the climbing moves' debug lines and boxes stay in the overlay, in seconds.
	static constexpr f32 kfDebugRenderTime = 5.0f;
	// The player's movement stick as the climbing moves read it: none below a push of 0.9, else the
	// direction its larger component points in (a diagonal is none).
	enum STICK
	{
		STICK_NONE,
		STICK_UP,
		STICK_DOWN,
		STICK_LEFT,
		STICK_RIGHT
	};

	Vand_Move_Attractor(Vand_Movement_System* pxParent, u32 uID);

	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	void Abort() override;
	void SendStartMsg() override;
	void GetVelocity(Kelvo_Vector_3& v) const override;
	void GetPosition(Kelvo_Vector_3& p) const override;
	void GetOrient(Kelvo_Matrix_3x3& m) const override;
	bool HasFinished() const override;
	void Finish() override;
	u32 GetStartMsgSize() const override;

	void SetPendingAttractor(u32 uAttractorID) { m_uPendingAttractorID = uAttractorID; }
	// The base start, then the owner's body ignores the polygons flagged usPolyFlag as well (the
	// ladder's or the pole's own); fails without a body.
	bool StartIgnoringPolys(const Vand_Msg_Move_Start* pxMsg, u16 usPolyFlag);
	const Kelvo_Attractor_Compiled* GetPendingAttractor() const;
	const Kelvo_Attractor_Compiled* GetAttractor() const;
	// Facing opposite the current attractor's normal; m is left alone without the attractor.
	void GetOrientOppositeAttractor(Kelvo_Matrix_3x3& m) const;
	// Where the owner must stand, facing xOrient, for the marker (the root for 0) to lie on the
	// attractor's axis between its ends; left alone without the attractor or the owner.
	void AlignMarkerWithAttractor(u32 uMarkerHash, const Kelvo_Matrix_3x3& xOrient, const Kelvo_Vector_3& xCurrentPosition,
								  Kelvo_Vector_3& xAlignedPosition) const;
	// With kuCorrectToAttractorLine: v less the offset of the marker (or root) from the axis's line.
	void ApplyAttractorVelocityCorrection(Kelvo_Vector_3& v) const;
	// Index of the bottom end node of an upright attractor (the greater Y, as Y points down; node 1
	// on a tie).
	static u32 GetBottomNode(const Kelvo_Attractor_Compiled& rxAttractor);
	// The owner's stick, none for an owner that is not a client player.
	STICK GetStick() const;
	// The actor's marker in its model's space or in the world; false without the model or the marker.
	static bool GetActorMarker(const Vand_ClientEntity_Actor* pxActor, u32 uMarkerHash, Kelvo_Vector_3& rxPosition, bool bWorldSpace);
	bool GetOwnerMarker(u32 uMarkerHash, Kelvo_Vector_3& rxPosition, bool bWorldSpace) const
	{
		return GetActorMarker(GetOwner(), uMarkerHash, rxPosition, bWorldSpace);
	}
	// The actor's facing (third column of its orientation) and side axis (first column).
	static Kelvo_Vector_3 GetFacing(const Vand_ClientEntity_Actor* pxActor);
	static Kelvo_Vector_3 GetSideAxis(const Vand_ClientEntity_Actor* pxActor);
	// The client player the owner is, or null.
	Vand_ClientEntity_Player* GetOwnerPlayer() const;
	// The climbing moves' step: the Y one play of the move's animation moves the root over a second,
	// from the origin facing +Z.
	f32 GetAnimLoopRise() const;
	// Once the owner's looping primary animation has wrapped since the last frame, the reference
	// position (and the target with it) moves fRise along Y, so the root motion carries on from there.
	void AdvanceOnLoopWrap(f32 fRise);
	bool HasAttractorMoveFlag(u32 uFlag) const { return (m_uAttractorMoveFlags & uFlag) != 0; }
	void SetAttractorMoveFlag(u32 uFlag, bool bSet)
	{
		m_uAttractorMoveFlags = bSet ? m_uAttractorMoveFlags | uFlag : m_uAttractorMoveFlags & ~uFlag;
	}

	u32 m_uAttractorHandlerHash = 0;
	u32 m_uAttractorID = kuNoAttractorID;
	u32 m_uPendingAttractorID = kuNoAttractorID;
	u32 m_uOffsetMarkerID = 0; // a marker of the owner's model; 0: its root
	u32 m_uAttractorMoveFlags = 0;

private:
	// The marker's model-space place turned by the orientation; zero for marker 0 or without it.
	Kelvo_Vector_3 TurnedMarkerOffset(u32 uMarkerHash, const Kelvo_Matrix_3x3& xOrient) const;
	// The player owner's camera lock set or cleared (nothing for other owners).
	void SetPlayerCameraLock(bool bLock) const;
};
