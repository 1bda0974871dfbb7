/*
 * Finds the cheapest route between two gamescene widgets and hands back only its first step.
 * GetNextLinkToTake builds the records if there are none, then keeps expanding the open record
 * with the lowest total, with ProcessLink opening its neighbours, until the target comes up or
 * nothing is open. A widget leads to its record through the index that FileLive stored in it, and
 * a record leads back through the GUID. The records and the goal position are static, so one
 * search must end before another begins.
 */
#include "Project/Quor/Gamescene/Quor_Gamescene_AStar_System.h"

#include <new>

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/AttractorNode/Kelvo_ServerNode_GamesceneAttractor.h"
#include "Kelvo/Independent/Entity/Locations/Spline/GamesceneSpline/Kelvo_ServerNode_GamesceneSpline.h"

Quor_Gamescene_AStar_Node* Quor_Gamescene_AStar_System::s_pxAStarList = nullptr;
u32 Quor_Gamescene_AStar_System::s_uAStarListSize = 0;
Kelvo_Vector_3 Quor_Gamescene_AStar_System::s_xGoalCostEstimateLocation(0.0f, 0.0f, 0.0f);

namespace
{
// The start value of the search for the lowest total; a record whose total is not below it is
// never picked.
constexpr f32 kfNoCost = 1.0e30f;

// The classification picks the concrete type before the conversion to the shared base. Attractors
// are handled as gamescene nodes; a widget of another class gives null and so has no record.
Kelvo_Gamescene_Node_Base* BaseOf(const Kelvo_ServerEntity_Node* pxWidget)
{
	switch (pxWidget->GetClassification())
	{
	case Kelvo_ServerNode_GamesceneSpline::CLASSIFICATION:
		return static_cast<Kelvo_ServerNode_GamesceneSpline*>(const_cast<Kelvo_ServerEntity_Node*>(pxWidget));
	case Kelvo_ServerNode_GamesceneNode::CLASSIFICATION:
	case Kelvo_ServerNode_GamesceneAttractor::CLASSIFICATION:
		return static_cast<Kelvo_ServerNode_GamesceneNode*>(const_cast<Kelvo_ServerEntity_Node*>(pxWidget));
	default:
		return nullptr;
	}
}

f32 DistanceToGoal(const Kelvo_ServerEntity_Node& rxWidget)
{
	return (rxWidget.m_xPosition - Quor_Gamescene_AStar_System::s_xGoalCostEstimateLocation).Magnitude();
}

// Must skip the same widgets as FileLive: the array is sized from this count, and a widget filed
// but not counted would be written past its end.
template <class T> u32 CountLive(Kelvo_Hashed_List<T>& rxList)
{
	u32 uCount = 0;
	for (Kelvo_Hashed_List_It<T> xIt(rxList); !xIt.Done(); xIt.Next())
		uCount += xIt.GetCurrent()->IsReadyToBeDestroyed() ? 0 : 1;
	return uCount;
}

// The index runs on from one list to the next: with 3 nodes and 4 splines, the nodes take 0 to 2
// and the splines 3 to 6 of 7 records.
template <class T> void FileLive(Kelvo_Hashed_List<T>& rxList, u32& ruIndex)
{
	for (Kelvo_Hashed_List_It<T> xIt(rxList); !xIt.Done(); xIt.Next())
	{
		T* pxWidget = xIt.GetCurrent();
		if (pxWidget->IsReadyToBeDestroyed())
			continue;
		Quor_Gamescene_AStar_Node& rxRecord = Quor_Gamescene_AStar_System::s_pxAStarList[ruIndex];
		rxRecord = Quor_Gamescene_AStar_Node{0.0f, 0.0f, 0.0f, s32(ruIndex), false, false, nullptr, pxWidget->GetGuid()};
		pxWidget->m_iAStarIndex = s32(ruIndex);
		++ruIndex;
	}
}
} // namespace

void Quor_Gamescene_AStar_System::InitialiseArrayIfNecessary()
{
	if (s_pxAStarList)
		return;
	const u32 uNumNodes = CountLive(Kelvo_ServerNode_GamesceneNode::s_xGamesceneNodeList);
	const u32 uNumLinks = CountLive(Kelvo_ServerNode_GamesceneSpline::s_xGamesceneSplineList);
	// With no live widget the list stays null, so the next search tries to build it again.
	if (uNumNodes + uNumLinks == 0)
		return;
	s_pxAStarList = new (std::nothrow) Quor_Gamescene_AStar_Node[uNumNodes + uNumLinks];
	if (!s_pxAStarList)
		return;
	// Set only once the array exists, so a failed allocation leaves a size of 0, which makes the
	// search return false.
	s_uAStarListSize = uNumNodes + uNumLinks;
	u32 uIndex = 0;
	FileLive(Kelvo_ServerNode_GamesceneNode::s_xGamesceneNodeList, uIndex);
	FileLive(Kelvo_ServerNode_GamesceneSpline::s_xGamesceneSplineList, uIndex);
}

void Quor_Gamescene_AStar_System::Release()
{
	delete[] s_pxAStarList;
	s_pxAStarList = nullptr;
	s_uAStarListSize = 0;
}

Quor_Gamescene_AStar_Node* Quor_Gamescene_AStar_System::RecordOf(const Kelvo_ServerEntity_Node* pxWidget)
{
	const Kelvo_Gamescene_Node_Base* pxBase = pxWidget ? BaseOf(pxWidget) : nullptr;
	// The sign is tested before the cast to unsigned. With no records the size is 0, so every
	// index is refused before the null array is touched.
	if (!pxBase || pxBase->m_iAStarIndex < 0 || u32(pxBase->m_iAStarIndex) >= s_uAStarListSize)
		return nullptr;
	Quor_Gamescene_AStar_Node* pxRecord = &s_pxAStarList[pxBase->m_iAStarIndex];
	// A widget made after the records were built may carry a stale index.
	return pxRecord->m_uNavWidgetGuid == pxWidget->GetGuid() ? pxRecord : nullptr;
}

void Quor_Gamescene_AStar_System::ProcessLink(u32 uGuid, Quor_Gamescene_AStar_Node* pxParent)
{
	const Kelvo_ServerEntity_Node* pxWidget = Kelvo_ServerEntity_Node::FindNode(uGuid);
	Quor_Gamescene_AStar_Node* pxRecord = RecordOf(pxWidget);
	if (!pxRecord)
		return;
	// Only a spline adds to the cost. Through a link of 5 to a node and on through a link of 3,
	// the costs are 5, 5 and 8.
	const f32 fStep = pxWidget->GetClassification() == Kelvo_ServerNode_GamesceneSpline::CLASSIFICATION
						  ? static_cast<const Kelvo_ServerNode_GamesceneSpline*>(pxWidget)->GetLength()
						  : 0.0f;
	const f32 fCost = pxParent->m_fCostToHere + fStep;
	// The marks are tested first because the cost of an unmarked record is left over from an
	// earlier search. An equal cost is refused too, so going round a loop does not open a record
	// again: a record reached at 12 stays as it is when offered 12, but takes 9.
	if ((pxRecord->m_bOpen || pxRecord->m_bClosed) && pxRecord->m_fCostToHere <= fCost)
		return;
	pxRecord->m_pxParent = pxParent;
	pxRecord->m_fCostToHere = fCost;
	pxRecord->m_fCostToGoal = DistanceToGoal(*pxWidget);
	pxRecord->m_fTotalCost = fCost + pxRecord->m_fCostToGoal;
	// A closed record that is reached more cheaply is opened again, so that its neighbours get the
	// lower cost as well.
	pxRecord->m_bOpen = true;
	pxRecord->m_bClosed = false;
}

bool Quor_Gamescene_AStar_System::GetNextLinkToTake(const Kelvo_ServerEntity_Node* pxStart, u32 uTarget, u32& ruNext,
													bool bLockFlag)
{
	// Whenever the search returns false, ruNext is left as the caller had it.
	if (!pxStart || pxStart->GetGuid() == uTarget)
		return false;
	InitialiseArrayIfNecessary();
	const Kelvo_ServerEntity_Node* pxGoal = Kelvo_ServerEntity_Node::FindNode(uTarget);
	if (!pxGoal || s_uAStarListSize == 0)
		return false;
	// Must be set before the first DistanceToGoal call below, which measures from it.
	s_xGoalCostEstimateLocation = pxGoal->m_xPosition;

	// Clearing the marks is enough: costs and parents are written again when a record is opened,
	// before they are read.
	for (u32 i = 0; i < s_uAStarListSize; ++i)
		s_pxAStarList[i].m_bOpen = s_pxAStarList[i].m_bClosed = false;
	Quor_Gamescene_AStar_Node* pxStartRecord = RecordOf(pxStart);
	if (!pxStartRecord)
		return false;
	pxStartRecord->m_bOpen = true;
	pxStartRecord->m_fCostToHere = 0.0f;
	pxStartRecord->m_fCostToGoal = DistanceToGoal(*pxStart);
	pxStartRecord->m_fTotalCost = pxStartRecord->m_fCostToGoal;
	// A null parent marks the start of the route and ends the walk back from the target.
	pxStartRecord->m_pxParent = nullptr;

	for (;;)
	{
		Quor_Gamescene_AStar_Node* pxBest = nullptr;
		f32 fBest = kfNoCost;
		for (u32 i = 0; i < s_uAStarListSize; ++i)
			if (s_pxAStarList[i].m_bOpen && s_pxAStarList[i].m_fTotalCost < fBest)
			{
				pxBest = &s_pxAStarList[i];
				fBest = pxBest->m_fTotalCost;
			}
		if (!pxBest)
			return false;

		const Kelvo_ServerEntity_Node* pxWidget = Kelvo_ServerEntity_Node::FindNode(pxBest->m_uNavWidgetGuid);
		const bool bIsLink = pxWidget && pxWidget->GetClassification() == Kelvo_ServerNode_GamesceneSpline::CLASSIFICATION;
		// The start is exempt, so a character standing on a locked node can still leave it. The
		// cast holds because only splines and gamescene nodes, attractors included, have records.
		const bool bLockedNode = pxWidget && !bIsLink && pxBest != pxStartRecord &&
								 (static_cast<const Kelvo_ServerNode_GamesceneNode*>(pxWidget)->m_uGamesceneNodeFlags &
								  Kelvo_ServerNode_GamesceneNode::kuFlagLockedDueToShare) != 0;
		// A widget that no longer exists, or a locked node under bLockFlag, is closed without
		// being expanded. The test comes before the target test, so with bLockFlag a locked target
		// is not reached either.
		if (pxWidget && !(bLockFlag && bLockedNode))
		{
			// The target counts as found when it is picked as the cheapest, not when it is first
			// opened, since a cheaper way to it may still turn up in between.
			if (pxBest->m_uNavWidgetGuid == uTarget)
			{
				const Quor_Gamescene_AStar_Node* pxStep = pxBest;
				// Stops at the record whose parent is the start. For start, link A, node B, link
				// C, target, the walk goes from the target through C and B to A, and A is
				// returned.
				while (pxStep->m_pxParent && pxStep->m_pxParent != pxStartRecord)
					pxStep = pxStep->m_pxParent;
				ruNext = pxStep->m_uNavWidgetGuid;
				return true;
			}
			if (bIsLink)
				ProcessLink(static_cast<const Kelvo_ServerNode_GamesceneSpline*>(pxWidget)->m_uTargetNode, pxBest);
			// Done for nodes and links alike: a node's splines are its outgoing links, a link's
			// are its follow-on links.
			const u32 uNumLinks = pxWidget->m_puSplines ? pxWidget->GetNumberOfSplines() : 0;
			for (u32 i = 0; i < uNumLinks; ++i)
				ProcessLink(pxWidget->m_puSplines[i], pxBest);
		}
		pxBest->m_bClosed = true;
		pxBest->m_bOpen = false;
	}
}
