#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ClientEntity_Wenn.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Player_CostumeCalls.h"

void Vand_ClientEntity_Wenn::AttachSax(Vand_ClientEntity_Actor* pxCharacter, bool bImmediate)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, bImmediate ? "AttachSax(true)" : "AttachSax(false)");
}

void Vand_ClientEntity_Wenn::DetachSax(Vand_ClientEntity_Actor* pxCharacter, bool bImmediate)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, bImmediate ? "DetachSax(true)" : "DetachSax(false)");
}
