/*
 * Keeps skins and animations in two hash trees keyed by name hash. The entry points look a hash up
 * through the parent trees before adding, so a name that is already loaded is never entered twice.
 * Animations are stored by value and skins by pointer, which is why only skins are deleted by
 * hand, both on a failed add and in ReleaseAll.
 */
#include "Kelvo/Independent/Animation/Kelvo_Animation_Handler.h"

#include <utility>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

bool Kelvo_Animation_Handler::NewAnimation(const char* szName, Kelvo_Hierarchy_Anim*& rpxAnim)
{
	const u32 uHash = Kelvo_GetHashID(szName);
	if ((rpxAnim = GetAnimationByHash(uHash)) != nullptr)
		return false;
	if (!m_xAnimTree.Add(uHash, Kelvo_Hierarchy_Anim()))
		return false;
	// The record was copied into a tree node, so the caller needs the address of that copy and not
	// of the temporary.
	rpxAnim = m_xAnimTree.GetDataByHash(uHash, false);
	return true;
}

// The node is linked only once a skin was made, so that a failed allocation leaves the name free.
bool Kelvo_Animation_Handler::NewSkin(const char* szSkinName, Kelvo_Hierarchy_Skin*& rpxSkin)
{
	if ((rpxSkin = GetSkin(szSkinName)) != nullptr)
		return false;
	Kelvo_Hierarchy_Skin* pxSkin = Kelvo_Hierarchy_System::Project_AllocateSkin();
	if (!pxSkin)
		return false;
	if (!AddSkin(szSkinName, pxSkin))
	{
		// AddSkin takes ownership only when it succeeds, so the skin still belongs to this method
		// here.
		delete pxSkin;
		return false;
	}
	rpxSkin = pxSkin;
	return true;
}

bool Kelvo_Animation_Handler::AddSkin(const char* szSkinName, Kelvo_Hierarchy_Skin* pxSkin)
{
	const u32 uHash = Kelvo_GetHashID(szSkinName);
	if (GetSkinByHash(uHash) || !m_xSkinTree.Add(uHash, pxSkin))
		return false;
	pxSkin->Name = szSkinName;
	pxSkin->m_uNameHashID = uHash;
	return true;
}

Kelvo_Hierarchy_Anim* Kelvo_Animation_Handler::AddAnimation(Kelvo_Hierarchy_Anim&& rxAnim)
{
	// The hash is read before the move, because the lookup at the end needs it after rxAnim has
	// been given away.
	const u32 uHash = rxAnim.m_uHashID;
	if (GetAnimationByHash(uHash) || !m_xAnimTree.Add(uHash, std::move(rxAnim)))
		return nullptr;
	return m_xAnimTree.GetDataByHash(uHash, false);
}

Kelvo_Hierarchy_Skin* Kelvo_Animation_Handler::GetSkin(const char* szName) const
{
	return GetSkinByHash(Kelvo_GetHashID(szName));
}

Kelvo_Hierarchy_Skin* Kelvo_Animation_Handler::GetSkinByHash(u32 uHash) const
{
	Kelvo_Hierarchy_Skin* const* ppxSkin = m_xSkinTree.GetDataByHash(uHash, true);
	return ppxSkin ? *ppxSkin : nullptr;
}

void Kelvo_Animation_Handler::ReleaseAll()
{
	m_xAnimTree.Reset();
	// Resetting the tree would drop only the pointers, so the skins are deleted first.
	m_xSkinTree.Traverse(
		[](u32, Kelvo_Hierarchy_Skin** ppxSkin)
		{
			delete *ppxSkin;
			*ppxSkin = nullptr;
		});
	m_xSkinTree.Reset();
}
