#pragma once
// The game's entity-system hooks. Meta GUIDs name a role rather than an entity: 2010 to 2013 a
// playable character (its player and its companion), 2020 to 2023 the same characters only as a
// player plays them, 2030 every companion, 2040 every member of the mob. Messages, teleports and
// attraction pulses may be addressed to them; each hook answers true when it has dealt with the GUID,
// and the engine then does nothing more (on false it treats the GUID as an ordinary one).
//
// The game's client entities made from messages: by the sender's classification for client updates
// (90), by the message ID for the other creation messages (108, the advanced light). Rows are filled
// where each client class is defined.
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"

class Kelvo_Quat;
class Kelvo_ServerEntity_PhysicalObject;
class Kelvo_ServerNode_GamesceneAttractor;
class Kelvo_Vector_3;

class Vand_Entity_System
{
public:
	// Installed by the game's start-up in the engine's three hooks.
	static bool DeliverMessageToMetaGUID(const Kelvo_Message* pxMsg);
	static bool TeleportServerEntity(u32 uGuid, const Kelvo_Vector_3& xPosition, const Kelvo_Quat& xOrientation);
	static bool SendAttractionPulseToMetaGUID(u32 uGuid, const Kelvo_ServerNode_GamesceneAttractor* pxAttractor);
	// Message 63 to a living entity, when the attractor's range (its target condition 0) reaches it.
	static void AttractServerEntity(const Kelvo_ServerEntity_PhysicalObject* pxEntity,
									const Kelvo_ServerNode_GamesceneAttractor* pxAttractor);

	// Each creator makes its client class (taking the pending client GUID), hands it the message and
	// sets it up.
	static Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator> s_xClientCreatorsFromUpdate;
	static Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator> s_xClientCreatorsByMessage;
};

// The client entity for a client update (90) from a server entity without a twin, by the sender's
// classification: its creator, or a creation request (93) for the advanced lights (17 and 19), or
// nothing for the classes that have no client entity. True whenever a row applies.
bool HandleClientEntityCreationFromUpdate(const Kelvo_Message* pxMsg);
