#pragma once
// Climbing up onto a ledge with the stick pushed firmly into the wall, when the owner's collision shape
// fits where the climb would leave it (0.2 higher, tested against the level's polygons only); where it
// does not fit, a debug box shows the volume tested.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Ledge/Vand_Move_Ledge.h"

class Vand_Move_LedgeExitTop : public Vand_Move_Ledge
{
public:
	static constexpr u16 kusIgnoredPolyFlags = 0x0004;
	explicit Vand_Move_LedgeExitTop(Vand_Movement_System* pxParent);
	~Vand_Move_LedgeExitTop() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
};
