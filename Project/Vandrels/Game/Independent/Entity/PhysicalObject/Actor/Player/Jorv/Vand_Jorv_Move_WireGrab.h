#pragma once
// The second character's zip wires, in his costume: caught from the air with the wire handle, he hangs
// from the wire by the grab marker, slides along it while the stick pushes forward (sparks and the
// slide sound), brakes when it lets go, turns about when it pushes back, and drops or jumps off. Every
// wire move needs the grab point at least 0.4 m inside the wire's ends; reaching an end region ends
// the ride. Gravity is off, the camera stays behind him and the handle is out while a wire move runs.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor.h"

class Vand_ClientEntity_Jorv;

// The grab point the cached wires are sorted against while WireGrabSortCallback runs.
extern Kelvo_Vector_3 g_xWireGrabPosForSortCallback;

class Vand_Jorv_Move_WireGrab : public Vand_Move_Attractor
{
public:
	static constexpr u32 kuWireAttractorType = 0xC4627051u;
	static constexpr u32 kuGrabMarker = 0xC4627051u; // the hand on the handle
	// The grab point must lie this far inside both ends of the wire (a negative end allowance, m).
	static constexpr f32 kfEndAllowance = -0.4f;

	Vand_Move* Update() override;
	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	void Abort() override;
	void GetVelocity(Kelvo_Vector_3& v) const override;
	bool HasFinished() const override;
	void Finish() override;
	// Whether the handle shows sparks while this move runs.
	virtual bool MoveDisplaysSparks() const { return false; }

	// Orders two cached wires for the grab point: those holding it first, then the nearer axis; equal
	// wires compare equal, so a stable sort keeps their cache order.
	static int WireGrabSortCallback(const void* pvA, const void* pvB);

	Kelvo_Vector_3 m_xAttractorPos = Kelvo_Vector_3(0.0f, 0.0f, 0.0f); // the wire's point nearest the grab point
	Kelvo_Vector_3 m_xAttractorDir = Kelvo_Vector_3(0.0f, 0.0f, 1.0f); // along the wire, the way he faces

protected:
	Vand_Jorv_Move_WireGrab(Vand_Movement_System* pxParent, u32 uID, u32 uAnimEntry, bool bCorrectToLine);

	Vand_ClientEntity_Jorv* GetJorv() const;
	// Facing along the current wire the way he faces, level; false without the wire or the owner.
	bool GetAlongWireOrientation(Kelvo_Matrix_3x3& rxOrient) const;
	// The common start, then turning in place to face along the wire; false when the wire is gone.
	bool StartFacingAlongWire(const Vand_Msg_Move_Start* pxMsg);
	// The owner's forward (or, for 1, side) axis with Y left out.
	Kelvo_Vector_3 GetLevelAxis(u32 uColumn) const;
	// The camera-relative push of the player, zero for other owners.
	Kelvo_Vector_3 GetControlDirection() const;
	// No move running, or the one running has finished.
	bool CurrentMoveDone() const;
};

// The catch from the air: moving towards a wire at least 0.1 m from the hand, he is placed with the
// hand on it and faced along it over the first tenth of the catch; for 0.4 s only its own end lets
// another move start, then a jump ends it.
class Vand_Jorv_Move_WireGrab_Mount : public Vand_Jorv_Move_WireGrab
{
public:
	static constexpr u32 kuAnimEntry = 164;
	static constexpr f32 kfPlaceShare = 10.0f;
	static constexpr f32 kfCheckNextMovesAfter = 0.4f;

	explicit Vand_Jorv_Move_WireGrab_Mount(Vand_Movement_System* pxParent);
	~Vand_Jorv_Move_WireGrab_Mount() override {}

	Vand_Move* Update() override;
	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	void GetVelocity(Kelvo_Vector_3& v) const override;
	void GetPosition(Kelvo_Vector_3& p) const override;
	void GetOrient(Kelvo_Matrix_3x3& m) const override;
	bool HasFinished() const override;

	f32 m_fCheckNextMovesTimer = 0.0f; // seconds since the catch
};

// Hanging still on the wire with fidgets; a jump ends it.
class Vand_Jorv_Move_WireGrab_Idle : public Vand_Jorv_Move_WireGrab
{
public:
	static constexpr u32 kuAnimEntry = 158;
	static constexpr u32 kuFirstFidgetEntry = 159;

	explicit Vand_Jorv_Move_WireGrab_Idle(Vand_Movement_System* pxParent);
	~Vand_Jorv_Move_WireGrab_Idle() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	bool HasFinished() const override;
	u32 GetFidgetAnim() const override;
};

// Sliding along the wire while the push is forward, with sparks and the slide sound following him.
class Vand_Jorv_Move_WireGrab_Forward : public Vand_Jorv_Move_WireGrab
{
public:
	static constexpr u32 kuAnimEntry = 169;
	static constexpr u32 kuSlideSound = 0xC92C7193u;

	explicit Vand_Jorv_Move_WireGrab_Forward(Vand_Movement_System* pxParent);
	~Vand_Jorv_Move_WireGrab_Forward() override;

	Vand_Move* Update() override;
	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	void Abort() override;
	bool HasFinished() const override;
	void Finish() override;
	bool MoveDisplaysSparks() const override { return true; }

	int m_iMoveForwardSoundHandle = -1;
};

// Braking once the slide is let go; hanging still follows.
class Vand_Jorv_Move_WireGrab_Stop : public Vand_Jorv_Move_WireGrab
{
public:
	static constexpr u32 kuAnimEntry = 170;

	explicit Vand_Jorv_Move_WireGrab_Stop(Vand_Movement_System* pxParent);
	~Vand_Jorv_Move_WireGrab_Stop() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
};

// Turning about on the wire when pushed backwards: to the left when the push leans left or neither way.
class Vand_Jorv_Move_WireGrab_Turn_Left : public Vand_Jorv_Move_WireGrab
{
public:
	static constexpr u32 kuAnimEntry = 171;

	explicit Vand_Jorv_Move_WireGrab_Turn_Left(Vand_Movement_System* pxParent);
	~Vand_Jorv_Move_WireGrab_Turn_Left() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool MoveDisplaysSparks() const override { return true; }
};

class Vand_Jorv_Move_WireGrab_Turn_Right : public Vand_Jorv_Move_WireGrab
{
public:
	static constexpr u32 kuAnimEntry = 172;

	explicit Vand_Jorv_Move_WireGrab_Turn_Right(Vand_Movement_System* pxParent);
	~Vand_Jorv_Move_WireGrab_Turn_Right() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool MoveDisplaysSparks() const override { return true; }
};

// Letting go: a jump without a push. It finishes at once with no follow-up, so he falls.
class Vand_Jorv_Move_WireGrab_ExitDrop : public Vand_Move
{
public:
	explicit Vand_Jorv_Move_WireGrab_ExitDrop(Vand_Movement_System* pxParent);
	~Vand_Jorv_Move_WireGrab_ExitDrop() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
};
