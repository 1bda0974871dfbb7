#pragma once
// The client update (message 90) of the game's physical objects: the engine's physical-object update
// (bytes 0 to 67, filled by the server object and applied by the client object of the engine), then
// the object's damage resistance. The actors' update and the game objects' updates begin with it.
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"

class Vand_ClientEntity_PhysicalObject;
class Vand_ServerEntity_PhysicalObject;

struct Vand_Message_PhysicalObject_ClientUpdate : Kelvo_Message_PhysicalObject_ClientUpdate
{
	// All 72 bytes from the server object (the padding byte 0).
	void FillIn_PhysicalObject(const Vand_ServerEntity_PhysicalObject* pxObject);
	// The game's part into the client object; the engine's part is applied by the engine, and the
	// time is not used.
	void Extract_PhysicalObject(Vand_ClientEntity_PhysicalObject* pxObject, f32 fSentTime) const;

	Kelvo_BE<u32> m_uResistance;
};
static_assert(sizeof(Vand_Message_PhysicalObject_ClientUpdate) == 72);
