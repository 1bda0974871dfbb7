#pragma once
// The route search's storage, one entry per waypoint (the open list one per waypoint and connection):
// the cost to reach the waypoint, its estimate to the goal, and the entry it was reached from.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_AStar
{
	f32 m_fCostToHere = 0.0f;
	f32 m_fCostToGoal = 0.0f;
	s32 m_iIndex = 0; // the waypoint's own index
	Kelvo_AStar* m_pxParent = nullptr;
};

struct Kelvo_OpenClosed
{
	bool m_bOpen = false;
	bool m_bClosed = false;
};

struct Kelvo_AStar_OpenList_Elem
{
	f32 m_fTotalCost; // cost to here plus the estimate, when the element was appended
	s32 m_iIndex;
};
