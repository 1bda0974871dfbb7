/*
 * Links or unlinks both sample trees together, so both lookups fall back to one parent.
 */
#include "Kelvo/Independent/Sound/Kelvo_Sound_Handler.h"

void Kelvo_Sound_Handler::SetParent(Kelvo_Sound_Handler* pxParent)
{
	m_xSoundIDToLoadedIndexTree.SetParentTree(pxParent ? &pxParent->m_xSoundIDToLoadedIndexTree : nullptr);
	m_xHashToIDTree.SetParentTree(pxParent ? &pxParent->m_xHashToIDTree : nullptr);
}
