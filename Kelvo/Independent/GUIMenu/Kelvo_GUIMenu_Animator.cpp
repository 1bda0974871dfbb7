/*
 * Plays a keyframed sequence and returns its value at the current moment as a float, a vector or a
 * UV set. A value getter goes through GetWords to Update, which moves the clock and picks two keys
 * and a fraction; Blend then mixes the words of those keys. Reading a value is therefore what
 * makes time pass, though several reads in one engine frame add its time once. With no sequence
 * the values read as zero.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator_Sequence.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator_Storage.h"

// The sequence is shared and the playing position is not taken over: the copy starts from the
// beginning.
Kelvo_GUIMenu_Animator& Kelvo_GUIMenu_Animator::operator=(const Kelvo_GUIMenu_Animator& rxOther)
{
	m_pxSequence = rxOther.m_pxSequence;
	m_fSpeed = rxOther.m_fSpeed;
	Restart();
	return *this;
}

bool Kelvo_GUIMenu_Animator::ShouldUseAnimator(u32 uStateMask) const
{
	return m_pxSequence && (m_pxSequence->m_uStateFlags & uStateMask) != 0;
}

u32 Kelvo_GUIMenu_Animator::GetStateFlags() const { return m_pxSequence ? m_pxSequence->m_uStateFlags : 0; }
u32 Kelvo_GUIMenu_Animator::GetModifyType() const { return m_pxSequence ? m_pxSequence->m_uModifyType : 0; }

bool Kelvo_GUIMenu_Animator::IsLooping() const
{
	return m_pxSequence && (m_pxSequence->IsLoop() || m_pxSequence->IsLoopBackAndForth());
}

f32 Kelvo_GUIMenu_Animator::GetDuration() const
{
	if (!m_pxSequence || m_fSpeed == 0.0f)
		return 0.0f;
	// One pass only, without the way back of a back-and-forth sequence: a duration of 3 at speed
	// -1.5 gives 2.
	return std::fabs(m_pxSequence->m_fDuration / m_fSpeed);
}

void Kelvo_GUIMenu_Animator::Restart()
{
	m_fTimer = 0.0f;
	// Lets the next read add the current frame's time even if it was added before the restart.
	m_uFrameStamp = NO_FRAME;
}

// Once per engine frame; then the timer is folded into [0, E], E being the duration, or twice it for a
// sequence that plays back and forth. A looping clock wraps, any other stops at the end it passed.
void Kelvo_GUIMenu_Animator::AdvanceClock()
{
	if (m_fSpeed != 0.0f && m_uFrameStamp != Kelvo_Timers::s_uFrameNumber)
	{
		m_fTimer += m_fSpeed * Kelvo_Timers::s_fFrameTime;
		m_uFrameStamp = Kelvo_Timers::s_uFrameNumber;
	}
	const f32 fD = m_pxSequence->m_fDuration;
	const f32 fE = m_pxSequence->IsLoopBackAndForth() ? 2.0f * fD : fD;
	const bool bLoops = IsLooping();
	// With E = 2, a looping timer of 5 becomes 5 - 2 * 2 = 1, and one of -0.5 becomes 1.5. The
	// clamps absorb rounding.
	f32 fTimer = m_fTimer;
	if (fTimer > fE)
		fTimer = !bLoops ? fE : fE == 0.0f ? 0.0f : std::clamp(fTimer - fE * std::trunc(fTimer / fE), 0.0f, fE);
	else if (fTimer < 0.0f)
		fTimer = !bLoops ? 0.0f : fE == 0.0f ? 0.0f : std::clamp(fTimer - fE * (std::trunc(fTimer / fE) - 1.0f), 0.0f, fE);
	m_fTimer = fTimer;
}

bool Kelvo_GUIMenu_Animator::Update(u32& ruFrom, u32& ruTo, f32& rfFraction)
{
	if (!m_pxSequence)
		return false;
	AdvanceClock();
	const Kelvo_GUIMenu_Animator_Sequence& rxSeq = *m_pxSequence;
	const f32 fD = rxSeq.m_fDuration;
	f32 fT = m_fTimer;
	// On the way back time runs down: with a duration of 2, a timer of 3 reads as 1.
	if (rxSeq.IsLoopBackAndForth() && fT > fD)
		fT = std::clamp(2.0f * fD - fT, 0.0f, fD);
	// Key times are fractions of the duration. A zero duration gives NaN here, which fails the
	// comparison below, so the last key is used.
	fT /= fD;
	u32 i = rxSeq.m_uNumberOfFrames - 1;
	while (i > 0 && rxSeq.m_pfFrameTimes[i] > fT)
		--i;
	ruFrom = ruTo = i;
	rfFraction = 0.0f;
	if (rxSeq.IsInterpolate() && i != rxSeq.m_uNumberOfFrames - 1)
	{
		// With key times 0, 0.25 and 1, fT = 0.625 picks key 1 and gives 0.375 / 0.75 = 0.5. The
		// clamp holds a time before the first key at that key.
		const f32 fSpan = rxSeq.m_pfFrameTimes[i + 1] - rxSeq.m_pfFrameTimes[i];
		rfFraction = std::clamp((fT - rxSeq.m_pfFrameTimes[i]) / fSpan, 0.0f, 1.0f);
		ruTo = i + 1;
	}
	return true;
}

// A word that the sequence's keys do not hold (an accessor of another kind) reads 0.
f32 Kelvo_GUIMenu_Animator::Blend(u32 uFrom, u32 uTo, f32 fFraction, u32 uWord) const
{
	const u32* puData = m_pxSequence->m_pFrameData;
	const u32 uStride = Kelvo_GUIMenu_Animator_Sequence::GetKeyWords(m_pxSequence->m_eDataType);
	if (!puData || uWord >= uStride)
		return 0.0f;
	// Keys lie end to end: with 2 words per key, word 1 of key 3 is at index 7.
	const f32 fFrom = std::bit_cast<f32>(puData[uFrom * uStride + uWord]);
	if (fFraction == 0.0f)
		return fFrom;
	const f32 fTo = std::bit_cast<f32>(puData[uTo * uStride + uWord]);
	return fFrom + fFraction * (fTo - fFrom);
}

template <u32 Words> void Kelvo_GUIMenu_Animator::GetWords(f32 (&rafOut)[Words])
{
	u32 uFrom = 0, uTo = 0;
	f32 fFraction = 0.0f;
	// One update serves all the words, so they belong to the same moment. Blend needs a sequence,
	// hence the test below.
	const bool bValue = Update(uFrom, uTo, fFraction);
	for (u32 w = 0; w < Words; ++w)
		rafOut[w] = bValue ? Blend(uFrom, uTo, fFraction, w) : 0.0f;
}

f32 Kelvo_GUIMenu_Animator::GetFloatData()
{
	f32 afValue[1];
	GetWords(afValue);
	return afValue[0];
}

Kelvo_Vector_2 Kelvo_GUIMenu_Animator::GetVector2Data()
{
	f32 afValue[2];
	GetWords(afValue);
	return Kelvo_Vector_2(afValue[0], afValue[1]);
}

Kelvo_GUIMenu_UV_Set Kelvo_GUIMenu_Animator::GetUVSetData()
{
	f32 afValue[4];
	GetWords(afValue);
	return Kelvo_GUIMenu_UV_Set{{afValue[0], afValue[1]}, {afValue[2], afValue[3]}};
}

bool Kelvo_GUIMenu_Animator::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0;
	rxStream >> uVersion;
	if (rxStream.HasReadFailed() || uVersion > 1)
		return false;
	char acName[128] = {};
	rxStream.ReadString(acName, sizeof(acName));
	// The lookup's result does not affect whether the read succeeds.
	m_pxSequence = Kelvo_GUIMenu_Animator_Storage::FindSequence(Kelvo_GetHashID(acName));
	rxStream >> m_fSpeed;
	// Version 1 has four more bytes after the speed; they are passed over so that the stream ends
	// up behind them.
	if (uVersion == 1)
		rxStream.Skip(4);
	return !rxStream.HasReadFailed();
}
