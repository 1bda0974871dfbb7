#pragma once
// The client glass entity: panes that shatter, made on the clients from the glass creation message
// (105) through the game's hook. This game supplies no glass, so the message creates nothing.
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"

class Kelvo_ClientEntity_Glass : public Kelvo_Entity_Client
{
public:
	// Asks the game for a glass entity and hands it the message when one is made.
	static void Create(const Kelvo_Message* pxMsg);
	// The game's hook: none in this game.
	static Kelvo_ClientEntity_Glass* Project_Create(const Kelvo_Message* pxMsg);
};
