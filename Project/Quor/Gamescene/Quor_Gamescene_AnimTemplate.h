#pragma once
// A gamescene animation template: a named, ordered list of entries an actor plays from the start of
// a sequence. Which entry plays at a time is worked out from the entries' tweens, animation lengths
// and loop durations on every query. Owns its entries, all of the kind its type names.
//
// Its record in the level's template chunk: the kind's version, the template's version and, with a
// template version of 0, the unique ID, the name (a padded string), the entry count and the entries'
// records; a kind may follow with fields of its own.
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate_Entry.h"

class Quor_Gamescene_AnimTemplate
{
public:
	enum TYPE : u32
	{
		TYPE_STATIC = 0,
		TYPE_LOOPING = 1,
		TYPE_RIGID = 2,
		TYPE_FIDGET = 3,
	};
	static constexpr f32 kfTweenTime = 0.2f;

	// The template of the kind a type names in the chunk; null for a type outside 0 to 3.
	static Quor_Gamescene_AnimTemplate* Create(u32 uType);

	explicit Quor_Gamescene_AnimTemplate(u32 uType) : m_uTemplateType(uType) {}
	virtual ~Quor_Gamescene_AnimTemplate();
	Quor_Gamescene_AnimTemplate(const Quor_Gamescene_AnimTemplate&) = delete;
	Quor_Gamescene_AnimTemplate& operator=(const Quor_Gamescene_AnimTemplate&) = delete;

	// How far the template has moved the actor fTime seconds after the sequence started: nothing
	// (zero and identity) but for rigid templates.
	virtual void GetMovementOffset(f32 fTime, Kelvo_Vector_3& rxPosOffset, Kelvo_Matrix_3x3& rxOriOffset) const;
	// Reads the template's record. False, with the reason, for a record the template cannot take (a
	// template version other than 0, a negative entry count or one the body cannot hold); a read past
	// the body fails the cursor instead.
	virtual bool ReadFromChunkStream(Kelvo_BE_Cursor& rxCursor, const char*& rszError);

	// Takes the entry, appended at the end of the list.
	void AddEntry(Quor_Gamescene_AnimTemplate_Entry* pxEntry);
	// The entry playing fTime seconds after the sequence started; null past the end.
	const Quor_Gamescene_AnimTemplate_Entry* GetCurrentEntry(f32 fTime) const;

	u32 m_uTemplateType;
	u32 m_uUniqueID = 0xFFFFFFFFu;
	Kelvo_String m_xTemplateName;
	Quor_Gamescene_AnimTemplate_Entry* m_pxFirstEntry = nullptr;

protected:
	s32 m_iKindVersion = 0; // as read, for the kinds' own fields

private:
	Quor_Gamescene_AnimTemplate_Entry* CreateEntry() const;
	// A looped entry's duration (seconds or loops; 0 is endless) by the template's kind.
	f32 LoopDuration(const Quor_Gamescene_AnimTemplate_Entry& rxEntry) const;
};
