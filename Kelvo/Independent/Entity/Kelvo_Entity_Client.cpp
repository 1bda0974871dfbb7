#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"

#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"

Kelvo_Combined_List<Kelvo_Entity_Client> Kelvo_Entity_Client::s_xList(Kelvo_Entity_Client::HASH_SIZE);
Kelvo_Classified_List<Kelvo_Entity_Client> Kelvo_Entity_Client::s_xUpdateableList;

Kelvo_Entity_Client::Kelvo_Entity_Client()
{
	Kelvo_Entity_System::RegisterClientEntity(this);
	s_xList.Add(this);
}

Kelvo_Entity_Client::Kelvo_Entity_Client(u32 uGuid)
{
	Guid = uGuid;
	s_xList.Add(this);
}

// Leaves the updateable list too, where a derived class put it and has not taken it off.
Kelvo_Entity_Client::~Kelvo_Entity_Client()
{
	s_xUpdateableList.Remove(this);
	s_xList.Remove(this);
}

void Kelvo_Entity_Client::AddToUpdateableList() { s_xUpdateableList.Add(this); }

void Kelvo_Entity_Client::RemoveFromUpdateableList(bool) { s_xUpdateableList.Remove(this); }

bool Kelvo_Entity_Client::HasRecentlyBeenDestroyed(u32) { return false; }
