#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Player_CostumeCalls.h"

void Vand_ClientEntity_Halda::AttachHorn(Vand_ClientEntity_Actor* pxCharacter, bool bImmediate)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, bImmediate ? "AttachHorn(true)" : "AttachHorn(false)");
}

void Vand_ClientEntity_Halda::DetachHorn(Vand_ClientEntity_Actor* pxCharacter, bool bImmediate)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, bImmediate ? "DetachHorn(true)" : "DetachHorn(false)");
}
