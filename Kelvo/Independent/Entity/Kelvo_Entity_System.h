#pragma once
// The entity system: the static service that owns every entity. It hands out GUIDs (999 none; below
// 200000 from level data and the players; from 200000 up made at run time), routes messages from the
// message layer to server entities, client entities and network players, updates all server and then
// all client entities once per frame in ascending classification, collects the periodic client updates
// at the end of the frame, draws the renderable entities, answers line-of-sight searches against
// entities, and deletes entities marked destroyed through a destroy list of 16 at the end of each
// entity update (an overflow makes that flush scan every entity instead, so none is lost).
//
// Walks go through the registries' iteration counters, so an entity may mark itself or others
// destroyed, and join or leave lists, from inside Update, HandleMessage, Render and LOSTest.
//
// Delivery is synchronous: a receiver reacts, and may send further messages, before the send returns.
// Deliveries through the entity system nest at most MAX_DELIVERY_DEPTH deep, so that level data whose
// static messages loop without a delay cannot recurse until the stack runs out: a delivery beyond the
// bound is refused with a line on the debugger output.
#include "Kelvo/Independent/Core/Kelvo_Classified_List.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_PeriodicClientUpdateList.h"

class Kelvo_Entity;
class Kelvo_Entity_Client;
class Kelvo_Entity_Server;
class Kelvo_Entity_Renderable;
class Kelvo_Message;
class Kelvo_LOS_InputData;
class Kelvo_LOS_OutputData;

class Kelvo_Entity_System
{
public:
	typedef bool (*DeliverHook)(const Kelvo_Message* pxMsg);
	// Makes a client entity for a message; answers it or null.
	typedef Kelvo_Entity_Client* (*MessageCreator)(const Kelvo_Message* pxMsg);

	static constexpr u32 FIRST_GAME_CREATED_GUID = 200000;
	static constexpr u32 DESTROY_LIST_SIZE = 16;
	static constexpr u32 MAX_DELIVERY_DEPTH = 32;
	static constexpr u32 PROFILE_SLOT_UPDATES = 1;
	static constexpr u32 PROFILE_SLOT_RENDER = 6;

	static void Initialise();
	// Deletes every entity, then starts the GUIDs and the client-update list over.
	static void Reset();
	// Deletes every entity; the GUID counters stay.
	static void Shutdown();
	// Every server entity's PostLoadInitialise, in ascending classification, once a level or a save
	// has been loaded.
	static void PostLoadInitialise();

	// The next game-created GUID for a server entity made with GUID 999 (the flag has no effect).
	static void RegisterServerEntity(Kelvo_Entity* pxEntity, bool bUnused);
	static u32 GetCreatedByGameGuid();
	// A loaded GUID at or above the counter moves it past the GUID.
	static void RegisterGameCreatedGuid(u32 uGuid);
	// An entity without a GUID takes NextClientGuid, which goes back to 999.
	static void RegisterClientEntity(Kelvo_Entity* pxEntity);

	// Message delivery, called by the message layer; each answers whether the message was taken care
	// of. To the server entity whose GUID is To (the game's hook first); to the client entity whose
	// GUID is From (a twin is created for it when there is none); to the network players.
	static bool DeliverMessageToServerEntity(const Kelvo_Message* pxMsg);
	static bool DeliverMessageToClientEntity(const Kelvo_Message* pxMsg);
	static bool DeliverMessageToPlayerEntity(const Kelvo_Message* pxMsg);
	static bool DeliverMessageToOtherPlayers(const Kelvo_Message* pxMsg);
	static bool DeliverMessageToAllPlayers(const Kelvo_Message* pxMsg);
	// A client entity for a message from a server entity that has no client twin yet: the game is
	// asked first, then the engine decides by the message ID (and the sender's classification).
	// True when the message is taken care of (made, or needing no client entity).
	static bool ClientCreateEntity(const Kelvo_Message* pxMsg);
	// The game's part, asked first.
	static bool Project_ClientCreateEntity(const Kelvo_Message* pxMsg);

	// The entity update of the in-game frame: the due static messages, the updateable lists, then
	// the destroy list.
	static void Update();
	// Server entities only where a server runs on this machine, then client entities.
	static void Update(Kelvo_Classified_List<Kelvo_Entity_Client>& rxClients,
					   Kelvo_Classified_List<Kelvo_Entity_Server>& rxServers);
	// At the message layer's end of frame: the rest of the client-update cycle (true) or this frame's
	// share of it (false).
	static void GetClientUpdates(bool bFinishCycle);
	static void BeginRender();
	static void Render(Kelvo_Classified_List<Kelvo_Entity_Renderable>& rxList);
	static int GetNumEntitiesUpdating() { return s_iNumServerEntitiesUpdating; }
	static int GetNumRenderableEntities() { return s_iNumRenderableEntities; }

	// Offers the ray to every renderable (where a client runs) or every server physical object
	// (elsewhere), passing over the one the input ignores; the nearest hit is in the output. Nothing
	// happens when either pointer is null.
	static void FindEntityInLOS(const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput);

	static void AddToDestroyList(Kelvo_Entity* pxEntity);
	static void RemoveFromDestroyList(Kelvo_Entity* pxEntity);
	static void FlushDestroyList();

	static u32 NextGameCreatedGuid;
	static u32 NextClientGuid;
	static Kelvo_Entity_PeriodicClientUpdateList s_xPeriodicClientUpdateList;
	static s32 s_iNumServerEntitiesUpdating;
	static s32 s_iNumRenderableEntities;
	static DeliverHook s_pfnProjectDeliverMessageToServerEntity;
	// The engine's creators by message ID: 90 the look-at trigger (sent by classification 35), 98 and
	// 99 the cutscene controller. They only make the entity; the message is handed to it here.
	static Kelvo_Entity_CreatorTable<MessageCreator> s_xClientCreatorsByMessage;

private:
	static void DestroyAllEntities();
	// The creator of the message ID, if any, then the message handed to what it made.
	static void CreateAndHandMessage(const Kelvo_Message* pxMsg);
	static void ReportEntitiesLeftBehind();
};

// The destroy list: entities marked destroyed, waiting for the flush.
extern Kelvo_Entity* g_apxDestroyList[Kelvo_Entity_System::DESTROY_LIST_SIZE];
extern u32 g_uDestroyListLen;
extern bool g_bExceededMaxListLen;
extern bool g_bFlushingDestroyList;
extern bool g_bCurrentlyDestroyingAllEntities;
