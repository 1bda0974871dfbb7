#pragma once
// A player's landing: once the body stops rising on the floor it plays the landing for the stick's
// push (still, moving, or full), ends the jump (count 0, the air-control override cleared) and
// records the jump's flat distance. It hands over as soon as the push would choose another landing.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_Move_Land : public Vand_Move
{
public:
	static constexpr u32 kuAnimStill = 18, kuAnimMoving = 19, kuAnimFull = 20;
	// The least vertical speed of a body that counts as not rising.
	static constexpr f32 kfMinLandingSpeed = -0.025f;
	static constexpr f32 kfFullPush = 0.9f;

	explicit Vand_Move_Land(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	bool HasFinished() const override;

	// The landing entry for the stick's push.
	static u32 AnimForControlSpeed(f32 fControlSpeed);

private:
	f32 GetControlSpeed() const;
};
