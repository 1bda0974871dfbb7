#pragma once
// A character reviving its downed partner: started by the downed actor's server half with the
// partner's GUID, it walks the character level to a point 0.75 in front of the partner, facing it,
// while the revive animation (entry 60) plays; when the animation ends a playable partner has its
// health restored (0x801E) and any other partner is made to get up (a forced start of its get-up move).
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_Move_ReviveBuddy : public Vand_Move
{
public:
	static constexpr u32 kuReviveAnim = 60;
	static constexpr f32 kfDistanceShort = 0.75f;

	explicit Vand_Move_ReviveBuddy(Vand_Movement_System* pxParent);

	Vand_Move* Update() override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	void SendStartMsg() override;
	bool HasFinished() const override;
	void Finish() override;
	u32 GetStartMsgSize() const override;

	u32 m_uBuddyGuid = 999;
};
