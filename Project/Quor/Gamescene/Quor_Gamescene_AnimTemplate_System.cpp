/*
 * Keeps an array of owned template pointers and its length in two statics that change together, so
 * a lookup can bound itself by the count alone. The table is filled by allocating it for a number
 * of templates, which empties the old one, and then setting each position.
 */
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate_System.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate.h"

u32 Quor_Gamescene_AnimTemplate_System::s_uNumberOfAnimTemplates = 0;
Quor_Gamescene_AnimTemplate** Quor_Gamescene_AnimTemplate_System::s_ppxAnimTemplates = nullptr;

void Quor_Gamescene_AnimTemplate_System::Reset()
{
	for (u32 u = 0; u < s_uNumberOfAnimTemplates; ++u)
		delete s_ppxAnimTemplates[u];
	delete[] s_ppxAnimTemplates;
	s_ppxAnimTemplates = nullptr;
	s_uNumberOfAnimTemplates = 0;
}

void Quor_Gamescene_AnimTemplate_System::AllocateAnimTemplatePointers(u32 uCount)
{
	Reset();
	if (!uCount)
		return;
	// The trailing () nulls the slots. SetAnimTemplatePointer deletes whatever a slot holds and
	// GetIndexFromUniqueID tests for null, so neither could work on unset pointers.
	s_ppxAnimTemplates = new Quor_Gamescene_AnimTemplate*[uCount]();
	s_uNumberOfAnimTemplates = uCount;
}

void Quor_Gamescene_AnimTemplate_System::SetAnimTemplatePointer(u32 uIndex, Quor_Gamescene_AnimTemplate* pxTemplate)
{
	if (uIndex >= s_uNumberOfAnimTemplates)
	{
		delete pxTemplate;
		return;
	}
	delete s_ppxAnimTemplates[uIndex];
	s_ppxAnimTemplates[uIndex] = pxTemplate;
}

s32 Quor_Gamescene_AnimTemplate_System::GetIndexFromUniqueID(u32 uID)
{
	for (u32 u = 0; u < s_uNumberOfAnimTemplates; ++u)
		if (s_ppxAnimTemplates[u] && s_ppxAnimTemplates[u]->m_uUniqueID == uID)
			return s32(u);
	return -1;
}

Quor_Gamescene_AnimTemplate* Quor_Gamescene_AnimTemplate_System::GetAnimTemplate(u32 uIndex)
{
	// As a u32, -1 is 4294967295, which is below no count, so the bound test alone turns it into
	// null.
	return uIndex < s_uNumberOfAnimTemplates ? s_ppxAnimTemplates[uIndex] : nullptr;
}

f32 Quor_Gamescene_AnimTemplate_System::GetTimeForAnimSequence() { return Kelvo_Timers::s_fLocalScaledTime; }
