#pragma once
// The movement child of most game behaviours (type 1003, made from message 32769): it plans a route
// over the waypoint graph to a position and walks it waypoint by waypoint, setting the brain's
// current destination (which the brain's movement follows) and the character's facing and walk or
// run animation flags. Gaps and ladders between paired waypoints are crossed by starting the
// character's jump and ladder moves on its client twin. It plans again when the entity it follows
// moves away or when the character heads away from its destination, and gives up (in error) when
// the character is stuck; arriving finishes it.
//
// The route lives in a block of the route manager's pools, owned here; every search goes through the
// manager's one pre-allocated buffer first.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Msg_Create_Movement_Behaviour.h"
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Kelvo_Attractor_Compiled;
class Kelvo_Physics_MovementQuery;
struct Kelvo_AI_NavVertex;

class Quor_Project_Behaviour_Shared_GetToPosition : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1003;

	enum State : u32
	{
		UNSET = 0,
		BEGINNING_ROUTE = 1,
		EN_ROUTE = 2,
		MOVING_TO_DESTINATION = 3,
		IN_FINAL_WAYPOINT = 4,
		AT_DESTINATION = 5,
		START_JUMP = 6,
		JUMPING = 7,
		HEADING_TO_JUMP_NODE = 8,
		HEADING_TO_LADDER_NODE = 9,
		GETON_LADDER = 10,
		CLIMBING_LADDER = 11,
	};

	// m_uGetToFlags
	static constexpr u32 kuStopAtEnd = 0x80000000u;
	static constexpr u32 kuWalkDontRun = 0x40000000u;
	static constexpr u32 kuMakingSharpTurn = 0x20000000u;

	// Code animation flags the walk sets.
	static constexpr u32 kuCodeAnimRun = 0x4;
	static constexpr u32 kuCodeAnimWalk = 0x8;

	static constexpr u16 kusWaypointFlagJump = 0x0100;
	static constexpr u16 kusWaypointFlagLadder = 0x0200;
	static constexpr u16 kusWaypointFlagNoSideShift = 0x2000;
	static constexpr u16 kusLinkFlagJump = 0x0010;
	static constexpr u16 kusLinkFlagLadder = 0x0200;
	static constexpr u16 MSG_MOVE_START = 0x8034;
	static constexpr u32 kuNoLadder = 0xFFFFFFFFu;
	static constexpr f32 kfSharpTurnRange = 0.2f;
	static constexpr f32 kfSharpTurnCosine = 0.25f;

	// The static-world sweep that tells whether the character can walk straight to a start waypoint:
	// where the swept box ends. Tests script it.
	typedef Kelvo_Vector_3 (*SweepFn)(const Kelvo_Physics_MovementQuery& rxQuery);
	static SweepFn s_pfnSweep;
	static Kelvo_Vector_3 Sweep(const Kelvo_Physics_MovementQuery& rxQuery);

	// A movement behaviour of the type (this one, or the getting away of type 1001) made by the brain's
	// factory from a creation message with the payload, or null.
	static Quor_Behaviour* CreateMovementBehaviour(Quor_Project_Brain* pxBrain, u32 uType,
												   const Quor_Msg_Create_Movement_Behaviour& rxData);
	// The same made as a child of the parent (activated, then linked); false when none was made.
	static bool CreateMovementChild(Quor_Project_Behaviour* pxParent, u32 uType, const Quor_Msg_Create_Movement_Behaviour& rxData);

	explicit Quor_Project_Behaviour_Shared_GetToPosition(Quor_Project_Brain* pxBrain);
	// Returns the route block.
	~Quor_Project_Behaviour_Shared_GetToPosition() override;

	// Message 32769 only; its payload (when there is one) sets the destination, the entity followed,
	// the two flags and the arrival range.
	bool HandleMessage(const Kelvo_Message* pxMessage) override;
	// Plans the first route when there is none yet (false when that fails), then picks the side the
	// path is shifted to.
	bool Activate() override;
	void Deactivate() override;
	void Pause() override {}
	void Unpause() override {}
	void PerFrameUpdate(float fTimeslice) override;
	void Update(float fTimeslice) override;

	// A route from the character to m_xFinalDestination into a fresh block; false when none is made.
	virtual bool SetRoute();
	// One frame along the route: the state's step, then the steering.
	virtual void MoveAlongRoute(float fTimeslice);

	// A new route to the position, which also becomes where the followed entity was; on failure the
	// character stands still and the behaviour is in error.
	bool RefreshRoute(const Kelvo_Vector_3& xNewDest);
	// Back to the start of a route (the block kept); with the flag the stuck test starts over from here.
	void ResetRouteFollowingParameters(bool bResetStuckTest);
	static void _LadderAttractor_Callback(void* pData, const Kelvo_Attractor_Compiled* pxAttractor);

	bool IsStopAtEnd() const { return (m_uGetToFlags & kuStopAtEnd) != 0; }
	bool IsWalkDontRun() const { return (m_uGetToFlags & kuWalkDontRun) != 0; }
	bool IsMakingSharpTurn() const { return (m_uGetToFlags & kuMakingSharpTurn) != 0; }
	void SetGetToFlag(u32 uFlag, bool bSet) { m_uGetToFlags = bSet ? m_uGetToFlags | uFlag : m_uGetToFlags & ~uFlag; }
	const u16* GetRoute() const { return m_pxRouteMemory; }

	State m_eState = UNSET;
	Kelvo_Vector_3 m_xCurrentDestination{0.0f, 0.0f, 0.0f};
	Kelvo_Vector_3 m_xFinalDestination{0.0f, 0.0f, 0.0f};
	Kelvo_Vector_3 m_xSidewaysVector{0.0f, 0.0f, 0.0f};
	f32 m_fPathOffset = 0.0f;
	u16 m_usCurrentWaypoint = 0;
	u16 m_usDestWaypoint = 0;
	u16 m_usStartWaypoint = 0;
	u32 m_uTargetGuid = 999;
	Kelvo_Vector_3 m_xInitialTargetPosition{0.0f, 0.0f, 0.0f};
	f32 m_fRouteRefreshalTimer = 0.0f;
	s32 m_iRouteLength = 0;
	s32 m_iRoutePositionIndex = 0;
	u16* m_pxRouteMemory = nullptr; // from the route pools, owned
	f32 m_fUnableToMoveTimer = 0.0f;
	f32 m_fTargetRange4SecsAgo = 1e30f;
	Kelvo_Vector_3 m_xPosition4SecsAgo{0.0f, 0.0f, 0.0f};
	f32 m_fTargetReachedThreshold = 1.0f;
	u32 m_uLadderAttractorID = kuNoLadder;
	u32 m_uGetToFlags = 0;

protected:
	// For the movement behaviours that walk routes the same way under a type of their own.
	Quor_Project_Behaviour_Shared_GetToPosition(u32 uType, Quor_Project_Brain* pxBrain);

	Kelvo_Vector_3 CharacterPosition() const;
	f32 CharacterSpeedSquared() const;
	void HeadFor(const Kelvo_Vector_3& xPoint);
	void ReturnRouteBlock();
	// The waypoint of the route entry, or null for an entry outside the route or the graph.
	const Kelvo_AI_NavVertex* RouteWaypoint(s32 iEntry) const;
	// Stand still and end in error; with the flag the route is started over too.
	void Fail(bool bStartOver);
	// The route in the search buffer (of the length) copied into a fresh block.
	bool TakeRouteFromBuffer(int iLength);
	// The move starts of the jump (to the landing point) and of the ladder mount (the ladder's ID).
	void SendJumpStart(const Kelvo_Vector_3& xLanding) const;
	void SendLadderStart(u32 uAttractorID) const;
	// Whether the path is shifted sideways and sharp turns are looked for (the getting away does
	// neither).
	virtual bool ShiftsAndTurnsSharply() const { return true; }
	// Steps of MoveAlongRoute shared with the getting away; StepState answers whether the frame stops
	// there.
	void CheckLastWaypoint();
	bool StepState(bool& rbForceWalk);
	bool IsStuck(float fTimeslice);
	// Run (0x4) or walk (0x8, run cleared) this frame.
	void SetGaitFlags(bool bWalk) const;
	void DrawPathLine() const;

	// Steps of SetRoute, shared with the mob's walker.
	bool SetOneEntryRoute(u16 usDestination);
	// The start waypoint: the nearest to the character, or, when that is blocked, the first of its
	// links the character can reach in a straight line; 0xFFFF when there is none.
	u16 FindStartWaypoint(u16 usNearest) const;

private:
	void PullDestinationIntoWaypoint(const Kelvo_AI_NavVertex& rxDestination);
	bool StartIsReachable(u16 usCandidate) const;

	void CheckLinkAhead(u16 usWaypointFlag, u16 usLinkFlag, State eHeading);
	bool StepBeginningRoute();
	bool StepEnRoute();
	bool StepStartJump();
	bool StepGetOnLadder();
	void HeadForFinalOrLastCentre();
	Kelvo_Vector_3 SideShift(const Kelvo_AI_NavVertex& rxNext) const;
	bool ShiftAllowed(const Kelvo_AI_NavVertex& rxFrom, const Kelvo_AI_NavVertex& rxTo) const;
	// The stuck test, turning and the walk or run flags.
	void Steer(float fTimeslice, bool bForceWalk);
};
