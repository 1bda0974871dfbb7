#pragma once
// The depth-of-field focus band in screen depth: either kept around a followed object (distances in
// front of and behind it), recomputed every frame, or set directly as a near and far depth, kept until
// the next reset; near and far 0 switch the effect off, as does a strength of 0. The blur draws nothing
// on this console.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_DepthOfField_System
{
public:
	static constexpr u32 kuNoEntity = 999;

	static void Initialise() {}
	static void Shutdown() {}
	// Off: no object followed, follow distances 1, near and far 0, size 4, strength 0.5.
	static void Reset();
	static void SetNearAndFarZ(f32 fNearZ, f32 fFarZ);
	static void SetFollowEntity(u32 uGuid, f32 fDistInFront, f32 fDistBehind);
	// The band around the followed object: a renderable entity with its GUID not about to be destroyed,
	// else a cutscene actor's sound position, else the current camera; both ends at least 0.
	static void Update();
	static void Render();

	static void Platform_Render() {}

	static f32 s_fCurrentNearZ;
	static f32 s_fCurrentFarZ;
	static f32 s_fFollowEntityDistInFront;
	static f32 s_fFollowEntityDistBehind;
	static f32 s_fCurrentStrength;
	static f32 s_fCurrentSize;
	static u32 s_uFollowEntity;
};
