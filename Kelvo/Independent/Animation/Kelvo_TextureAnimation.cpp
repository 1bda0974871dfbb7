/*
 * Turns a controller's timer into the texture offset and material flags to show at one moment. The
 * timer is advanced, then wrapped or held to the sequence's length, then scaled to a time of 0 to
 * 1, which picks the frame. The frame's offset is then scaled at random, blended towards the next
 * frame or taken as it is, while its flags go out unchanged.
 */
#include "Kelvo/Independent/Animation/Kelvo_TextureAnimation.h"

#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"

namespace
{
// A value of the shared generator as a fraction 0 to 1.
f32 RandomFraction() { return f32(f64(Kelvo_Random::s_xSharedGenerator.Next()) / 2147483648.0); }
} // namespace

bool Kelvo_TextureAnimation::GetAnimationState(const Kelvo_TextureAnimationController* pxController,
											   Kelvo_TextureAnimationOutputComplete* pxOutput)
{
	// The timer advance writes into a caller's controller too.
	auto* pxC = const_cast<Kelvo_TextureAnimationController*>(pxController ? pxController : &m_xAnimController);
	if (pxC->m_uSequence >= m_axSequences.size())
		return false;
	const Kelvo_TextureAnimationSequence& rxSequence = m_axSequences[pxC->m_uSequence];
	// A sequence without frames has nothing to show.
	if (rxSequence.m_axFrames.empty())
		return false;
	// The stamp keeps several requests in one frame from advancing the timer more than once. A
	// speed of 0 leaves both stamp and timer alone.
	if (pxC->m_fSpeed != 0.0f && pxC->m_uFrameStamp != Kelvo_Timers::s_uFrameNumber)
	{
		pxC->m_uFrameStamp = Kelvo_Timers::s_uFrameNumber;
		pxC->m_fTimer += pxC->m_fSpeed * Kelvo_Timers::s_fGameTime;
	}
	const f32 D = rxSequence.m_fDuration;
	const bool bBackAndForth = rxSequence.Has(Kelvo_TextureAnimationSequence::kuLoopBackAndForth);
	const bool bRepeats = bBackAndForth || rxSequence.Has(Kelvo_TextureAnimationSequence::kuLoop);
	const f32 L = bBackAndForth ? 2.0f * D : D;
	f32 T = pxC->m_fTimer;
	// With D = 2 and back-and-forth play, L is 4: a timer of 5 wraps to 1, and one of -1 wraps to
	// 3, which the fold below turns into 1, so t is 0.5.
	if (T > L)
		T = !bRepeats ? L : L == 0.0f ? 0.0f : std::clamp(T - L * std::trunc(T / L), 0.0f, L);
	else if (T < 0.0f)
		T = !bRepeats ? 0.0f : L == 0.0f ? 0.0f : std::clamp(T - L * (std::trunc(T / L) - 1.0f), 0.0f, L);
	if (pxC == &m_xAnimController)
		pxC->m_fTimer = T;
	if (bBackAndForth && T > D)
		T = std::clamp(L - T, 0.0f, D);
	// A duration of 0 or less shows the start.
	const f32 t = D > 0.0f ? T / D : 0.0f;
	const std::vector<Kelvo_TextureAnimationFrame>& rxFrames = rxSequence.m_axFrames;
	// The search runs from the last frame down, so the latest start time reached wins. Frame 0 is
	// the fallback even when its own time is later than t.
	size_t i = rxFrames.size() - 1;
	while (i > 0 && !(rxFrames[i].m_fTime <= t))
		--i;
	const Kelvo_TextureAnimationFrame& rxFrame = rxFrames[i];
	if (rxSequence.Has(Kelvo_TextureAnimationSequence::kuRandom))
	{
		const f32 r1 = RandomFraction();
		const f32 r2 = RandomFraction();
		pxOutput->m_fUOffset = rxFrame.m_fU * r1;
		pxOutput->m_fVOffset = rxFrame.m_fV * r2;
	}
	else if (rxSequence.Has(Kelvo_TextureAnimationSequence::kuInterpolate) && i + 1 < rxFrames.size())
	{
		const Kelvo_TextureAnimationFrame& rxNext = rxFrames[i + 1];
		const f32 fSpan = rxNext.m_fTime - rxFrame.m_fTime;
		// Between frames at 0.25 and 0.75, t = 0.5 gives f = 0.5. Two frames with the same time
		// would divide by zero, so they take f = 0.
		const f32 f = fSpan > 0.0f ? std::clamp((t - rxFrame.m_fTime) / fSpan, 0.0f, 1.0f) : 0.0f;
		pxOutput->m_fUOffset = rxFrame.m_fU + (rxNext.m_fU - rxFrame.m_fU) * f;
		pxOutput->m_fVOffset = rxFrame.m_fV + (rxNext.m_fV - rxFrame.m_fV) * f;
	}
	else
	{
		pxOutput->m_fUOffset = rxFrame.m_fU;
		pxOutput->m_fVOffset = rxFrame.m_fV;
	}
	pxOutput->m_uAddedMaterialFlags = rxFrame.m_uAddedMaterialFlags;
	pxOutput->m_uRemovedMaterialFlags = rxFrame.m_uRemovedMaterialFlags;
	return true;
}
