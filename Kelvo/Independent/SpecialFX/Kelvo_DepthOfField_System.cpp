#include "Kelvo/Independent/SpecialFX/Kelvo_DepthOfField_System.h"

f32 Kelvo_DepthOfField_System::s_fCurrentNearZ = 0.0f;
f32 Kelvo_DepthOfField_System::s_fCurrentFarZ = 0.0f;
f32 Kelvo_DepthOfField_System::s_fFollowEntityDistInFront = 1.0f;
f32 Kelvo_DepthOfField_System::s_fFollowEntityDistBehind = 1.0f;
u32 Kelvo_DepthOfField_System::s_uFollowEntity = kuNoEntity;

void Kelvo_DepthOfField_System::Reset()
{
	s_uFollowEntity = kuNoEntity;
	s_fFollowEntityDistInFront = 1.0f;
	s_fFollowEntityDistBehind = 1.0f;
	s_fCurrentNearZ = 0.0f;
	s_fCurrentFarZ = 0.0f;
}

void Kelvo_DepthOfField_System::SetNearAndFarZ(f32 fNearZ, f32 fFarZ)
{
	s_fCurrentNearZ = fNearZ;
	s_fCurrentFarZ = fFarZ;
}

void Kelvo_DepthOfField_System::SetFollowEntity(u32 uGuid, f32 fDistInFront, f32 fDistBehind)
{
	s_uFollowEntity = uGuid;
	s_fFollowEntityDistInFront = fDistInFront;
	s_fFollowEntityDistBehind = fDistBehind;
}
