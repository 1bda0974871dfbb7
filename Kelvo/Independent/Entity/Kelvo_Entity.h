#pragma once
// The entity framework's root classes. Every object of a level that takes part in the game's logic
// or presentation is an entity: a server entity (Kelvo_Entity_Server, game logic) and, where it has
// a presentation, a client entity (Kelvo_Entity_Client) with the same GUID. The two halves talk only
// through messages of the message layer. Constructors file every entity in its registries (hashed by
// GUID, classified by classification); the entity system (Kelvo_Entity_System) walks them in
// ascending classification and deletes entities marked destroyed through its destroy list.
//
// Kelvo_Entity holds what every entity has: its GUID (999 means none), its classification (0 while
// unclassified: ordered walks pass such an entity over, so every class sets it in its constructor)
// and the mark that it is ready to be destroyed, after which updates, rendering, searches and message
// delivery pass it over until the destroy list deletes it.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Message;
class Kelvo_Entity_System;

class Kelvo_Entity
{
public:
	// The mark is the top bit of the lower half of the word whose upper half is the classification.
	static constexpr u16 FLAG_READY_TO_BE_DESTROYED = 0x8000;
	static constexpr u32 NO_GUID = 999;

	Kelvo_Entity() = default;
	// Takes the entity off the destroy list.
	virtual ~Kelvo_Entity();
	Kelvo_Entity(const Kelvo_Entity&) = delete;
	Kelvo_Entity& operator=(const Kelvo_Entity&) = delete;

	// Marks the entity destroyed and lists it for deletion at the end of the entity update; a second
	// call does nothing.
	virtual void SetAsDestroyed();
	// Message 2 marks the entity destroyed and is handled; every other message, or none, is not.
	virtual bool HandleMessage(const Kelvo_Message* pxMsg);
	virtual void Update() {}
	virtual bool AllowOverwriteOnLoad() const { return false; }

	// Addresses the message to uTo (the entity itself for 999), from this entity, and sends it, the
	// message going back to the pool afterwards.
	void Send(Kelvo_Message* pxMsg, u32 uTo) const;

	u32 GetGuid() const { return Guid; }
	u16 GetClassification() const { return Classification; }
	bool IsReadyToBeDestroyed() const { return (m_usFlags & FLAG_READY_TO_BE_DESTROYED) != 0; }

protected:
	// Sets the mark; true when it was not set before.
	bool MarkReadyToBeDestroyed();

	u32 Guid = NO_GUID;
	u16 Classification = 0;
	u16 m_usFlags = 0;

private:
	// The entity system hands out GUIDs.
	friend class Kelvo_Entity_System;
};
