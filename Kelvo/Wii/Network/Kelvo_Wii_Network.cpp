// The message layer's platform half. There is no network transport on this platform: the layer runs
// as the server of a single machine, nothing arrives in the receive queue and the remote paths go
// only to an attached transport, of which there is none.
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Wii/Network/Kelvo_Wii_Network_Transport.h"

Kelvo_Wii_Network_Transport* Kelvo_Wii_Network_Transport::s_pxAttached = nullptr;

void Kelvo_Network::PlatformInitialise() {}
void Kelvo_Network::PlatformShutdown() {}
void Kelvo_Network::PlatformUpdate() {}
bool Kelvo_Network::PlatformStartServer() { return true; }
void Kelvo_Network::PlatformStartClient(const char*) {}
void Kelvo_Network::PlatformStopClient() {}
void Kelvo_Network::PlatformStopServer() {}
void Kelvo_Network::Platform_LockMessageQueue() {}
void Kelvo_Network::Platform_UnlockMessageQueue() {}
void Kelvo_Network::Platform_EndOfFrame() {}
void Kelvo_Network::Platform_StartGame() {}
f32 Kelvo_Network::Platform_GetLatency() { return 0.0f; }
bool Kelvo_Network::Platform_ClientMessageHandler(const Kelvo_Message*) { return false; }
bool Kelvo_Network::Platform_ServerMessageHandler(const Kelvo_Message*) { return false; }

void Kelvo_Network::Platform_SendMessageToServer(const Kelvo_Message* pxMsg)
{
	if (Kelvo_Wii_Network_Transport::s_pxAttached)
		Kelvo_Wii_Network_Transport::s_pxAttached->SendMessageToServer(pxMsg);
}

void Kelvo_Network::Platform_SendMessageToClientMachine(const Kelvo_Message* pxMsg, s32 iMachine)
{
	if (Kelvo_Wii_Network_Transport::s_pxAttached)
		Kelvo_Wii_Network_Transport::s_pxAttached->SendMessageToClientMachine(pxMsg, iMachine);
}
