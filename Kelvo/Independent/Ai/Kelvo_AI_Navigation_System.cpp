/*
 * Holds the one navigation handler and the static fields through which
 * FindNearestWaypoint_TreeSearch talks to WaypointTreeCallback: the search fills them, the tree
 * walk calls back with waypoint indices, and the search reads the best ID and distance afterwards.
 */
#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"

Kelvo_AI_Navigation_Handler Kelvo_AI_Navigation_System::s_xHandler;
int Kelvo_AI_Navigation_System::s_iTestWaypointsResult = -1;
const Kelvo_Vector_3* Kelvo_AI_Navigation_System::s_pxWaypointCallbackTestPosition = nullptr;
f32 Kelvo_AI_Navigation_System::s_fWaypointCallbackMinDistance = 1e30f;
int Kelvo_AI_Navigation_System::s_iWaypointCallbackWaypointID = -1;
u8 Kelvo_AI_Navigation_System::s_ucWaypointCallbackWaypointZone = Kelvo_AI_Navigation_Handler::kucAnyZone;
bool Kelvo_AI_Navigation_System::s_bWaypointCallbackShouldContainPosition = false;
const Kelvo_AI_Navigation_Handler* Kelvo_AI_Navigation_System::s_pxWaypointCallbackHandler = nullptr;

void Kelvo_AI_Navigation_System::Initialise()
{
	s_xHandler.Reset();
	s_iTestWaypointsResult = -1;
}

void Kelvo_AI_Navigation_System::Reset() { Initialise(); }

void Kelvo_AI_Navigation_System::Shutdown() { s_xHandler.Reset(); }

bool Kelvo_AI_Navigation_System::WaypointTreeCallback(u16 usIndex)
{
	const Kelvo_AI_Navigation_Handler* pxHandler = s_pxWaypointCallbackHandler;
	// Outside a search the handler is null, and false ends the walk before the other fields are
	// read.
	if (!pxHandler)
		return false;
	const Kelvo_AI_NavVertex& rxWaypoint = pxHandler->m_pxWaypointStorage[usIndex];
	if (!Kelvo_AI_Navigation_Handler::IsCandidate(rxWaypoint, s_ucWaypointCallbackWaypointZone))
		return true;
	const f32 fScore = Kelvo_AI_Navigation_Handler::Score(rxWaypoint, *s_pxWaypointCallbackTestPosition);
	if (s_bWaypointCallbackShouldContainPosition && fScore > 0.0f)
		return true;
	if (fScore < s_fWaypointCallbackMinDistance)
	{
		s_fWaypointCallbackMinDistance = fScore;
		s_iWaypointCallbackWaypointID = usIndex;
	}
	return true;
}

f32 Kelvo_AI_Navigation_System::DefaultTraversalCostFunction(int iWaypointIndex, int iLinkIndex)
{
	const Kelvo_AI_Navigation_Handler& rxHandler = s_xHandler;
	const Kelvo_AI_NavVertex& rxWaypoint = rxHandler.m_pxWaypointStorage[iWaypointIndex];
	// With the factor at 5, a weight of 2 and a stored length of 350 the step costs 10 + 3.5 =
	// 13.5. Weights and lengths come from s_xHandler, so this suits only searches over that
	// handler.
	return rxHandler.m_fWaypointWeightFactor * f32(rxHandler.m_pucWaypointWeights[iWaypointIndex]) +
		   0.01f * f32(rxWaypoint.m_pxConnections[iLinkIndex].m_usLength);
}
