#pragma once
// Mounting a ladder from the top by walking over its top edge: the owner, facing out over the edge with
// its `ladder_top` marker level with the top node, is moved at 4 units a second to where that marker
// meets the top node, facing along the ladder's normal. It reports no interaction and leaves the
// body's polygon mask alone.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor.h"

class Vand_Move_LadderEnterTop : public Vand_Move_Attractor
{
public:
	explicit Vand_Move_LadderEnterTop(Vand_Movement_System* pxParent);
	~Vand_Move_LadderEnterTop() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;

	static bool AttractorCanBeUsed_Top(const Kelvo_Attractor_Compiled* pxAttractor);
};
