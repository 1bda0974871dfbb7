#pragma once
// The second character's wall climb, in his costume, on walls the level marks with wall attractors: onto
// the wall from the ground, a jump or a ledge hang, hanging still, climbing in eight directions and
// stepping off at its foot (the ledge catch and the jump-off are the shared climbing moves). While a
// wall move runs gravity is off, his body passes through the wall's climbing polygons (flag 0x0100
// cleared, 0x0400 set in its ignore mask) and the camera stays behind him; every end gives them back.
// Every wall move needs the costume's upgrade and asks for the costume when it starts and every frame.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_2.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor.h"

class Vand_ClientEntity_Jorv;

class Vand_Jorv_Move_WallClimb : public Vand_Move_Attractor
{
public:
	static constexpr u32 kuWallAttractorType = 0x003791CAu;
	static constexpr u32 kuClimbMarker = 0x5733C32Bu; // on the chest: held against the wall's plane
	static constexpr u16 kusPolyFlagCleared = 0x0100;
	static constexpr u16 kusPolyFlagSet = 0x0400;
	// A stick component counts from beyond this; a step on the wall is this far along each axis (m).
	static constexpr f32 kfStickDeadBand = 0.1f;
	static constexpr f32 kfStepLength = 0.2f;
	// The ground may be this far below the model for the climb down to reach it (m).
	static constexpr f32 kfGroundReach = 0.5f;

	Vand_Move* Update() override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;

	// Whether the movement system's callback actor can take hold of the wall attractor: the climb marker
	// there, the wall facing it (n . F <= -0.5), the actor within 0.5 m of the wall's plane, and the
	// marker (or the marker moved by the stick's step) inside the attractor.
	static bool AttractorCanBeUsed_Front(const Kelvo_Attractor_Compiled* pxAttractor);
	// The stick's step on the wall in the world: each stick component beyond 0.1 counts as a whole
	// push, turned from his own frame (sideways, and up as -Y) at 0.2 m an axis. False without a player
	// or a push.
	static bool GetPlayerMovementOffset(Kelvo_Vector_3& rxOffset, const Vand_ClientEntity_Player* pxPlayer);

protected:
	Vand_Jorv_Move_WallClimb(Vand_Movement_System* pxParent, u32 uID, u32 uAnimEntry);

	Vand_ClientEntity_Jorv* GetJorv() const;
	void RequestCostume() const;
	// The upgrade, the base test and a usable wall attractor, which becomes the pending one.
	bool FindWall(const Vand_Msg_Move_Start* pxMsg);
	// The first cached wall attractor the actor can use, or null.
	const Kelvo_Attractor_Compiled* FindUsableWall() const;
	// The move that holds the climb marker on the wall's plane: n (z_m - n.(P - node 0)), with z_m the
	// marker's forward place in his own frame; false without the owner or the marker.
	bool GetWallCorrection(const Kelvo_Attractor_Compiled& rxWall, Kelvo_Vector_3& rxCorrection) const;
	// The model there and the ground at most 0.5 m below it.
	bool IsGroundWithinReach() const;
	// The stick, zero for an owner that is not a client player.
	Kelvo_Vector_2 GetStickDirection() const;
	// The move's controller's parametric time times the scale, clamped to [0, 1]; false before the
	// controller has been found.
	bool GetAnimProgress(f32 fScale, f32& rfProgress) const;
};

// Onto the wall from the ground (and, as EnterJump, from a jump or fall): pushing into a wall he can
// take, not rising, he slides to the distance that puts the marker on the wall and turns to face it
// over the first fifth of the enter animation, then plays the rest of it in place.
class Vand_Jorv_Move_WallClimb_EnterBottom : public Vand_Jorv_Move_WallClimb
{
public:
	static constexpr u32 kuAnimEntry = 144;
	static constexpr f32 kfSlideShare = 5.0f;

	Vand_Jorv_Move_WallClimb_EnterBottom(Vand_Movement_System* pxParent, u32 uID);
	~Vand_Jorv_Move_WallClimb_EnterBottom() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	void GetPosition(Kelvo_Vector_3& p) const override;
	void GetOrient(Kelvo_Matrix_3x3& m) const override;
};

class Vand_Jorv_Move_WallClimb_EnterJump : public Vand_Jorv_Move_WallClimb_EnterBottom
{
public:
	explicit Vand_Jorv_Move_WallClimb_EnterJump(Vand_Movement_System* pxParent);
	~Vand_Jorv_Move_WallClimb_EnterJump() override {}
};

// Hanging still on the wall, with fidgets, once the move before has finished.
class Vand_Jorv_Move_WallClimb_Rest : public Vand_Jorv_Move_WallClimb
{
public:
	static constexpr u32 kuAnimEntry = 139;
	static constexpr u32 kuFirstFidgetEntry = 140;

	explicit Vand_Jorv_Move_WallClimb_Rest(Vand_Movement_System* pxParent);
	~Vand_Jorv_Move_WallClimb_Rest() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	u32 GetFidgetAnim() const override;
};

// Climbing in the stick's direction while there is room for the step: the animation follows the stick,
// the marker is held on the wall, and a step off one wall attractor onto the next hands over to it.
class Vand_Jorv_Move_WallClimb_Climb : public Vand_Jorv_Move_WallClimb
{
public:
	static constexpr u32 kuAnimEntry = 150;

	explicit Vand_Jorv_Move_WallClimb_Climb(Vand_Movement_System* pxParent);
	~Vand_Jorv_Move_WallClimb_Climb() override {}

	Vand_Move* Update() override;
	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	void GetVelocity(Kelvo_Vector_3& v) const override;
	bool HasFinished() const override;

	// The climb animation for the stick: the eight directions beyond 0.1, else hanging still.
	static u32 GetClimbAnim(f32 x, f32 y);

private:
	// The body's box swept by the step against the level: room for at least 0.1 m, or a step down
	// blocked with the ground within reach.
	bool HasRoomFor(const Kelvo_Vector_3& xOffset) const;
};

// Stepping off at the foot of the wall: the stick down, feet on the floor.
class Vand_Jorv_Move_WallClimb_ExitBottom : public Vand_Jorv_Move_WallClimb
{
public:
	static constexpr u32 kuAnimEntry = 147;

	explicit Vand_Jorv_Move_WallClimb_ExitBottom(Vand_Movement_System* pxParent);
	~Vand_Jorv_Move_WallClimb_ExitBottom() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
};

// From a ledge hang with the stick mostly down, lowering himself onto the wall below, down-left,
// down-right or straight down by the stick.
class Vand_Jorv_Move_WallClimb_EnterTop : public Vand_Jorv_Move_WallClimb
{
public:
	explicit Vand_Jorv_Move_WallClimb_EnterTop(Vand_Movement_System* pxParent);
	~Vand_Jorv_Move_WallClimb_EnterTop() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
};
