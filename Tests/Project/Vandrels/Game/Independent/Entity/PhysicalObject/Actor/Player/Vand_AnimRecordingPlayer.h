#pragma once
// A client player whose animation requests are recorded, with every argument, instead of played, for
// the tests of what the player asks its model to play.
#include <vector>

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

struct Vand_PlayedAnim
{
	u32 m_uAnimID, m_uFlags;
	f32 m_fTweenTime;
	bool m_bActualHash;
	u32 m_uPriority;
	bool m_bForceStart, m_bPrimary;
	f32 m_fTweenOut;
	bool m_bAnimatedTween;
	f32 m_fStart, m_fEnd, m_fDuration;
	bool m_bMultiple;
};

// A Tovik-type player; a class deriving from it names the virtual bases with the GUID.
class Vand_AnimRecordingPlayer : public Vand_ClientEntity_Player
{
public:
	explicit Vand_AnimRecordingPlayer(u32 uGuid)
		: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_TOVIK)
	{
	}
	Kelvo_AnimationController_Animation* PlayAnim(u32 uAnimID, u32 uFlags, f32 fTweenTime, bool bActualHash, u32 uPriority,
												  bool bForceStart, bool bPrimary, f32 fTweenOut, bool bAnimatedTween,
												  f32 fStart, f32 fEnd, f32 fDuration, bool bMultiple) override
	{
		m_axAnims.push_back({uAnimID, uFlags, fTweenTime, bActualHash, uPriority, bForceStart, bPrimary, fTweenOut,
							 bAnimatedTween, fStart, fEnd, fDuration, bMultiple});
		return nullptr;
	}

	std::vector<Vand_PlayedAnim> m_axAnims;
};
