#include "Kelvo/Independent/Sound/Kelvo_Phonon_Handler.h"

#include "Kelvo/Independent/Sound/Kelvo_Phonon_System.h"

namespace
{
constexpr u32 kuNoGuid = 999;
} // namespace

Kelvo_Phonon* Kelvo_Phonon_Handler::AllocatePhonon(u32 uGuid)
{
	if (uGuid == kuNoGuid)
	{
		uGuid = Kelvo_Phonon_System::s_uNextGuid;
		while (m_xPhononTree.GetDataByHash(uGuid, false))
			++uGuid;
		Kelvo_Phonon_System::s_uNextGuid = uGuid + 1;
	}
	else if (uGuid >= Kelvo_Phonon_System::s_uNextGuid)
		Kelvo_Phonon_System::s_uNextGuid = uGuid + 1;
	if (m_xPhononTree.IsTraversalInProgress() || m_xPhononTree.GetDataByHash(uGuid, false))
		return nullptr;
	Kelvo_Phonon xPhonon;
	xPhonon.m_uGuid = uGuid;
	if (!m_xPhononTree.Add(uGuid, xPhonon))
		return nullptr;
	return m_xPhononTree.GetDataByHash(uGuid, false);
}
