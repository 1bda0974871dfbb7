// Routing of Kelvo_Network: Send by destination code or server entity GUID, Forward and
// SendToSpecificMachine.
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Kelvo_Tracking_Handle_List.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Network/Kelvo_Network_MessageBuffer_Manager.h"

namespace
{
// The value equals NO_GUID, so a message whose From is NO_GUID passes nobody over in
// RouteToClientsExceptSendersMachine.
constexpr u32 NO_MACHINE_SKIPPED = Kelvo_Network::NO_GUID;
}

// With bDestroyMsg false the message stays with the caller, except on routes that end in
// SendToLocalClientHandler, which give it back whatever the flag says.
void Kelvo_Network::Send(Kelvo_Message* pxMsg, bool bDestroyMsg, bool bStamp)
{
	if (!pxMsg)
		return;
	if (bStamp)
		pxMsg->SentTime = Kelvo_Timers::s_fServerAbsoluteTime;
	const bool bAlreadyReleased = Route(pxMsg);
	// The nested send has already returned the message to the pool when Route answers true;
	// destroying it again would release it twice.
	if (!bAlreadyReleased && bDestroyMsg)
		DestroyMessage(pxMsg);
}

// Delivers the message by its destination; true when a nested send has already given it back.
bool Kelvo_Network::Route(Kelvo_Message* pxMsg)
{
	switch (pxMsg->To)
	{
	case TO_SERVER:
		if (s_bServer)
			ServerMessageHandler(pxMsg);
		else
			AddToServerBuffer(pxMsg);
		return false;
	case TO_CLIENT_HANDLER:
		ClientMessageHandler(pxMsg);
		return false;
	case TO_CLIENT_ENTITY:
		if (s_pfnProject_ClientMessageHandler)
			Kelvo_Entity_System::DeliverMessageToClientEntity(pxMsg);
		if (s_bServer)
			AddToRemoteMachines(pxMsg, NO_MACHINE_SKIPPED);
		return false;
	case TO_PLAYER_IN_FROM:
		return RouteToPlayerInFrom(pxMsg);
	case TO_PLAYER_ENTITY:
		// To takes the player's GUID from From before delivery, as RouteToPlayerInFrom does for a
		// player on this machine.
		pxMsg->To = pxMsg->From;
		Kelvo_Entity_System::DeliverMessageToPlayerEntity(pxMsg);
		return false;
	case TO_ALL_PLAYERS:
	case TO_OTHER_PLAYERS:
		if (pxMsg->To == TO_ALL_PLAYERS)
			Kelvo_Entity_System::DeliverMessageToAllPlayers(pxMsg);
		else
			Kelvo_Entity_System::DeliverMessageToOtherPlayers(pxMsg);
		if (s_bServer)
			AddToRemoteMachines(pxMsg, NO_MACHINE_SKIPPED);
		return false;
	case TO_SERVER_AND_ALL_CLIENTS:
		pxMsg->To = TO_SERVER;
		// The server handler must run before RouteToAllClients, which rewrites To and may give the
		// message back.
		ServerMessageHandler(pxMsg);
		return RouteToAllClients(pxMsg);
	case TO_ALL_CLIENTS:
		return RouteToAllClients(pxMsg);
	case TO_REMOTE_CLIENTS:
		// Rewritten before queueing, so the buffered message carries the client handler's code;
		// this machine's own handler is not called.
		pxMsg->To = TO_CLIENT_HANDLER;
		AddToRemoteMachines(pxMsg, NO_MACHINE_SKIPPED);
		return false;
	case TO_CLIENTS_EXCEPT_SENDERS_MACHINE:
		return RouteToClientsExceptSendersMachine(pxMsg);
	case TO_SENDERS_MACHINE:
		return RouteToSendersMachine(pxMsg);
	// Any other value of To is taken as a server entity's GUID, which a client passes on to the
	// server.
	default:
		if (s_bServer)
			Kelvo_Entity_System::DeliverMessageToServerEntity(pxMsg);
		else
			AddToServerBuffer(pxMsg);
		return false;
	}
}

bool Kelvo_Network::RouteToPlayerInFrom(Kelvo_Message* pxMsg)
{
	// A client leaves To as it is, so the server receives the same code and can look the player up
	// itself.
	if (!s_bServer)
	{
		AddToServerBuffer(pxMsg);
		return false;
	}
	// Machine 0 is this one and a positive number is a remote one; a negative result means no
	// machine holds the player, and the message is dropped silently.
	const s32 iMachine = FindMachineHoldingPlayer(pxMsg->From);
	if (iMachine == 0)
	{
		pxMsg->To = pxMsg->From;
		Kelvo_Entity_System::DeliverMessageToPlayerEntity(pxMsg);
	}
	else if (iMachine > 0)
	{
		// Route's case for this code reads the player from From again, so From must stay intact.
		pxMsg->To = TO_PLAYER_ENTITY;
		AddToMachineBuffer(pxMsg, iMachine);
	}
	return false;
}

bool Kelvo_Network::RouteToAllClients(Kelvo_Message* pxMsg)
{
	pxMsg->To = TO_CLIENT_HANDLER;
	// Remote copies are queued first, because the local send gives the message back. Without a
	// client message handler the result is false and Send still decides its fate.
	AddToRemoteMachines(pxMsg, NO_MACHINE_SKIPPED);
	return s_pfnProject_ClientMessageHandler && SendToLocalClientHandler(pxMsg);
}

bool Kelvo_Network::RouteToClientsExceptSendersMachine(Kelvo_Message* pxMsg)
{
	pxMsg->To = TO_CLIENT_HANDLER;
	AddToRemoteMachines(pxMsg, pxMsg->From);
	// Machine 0 is this machine. Without a status table the sender counts as remote, so the local
	// handler still gets the message.
	const bool bSenderIsLocal = s_pxClientMachineStatus && s_pxClientMachineStatus[0].HoldsPlayer(pxMsg->From);
	return s_pfnProject_ClientMessageHandler && !bSenderIsLocal && SendToLocalClientHandler(pxMsg);
}

bool Kelvo_Network::RouteToSendersMachine(Kelvo_Message* pxMsg)
{
	pxMsg->To = TO_CLIENT_HANDLER;
	const s32 iMachine = FindMachineHoldingPlayer(pxMsg->From);
	if (iMachine == 0)
		return SendToLocalClientHandler(pxMsg);
	if (iMachine > 0)
		AddToMachineBuffer(pxMsg, iMachine);
	else
		ReportUnknownMachine(pxMsg->From);
	return false;
}

// The nested send: delivered to this machine's client handler and always given back to the pool.
bool Kelvo_Network::SendToLocalClientHandler(Kelvo_Message* pxMsg)
{
	pxMsg->To = TO_CLIENT_HANDLER;
	// The nested Route goes straight to ClientMessageHandler and answers false, so the recursion
	// is one level deep and this Send destroys the message. It is not stamped again, which keeps
	// the outer send's time.
	Send(pxMsg, true, false);
	return true;
}

// At most once every five minutes, and not in the first five after start.
void Kelvo_Network::ReportUnknownMachine(u32 uFrom)
{
	// The comparison is inclusive: after a report at 600000 ms, with five minutes being 300000 ms,
	// 900000 is still silent and 900001 reports.
	if (Kelvo_Timers::s_uMilliSecondsSinceStart <= s_uTimeOfLastMachineReport + MACHINE_REPORT_INTERVAL_MS)
		return;
	s_uTimeOfLastMachineReport = Kelvo_Timers::s_uMilliSecondsSinceStart;
	Kelvo_CommandConsole::Printf("client machine with Guid %d does not exist. Known machines (%d) have players:-",
								 int(uFrom), int(s_uNumberOfMachines));
	for (int i = s_pxClientMachineHandleList->GetNumberInUse(); i-- > 0;)
	{
		const int iMachine = s_pxClientMachineHandleList->GetInUse(i);
		const Kelvo_Network_ClientMachineStatus& rxMachine = s_pxClientMachineStatus[iMachine];
		// The first GUID slot is read only when the machine has a player.
		if (rxMachine.m_uNumberOfPlayers >= 1)
			Kelvo_CommandConsole::Printf("%d: %d", iMachine, int(rxMachine.m_auPlayerGuids[0]));
	}
	Kelvo_CommandConsole::Printf("This message will not be displayed again for at least 5 minutes");
}

void Kelvo_Network::AddToMachineBuffer(const Kelvo_Message* pxMsg, s32 iMachine)
{
	// Without a buffer manager the message is dropped. The guaranteed flag picks which of the
	// machine's two buffers takes it.
	if (s_pxMsgBuffManager)
		s_pxMsgBuffManager->GetBuffer(iMachine, pxMsg->IsGuaranteed())->AddMessage(pxMsg);
}

// A client's only buffer pair is the server's (machine 0).
void Kelvo_Network::AddToServerBuffer(const Kelvo_Message* pxMsg)
{
	if (s_bExternalNetworkActive)
		AddToMachineBuffer(pxMsg, 0);
}

// Every machine in use but this one, passing over the machine whose players include uSkipHolding.
void Kelvo_Network::AddToRemoteMachines(const Kelvo_Message* pxMsg, u32 uSkipHolding)
{
	if (!s_bExternalNetworkActive || !s_pxMsgBuffManager)
		return;
	for (int i = s_pxClientMachineHandleList->GetNumberInUse(); i-- > 0;)
	{
		const int iMachine = s_pxClientMachineHandleList->GetInUse(i);
		// The no-skip value is tested first, so HoldsPlayer is not asked about it.
		if (iMachine != 0 &&
			(uSkipHolding == NO_MACHINE_SKIPPED || !s_pxClientMachineStatus[iMachine].HoldsPlayer(uSkipHolding)))
			AddToMachineBuffer(pxMsg, iMachine);
	}
}

void Kelvo_Network::Forward(const Kelvo_Message* pxMsg, u32 uTo, u32 uFrom, bool bForceUseGuaranteed)
{
	// The original is left unchanged with its owner; if no copy can be had, nothing is sent.
	Kelvo_Message* pxCopy = DuplicateMessage(pxMsg, false);
	if (!pxCopy)
		return;
	pxCopy->To = uTo;
	pxCopy->SetFlag(Kelvo_Message::FLAG_FORWARDED, true);
	if (uFrom != NO_GUID)
		pxCopy->From = uFrom;
	// This has to precede Send, since AddToMachineBuffer picks the buffer by IsGuaranteed.
	if (bForceUseGuaranteed)
		pxCopy->UseGuaranteedDelivery();
	Send(pxCopy, true, true);
}

// Takes the message over: every path with a non-null message ends in its destruction, even when no
// machine holds the player.
void Kelvo_Network::SendToSpecificMachine(Kelvo_Message* pxMsg, u32 uPlayerGuid)
{
	if (!pxMsg)
		return;
	if (uPlayerGuid == NO_GUID)
	{
		Send(pxMsg, true, true);
		return;
	}
	const s32 iMachine = GetMachineForPlayer(uPlayerGuid, false);
	if (iMachine >= 0)
	{
		// This path bypasses Send, so the time is stamped here. To is not consulted: the local
		// machine delivers to a client entity directly.
		pxMsg->SentTime = Kelvo_Timers::s_fServerAbsoluteTime;
		if (iMachine == 0)
			Kelvo_Entity_System::DeliverMessageToClientEntity(pxMsg);
		else
			AddToMachineBuffer(pxMsg, iMachine);
	}
	DestroyMessage(pxMsg);
}
