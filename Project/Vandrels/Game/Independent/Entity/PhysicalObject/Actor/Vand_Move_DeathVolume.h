#pragma once
// Dying in a death volume: drowning (52), a fall (25, looping, cut at 2.0 s), heat (51) or crushing
// (63), the actor dazed meanwhile. At the end an actor that can die and is no playable character is
// killed silently; any other is put back at the respawn point facing its heading, and a player's
// camera is let go again.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_Move_DeathVolume : public Vand_Move
{
public:
	static constexpr u32 kuAnimDefault = 51;
	static constexpr u32 kuAnimDrown = 52, kuAnimFall = 25, kuAnimHeat = 51, kuAnimCrush = 63;
	static constexpr f32 kfFallTime = 2.0f;
	// DealDamage's flags: killed outright, silently.
	static constexpr u32 kuSilentKillFlags = 0x50;

	explicit Vand_Move_DeathVolume(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start*) override { return true; }
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	bool HasFinished() const override;
	void Finish() override;
	void SendStartMsg() override;
	u32 GetStartMsgSize() const override;

	u32 m_eType = 0; // VAND_DEATHVOLUMETYPE
	Kelvo_Vector_3 m_xRespawn = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	f32 m_fRespawnOri = 0.0f;
};
