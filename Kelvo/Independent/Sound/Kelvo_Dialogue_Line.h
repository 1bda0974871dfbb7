#pragma once
// One spoken sentence of dialogue: the character who speaks it, its subtitle text (line breaks split
// it into pages), its sample, its lip animation and its length. Made with its name, it files itself
// in the dialogue store; its sample is "sounds/dialogue/english/<name>.wav" until its chunk names one.
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Playable.h"

class Kelvo_Dialogue_Line_Template;

class Kelvo_Dialogue_Line : public Kelvo_Dialogue_Playable
{
public:
	explicit Kelvo_Dialogue_Line(const char* szName);
	// Drops the line from the subtitle when it is the one shown.
	~Kelvo_Dialogue_Line() override;

	bool IsLine() const override { return true; }
	// The sound system's ID of the line's sample.
	u32 GetSoundID() const;
	// Takes over a zero-terminated text (or none), freeing the one it had.
	void SetText(char16_t* wszText) { delete[] m_wszText, m_wszText = wszText; }

	u32 m_xCharacterID = 0;
	char16_t* m_wszText = nullptr;
	Kelvo_Dialogue_Line_Template* m_pxTemplate = nullptr;
	u32 m_uSoundHash = 0;
	u32 m_uAnimation = 0;
	f32 m_fSoundLength = 0.0f;
};
