/*
 * Passes a costume call's name and the character's GUID straight to one optional observer. Without
 * an observer, or with a null character, nothing happens.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Player_CostumeCalls.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

Vand_Player_CostumeCalls::Observer Vand_Player_CostumeCalls::s_pfnObserver = nullptr;

void Vand_Player_CostumeCalls::Report(const Vand_ClientEntity_Actor* pxCharacter, const char* szCall)
{
	if (s_pfnObserver && pxCharacter)
		s_pfnObserver(pxCharacter->GetGuid(), szCall);
}
