#pragma once
// An animator: one menu object's player of an animator sequence (borrowed from the sequence store).
// Elements ask it for the current value while they draw; the first ask of an engine frame advances its
// clock by the frame time times its speed, so several elements sharing it in one frame see one value.
// The clock loops (or plays forwards then backwards over twice the duration), or stops at its ends.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_2.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_UV_Set.h"

class Kelvo_Chunk_Stream;
class Kelvo_GUIMenu_Animator_Sequence;

class Kelvo_GUIMenu_Animator
{
public:
	static constexpr u32 NO_FRAME = 0xFFFFFFFFu;

	Kelvo_GUIMenu_Animator() = default;
	// Both copy the sequence and the speed, and start again.
	Kelvo_GUIMenu_Animator(const Kelvo_GUIMenu_Animator& rxOther) { *this = rxOther; }
	Kelvo_GUIMenu_Animator& operator=(const Kelvo_GUIMenu_Animator& rxOther);

	bool ShouldUseAnimator(u32 uStateMask) const;
	u32 GetStateFlags() const;
	u32 GetModifyType() const;
	bool IsLooping() const;
	// Seconds of one pass at this speed; 0.0 without a sequence or at speed 0.
	f32 GetDuration() const;
	// Timer 0.0, and the next ask advances the clock.
	void Restart();

	// Advances and folds the clock, then finds the keys either side of it and the blend between them
	// (0 when the value steps from key to key). False only without a sequence.
	bool Update(u32& ruFrom, u32& ruTo, f32& rfFraction);
	// The current value; zeros without a sequence. The caller picks the accessor by modify type.
	f32 GetFloatData();
	Kelvo_Vector_2 GetVector2Data();
	Kelvo_GUIMenu_UV_Set GetUVSetData();

	// The animator record: version (0 or 1), the sequence's name, the speed, and for version 1 four
	// bytes of no known use. False for a version above 1 (only the version read) or a record cut short.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);

	Kelvo_GUIMenu_Animator_Sequence* m_pxSequence = nullptr;
	f32 m_fTimer = 0.0f;
	f32 m_fSpeed = 1.0f;
	u32 m_uFrameStamp = NO_FRAME;

private:
	void AdvanceClock();
	// Word w of the value blended between the two keys.
	f32 Blend(u32 uFrom, u32 uTo, f32 fFraction, u32 uWord) const;
	template <u32 Words> void GetWords(f32 (&rafOut)[Words]);
};
