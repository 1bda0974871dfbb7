#pragma once
// The depth-of-field settings: either a band kept sharp around a followed entity (distances in front of
// and behind it) or a near and far Z; near and far 0 with no entity switch the effect off. The effect
// itself comes with the full-screen effects.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_DepthOfField_System
{
public:
	static constexpr u32 kuNoEntity = 999;

	// Off: no entity, follow distances 1, near and far Z 0.
	static void Reset();
	static void SetNearAndFarZ(f32 fNearZ, f32 fFarZ);
	static void SetFollowEntity(u32 uGuid, f32 fDistInFront, f32 fDistBehind);

	static f32 s_fCurrentNearZ;
	static f32 s_fCurrentFarZ;
	static f32 s_fFollowEntityDistInFront;
	static f32 s_fFollowEntityDistBehind;
	static u32 s_uFollowEntity;
};
