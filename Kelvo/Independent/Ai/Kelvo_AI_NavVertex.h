#pragma once
// The navigation graph's records: waypoints (spheres on the walkable ground), the directed
// connections each one owns, the name of one connection by its waypoint and its position in that
// waypoint's list, and the cover points attached to waypoints.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

struct Kelvo_AI_NavConnection
{
	static constexpr u16 kusFlagBlocked = 0x0001;

	u16 m_usIndex = 0; // the waypoint the connection leads to
	u16 m_usFlags = 0;
	u16 m_usBlockCount = 0; // blockers holding the connection
	u16 m_usLength = 0;		// centimetres
};

struct Kelvo_AI_NavVertex
{
	static constexpr u16 kusFlagJump = 0x0100;
	static constexpr u16 kusFlagLadder = 0x0200;
	static constexpr u16 kusFlagBlocked = 0x0400;
	static constexpr u16 kusFlagNoSidewaysOffset = 0x2000;

	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	f32 m_fRadius = 0.0f;
	Kelvo_AI_NavConnection* m_pxConnections = nullptr; // inside the handler's connection storage
	u8 m_ucNumConnections = 0;
	u8 m_ucZone = 0;
	u16 m_usFlags = 0;
};

struct Kelvo_AI_NavConnection_Index
{
	u16 m_usWaypointIndex;
	u16 m_usConnectionIndex;

	bool operator==(const Kelvo_AI_NavConnection_Index&) const = default;
};

// The cover points of one waypoint: a run of the handler's cover-point index storage.
struct Kelvo_AI_PerVertexCoverpointData
{
	u16* m_pusCoverpoints = nullptr;
	u16 m_usNumCoverpoints = 0;
};

// A cover point as the level stores it; its flags and exits are kept for the behaviours that use them.
struct Kelvo_AI_Coverpoint
{
	Kelvo_Vector_3 m_xCentre = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u16 m_usFlags = 0;
	u8 m_ucShortExits = 0;
	u8 m_ucLongExits = 0;
};
