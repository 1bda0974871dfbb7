/*
 * Runs the frame work on entities: it hands out GUIDs, updates and draws the live ones, searches
 * them for line-of-sight hits and deletes the marked ones. Marking and deleting are separate
 * steps. A marked entity stays in memory and the update, render and search walks pass over it,
 * until FlushDestroyList deletes it after the updates. Server entities are updated before client
 * entities, so a client entity sees the server state of the same frame. The destroy list, its
 * length and its overflow flag are shared by the functions that add, remove and flush, and their
 * order of changes matters because destructors can call back into them.
 */
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"

#include "Kelvo/Independent/Core/Kelvo_Classified_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Rendering/Kelvo_SortedRender.h"
#include "Kelvo/Independent/Debugging/Kelvo_Profiling_System.h"

namespace
{
// Calls fnVisit on every entity of the list that is not marked destroyed, in ascending
// classification.
template <class T, class Visit> void ForEachLive(Kelvo_Classified_List<T>& rxList, Visit&& fnVisit)
{
	for (Kelvo_Classified_List_It<T> xIt(rxList); !xIt.Done(); xIt.Next())
	{
		// Tested at the moment of the visit, so an entity marked by one visited earlier in the
		// same walk is already passed over.
		if (!xIt.GetCurrent()->IsReadyToBeDestroyed())
			fnVisit(*xIt.GetCurrent());
	}
}
} // namespace

u32 Kelvo_Entity_System::NextGameCreatedGuid = Kelvo_Entity_System::FIRST_GAME_CREATED_GUID;
// 999 here means that no client GUID is pending.
u32 Kelvo_Entity_System::NextClientGuid = Kelvo_Entity::NO_GUID;
Kelvo_Entity_PeriodicClientUpdateList Kelvo_Entity_System::s_xPeriodicClientUpdateList;
s32 Kelvo_Entity_System::s_iNumServerEntitiesUpdating = 0;
s32 Kelvo_Entity_System::s_iNumRenderableEntities = 0;
Kelvo_Entity_System::DeliverHook Kelvo_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;

// Only the first g_uDestroyListLen entries are valid; what lies behind them is stale and must not
// be read.
Kelvo_Entity* g_apxDestroyList[Kelvo_Entity_System::DESTROY_LIST_SIZE];
u32 g_uDestroyListLen = 0;
bool g_bExceededMaxListLen = false;
bool g_bFlushingDestroyList = false;
bool g_bCurrentlyDestroyingAllEntities = false;

void Kelvo_Entity_System::Initialise()
{
	NextGameCreatedGuid = FIRST_GAME_CREATED_GUID;
	NextClientGuid = Kelvo_Entity::NO_GUID;
}

void Kelvo_Entity_System::Reset()
{
	// Comes before the counters are reset: otherwise anything created during the destruction could
	// take a GUID from 200000 up that a living entity still holds.
	DestroyAllEntities();
	Kelvo_Network::ResetPlayerStatus();
	NextGameCreatedGuid = FIRST_GAME_CREATED_GUID;
	NextClientGuid = Kelvo_Entity::NO_GUID;
	s_xPeriodicClientUpdateList.Reset();
}

void Kelvo_Entity_System::Shutdown()
{
	DestroyAllEntities();
	Kelvo_Network::ResetPlayerStatus();
	s_xPeriodicClientUpdateList.Reset();
}

// Client entities first, then server entities, each in ascending classification. Messages to client
// twins that are gone meanwhile create nothing.
void Kelvo_Entity_System::DestroyAllEntities()
{
	g_bCurrentlyDestroyingAllEntities = true;
	// Entities already marked go first, by the same path as at the end of an update; the walks
	// below then take the rest.
	FlushDestroyList();
	// Deleting the current entity inside the walk relies on the iterator: a node removed during a
	// walk is freed only when the walk ends, so Next still has a node to step from.
	for (Kelvo_Classified_List_It<Kelvo_Entity_Client> xIt(Kelvo_Entity_Client::s_xList.GetClassifiedList()); !xIt.Done();
		 xIt.Next())
		delete xIt.GetCurrent();
	for (Kelvo_Classified_List_It<Kelvo_Entity_Server> xIt(Kelvo_Entity_Server::s_xList.GetClassifiedList()); !xIt.Done();
		 xIt.Next())
		delete xIt.GetCurrent();
	g_bCurrentlyDestroyingAllEntities = false;
	ReportEntitiesLeftBehind();
}

// An entity whose class never set its classification is not reached by the ordered walks, so it
// outlives the reset: the checking build names each one.
void Kelvo_Entity_System::ReportEntitiesLeftBehind()
{
#ifdef KELVO_HEAVY_CHECKS
	// The hashed list does not depend on the classification, so after the two deleting walks it
	// still yields the entities they could not reach.
	for (Kelvo_Hashed_List_ConstIt<Kelvo_Entity_Server> xIt(Kelvo_Entity_Server::s_xList.GetHashedList()); !xIt.Done();
		 xIt.Next())
		__Kelvo_OutputToDebugger("Server entity %u was left behind by the reset: its classification is 0\n",
								 xIt.GetCurrent()->GetGuid());
	for (Kelvo_Hashed_List_ConstIt<Kelvo_Entity_Client> xIt(Kelvo_Entity_Client::s_xList.GetHashedList()); !xIt.Done();
		 xIt.Next())
		__Kelvo_OutputToDebugger("Client entity %u was left behind by the reset: its classification is 0\n",
								 xIt.GetCurrent()->GetGuid());
#endif
}

void Kelvo_Entity_System::PostLoadInitialise()
{
	// Unlike ForEachLive, this walk does not test the destroyed mark, so marked entities are
	// called as well.
	for (Kelvo_Classified_List_It<Kelvo_Entity_Server> xIt(Kelvo_Entity_Server::s_xList.GetClassifiedList()); !xIt.Done();
		 xIt.Next())
		xIt.GetCurrent()->PostLoadInitialise();
}

void Kelvo_Entity_System::RegisterServerEntity(Kelvo_Entity* pxEntity, bool)
{
	// Takes the current value and then advances: after a reset the first entity gets 200000 and
	// the second 200001.
	pxEntity->Guid = NextGameCreatedGuid++;
}

u32 Kelvo_Entity_System::GetCreatedByGameGuid() { return NextGameCreatedGuid++; }

void Kelvo_Entity_System::RegisterGameCreatedGuid(u32 uGuid)
{
	// With the counter at 200003, a loaded 200007 moves it to 200008, so new entities cannot
	// collide with loaded ones. A level GUID such as 150 is below the counter and changes nothing.
	if (uGuid >= NextGameCreatedGuid)
		NextGameCreatedGuid = uGuid + 1;
}

void Kelvo_Entity_System::RegisterClientEntity(Kelvo_Entity* pxEntity)
{
	// An entity that brings its own GUID leaves the pending one untouched for the next entity.
	if (pxEntity->Guid != Kelvo_Entity::NO_GUID)
		return;
	// The pending GUID serves one entity only. Whoever creates a client entity this way must set
	// NextClientGuid just before, or the entity is left with 999.
	pxEntity->Guid = NextClientGuid;
	NextClientGuid = Kelvo_Entity::NO_GUID;
}

void Kelvo_Entity_System::Update()
{
	// Due static messages go out first, so their receivers have reacted before they are updated in
	// this frame.
	Kelvo_StaticMessage_System::Update();
	s_iNumServerEntitiesUpdating = 0;
	Kelvo_Profiling_System::Platform_RegisterLabel(PROFILE_SLOT_UPDATES, "Entity Updates");
	Kelvo_Profiling_System::Platform_StartProfile(PROFILE_SLOT_UPDATES);
	Update(Kelvo_Entity_Client::s_xUpdateableList, Kelvo_Entity_Server::s_xUpdateableList);
	// Flushed after both walks, so pointers to entities marked during the updates stay valid until
	// the walks are over.
	FlushDestroyList();
	Kelvo_Profiling_System::Platform_StopProfile(PROFILE_SLOT_UPDATES);
}

void Kelvo_Entity_System::Update(Kelvo_Classified_List<Kelvo_Entity_Client>& rxClients,
								 Kelvo_Classified_List<Kelvo_Entity_Server>& rxServers)
{
	// The handler is set only where a server runs on this machine; elsewhere the client entities
	// alone are updated.
	if (Kelvo_Network::s_pfnProject_ServerMessageHandler)
	{
		ForEachLive(rxServers, [](Kelvo_Entity_Server& rxEntity) {
			rxEntity.Update();
			++s_iNumServerEntitiesUpdating;
		});
	}
	ForEachLive(rxClients, [](Kelvo_Entity_Client& rxEntity) { rxEntity.Update(); });
}

void Kelvo_Entity_System::GetClientUpdates(bool bFinishCycle)
{
	if (bFinishCycle)
		s_xPeriodicClientUpdateList.FinishClientUpdates();
	else
		s_xPeriodicClientUpdateList.DoSomeClientUpdates();
}

void Kelvo_Entity_System::BeginRender()
{
	// Cleared here and not in Render, so several Render calls on different lists add up to one
	// count for the frame.
	s_iNumRenderableEntities = 0;
	Kelvo_Profiling_System::Platform_RegisterLabel(PROFILE_SLOT_RENDER, "Entity Render");
	Kelvo_Profiling_System::Platform_StartProfile(PROFILE_SLOT_RENDER);
	Kelvo_SortedRender::Start();
}

void Kelvo_Entity_System::Render(Kelvo_Classified_List<Kelvo_Entity_Renderable>& rxList)
{
	ForEachLive(rxList, [](Kelvo_Entity_Renderable& rxEntity) {
		rxEntity.Render();
		++s_iNumRenderableEntities;
	});
}

void Kelvo_Entity_System::FindEntityInLOS(const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput)
{
	if (!pxInput || !pxOutput)
		return;
	const u32 uIgnore = pxInput->m_uEntityToIgnore;
	if (Kelvo_Network::s_pfnProject_ClientMessageHandler)
	{
		// The result of LOSTest is not used to stop the walk: a later entity may be hit nearer,
		// and the output gathers the nearest hit over the whole walk.
		ForEachLive(Kelvo_Entity_Renderable::s_xList.GetClassifiedList(), [=](Kelvo_Entity_Renderable& rxEntity) {
			if (rxEntity.GetGuid() != uIgnore)
				rxEntity.LOSTest(pxInput, pxOutput);
		});
		return;
	}
	// This registry is walked in hash order, which does not matter as the nearest hit is wanted
	// whatever the order.
	for (Kelvo_Hashed_List_It<Kelvo_ServerEntity_PhysicalObject> xIt(Kelvo_ServerEntity_PhysicalObject::s_xList);
		 !xIt.Done(); xIt.Next())
	{
		Kelvo_ServerEntity_PhysicalObject* pxEntity = xIt.GetCurrent();
		if (!pxEntity->IsReadyToBeDestroyed() && pxEntity->GetGuid() != uIgnore)
			pxEntity->LOSTest(pxInput, pxOutput);
	}
}

void Kelvo_Entity_System::AddToDestroyList(Kelvo_Entity* pxEntity)
{
	// The list takes 16 entities. A 17th is not stored, but its own destroyed mark is enough for
	// the scan that the overflow flag asks for.
	if (g_uDestroyListLen < DESTROY_LIST_SIZE)
		g_apxDestroyList[g_uDestroyListLen++] = pxEntity;
	else
		g_bExceededMaxListLen = true;
}

// Also during a flush: the flush deletes from the end, so the entries before it are still to go, and
// an entity that another's destructor deletes must leave them or the flush deletes it again. After an
// overflow the list is not used, but its entries still must not outlive their entities.
void Kelvo_Entity_System::RemoveFromDestroyList(Kelvo_Entity* pxEntity)
{
	for (u32 i = 0; i < g_uDestroyListLen; ++i)
	{
		if (g_apxDestroyList[i] == pxEntity)
		{
			// The last entry fills the gap, so the order is not kept: removing A from A, B, C
			// leaves C, B. If the entity is the last entry, only the length shrinks.
			g_apxDestroyList[i] = g_apxDestroyList[--g_uDestroyListLen];
			return;
		}
	}
}

namespace
{
// Deletes every entity of a registry that is marked destroyed, in ascending classification.
template <class T> void DeleteMarked(Kelvo_Classified_List<T>& rxList)
{
	for (Kelvo_Classified_List_It<T> xIt(rxList); !xIt.Done(); xIt.Next())
	{
		if (xIt.GetCurrent()->IsReadyToBeDestroyed())
			delete xIt.GetCurrent();
	}
}
} // namespace

// Entities marked destroyed by a destructor during the flush join the list and go in the same flush.
void Kelvo_Entity_System::FlushDestroyList()
{
	g_bFlushingDestroyList = true;
	// After an overflow the list knows only some of the marked entities, so the registries are
	// searched for the marks themselves.
	if (g_bExceededMaxListLen)
	{
		g_bExceededMaxListLen = false;
		DeleteMarked(Kelvo_Entity_Server::s_xList.GetClassifiedList());
		DeleteMarked(Kelvo_Entity_Client::s_xList.GetClassifiedList());
	}
	else
	{
		while (g_uDestroyListLen != 0)
			delete g_apxDestroyList[--g_uDestroyListLen];
	}
	g_uDestroyListLen = 0;
	g_bFlushingDestroyList = false;
}
