#pragma once
// One entry of a gamescene animation template: the animation an actor plays and how (looped,
// tweened in, backwards, mirrored), in the template's list. The kinds add their own fields; the
// template owns its entries.
//
// An entry's record in the level's template chunk: the kind's version, the entry's version, and with
// an entry version of 0 the flag word and the four animation hashes; then, with a kind version of 0,
// the kind's own fields.
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

class Kelvo_BE_Cursor;

class Quor_Gamescene_AnimTemplate_Entry
{
public:
	// The flag word's bits, most significant first.
	static constexpr u32 kuFlagLoop = 0x80000000u;
	static constexpr u32 kuFlagTween = 0x40000000u;
	static constexpr u32 kuFlagBackwards = 0x20000000u;
	static constexpr u32 kuFlagLoopTimeInSeconds = 0x10000000u;
	static constexpr u32 kuFlagDeathType = 0x08000000u;
	static constexpr u32 kuFlagMirror = 0x04000000u;
	static constexpr u32 kuSpareFlags = 0x03FFFFFFu;

	virtual ~Quor_Gamescene_AnimTemplate_Entry() = default;
	// The record of the entry's kind (its version, then the entry's and the kind's fields). A read
	// past the body fails the cursor.
	virtual void ReadFromChunkStream(Kelvo_BE_Cursor& rxCursor) = 0;

	// The entry's animation length in seconds from the loaded animations; 0 when not loaded.
	f32 GetAnimLength() const;
	u32 GetAnimTemplateFlags() const;
	void SetAnimTemplateFlags(u32 uFlags);

	bool m_bLoop = false;
	bool m_bTween = true;
	bool m_bBackwards = false;
	bool m_bLoopTimeInSeconds = false;
	bool m_bDeathType = false;
	bool m_bMirror = false;
	u32 m_uSpareFlags = 0; // kept as read
	u32 m_uAnimHashID = 0;
	u32 m_uAnimFilenameHashID = 0;
	u32 m_uDeathAnimHashID = 0;
	u32 m_uDeathAnimFilenameHashID = 0;
	Quor_Gamescene_AnimTemplate_Entry* m_pxNextEntry = nullptr;

protected:
	// The entry version and, when it is 0, the flag word and the hashes.
	void ReadBaseFromChunkStream(Kelvo_BE_Cursor& rxCursor);
};

// An entry that plays for a time (0: endless) and may idle with fidgets.
class Quor_Gamescene_StaticAnimTemplate_Entry : public Quor_Gamescene_AnimTemplate_Entry
{
public:
	static constexpr u32 kuNoFidget = 0xFFFFFFFFu;
	void ReadFromChunkStream(Kelvo_BE_Cursor& rxCursor) override;
	// The fidget template's unique ID, only for an entry of no set duration.
	u32 GetFidgetBehaviourID() const { return m_fDuration == 0.0f ? m_uFidgetBehaviourID : kuNoFidget; }

	f32 m_fDuration = 0.0f;
	u32 m_uFidgetBehaviourID = kuNoFidget;
};

// An entry looped for seconds or for a number of loops (m_bLoopTimeInSeconds).
class Quor_Gamescene_LoopingAnimTemplate_Entry : public Quor_Gamescene_AnimTemplate_Entry
{
public:
	void ReadFromChunkStream(Kelvo_BE_Cursor& rxCursor) override;

	f32 m_fDuration = 0.0f;
};

// An entry that moves the actor rigidly; the offsets are for the actor that plays it.
class Quor_Gamescene_RigidAnimTemplate_Entry : public Quor_Gamescene_AnimTemplate_Entry
{
public:
	void ReadFromChunkStream(Kelvo_BE_Cursor& rxCursor) override;

	Kelvo_Matrix_3x3 m_xOrientationOffset = Kelvo_Matrix_3x3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
	Kelvo_Vector_3 m_xPositionOffset = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
};

// A fidget, chosen by its weight among its template's.
class Quor_Gamescene_FidgetAnimTemplate_Entry : public Quor_Gamescene_AnimTemplate_Entry
{
public:
	void ReadFromChunkStream(Kelvo_BE_Cursor& rxCursor) override;

	f32 m_fFidgetWeight = 1.0f;
};
