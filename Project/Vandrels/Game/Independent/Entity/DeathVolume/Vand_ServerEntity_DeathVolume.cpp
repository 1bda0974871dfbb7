#include "Project/Vandrels/Game/Independent/Entity/DeathVolume/Vand_ServerEntity_DeathVolume.h"

#include <vector>

namespace
{
std::vector<Kelvo_Bounding_Box>& Volumes()
{
	static std::vector<Kelvo_Bounding_Box> s_axVolumes;
	return s_axVolumes;
}
} // namespace

bool Vand_ServerEntity_DeathVolume::IsPositionInAnyDeathVolume(const Kelvo_Vector_3& xPosition)
{
	for (const Kelvo_Bounding_Box& rxBox : Volumes())
		if (rxBox.Contains(xPosition))
			return true;
	return false;
}

void Vand_ServerEntity_DeathVolume::AddActiveVolume(const Kelvo_Bounding_Box& xBox) { Volumes().push_back(xBox); }

void Vand_ServerEntity_DeathVolume::RemoveAllVolumes() { Volumes().clear(); }
