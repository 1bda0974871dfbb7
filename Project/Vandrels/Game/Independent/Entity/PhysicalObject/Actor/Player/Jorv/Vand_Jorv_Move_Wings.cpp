#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_Wings.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

u32 Vand_Jorv_Move_Wings::GetClassHash()
{
	static const u32 s_uHash = Kelvo_GetHashID("Vand_Jorv_Move_Wings");
	return s_uHash;
}
