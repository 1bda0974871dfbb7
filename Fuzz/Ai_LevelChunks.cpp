// Feeds the chunk loader arbitrary files for the AI's level chunks: the waypoint graph (NAV1), the
// attractors (ATRT) and the animation templates (QRAT). Then asks of what it accepted what the game
// asks: the nearest waypoint by the tree and by every waypoint, containment and a route from the first
// waypoint to the last over every link; every attractor collected through the tree and the
// entity-relative list over the whole world, and found again by its ID with its links read; each
// template's entry and movement at a few times. The sanitizers catch any index a reader let past.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Fuzz/Fuzz_Folders.h"
#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate_System.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
typedef Kelvo_AI_Navigation_Handler Handler;

u16 g_usGoal = 0;
f32 NoEstimate(int) { return 0.0f; }
bool AtGoal(int iWaypoint) { return iWaypoint == g_usGoal; }
bool AnyLink(u16, u32) { return true; }

void Collect(void* pData, const Kelvo_Attractor_Compiled* pxAttractor)
{
	auto& rauFound = *static_cast<std::vector<u32>*>(pData);
	rauFound.push_back(pxAttractor->m_uID);
	for (u32 u = 0; u < pxAttractor->m_uNumLinks; ++u)
		rauFound.push_back(pxAttractor->m_puLinks[u]);
}

void AskTheGraph()
{
	Handler& rxGraph = Kelvo_AI_Navigation_System::s_xHandler;
	if (rxGraph.m_usNumWaypoints == 0)
		return;
	const Kelvo_Vector_3 xFirst = rxGraph.m_pxWaypointStorage[0].m_xPosition;
	rxGraph.FindWaypointNearestTo(xFirst, Handler::kucAnyZone, true);
	rxGraph.FindWaypointNearestTo(xFirst + Kelvo_Vector_3(0.5f, 0.0f, 0.5f), 0, false);
	rxGraph.IsPositionInWaypoint(xFirst);
	g_usGoal = u16(rxGraph.m_usNumWaypoints - 1);
	std::vector<u16> ausRoute(64);
	int iLength = 0;
	rxGraph.FindRouteCustom(ausRoute.data(), iLength, int(ausRoute.size()), 0, u32(~0u), NoEstimate,
							Kelvo_AI_Navigation_System::DefaultTraversalCostFunction, AtGoal, AnyLink);
}

void AskTheAttractors()
{
	Kelvo_Attractor_System& rxAttractors = *Kelvo_Attractor_System::s_pxInstance;
	std::vector<u32> auFound;
	rxAttractors.CollectAttractors(Kelvo_Bounding_Box(-1e30f, 1e30f, -1e30f, 1e30f, -1e30f, 1e30f), Collect, &auFound);
	for (u32 uID : auFound)
		rxAttractors.FindCompiledAttractor(uID);
}

void AskTheTemplates()
{
	for (u32 u = 0; u < Quor_Gamescene_AnimTemplate_System::s_uNumberOfAnimTemplates; ++u)
		if (const Quor_Gamescene_AnimTemplate* pxTemplate = Quor_Gamescene_AnimTemplate_System::GetAnimTemplate(u))
		{
			Kelvo_Vector_3 xPosition;
			Kelvo_Matrix_3x3 xOrientation;
			for (f32 fTime : {0.1f, 2.5f, 100.0f})
			{
				pxTemplate->GetCurrentEntry(fTime);
				pxTemplate->GetMovementOffset(fTime, xPosition, xOrientation);
			}
		}
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	Kelvo_FileAccess::Initialise();
	Kelvo_Attractor_System::Initialise();
	std::atexit([] {
		Quor_Gamescene_AnimTemplate_System::Shutdown();
		Kelvo_Attractor_System::Shutdown();
		Kelvo_AI_Navigation_System::Shutdown();
	});
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
	Fuzz_StartInput();
	if (uSize > 1u << 20)
		return 0;
	Tool_WriteFile(Fuzz_DiscFolder() + "/input.klv", std::vector<u8>(pucData, pucData + uSize));
	// A level change's resets: each system takes its chunk only where none is loaded.
	Kelvo_AI_Navigation_System::Reset();
	Kelvo_Attractor_System::Reset();
	Quor_Gamescene_AnimTemplate_System::Reset();
	LoadKelvoFile("input.klv");
	AskTheGraph();
	AskTheAttractors();
	AskTheTemplates();
	return 0;
}
