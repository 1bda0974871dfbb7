/*
 * Copies a placed record's settings onto the dynamic corona that m_iCoronaHandle refers to. The
 * corona is looked up afresh on each call, and its module list is rebuilt only when a linked
 * corona moves or linking is switched on.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_StaticCorona.h"

#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"

void Kelvo_StaticCorona::UpdateCorona()
{
	Kelvo_Corona_Handler& rxHandler = Kelvo_Corona_System::s_xHandler;
	if (m_iTextureID == -1)
	{
		rxHandler.DestroyCorona(m_iCoronaHandle);
		m_iCoronaHandle = -1;
		return;
	}
	if (m_iCoronaHandle == -1)
		m_iCoronaHandle = rxHandler.CreateCorona();
	Kelvo_Corona* pxCorona = rxHandler.GetCorona(m_iCoronaHandle);
	if (!pxCorona)
		return;
	// Compared before the copy below overwrites the old position.
	const bool bMoved = pxCorona->m_xPosition.x != m_xPosition.x || pxCorona->m_xPosition.y != m_xPosition.y ||
						pxCorona->m_xPosition.z != m_xPosition.z;
	pxCorona->m_xPosition = m_xPosition;
	if (pxCorona->m_bUseModuleLinking && bMoved)
		pxCorona->CalculateModuleList();
	pxCorona->m_bPositionUpdatedThisFrame = true;
	pxCorona->m_xDirection = m_xDirection;
	pxCorona->m_fRadius = m_fRadius;
	pxCorona->m_iTextureIndex = m_iTextureID;
	pxCorona->m_fRed = m_fRed;
	pxCorona->m_fGreen = m_fGreen;
	pxCorona->m_fBlue = m_fBlue;
	pxCorona->m_bUseDirectionEffect = HasFlag(kuUseDirectionEffect);
	pxCorona->m_bDoNotFadeOutWithDistance = HasFlag(kuDontFadeWithDistance);
	pxCorona->m_bDoNotFadeOutNear = HasFlag(kuDontFadeNear);
	// The corona still holds its previous linking setting here, so switching linking on builds the
	// list once, from the new position.
	if (HasFlag(kuUseModuleLinking) && !pxCorona->m_bUseModuleLinking)
		pxCorona->CalculateModuleList();
	pxCorona->m_bUseModuleLinking = HasFlag(kuUseModuleLinking);
}
