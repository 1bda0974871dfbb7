#pragma once
// One entry of the debug-information overlay: a line, a box or a text shown in the world for a time
// (seconds of game time; -1 for good, 0 for the one frame it was made or refreshed in), fading out
// during its last second. The overlay owns every entry: it lives in exactly one of the overlay's two
// containers (the tree when it has an ID, the list when not) and its destructor takes it out again.
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"

enum INFO_TYPE : u32
{
	INFO_TYPE_LINE = 0,
	INFO_TYPE_ARROW = 1,
	INFO_TYPE_BOX = 2,
	INFO_TYPE_TEXT = 3,
	INFO_TYPE_DEBUGTEXT = 4,
	INFO_TYPE_SPHERE = 5,
	NUM_TYPES = 6,
};

class Vand_DebugInfo
{
public:
	static constexpr f32 kfForever = -1.0f;

	Vand_DebugInfo(u32 uID, INFO_TYPE eType, f32 fRenderTime, const Kelvo_RGBA& xColour);
	virtual ~Vand_DebugInfo();
	Vand_DebugInfo(const Vand_DebugInfo&) = delete;
	Vand_DebugInfo& operator=(const Vand_DebugInfo&) = delete;

	// Counts the time down and fades the alpha over the last second; deletes the entry (this) once
	// its time has gone below 0. Shared by every kind.
	virtual void Update();
	virtual void Render() {}

	// The drawn colour as an ARGB word, each channel held to 0..1 and rounded to the nearest of 255.
	u32 GetColourWord() const;

	u32 m_uID;
	INFO_TYPE m_eType;
	f32 m_fRenderTime;
	Kelvo_RGBA m_xRenderColour;
	Kelvo_RGBA m_xBaseColour;
	bool m_bSingleFrame;

protected:
	// A refresh by Create with the same ID and kind: new time and base colour; the drawn colour and
	// the single-frame mark stay.
	void Refresh(f32 fRenderTime, const Kelvo_RGBA& xColour);
};
