/*
 * Starts and stops the message layer, moves received messages from the transport to their
 * handlers, and hands out player GUIDs. The state is static and shared by every method; Initialise
 * builds it and Shutdown takes it down. In a frame, Update synchronises the clock with the queued
 * messages and passes them to Send, and EndOfFrameUpdate then collects the entity updates on a
 * server and flushes the outgoing buffers. The Platform functions do the transport's work, and are
 * started and stopped only when an external network is in use.
 */
#include "Kelvo/Independent/Network/Kelvo_Network.h"

#include <cstring>
#include <new>

#include "Kelvo/Independent/Core/Kelvo_Mempool.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Kelvo_Tracking_Handle_List.h"
#include "Kelvo/Independent/Debugging/Kelvo_Profiling_System.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network_MessageBuffer_Manager.h"

bool Kelvo_Network::s_bExternalNetworkActive = false;
bool Kelvo_Network::s_bServer = false;
bool Kelvo_Network::s_bDedicatedServer = false;
bool Kelvo_Network::s_bWaitingForConnection = false;
bool Kelvo_Network::s_bConnectionOkay = false;
u32 Kelvo_Network::s_eReasonForDisconnection = 0;
Kelvo_Network::MusicRequest Kelvo_Network::s_xLastMusicRequest;
bool Kelvo_Network::s_bReadyForMessages = false;
bool Kelvo_Network::s_bReceivedValidClientGuids = false;
bool Kelvo_Network::s_bSendThisFrame = false;
f32 Kelvo_Network::s_fTimeSinceLastClientUpdates = 0.0f;
u32 Kelvo_Network::s_uNumberOfPlayers = 0;
u32 Kelvo_Network::s_uMaxNumberOfPlayers = 0;
Kelvo_Network_PlayerInfo* Kelvo_Network::s_pxPlayerInfo = nullptr;
u32 Kelvo_Network::s_uMaxNumberOfMachines = 0;
u32 Kelvo_Network::s_uNumberOfMachines = 0;
Kelvo_Network_ClientMachineStatus* Kelvo_Network::s_pxClientMachineStatus = nullptr;
Kelvo_Tracking_Handle_List* Kelvo_Network::s_pxClientMachineHandleList = nullptr;
// s_uNextClientGuid is the next GUID for a request with argument 0, and s_uInitialClientGuid is
// the value ResetPlayerStatus takes it back to. s_uNextGuidForNewClients serves the other
// requests, on a server.
u32 Kelvo_Network::s_uNextClientGuid = Kelvo_Network::NO_GUID;
u32 Kelvo_Network::s_uInitialClientGuid = Kelvo_Network::NO_GUID;
u32 Kelvo_Network::s_uNextGuidForNewClients = Kelvo_Network::NO_GUID;
Kelvo_Network::MessageHandler Kelvo_Network::s_pfnProject_ServerMessageHandler = nullptr;
Kelvo_Network::MessageHandler Kelvo_Network::s_pfnProject_ClientMessageHandler = nullptr;
Kelvo_Network_MessageBuffer_Manager* Kelvo_Network::s_pxMsgBuffManager = nullptr;
u32 Kelvo_Network::s_uTimeOfLastMessageReceived = 0;
bool Kelvo_Network::s_bIsPlayingOnInternet = false;
// Non-null while the layer is running; Initialise, Update, GetMachineForPlayer and GetLatency test
// it for that.
Kelvo_Mempool* Kelvo_Network::s_pxMessagePool = nullptr;
u32 Kelvo_Network::s_uTimeOfLastMachineReport = 0;
// Head and tail of the queue of received messages, oldest first; both are null when it is empty.
Kelvo_Message_Node* Kelvo_Network::g_pxMessageQueue = nullptr;
Kelvo_Message_Node* Kelvo_Network::g_pxMessageQueueLast = nullptr;

namespace
{
constexpr u32 PROFILE_SLOT = 8;
constexpr f32 CLIENT_UPDATE_TIME_AT_START = 0.1f;
} // namespace

bool Kelvo_Network_ClientMachineStatus::HoldsPlayer(u32 uGuid) const
{
	for (u32 i = 0; i < m_uNumberOfPlayers; ++i)
	{
		if (m_auPlayerGuids[i] == uGuid)
			return true;
	}
	return false;
}

void Kelvo_Network::Initialise(bool bExternalNetwork, bool bIsServer, MessageHandler pfnServerHandler,
							   MessageHandler pfnClientHandler, u32 uNumberOfLocalPlayers, u32 uMaxPlayers,
							   u32 uMaxMachines, const char* szIPAddressToConnectTo)
{
	if (s_pxMessagePool)
		Shutdown(); // a second start without a shutdown must not leak the first
	s_bSendThisFrame = s_bReadyForMessages = s_bReceivedValidClientGuids = false;
	g_pxMessageQueue = g_pxMessageQueueLast = nullptr;
	s_uNumberOfMachines = 0;
	s_eReasonForDisconnection = 0;
	s_fTimeSinceLastClientUpdates = 0.0f;
	s_uNumberOfPlayers = uNumberOfLocalPlayers;
	// A client starts without GUIDs and has to be given its range by the server, which StartGame
	// waits for.
	s_uNextClientGuid = s_uInitialClientGuid = bIsServer ? FIRST_CLIENT_GUID : NO_GUID;
	// The GUIDs just below this one belong to the local players: with two of them, new clients
	// start at FIRST_CLIENT_GUID + 2.
	s_uNextGuidForNewClients = bIsServer ? FIRST_CLIENT_GUID + uNumberOfLocalPlayers : NO_GUID;
	s_bExternalNetworkActive = bExternalNetwork;
	s_bServer = bIsServer;
	s_bDedicatedServer = uNumberOfLocalPlayers == 0;
	// This machine takes a slot as well. A machine without local players gets one extra for
	// itself, so a maximum of 4 gives 5 slots, and a maximum of 0 counts as 1 and gives 2.
	s_uMaxNumberOfMachines = !bExternalNetwork ? 1 : (uMaxMachines ? uMaxMachines : 1) + (s_bDedicatedServer ? 1 : 0);
	s_uMaxNumberOfPlayers = uNumberOfLocalPlayers > uMaxPlayers ? uNumberOfLocalPlayers : uMaxPlayers;
	s_pxPlayerInfo = new Kelvo_Network_PlayerInfo[s_uMaxNumberOfPlayers ? s_uMaxNumberOfPlayers : 1]();
	s_pxMessagePool = new Kelvo_Mempool(sizeof(Kelvo_Message), POOL_SIZE);
	// Needs s_bServer and both maximum counts, which are set above, and fills the s_pxPlayerInfo
	// array just made.
	InitialiseMachines(uNumberOfLocalPlayers);
	s_pfnProject_ServerMessageHandler = pfnServerHandler;
	s_pfnProject_ClientMessageHandler = pfnClientHandler;
	if (bExternalNetwork)
		InitialiseBuffers(szIPAddressToConnectTo);
	if (bIsServer)
	{
		s_bWaitingForConnection = false;
		s_bConnectionOkay = true;
	}
}

// The machine tables with every handle free, then machine 0 (this one) with the local players.
void Kelvo_Network::InitialiseMachines(u32 uNumberOfLocalPlayers)
{
	s_pxClientMachineStatus = new Kelvo_Network_ClientMachineStatus[s_uMaxNumberOfMachines]();
	s_pxClientMachineHandleList = new Kelvo_Tracking_Handle_List(int(s_uMaxNumberOfMachines));
	const int iThisMachine = s_pxClientMachineHandleList->GetHandle();
	s_pxClientMachineStatus[iThisMachine].m_uMaxNumberOfPlayers = uNumberOfLocalPlayers;
	s_pxClientMachineStatus[iThisMachine].m_uNumberOfPlayers = 0;
	++s_uNumberOfMachines;
	// A client has no GUIDs to enter yet, so its machine starts with an empty player list.
	if (!s_bServer)
		return;
	for (u32 u = 0; u < uNumberOfLocalPlayers; ++u)
	{
		// A player that AddPlayerToMachine refuses gets no GUID in s_pxPlayerInfo. The index stays
		// in bounds because the array has at least as many entries as there are local players.
		if (AddPlayerToMachine(iThisMachine, FIRST_CLIENT_GUID + u))
			s_pxPlayerInfo[u].m_uGuid = FIRST_CLIENT_GUID + u;
	}
}

bool Kelvo_Network::AddPlayerToMachine(s32 iMachine, u32 uGuid)
{
	Kelvo_Network_ClientMachineStatus& rxMachine = s_pxClientMachineStatus[iMachine];
	// The list has room for four players whatever the machine's maximum says.
	if (rxMachine.m_uNumberOfPlayers >= rxMachine.m_uMaxNumberOfPlayers ||
		rxMachine.m_uNumberOfPlayers >= Kelvo_Network_ClientMachineStatus::MAX_PLAYERS)
	{
		Kelvo_CommandConsole::Printf(" ERROR: cannot add player %d to machine: too many players (%d) ", int(uGuid),
									 int(rxMachine.m_uNumberOfPlayers));
		return false;
	}
	rxMachine.m_auPlayerGuids[rxMachine.m_uNumberOfPlayers++] = uGuid;
	return true;
}

void Kelvo_Network::InitialiseBuffers(const char* szIPAddressToConnectTo)
{
	// A server asks for room for each possible machine; a client talks to the server alone and
	// needs one.
	s_pxMsgBuffManager = new Kelvo_Network_MessageBuffer_Manager(s_bServer ? int(s_uMaxNumberOfMachines) : 1);
	PlatformInitialise();
	if (s_bServer)
	{
		PlatformStartServer();
		return;
	}
	// Set before PlatformStartClient, so that a change the platform code makes to these flags is
	// not overwritten.
	s_bConnectionOkay = false;
	s_bWaitingForConnection = true;
	PlatformStartClient(szIPAddressToConnectTo);
}

void Kelvo_Network::Shutdown()
{
	s_bReadyForMessages = s_bSendThisFrame = false;
	s_fTimeSinceLastClientUpdates = 0.0f;
	// The flush comes first, while the transport can still send. s_bExternalNetworkActive stays
	// set afterwards, so it is the null manager that keeps a second Shutdown from stopping the
	// transport again.
	if (s_bExternalNetworkActive && s_pxMsgBuffManager)
	{
		s_pxMsgBuffManager->FlushAll();
		s_bServer ? PlatformStopServer() : PlatformStopClient();
		PlatformShutdown();
	}
	// Must come before the pool is deleted, since the queued messages are given back through
	// DestroyMessage.
	ReleaseReceiveQueue();
	delete s_pxMsgBuffManager;
	s_pxMsgBuffManager = nullptr;
	ReleaseMachines();
	delete s_pxMessagePool;
	s_pxMessagePool = nullptr;
	s_pfnProject_ServerMessageHandler = s_pfnProject_ClientMessageHandler = nullptr;
	ReleaseSharedDataBuffer();
}

void Kelvo_Network::ReleaseMachines()
{
	delete[] s_pxPlayerInfo;
	s_pxPlayerInfo = nullptr;
	delete[] s_pxClientMachineStatus;
	s_pxClientMachineStatus = nullptr;
	delete s_pxClientMachineHandleList;
	s_pxClientMachineHandleList = nullptr;
}

void Kelvo_Network::ReleaseReceiveQueue()
{
	while (Kelvo_Message_Node* pxNode = g_pxMessageQueue)
	{
		g_pxMessageQueue = pxNode->Next;
		DestroyMessage(pxNode->Message);
		delete pxNode;
	}
	g_pxMessageQueueLast = nullptr;
}

void Kelvo_Network::StartGame()
{
	s_bSendThisFrame = true;
	s_fTimeSinceLastClientUpdates = CLIENT_UPDATE_TIME_AT_START;
	// A client waits for its GUID range from the server. Only a transport can bring it: without one
	// the wait would never end.
	while (!s_bServer && s_bExternalNetworkActive && !s_bReceivedValidClientGuids)
	{
		// Update brings in and delivers what the transport has received, and the timer call keeps
		// the clock running while this loop blocks.
		Update();
		Kelvo_Timers::HandlePrimaryTimer();
	}
	s_bReadyForMessages = true;
	Platform_StartGame();
}

// The next GetNewClientGuid(0) starts again from the first GUID. s_uNextGuidForNewClients is not
// taken back.
void Kelvo_Network::ResetPlayerStatus() { s_uNextClientGuid = s_uInitialClientGuid; }

void Kelvo_Network::Update()
{
	if (!s_pxMessagePool)
		return;
	Kelvo_Profiling_System::Platform_RegisterLabel(PROFILE_SLOT, "Network Messages");
	Kelvo_Profiling_System::Platform_StartProfile(PROFILE_SLOT);
	// Asks the next EndOfFrameUpdate for a full send; that call clears it again.
	s_bSendThisFrame = true;
	if (s_bExternalNetworkActive)
	{
		PlatformUpdate();
		// The lock is held through both the clock update and the delivery, so handlers reached
		// from Send run while it is held.
		Platform_LockMessageQueue();
		// Has to precede delivery, which empties the queue and hands the messages away, and so
		// lets handlers run with the updated clock.
		SynchroniseWithQueuedMessages();
		// Noted now because the queue is empty after delivery.
		const bool bDelivered = g_pxMessageQueue != nullptr;
		DeliverReceiveQueue();
		Platform_UnlockMessageQueue();
		if (bDelivered)
			s_uTimeOfLastMessageReceived = Kelvo_Timers::s_uMilliSecondsSinceStart;
	}
	Kelvo_Profiling_System::Platform_StopProfile(PROFILE_SLOT);
}

// A machine that is not the server takes the server's time from the earliest message queued (once
// synchronised, from the unguaranteed ones only).
void Kelvo_Network::SynchroniseWithQueuedMessages()
{
	// A server is recognised by its message handler here, not by s_bServer; it keeps its own time.
	if (s_pfnProject_ServerMessageHandler || !g_pxMessageQueue)
		return;
	const bool bSkipGuaranteed = Kelvo_Timers::HasServerAbsoluteTimeBeenSynchronised();
	// A start value above any expected time, which also shows that no message qualified. With a
	// guaranteed message sent at 12.5 and an unguaranteed one at 12.7, the first synchronisation
	// uses 12.5 and later ones 12.7.
	f32 fEarliest = 1e30f;
	for (const Kelvo_Message_Node* pxNode = g_pxMessageQueue; pxNode; pxNode = pxNode->Next)
	{
		if (!(bSkipGuaranteed && pxNode->Message->IsGuaranteed()) && pxNode->Message->SentTime < fEarliest)
			fEarliest = pxNode->Message->SentTime;
	}
	if (fEarliest < 1e30f)
		Kelvo_Timers::UpdateServerAbsoluteTime(fEarliest, Platform_GetLatency(), false);
}

void Kelvo_Network::DeliverReceiveQueue()
{
	while (Kelvo_Message_Node* pxNode = g_pxMessageQueue)
	{
		g_pxMessageQueue = pxNode->Next;
		Kelvo_Message* pxMsg = pxNode->Message;
		delete pxNode;
		// The message is handed on to Send and not destroyed here, unlike in ReleaseReceiveQueue.
		Send(pxMsg, true, false);
	}
	g_pxMessageQueueLast = nullptr;
}

// Appends at the tail, so messages are delivered in the order they were queued. From here the
// queue holds the message until it is delivered or released. No lock is taken here.
void Kelvo_Network::QueueReceivedMessage(Kelvo_Message* pxMsg)
{
	Kelvo_Message_Node* pxNode = new Kelvo_Message_Node{pxMsg, nullptr};
	if (g_pxMessageQueueLast)
		g_pxMessageQueueLast->Next = pxNode;
	else
		g_pxMessageQueue = pxNode;
	g_pxMessageQueueLast = pxNode;
}

void Kelvo_Network::EndOfFrameUpdate()
{
	Kelvo_Profiling_System::Platform_StartProfile(PROFILE_SLOT);
	if (s_bSendThisFrame)
	{
		s_fTimeSinceLastClientUpdates = 0.0f;
		// Client updates are collected before the flush, so that whatever they add to the buffers
		// leaves in the same frame.
		if (s_bServer)
			Kelvo_Entity_System::GetClientUpdates(true);
		if (s_bExternalNetworkActive && s_pxMsgBuffManager)
			s_pxMsgBuffManager->FlushAll();
		s_bSendThisFrame = false;
	}
	else if (s_bServer)
	{
		Kelvo_Entity_System::GetClientUpdates(false);
	}
	Platform_EndOfFrame();
	Kelvo_Profiling_System::Platform_StopProfile(PROFILE_SLOT);
}

u32 Kelvo_Network::GetClientID() { return s_bDedicatedServer ? NO_GUID : s_uInitialClientGuid; }

// Draws from one of two counters and, on a server, pushes the other past the GUID just given, so
// that the two do not give out the same one. With the counters at 10 and 12, a call for a new
// client returns 12 and moves both to 13; a call with 0 then returns 13.
u32 Kelvo_Network::GetNewClientGuid(u32 uForNewClient)
{
	if (uForNewClient == 0)
	{
		const u32 uGuid = s_uNextClientGuid++;
		if (s_pfnProject_ServerMessageHandler && s_uNextGuidForNewClients < uGuid + 1)
			s_uNextGuidForNewClients = uGuid + 1;
		return uGuid;
	}
	// Without a server handler this machine may not number new clients, and neither counter moves.
	if (!s_pfnProject_ServerMessageHandler)
		return NO_GUID;
	const u32 uGuid = s_uNextGuidForNewClients++;
	if (s_uNextClientGuid < uGuid + 1)
		s_uNextClientGuid = uGuid + 1;
	return uGuid;
}

// Gives an answer on a running server and -1 elsewhere, also for a player no machine holds.
s32 Kelvo_Network::GetMachineForPlayer(u32 uPlayerGuid, bool bAllowBot)
{
	if (!s_pxMessagePool || !s_pfnProject_ServerMessageHandler)
		return -1;
	const s32 iMachine = FindMachineHoldingPlayer(uPlayerGuid);
	if (iMachine >= 0)
		return iMachine;
	// A connected bot is in no machine's list and counts as being on machine 0, this one.
	return bAllowBot && Project_IsBotConnected(uPlayerGuid) ? 0 : -1;
}

s32 Kelvo_Network::FindMachineHoldingPlayer(u32 uGuid)
{
	if (!s_pxClientMachineHandleList)
		return -1;
	// Goes through the handles in use, so the status entries of free slots are never looked at.
	for (int i = s_pxClientMachineHandleList->GetNumberInUse(); i-- > 0;)
	{
		const int iMachine = s_pxClientMachineHandleList->GetInUse(i);
		if (s_pxClientMachineStatus[iMachine].HoldsPlayer(uGuid))
			return iMachine;
	}
	return -1;
}

f32 Kelvo_Network::GetLatency() { return s_pxMessagePool ? Platform_GetLatency() : 0.0f; }

const char* Kelvo_Network::GetEntityClassificationDesc(u16 usClassification)
{
	// Five digits for the largest value, 65535, and the terminator. The buffer is shared, so the
	// next call overwrites the text returned before.
	static char s_acDesc[6];
	Kelvo_PrintfToBfr(s_acDesc, "%u", sizeof(s_acDesc), true, u32(usClassification));
	return s_acDesc;
}
