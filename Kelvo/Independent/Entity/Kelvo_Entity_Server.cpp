#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"

Kelvo_Combined_List<Kelvo_Entity_Server> Kelvo_Entity_Server::s_xList(Kelvo_Entity_Server::HASH_SIZE);

Kelvo_Entity_Server::Kelvo_Entity_Server(u32 uGuid)
{
	Guid = uGuid != 999 ? uGuid : Kelvo_Entity_System::s_uNextGameGUID++;
	s_xList.Add(this);
}

Kelvo_Entity_Server::~Kelvo_Entity_Server() { s_xList.Remove(this); }
