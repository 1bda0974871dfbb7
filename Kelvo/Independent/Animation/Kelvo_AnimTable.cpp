/*
 * Stores animation hashes and flags in flat pages addressed by primary and secondary state, made
 * when first needed, and answers reads outside them with defaults.
 */
#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"

const Kelvo_AnimTable_AnimFlags Kelvo_AnimTable::s_xDefaultAnimFlags;

void Kelvo_AnimTable::WriteEntry(u32 uPage, u32 uPrimary, u32 uSecondary, u32 uAnimHash)
{
	if (uPage >= kuMaxPages)
		return;
	if (m_appuAnimIDs[uPage].empty())
	{
		// Writing page 1 first raises the count to 2 while page 0 stays empty, which is why
		// GetAnimationHash also asks HasPage.
		if (m_uNoOfWeaponStates < uPage + 1)
			m_uNoOfWeaponStates = uPage + 1;
		m_appuAnimIDs[uPage].assign(GetEntryCount(), 0u);
	}
	// With 3 secondary states, primary 2 and secondary 1 land at 2 * 3 + 1 = 7.
	if (InGrid(uPrimary, uSecondary))
		m_appuAnimIDs[uPage][uPrimary * m_uNoOfSecondaryStates + uSecondary] = uAnimHash;
}

u32 Kelvo_AnimTable::GetAnimationHash(u32 uPage, u32 uPrimary, u32 uSecondary) const
{
	if (uPage >= m_uNoOfWeaponStates || !HasPage(uPage) || !InGrid(uPrimary, uSecondary))
		return kuNoAnimation;
	return m_appuAnimIDs[uPage][uPrimary * m_uNoOfSecondaryStates + uSecondary];
}

const Kelvo_AnimTable_AnimFlags& Kelvo_AnimTable::GetAnimFlags(u32 uPage, u32 uPrimary, u32 uSecondary) const
{
	if (uPage >= kuMaxPages || m_ppxAnimFlags[uPage].empty() || !InGrid(uPrimary, uSecondary))
		return s_xDefaultAnimFlags;
	return m_ppxAnimFlags[uPage][uPrimary * m_uNoOfSecondaryStates + uSecondary];
}

// The page must be below kuMaxPages.
std::vector<Kelvo_AnimTable_AnimFlags>& Kelvo_AnimTable::FlagPage(u32 uPage)
{
	std::vector<Kelvo_AnimTable_AnimFlags>& rxPage = m_ppxAnimFlags[uPage];
	if (rxPage.empty())
		rxPage.resize(GetEntryCount());
	return rxPage;
}
