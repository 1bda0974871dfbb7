#pragma once
// The cheapest route through a level's gamescene graph, for characters that path-find along their
// gamescene. Every gamescene node (attractors included) and every gamescene spline is a vertex: a
// node leads to its outgoing links, a link to its target node and to its follow-on links. Entering a
// link costs its length, entering a node nothing; the estimate is the straight-line distance to the
// target's position. One search record per widget, shared by all characters, so searches run one at
// a time and allocate nothing; the next record to expand is found by scanning the whole array, the
// lower index winning ties (nodes come before links).
//
// The records are built at the first search after the AI's reset (each level) and released at the
// reset, so a level never indexes another level's records; a widget without a valid record, or a
// target GUID that names no node, fails the search.
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_ServerEntity_Node;

struct Quor_Gamescene_AStar_Node
{
	f32 m_fCostToHere;
	f32 m_fCostToGoal;
	f32 m_fTotalCost;
	s32 m_iIndex;
	bool m_bOpen;
	bool m_bClosed;
	Quor_Gamescene_AStar_Node* m_pxParent;
	u32 m_uNavWidgetGuid;
};

class Quor_Gamescene_AStar_System
{
public:
	// True when a route from the start to the target exists; ruNext is then the first widget after
	// the start on it (from a node an outgoing link, from a link its target node or a follow-on link).
	// With bLockFlag, gamescene nodes locked by a share (other than the start) are not passed through.
	static bool GetNextLinkToTake(const Kelvo_ServerEntity_Node* pxStart, u32 uTarget, u32& ruNext, bool bLockFlag);
	// Builds the records, one per gamescene widget, nodes first, when there are none.
	static void InitialiseArrayIfNecessary();
	// Relaxes the widget with the GUID from the parent record.
	static void ProcessLink(u32 uGuid, Quor_Gamescene_AStar_Node* pxParent);
	// Releases the records; the widgets of the level that ends keep indices no record answers to.
	static void Release();

	static Quor_Gamescene_AStar_Node* s_pxAStarList;
	static u32 s_uAStarListSize;
	static Kelvo_Vector_3 s_xGoalCostEstimateLocation;

private:
	// The widget's record when its index names one that was built for it; null otherwise.
	static Quor_Gamescene_AStar_Node* RecordOf(const Kelvo_ServerEntity_Node* pxWidget);
};
