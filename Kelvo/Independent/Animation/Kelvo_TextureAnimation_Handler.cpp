/*
 * Keeps animations by name hash and answers a material's questions about offset and flags. Both
 * answers go through Evaluate, which leaves its latest result in the file-level variables below,
 * and the callers read the output from there straight afterwards. The handler owns the animations
 * it adds and deletes them in ReleaseAll, which also clears the cache key.
 */
#include "Kelvo/Independent/Animation/Kelvo_TextureAnimation_Handler.h"

#include <new>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"

namespace
{
u32 g_uCachedAnimHash = 0;
const Kelvo_TextureAnimationController* g_pxCachedAnimController = nullptr;
u32 g_uCachedFrameStamp = 0xFFFFFFFFu;
bool g_bCachedReturnValue = false;
Kelvo_TextureAnimationOutputComplete g_xCachedOutput;
} // namespace

bool Kelvo_TextureAnimation_Handler::NewAnimation(const char* szName, Kelvo_TextureAnimation*& rpxAnim)
{
	const u32 uHash = Kelvo_GetHashID(szName);
	// This lookup leaves chained stores out, while GetAnimation includes them, so a name held only
	// in a chained store can still be added here.
	if (m_xAnimTree.IsTraversalInProgress() || m_xAnimTree.GetDataByHash(uHash, false))
	{
		rpxAnim = GetAnimation(uHash);
		return false;
	}
	rpxAnim = new (std::nothrow) Kelvo_TextureAnimation;
	if (!rpxAnim)
		return false;
	rpxAnim->m_xName = szName;
	// Until Add succeeds nothing else owns the new animation, so a refusal deletes it and hands
	// back null.
	if (!m_xAnimTree.Add(uHash, rpxAnim))
	{
		delete rpxAnim;
		rpxAnim = nullptr;
		return false;
	}
	return true;
}

Kelvo_TextureAnimation* Kelvo_TextureAnimation_Handler::GetAnimation(u32 uAnimHash) const
{
	Kelvo_TextureAnimation* const* ppxAnim = m_xAnimTree.GetDataByHash(uAnimHash, true);
	return ppxAnim ? *ppxAnim : nullptr;
}

bool Kelvo_TextureAnimation_Handler::Evaluate(u32 uAnimHash, const Kelvo_TextureAnimationController* pxController) const
{
	const u32 uFrame = Kelvo_Timers::s_uFrameNumber;
	// A failed evaluation is remembered like a good one. A change to the controller after the
	// first request of a frame shows only once the key differs, normally in the next frame.
	if (uAnimHash == g_uCachedAnimHash && pxController == g_pxCachedAnimController && uFrame == g_uCachedFrameStamp)
		return g_bCachedReturnValue;
	Kelvo_TextureAnimation* pxAnim = GetAnimation(uAnimHash);
	g_bCachedReturnValue = pxAnim && pxAnim->GetAnimationState(pxController, &g_xCachedOutput);
	g_uCachedAnimHash = uAnimHash;
	g_pxCachedAnimController = pxController;
	g_uCachedFrameStamp = uFrame;
	return g_bCachedReturnValue;
}

bool Kelvo_TextureAnimation_Handler::GetAnimationState(u32 uAnimHash, const Kelvo_TextureAnimationController* pxController,
														Kelvo_TextureAnimationOutput* pxOutput) const
{
	if (uAnimHash == 0 || !Evaluate(uAnimHash, pxController))
		return false;
	pxOutput->m_fUOffset = g_xCachedOutput.m_fUOffset;
	pxOutput->m_fVOffset = g_xCachedOutput.m_fVOffset;
	return true;
}

u32 Kelvo_TextureAnimation_Handler::GetMaterialFlags(u32 uAnimHash, const Kelvo_TextureAnimationController* pxController,
													 u32 uFlags) const
{
	if (!Evaluate(uAnimHash, pxController))
		return uFlags;
	// Removal comes last, so a bit both added and removed ends up clear: flags 0x1 with 0x6 added
	// and 0x2 removed give 0x5.
	return (uFlags | g_xCachedOutput.m_uAddedMaterialFlags) & ~g_xCachedOutput.m_uRemovedMaterialFlags;
}

void Kelvo_TextureAnimation_Handler::ReleaseAll()
{
	m_xAnimTree.Traverse([](u32, Kelvo_TextureAnimation** ppxAnim) { delete *ppxAnim; });
	m_xAnimTree.Reset();
	// Otherwise an animation loaded under the same hash within this frame could be answered with
	// the freed one's output.
	g_uCachedFrameStamp = 0xFFFFFFFFu;
	g_pxCachedAnimController = nullptr;
	g_uCachedAnimHash = 0;
}
