#pragma once
// The base of every client entity (presentation). Kelvo_Entity is its virtual base, so that a class
// deriving from several client bases holds one entity part. A client entity takes its server twin's
// GUID: given to the constructor, or, for the GUID-less constructor, the entity system's pending
// client GUID (set while a client entity is made for a known server twin). The constructors file it
// in the registry of all client entities; AddToUpdateableList puts it on the list that the entity
// system updates every frame.
#include "Kelvo/Independent/Core/Kelvo_Classified_List.h"
#include "Kelvo/Independent/Core/Kelvo_Combined_List.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity.h"

class Kelvo_Entity_Client : public virtual Kelvo_Entity
{
public:
	static constexpr u32 HASH_SIZE = 32;

	// Takes the pending client GUID.
	Kelvo_Entity_Client();
	explicit Kelvo_Entity_Client(u32 uGuid);
	~Kelvo_Entity_Client() override;

	void SetAsDestroyed() override { Kelvo_Entity::SetAsDestroyed(); }

	void AddToUpdateableList();
	// The flag has no effect.
	void RemoveFromUpdateableList(bool bUnused = false);
	// Never true: no record of destroyed twins is kept.
	static bool HasRecentlyBeenDestroyed(u32 uGuid);

	static Kelvo_Combined_List<Kelvo_Entity_Client> s_xList;
	static Kelvo_Classified_List<Kelvo_Entity_Client> s_xUpdateableList;
};
