#pragma once
// The client/server message layer. Every conversation between a server entity (game logic), its
// client entity (presentation), the players and the engine's client-side services is a
// Kelvo_Message from this layer's pool of 1000 records, addressed by its To field and routed by Send.
//
// The layer is written for one server machine and client machines joined by a transport: outgoing
// buffers per machine (Kelvo_Network_MessageBuffer, packed by Kelvo_MessagePacking) and a receive
// queue drained by Update. This platform has no transport: the game starts the layer as the server
// of one machine with two local players, and every message is delivered inside Send, synchronously
// (a handler may send further messages from inside it).
//
// Destinations (To):
//   0 server, 1 this machine's client handler, 2 the client entity whose GUID is From, 3 the player
//   in From (on its machine), 4 the player entity in From, 5 all players, 6 players other than From,
//   7 server and all clients, 8 all clients, 9 remote clients only, 10 clients except the sender's
//   machine, 11 the sender's machine; above 11 the server entity with that GUID.
// A message sent with bDestroyMsg false stays with the caller, except that codes 7 and 8 (with a
// game client handler) and 10 and 11 (when delivered locally) end in a nested send that always
// returns it to the pool: callers keep a message only with codes 0-6, 9 or an entity GUID.
//
// Payloads: the caller's data (pointed at; the caller keeps it alive until delivery), or the layer's:
// the one shared 1 KB buffer while it is free and large enough, else a heap block. Main thread only.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Message;
class Kelvo_Mempool;
class Kelvo_Tracking_Handle_List;
class Kelvo_Network_MessageBuffer;
class Kelvo_Network_MessageBuffer_Manager;

// The shared payload buffer, and the message holding it (null while it is free).
extern char g_acMessageDataBuffer[];
extern void* g_pMessageData;

struct Kelvo_Network_PlayerInfo
{
	u32 m_uGuid;
};

struct Kelvo_Network_ClientMachineStatus
{
	static constexpr u32 MAX_PLAYERS = 4;

	u32 m_uMaxNumberOfPlayers;
	u32 m_uNumberOfPlayers;
	u32 m_auPlayerGuids[MAX_PLAYERS];

	bool HoldsPlayer(u32 uGuid) const;
};

// A node of the receive queue.
struct Kelvo_Message_Node
{
	Kelvo_Message* Message;
	Kelvo_Message_Node* Next;
};

class Kelvo_Network
{
public:
	typedef void (*MessageHandler)(const Kelvo_Message* pxMsg);

	static constexpr u32 NO_GUID = 999;
	static constexpr u32 FIRST_CLIENT_GUID = 1000;
	static constexpr u32 POOL_SIZE = 1000;
	static constexpr u32 SHARED_DATA_BUFFER_SIZE = 1024;
	static constexpr u32 MACHINE_REPORT_INTERVAL_MS = 300000;

	enum : u32
	{
		TO_SERVER = 0,
		TO_CLIENT_HANDLER = 1,
		TO_CLIENT_ENTITY = 2,
		TO_PLAYER_IN_FROM = 3,
		TO_PLAYER_ENTITY = 4,
		TO_ALL_PLAYERS = 5,
		TO_OTHER_PLAYERS = 6,
		TO_SERVER_AND_ALL_CLIENTS = 7,
		TO_ALL_CLIENTS = 8,
		TO_REMOTE_CLIENTS = 9,
		TO_CLIENTS_EXCEPT_SENDERS_MACHINE = 10,
		TO_SENDERS_MACHINE = 11,
		LAST_ROUTING_CODE = 11,
	};

	// Once per level start, after the engine's reset; the game passes (false, true, its two handlers,
	// 2, 2, 1, null). Shutdown comes before the next one.
	static void Initialise(bool bExternalNetwork, bool bIsServer, MessageHandler pfnServerHandler,
						   MessageHandler pfnClientHandler, u32 uNumberOfLocalPlayers, u32 uMaxPlayers,
						   u32 uMaxMachines, const char* szIPAddressToConnectTo);
	static void Shutdown();
	static void StartGame();
	// Once per in-game frame, after the input and control-map updates.
	static void Update();
	static void BeginClientToServerUpdates() {}
	static void EndClientToServerUpdates() {}
	// Once per in-game frame, before rendering: the server entities' client updates, then the buffers.
	static void EndOfFrameUpdate();
	// The next client GUID goes back to this machine's first.
	static void ResetPlayerStatus();

	// A record from the pool, or null (pool missing or used up, payload not to be had).
	static Kelvo_Message* CreateMessage(u16 usMsgID, u32 uDataSize, u16 usEntityClassification, const void* pData);
	static void DestroyMessage(Kelvo_Message* pxMsg);
	static Kelvo_Message* DuplicateMessage(const Kelvo_Message* pxMsg, bool bPointToExistingData);

	static void Send(Kelvo_Message* pxMsg, bool bDestroyMsg, bool bStamp);
	// Sends a copy (with its own payload) to uTo, marked forwarded; From becomes uFrom unless that is
	// 999. The source message is left as it is.
	static void Forward(const Kelvo_Message* pxMsg, u32 uTo, u32 uFrom, bool bForceUseGuaranteed);
	static void SendToSpecificMachine(Kelvo_Message* pxMsg, u32 uPlayerGuid);

	static u32 GetClientID();
	static u32 GetNewClientGuid(u32 uForNewClient);
	static s32 GetMachineForPlayer(u32 uPlayerGuid, bool bAllowBot);
	static f32 GetLatency();
	static bool IsExternalNetworkActive() { return s_bExternalNetworkActive; }
	static const char* GetEntityClassificationDesc(u16 usClassification);
	static bool IsInitialised() { return s_pxMessagePool != nullptr; }

	// For a transport: a message received from another machine, delivered by the next Update.
	static void QueueReceivedMessage(Kelvo_Message* pxMsg);

	// The engine's handlers, called by Send for codes 0 and 1.
	static void ServerMessageHandler(const Kelvo_Message* pxMsg);
	static void ClientMessageHandler(const Kelvo_Message* pxMsg);

	// The game's hooks.
	static bool Project_ShouldMessageBeSentToClient(const Kelvo_Message* pxMsg, u32 uPlayerGuid);
	static bool Project_ShouldMessageBeHandledOnClient(const Kelvo_Message* pxMsg);
	static bool Project_IsBotConnected(u32 uPlayerGuid);

	// The platform's transport.
	static void PlatformInitialise();
	static void PlatformShutdown();
	static void PlatformUpdate();
	static bool PlatformStartServer();
	static void PlatformStartClient(const char* szIPAddress);
	static void PlatformStopClient();
	static void PlatformStopServer();
	static void Platform_SendMessageToServer(const Kelvo_Message* pxMsg);
	static void Platform_SendMessageToClientMachine(const Kelvo_Message* pxMsg, s32 iMachine);
	static void Platform_LockMessageQueue();
	static void Platform_UnlockMessageQueue();
	static void Platform_EndOfFrame();
	static void Platform_StartGame();
	static f32 Platform_GetLatency();
	static bool Platform_ClientMessageHandler(const Kelvo_Message* pxMsg);
	static bool Platform_ServerMessageHandler(const Kelvo_Message* pxMsg);

	static bool s_bExternalNetworkActive;
	static bool s_bServer;
	static bool s_bDedicatedServer;
	static bool s_bWaitingForConnection;
	static bool s_bConnectionOkay;
	static u32 s_eReasonForDisconnection;
	// The last music request (message 113) the client took, as it came, and how many it took: the
	// request is kept whether the music acted on it or not (most track numbers name no track).
	struct MusicRequest
	{
		u32 m_uCount = 0;
		f32 m_fFadeTime = 0.0f;
		u8 m_ucTrack = 0, m_ucLooping = 0, m_ucVolume = 0;
	};
	static MusicRequest s_xLastMusicRequest;
	static bool s_bReadyForMessages;
	static bool s_bReceivedValidClientGuids;
	static bool s_bSendThisFrame;
	static f32 s_fTimeSinceLastClientUpdates;
	static u32 s_uNumberOfPlayers;
	static u32 s_uMaxNumberOfPlayers;
	static Kelvo_Network_PlayerInfo* s_pxPlayerInfo;
	static u32 s_uMaxNumberOfMachines;
	static u32 s_uNumberOfMachines;
	static Kelvo_Network_ClientMachineStatus* s_pxClientMachineStatus;
	static Kelvo_Tracking_Handle_List* s_pxClientMachineHandleList;
	static u32 s_uNextClientGuid;
	static u32 s_uInitialClientGuid;
	static u32 s_uNextGuidForNewClients;
	static MessageHandler s_pfnProject_ServerMessageHandler;
	static MessageHandler s_pfnProject_ClientMessageHandler;
	static Kelvo_Network_MessageBuffer_Manager* s_pxMsgBuffManager;
	static u32 s_uTimeOfLastMessageReceived;
	static bool s_bIsPlayingOnInternet;
	static Kelvo_Mempool* s_pxMessagePool;
	static u32 s_uTimeOfLastMachineReport;

private:
	static void InitialiseMachines(u32 uNumberOfLocalPlayers);
	static void InitialiseBuffers(const char* szIPAddressToConnectTo);
	static bool AddPlayerToMachine(s32 iMachine, u32 uGuid);
	static void ReleaseMachines();
	static void ReleaseReceiveQueue();
	static void DeliverReceiveQueue();
	static void SynchroniseWithQueuedMessages();
	static bool AllocatePayload(Kelvo_Message* pxMsg, u32 uDataSize, const void* pData);
	static void ReleasePayload(Kelvo_Message* pxMsg);
	static void ReleaseSharedDataBuffer();

	// Routing (Send), true when a nested send has already given the message back.
	static bool Route(Kelvo_Message* pxMsg);
	static bool RouteToPlayerInFrom(Kelvo_Message* pxMsg);
	static bool RouteToAllClients(Kelvo_Message* pxMsg);
	static bool RouteToClientsExceptSendersMachine(Kelvo_Message* pxMsg);
	static bool RouteToSendersMachine(Kelvo_Message* pxMsg);
	static void ReportUnknownMachine(u32 uFrom);
	static bool SendToLocalClientHandler(Kelvo_Message* pxMsg);
	// The machine handles in use, last to first, whose player list holds uGuid; -1 for none.
	static s32 FindMachineHoldingPlayer(u32 uGuid);
	static void AddToMachineBuffer(const Kelvo_Message* pxMsg, s32 iMachine);
	static void AddToServerBuffer(const Kelvo_Message* pxMsg);
	static void AddToRemoteMachines(const Kelvo_Message* pxMsg, u32 uSkipMachinesHolding);

	// Client handler cases with payloads.
	static void HandleValidClientGuid(const Kelvo_Message* pxMsg);
	static void HandlePlayerDisconnected(const Kelvo_Message* pxMsg);
	static void HandleMusicPlay(const Kelvo_Message* pxMsg);
	static void HandleSoundMixerPreset(const Kelvo_Message* pxMsg);
	static bool HandleEngineClientMessage(const Kelvo_Message* pxMsg);

	static Kelvo_Message_Node* g_pxMessageQueue;
	static Kelvo_Message_Node* g_pxMessageQueueLast;
};
