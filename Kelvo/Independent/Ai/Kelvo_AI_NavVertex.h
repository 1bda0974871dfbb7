#pragma once
// The navigation graph's records: waypoints (spheres on the walkable ground), the directed
// connections each one owns, and the name of one connection by its waypoint and its position in that
// waypoint's list.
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
