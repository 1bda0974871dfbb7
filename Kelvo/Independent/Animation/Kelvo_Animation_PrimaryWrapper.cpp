#include "Kelvo/Independent/Animation/Kelvo_Animation_PrimaryWrapper.h"

u32 Kelvo_Animation_PrimaryWrapper::StartAnim2(u32 uAnimHash, int iAnimFlags, f32, f32)
{
	return PlayAnimToPos(uAnimHash, 0.0f, 1.0f, iAnimFlags, 0.0f);
}

u32 Kelvo_Animation_PrimaryWrapper::PlayAnimToPos(u32 uAnimHash, f32 fStartTimer, f32 fEndTimer, int iAnimFlags, f32)
{
	m_uPrimaryAnimHash = uAnimHash;
	m_iPrimaryAnimFlags = iAnimFlags;
	m_fPrimaryTimer = fStartTimer;
	m_fPrimaryEndTime = fEndTimer;
	return uAnimHash;
}

int Kelvo_Animation_PrimaryWrapper::GetLooped(int iControllerHash) const
{
	return iControllerHash == 0 && m_uPrimaryAnimHash != 0 && (m_iPrimaryAnimFlags & kiFlagLooping) ? 1 : 0;
}

f32 Kelvo_Animation_PrimaryWrapper::GetTimer(int iControllerHash) const
{
	return iControllerHash == 0 && m_uPrimaryAnimHash != 0 ? m_fPrimaryTimer : 0.0f;
}

f32 Kelvo_Animation_PrimaryWrapper::GetEndTime(int iControllerHash) const
{
	return iControllerHash == 0 && m_uPrimaryAnimHash != 0 ? m_fPrimaryEndTime : 0.0f;
}

void Kelvo_Animation_PrimaryWrapper::SetEndTime(f32 fEndTime, int iControllerHash)
{
	if (iControllerHash == 0 && m_uPrimaryAnimHash != 0)
		m_fPrimaryEndTime = fEndTime;
}
