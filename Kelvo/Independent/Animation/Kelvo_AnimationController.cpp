/*
 * Handles a controller's links in the chain and its debug line. Ownership runs forward: a
 * controller deletes the blend after it, which deletes the controller after that.
 */
#include "Kelvo/Independent/Animation/Kelvo_AnimationController.h"

#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"

Kelvo_AnimationController::~Kelvo_AnimationController() { delete m_pxBlendToNextController; }

Kelvo_AnimationController* Kelvo_AnimationController::GetNextController() const
{
	return m_pxBlendToNextController ? m_pxBlendToNextController->m_pxNextController : nullptr;
}

// Takes ownership of pxBlend in every case; at the head of a chain there is nothing to replace, so
// it is deleted.
void Kelvo_AnimationController::ReplaceBlendToPreviousController(Kelvo_AnimationBlend* pxBlend)
{
	Kelvo_AnimationBlend* pxOld = m_pxBlendToPreviousController;
	if (!pxOld)
	{
		delete pxBlend;
		return;
	}
	Kelvo_AnimationController* pxPrevious = pxOld->m_pxPreviousController;
	// Cleared first, or deleting the old blend would delete this controller and the rest of the
	// chain.
	pxOld->m_pxNextController = nullptr;
	pxOld->m_pxPreviousController = nullptr;
	delete pxOld;
	pxPrevious->m_pxBlendToNextController = pxBlend;
	pxBlend->m_pxPreviousController = pxPrevious;
	pxBlend->m_pxNextController = this;
	m_pxBlendToPreviousController = pxBlend;
}

void Kelvo_AnimationController::PrintLine(u32& uRow, u32 uCol, u32 uColour, const char* szFormatWithName,
										  const char* szFormat) const
{
	// The two formats take different numbers of arguments, so a missing name needs its own call.
	if (m_szName)
		Kelvo_DebugText::AddTextBlock(uCol, uRow, uColour, 0, szFormatWithName, m_uPriority, m_uControllerHash, m_szName);
	else
		Kelvo_DebugText::AddTextBlock(uCol, uRow, uColour, 0, szFormat, m_uPriority, m_uControllerHash);
	++uRow;
}

void Kelvo_AnimationController::PrintDebugInfo(u32& uRow, u32& uCol) const
{
	PrintLine(uRow, uCol, 0xFFFFFFFF, "Pri %d, Controller 0x%08x \"%s\"", "Pri %d, Controller 0x%08x");
}
