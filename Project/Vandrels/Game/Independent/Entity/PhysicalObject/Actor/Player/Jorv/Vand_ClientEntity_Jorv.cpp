#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Player_CostumeCalls.h"

void Vand_ClientEntity_Jorv::ForceUseV2Cape(Vand_ClientEntity_Actor* pxCharacter)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, "ForceUseV2Cape");
}

void Vand_ClientEntity_Jorv::RequestJorvman(Vand_ClientEntity_Actor* pxCharacter)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, "RequestJorvman");
}

void Vand_ClientEntity_Jorv::RestoreDefaultCape(Vand_ClientEntity_Actor* pxCharacter)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, "RestoreDefaultCape");
}
