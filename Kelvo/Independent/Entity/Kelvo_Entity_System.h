#pragma once
// The entity system: owns every server and client entity, pairs them by GUID, updates them by
// classification and destroys what was marked at the end of the update.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Message;
class Kelvo_LOS_InputData;
class Kelvo_LOS_OutputData;

class Kelvo_Entity_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();

	// Offers the ray to every server entity but the one the input ignores; each entity hit nearer than
	// the output's distance takes the record and writes its GUID into m_uHitEntity. Nothing happens
	// when either pointer is null.
	static void FindEntityInLOS(const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput);

	static u32 s_uNextGameGUID;	  // next GUID for an entity made at run time (from 200000)
	static u32 s_uNextClientGUID; // next client-only GUID (999 = none yet)
	static bool s_bCutsceneGUIDRange;

	// Message delivery for the message layer. Each answers whether the message was delivered.
	// To the server entity whose GUID is the message's To (false without a game server handler).
	static bool DeliverMessageToServerEntity(const Kelvo_Message* pxMsg);
	// To the client entity whose GUID is the message's From, created from the message when there is
	// none; true without delivering when the game does not want it handled on this client.
	static bool DeliverMessageToClientEntity(const Kelvo_Message* pxMsg);
	// To the network player whose GUID is the message's To (players marked destroyed are passed over).
	static bool DeliverMessageToPlayerEntity(const Kelvo_Message* pxMsg);
	// To every network player, or to every one but the sender (From). Players leaving during the walk
	// are freed after it.
	static bool DeliverMessageToAllPlayers(const Kelvo_Message* pxMsg);
	static bool DeliverMessageToOtherPlayers(const Kelvo_Message* pxMsg);
	// The end-of-frame pass in which server entities send their client updates: a share of the
	// periodic list, or all of it with bAll, then the constant list.
	static void GetClientUpdates(bool bAll);
};
