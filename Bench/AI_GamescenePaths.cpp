// Characters walking a gamescene by path-find targets: 200 widgets, 72 gamescene nodes (a 6 x 12 grid
// 4 m apart) joined by 128 straight one-way links 4 m long walked in 2 s, with 16 gamescene behaviours
// over owners whose position is a plain vector. A frame gives each character that has no target, or
// has waited 2 s at a node (the next node locked by another character), a seeded target node (message
// 58, which checks that a route exists), then runs every behaviour's per-frame update: each node it
// passes takes its next link from the path search, and the link moves it along. Reported per
// character per frame, with the targets given, links taken, targets reached, the share of time on a
// link and the metres walked, and the engine heap's allocations per frame; and the path search alone,
// from a seeded widget to a seeded node, per search.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Bench/Bench_HeapCount.h"
#include "Bench/Bench_SplitMix64.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Independent/Core/Kelvo_Thread_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/Kelvo_ServerNode_GamesceneNode.h"
#include "Kelvo/Independent/Entity/Locations/Spline/GamesceneSpline/Kelvo_ServerNode_GamesceneSpline.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Quor/Behaviours/Quor_Behaviour_Gamescene.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AStar_System.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityChunkTest.h"
#include "Tests/Project/Quor/Quor_TestBrain.h"
#include "Tools/Lib/Tool_GamesceneWriter.h"
#include "Tools/Lib/Tool_NodeWriter.h"

namespace
{
typedef Tool_GamesceneWriter G;
typedef Kelvo_ServerNode_GamesceneNode GNode;
typedef Kelvo_ServerNode_GamesceneSpline GLink;
constexpr int kiColumns = 6, kiRows = 12, kiNodes = kiColumns * kiRows;
constexpr f32 kfSpacing = 4.0f;
constexpr int kiCharacters = 16;
constexpr f32 kfFrame = 1.0f / 60.0f;
constexpr u32 kuFirstLink = 1001;

void Handler(const Kelvo_Message*) {}

// The behaviour over an owner that is a plain position; the engine hooks do nothing.
class Walker : public Quor_Behaviour_Gamescene
{
public:
	explicit Walker(Quor_Brain* pxBrain) : Quor_Behaviour_Gamescene(pxBrain) {}
	void DestroyGetToBehaviour(Quor_Behaviour*) override {}
	void SetOwnerPhysicsForGamescene() override {}
	void ResetOwnerPhysicsAfterGamescene() override {}
	bool ShouldReEnterCover() const override { return false; }
	void GetOwnerPosition(Kelvo_Vector_3& rxPosition) const override { rxPosition = m_xPosition; }
	bool SetOwnerPosition(const Kelvo_Vector_3& rxPosition, bool) override
	{
		m_xPosition = rxPosition;
		return true;
	}
	void GetOwnerOrientation(Kelvo_Matrix_3x3& rxOrientation) const override { rxOrientation.Identity(); }
	void SetOwnerOrientation(const Kelvo_Matrix_3x3&, QUOR_ORIENTATION_MODES) override {}
	void GetOwnerAnimationVelocity(Kelvo_Vector_3& rxVelocity) const override { rxVelocity = Kelvo_Vector_3(0, 0, 0); }
	f32 GetDistanceToActor(u32) const override { return 1.0e30f; }
	void SetCrouched(bool) override {}
	void SetCoverAnimState(QUOR_COVER_ANIMATION) override {}
	void MakeFootStepSoundForAI() override {}
	bool GetEnemyPosition(Kelvo_Vector_3&) const override { return false; }
	void DisableNPCCollisions(bool) override {}
	void ResetNPCCollisionsAfterGamescene() override {}

	Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
	f64 m_fWalked = 0.0;
};

Kelvo_Vector_3 NodePosition(int iNode)
{
	return Kelvo_Vector_3(f32(iNode % kiColumns) * kfSpacing, 0.0f, f32(iNode / kiColumns) * kfSpacing);
}

// The entity systems and the gamescene: node i has GUID i + 1, links count up from kuFirstLink.
class Scene
{
public:
	Scene()
	{
		Kelvo_Core::s_xMainThread = Kelvo_Thread_System::Platform_GetCurrentThreadID();
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_Network::Initialise(false, true, Handler, Handler, 2, 2, 1, nullptr);
		Kelvo_StaticMessage_System::Reset();
		Kelvo_Timers::s_fFrameRate = 60.0f;
		Kelvo_Timers::s_fGameTime = 0.25f;
		Quor_Gamescene_AStar_System::Release();

		// One-way streets: even rows run along +x and odd rows back, odd columns run along +z and even
		// columns back, so the outer ring is a loop and every node reaches every other; the first
		// stretch of the first and last rows runs both ways.
		struct Link
		{
			int iFrom, iTo;
		};
		std::vector<Link> axLinks;
		for (int r = 0; r < kiRows; ++r)
			for (int c = 0; c + 1 < kiColumns; ++c)
			{
				const int iWest = r * kiColumns + c;
				axLinks.push_back(r % 2 == 0 ? Link{iWest, iWest + 1} : Link{iWest + 1, iWest});
				if (c == 0 && (r == 0 || r == kiRows - 1))
					axLinks.push_back(r % 2 == 0 ? Link{iWest + 1, iWest} : Link{iWest, iWest + 1});
			}
		for (int c = 0; c < kiColumns; ++c)
			for (int r = 0; r + 1 < kiRows; ++r)
			{
				const int iSouth = r * kiColumns + c;
				axLinks.push_back(c % 2 == 1 ? Link{iSouth, iSouth + kiColumns} : Link{iSouth + kiColumns, iSouth});
			}
		std::vector<std::vector<u32>> aauOut(kiNodes);
		for (size_t i = 0; i < axLinks.size(); ++i)
			aauOut[axLinks[i].iFrom].push_back(kuFirstLink + u32(i));
		for (int i = 0; i < kiNodes; ++i)
		{
			G::GamesceneNode xNode;
			const Kelvo_Vector_3 xPosition = NodePosition(i);
			xNode.m_xNode.m_afPosition[0] = xPosition.x;
			xNode.m_xNode.m_afPosition[1] = xPosition.y;
			xNode.m_xNode.m_afPosition[2] = xPosition.z;
			xNode.m_xNode.m_auSplines = aauOut[i];
			m_apxNodes.push_back(Kelvo_EntityChunkTest_Make<GNode>(u32(i + 1), GNode::CLASSIFICATION, G::GamesceneNodeRecord(xNode)));
		}
		for (size_t i = 0; i < axLinks.size(); ++i)
		{
			G::GamesceneSpline xLink;
			xLink.m_xSpline = Tool_NodeWriter::StraightSpline(0.0f, u32(axLinks[i].iFrom + 1), u32(axLinks[i].iTo + 1));
			// The curve runs from the source node to the target node, the outer points on the same line.
			const Kelvo_Vector_3 xFrom = NodePosition(axLinks[i].iFrom), xTo = NodePosition(axLinks[i].iTo);
			const Kelvo_Vector_3 xStep = xTo - xFrom;
			xLink.m_xSpline.m_afPoints.clear();
			for (const Kelvo_Vector_3& rxPoint : {xFrom - xStep, xFrom, xTo, xTo + xStep})
				xLink.m_xSpline.m_afPoints.insert(xLink.m_xSpline.m_afPoints.end(), {rxPoint.x, rxPoint.y, rxPoint.z});
			xLink.m_xSpline.m_afDistances = {0.0f, kfSpacing, kfSpacing};
			const Kelvo_Vector_3 xMiddle = (xFrom + xTo) * 0.5f;
			xLink.m_xSpline.m_xNode.m_afPosition[0] = xMiddle.x;
			xLink.m_xSpline.m_xNode.m_afPosition[1] = xMiddle.y;
			xLink.m_xSpline.m_xNode.m_afPosition[2] = xMiddle.z;
			xLink.m_iCount = 2;
			xLink.m_afTable = {0.0f, 0.0f, 1.0f, 2.0f};
			m_apxLinks.push_back(Kelvo_EntityChunkTest_Make<GLink>(kuFirstLink + u32(i), GLink::CLASSIFICATION, G::GamesceneSplineRecord(xLink)));
		}
	}
	~Scene()
	{
		Quor_Gamescene_AStar_System::Release();
		Kelvo_StaticMessage_System::Reset();
		Kelvo_Entity_System::Reset();
		Kelvo_Network::Shutdown();
		Kelvo_ClassifiedList_System::Shutdown();
	}
	// Whether every widget was made (a refused record would leave a hole in the graph).
	bool Complete() const
	{
		for (const GNode* pxNode : m_apxNodes)
			if (!pxNode)
				return false;
		for (const GLink* pxLink : m_apxLinks)
			if (!pxLink)
				return false;
		return m_apxNodes.size() + m_apxLinks.size() == 200;
	}

	std::vector<GNode*> m_apxNodes;
	std::vector<GLink*> m_apxLinks;
};

// Message 58 with a target node, as the level's scripts send it.
bool SendTarget(Walker& rxWalker, u32 uTarget)
{
	const u8 aucPayload[8] = {0, 0, 0, 0, u8(uTarget >> 24), u8(uTarget >> 16), u8(uTarget >> 8), u8(uTarget)};
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Quor_Behaviour_Gamescene::MSG_PATHFIND_TARGET, 8, 0, aucPayload);
	rxWalker.HandleMessage(pxMsg);
	Kelvo_Network::DestroyMessage(pxMsg);
	return rxWalker.m_uCurrentPathfindTarget == uTarget;
}

void BM_GamescenePathFrame(benchmark::State& rxState)
{
	Scene xScene;
	if (!xScene.Complete())
	{
		rxState.SkipWithError("the gamescene's widgets were not all made");
		return;
	}
	Bench_SplitMix64 xRandom{136};
	std::vector<std::unique_ptr<Quor_TestBrain>> apxBrains;
	std::vector<std::unique_ptr<Walker>> apxWalkers;
	for (int i = 0; i < kiCharacters; ++i)
	{
		apxBrains.push_back(std::make_unique<Quor_TestBrain>(u32(700 + i)));
		apxWalkers.push_back(std::make_unique<Walker>(apxBrains.back().get()));
		Walker& rxWalker = *apxWalkers.back();
		const int iStart = int(xRandom.Below(kiNodes));
		rxWalker.m_xPosition = NodePosition(iStart);
		rxWalker.Activate();
		rxWalker.EnterState_AtNode(xScene.m_apxNodes[iStart]);
	}

	u64 uTargets = 0, uRefused = 0, uLinksTaken = 0, uReached = 0, uAllocations = 0, uOnLink = 0, uStopped = 0;
	std::vector<const Kelvo_ServerEntity_Node*> apxWidget(kiCharacters, nullptr);
	std::vector<u32> auTarget(kiCharacters, 0);
	std::vector<int> aiWaited(kiCharacters, 0);
	u64 uRetargets = 0;
	for (auto _ : rxState)
	{
		const u64 uAllocationsBefore = g_uAllocations;
		for (int i = 0; i < kiCharacters; ++i)
		{
			Walker& rxWalker = *apxWalkers[i];
			const bool bWaitedLong = aiWaited[i] >= 120;
			if (rxWalker.m_uCurrentPathfindTarget == Quor_Behaviour_Gamescene::kuNoGuid || bWaitedLong)
			{
				if (bWaitedLong)
					++uRetargets;
				else if (auTarget[i] != 0)
					++uReached;
				aiWaited[i] = 0;
				auTarget[i] = u32(xRandom.Below(kiNodes) + 1);
				++uTargets;
				if (!SendTarget(rxWalker, auTarget[i]))
				{
					++uRefused;
					auTarget[i] = 0;
				}
			}
			const Kelvo_Vector_3 xBefore = rxWalker.m_xPosition;
			rxWalker.PerFrameUpdate(kfFrame);
			rxWalker.m_fWalked += std::sqrt((rxWalker.m_xPosition - xBefore).MagnitudeSquared());
			const bool bOnLink = rxWalker.m_eGamesceneState == QUOR_GAMESCENE_STATE_ON_LINK;
			uOnLink += bOnLink ? 1 : 0;
			aiWaited[i] = bOnLink ? 0 : aiWaited[i] + 1;
			uStopped += rxWalker.IsStopped() ? 1 : 0;
			if (rxWalker.m_pxCurrentNavWidget != apxWidget[i])
			{
				apxWidget[i] = rxWalker.m_pxCurrentNavWidget;
				if (Kelvo_ServerNode_GamesceneSpline::FindGamesceneSpline(apxWidget[i] ? apxWidget[i]->GetGuid() : 0))
					++uLinksTaken;
			}
		}
		uAllocations += g_uAllocations - uAllocationsBefore;
		Kelvo_Timers::s_fGameTime += kfFrame;
	}

	f64 fWalked = 0.0;
	int iFinished = 0;
	for (const auto& rpxWalker : apxWalkers)
	{
		fWalked += rpxWalker->m_fWalked;
		iFinished += rpxWalker->IsFinished() ? 1 : 0;
	}
	const double dFrames = double(rxState.iterations());
	rxState.counters["per_npc"] =
		benchmark::Counter(dFrames * kiCharacters, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	rxState.counters["targets_per_frame"] = double(uTargets) / dFrames;
	rxState.counters["refused"] = double(uRefused);
	rxState.counters["retargets_per_frame"] = double(uRetargets) / dFrames;
	rxState.counters["links_per_frame"] = double(uLinksTaken) / dFrames;
	rxState.counters["reached_per_frame"] = double(uReached) / dFrames;
	rxState.counters["metres_per_npc_s"] = fWalked / (dFrames * kfFrame * kiCharacters);
	rxState.counters["finished"] = double(iFinished);
	rxState.counters["on_link_share"] = double(uOnLink) / (dFrames * kiCharacters);
	rxState.counters["stopped_share"] = double(uStopped) / (dFrames * kiCharacters);
	rxState.counters["allocs_per_frame"] = Bench_HeapCounted() ? double(uAllocations) / dFrames : -1.0;
	for (auto& rpxWalker : apxWalkers)
		rpxWalker->Deactivate();
}
BENCHMARK(BM_GamescenePathFrame);

void BM_GamescenePathSearch(benchmark::State& rxState)
{
	Scene xScene;
	if (!xScene.Complete())
	{
		rxState.SkipWithError("the gamescene's widgets were not all made");
		return;
	}
	Bench_SplitMix64 xRandom{58};
	u64 uFound = 0, uSteps = 0;
	for (auto _ : rxState)
	{
		const u64 uStart = xRandom.Below(200);
		const Kelvo_ServerEntity_Node* pxStart = uStart < u64(kiNodes)
													 ? static_cast<const Kelvo_ServerEntity_Node*>(xScene.m_apxNodes[uStart])
													 : xScene.m_apxLinks[uStart - kiNodes];
		u32 uNext = 0;
		if (Quor_Gamescene_AStar_System::GetNextLinkToTake(pxStart, u32(xRandom.Below(kiNodes) + 1), uNext, false))
		{
			++uFound;
			uSteps += uNext;
		}
		benchmark::DoNotOptimize(uSteps);
	}
	rxState.counters["per_search"] =
		benchmark::Counter(double(rxState.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
	rxState.counters["found_share"] = double(uFound) / double(rxState.iterations());
}
BENCHMARK(BM_GamescenePathSearch);
} // namespace

BENCHMARK_MAIN();
