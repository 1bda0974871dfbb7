#pragma once
// A gamescene animation template: a named, ordered list of entries an actor plays from the start of
// a sequence. Which entry plays at a time is worked out from the entries' tweens, animation lengths
// and loop durations on every query. Owns its entries.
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

	explicit Quor_Gamescene_AnimTemplate(u32 uType) : m_uTemplateType(uType) {}
	virtual ~Quor_Gamescene_AnimTemplate();
	Quor_Gamescene_AnimTemplate(const Quor_Gamescene_AnimTemplate&) = delete;
	Quor_Gamescene_AnimTemplate& operator=(const Quor_Gamescene_AnimTemplate&) = delete;

	// Takes the entry, appended at the end of the list.
	void AddEntry(Quor_Gamescene_AnimTemplate_Entry* pxEntry);
	// The entry playing fTime seconds after the sequence started; null past the end.
	const Quor_Gamescene_AnimTemplate_Entry* GetCurrentEntry(f32 fTime) const;

	u32 m_uTemplateType;
	u32 m_uUniqueID = 0xFFFFFFFFu;
	Quor_Gamescene_AnimTemplate_Entry* m_pxFirstEntry = nullptr;

private:
	// A looped entry's duration (seconds or loops; 0 is endless) by the template's kind.
	f32 LoopDuration(const Quor_Gamescene_AnimTemplate_Entry& rxEntry) const;
};
