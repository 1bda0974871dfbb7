#include "Kelvo/Independent/Animation/Kelvo_Animation_Handler.h"

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

bool Kelvo_Animation_Handler::NewSkin(const char* szSkinName, Kelvo_Hierarchy_Skin*& rpxSkin)
{
	const u32 uHash = Kelvo_GetHashID(szSkinName);
	if (m_xSkinTree.GetDataByHash(uHash, true))
		return false;
	Kelvo_Hierarchy_Skin* pxSkin = new Kelvo_Hierarchy_Skin;
	if (!m_xSkinTree.Add(uHash, pxSkin))
	{
		delete pxSkin;
		return false;
	}
	rpxSkin = pxSkin;
	return true;
}

Kelvo_Hierarchy_Skin* Kelvo_Animation_Handler::GetSkinByHash(u32 uHash) const
{
	Kelvo_Hierarchy_Skin* const* ppxSkin = m_xSkinTree.GetDataByHash(uHash, true);
	return ppxSkin ? *ppxSkin : nullptr;
}

void Kelvo_Animation_Handler::ReleaseAll()
{
	m_xSkinTree.Traverse(
		[](u32, Kelvo_Hierarchy_Skin** ppxSkin)
		{
			delete *ppxSkin;
			*ppxSkin = nullptr;
		});
	m_xSkinTree.Reset();
}
