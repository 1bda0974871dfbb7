#pragma once
// The network player: the engine side of a player, known by its client GUID (the two local players
// are 1000 and 1001) and filed in the player list through which the message layer reaches players.
// The game's local player class derives from it.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity.h"

class Kelvo_Entity_Player : public virtual Kelvo_Entity
{
public:
	// GUID 999 takes the next client GUID of the message layer. With bShouldSendPlayerConnectedMsg
	// the server is told of the player (message 95).
	Kelvo_Entity_Player(u32 uForcedGUID, bool bShouldSendPlayerConnectedMsg);
	// Leaves the player list; during a walk of it the node is freed when the walk ends.
	~Kelvo_Entity_Player() override;

	virtual void Render() = 0;
	virtual void SetCamera() = 0;
	virtual void MakeCommandMessageForServer() = 0;

	// Sends message 95 (payload: this player's GUID) to the server, guaranteed.
	void SendPlayerConnectedMsg();

	static Kelvo_Hashed_List<Kelvo_Entity_Player>& GetList() { return s_xList; }

	static Kelvo_Hashed_List<Kelvo_Entity_Player> s_xList; // 4 buckets, by GUID & 3
};
