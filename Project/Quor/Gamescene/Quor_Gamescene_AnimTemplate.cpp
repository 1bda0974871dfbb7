#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Anim.h"

f32 Quor_Gamescene_AnimTemplate_Entry::GetAnimLength() const
{
	const Kelvo_Hierarchy_Anim* pxAnim = Kelvo_Animation_System::s_xHandler.GetAnimationByHash(m_uAnimHashID);
	return pxAnim ? pxAnim->Duration : 0.0f;
}

Quor_Gamescene_AnimTemplate::~Quor_Gamescene_AnimTemplate()
{
	while (Quor_Gamescene_AnimTemplate_Entry* pxEntry = m_pxFirstEntry)
	{
		m_pxFirstEntry = pxEntry->m_pxNextEntry;
		delete pxEntry;
	}
}

void Quor_Gamescene_AnimTemplate::AddEntry(Quor_Gamescene_AnimTemplate_Entry* pxEntry)
{
	pxEntry->m_pxNextEntry = nullptr;
	Quor_Gamescene_AnimTemplate_Entry** ppxEnd = &m_pxFirstEntry;
	while (*ppxEnd)
		ppxEnd = &(*ppxEnd)->m_pxNextEntry;
	*ppxEnd = pxEntry;
}

f32 Quor_Gamescene_AnimTemplate::LoopDuration(const Quor_Gamescene_AnimTemplate_Entry& rxEntry) const
{
	switch (m_uTemplateType)
	{
	case TYPE_STATIC:
		return static_cast<const Quor_Gamescene_StaticAnimTemplate_Entry&>(rxEntry).m_fDuration;
	case TYPE_LOOPING:
		return static_cast<const Quor_Gamescene_LoopingAnimTemplate_Entry&>(rxEntry).m_fDuration;
	default:
		return 0.0f;
	}
}

const Quor_Gamescene_AnimTemplate_Entry* Quor_Gamescene_AnimTemplate::GetCurrentEntry(f32 fTime) const
{
	for (const Quor_Gamescene_AnimTemplate_Entry* pxEntry = m_pxFirstEntry; pxEntry; pxEntry = pxEntry->m_pxNextEntry)
	{
		if (pxEntry->m_bTween)
		{
			fTime -= kfTweenTime;
			if (fTime <= 0.0f)
				return pxEntry;
		}
		if (!pxEntry->m_bLoop)
			fTime -= pxEntry->GetAnimLength();
		else
		{
			const f32 fDuration = LoopDuration(*pxEntry);
			if (fDuration == 0.0f)
				return pxEntry;
			fTime -= pxEntry->m_bLoopTimeInSeconds ? fDuration : fDuration * pxEntry->GetAnimLength();
		}
		if (fTime <= 0.0f)
			return pxEntry;
	}
	return nullptr;
}
