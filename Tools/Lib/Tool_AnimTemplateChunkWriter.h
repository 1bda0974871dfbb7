#pragma once
// Writes the level's gamescene animation template chunk "QRAT" as the AI reads it: the 16-byte header
// (ID stored "TARQ", version 0), the template count, then each template's type and record (its kind's
// version, its own version, and with version 0 the unique ID, the name as a padded string, the entry
// count and the entries; a fidget template's kind version 0 adds its longest and shortest waits and
// total weighting) and each entry's record (its kind's version, its own version, and with version 0
// the flag word and the four animation hashes; with a kind version of 0 the kind's fields: a static
// entry's duration and fidget template ID, a looping entry's duration, a rigid entry's nine
// orientation elements row by row and position offset, a fidget entry's weight).
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

struct Tool_AnimTemplateEntry
{
	s32 m_iKindVersion = 0;
	s32 m_iVersion = 0;
	u32 m_uFlags = 0x40000000u; // tween
	u32 m_uAnimHash = 0;
	u32 m_uAnimFileHash = 0;
	u32 m_uDeathAnimHash = 0;
	u32 m_uDeathAnimFileHash = 0;
	f32 m_fDuration = 0.0f;				 // static and looping entries
	u32 m_uFidgetTemplateID = 0xFFFFFFFFu; // static entries
	f32 m_afOrientation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f}; // rigid entries, e11 first
	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);						// rigid entries
	f32 m_fWeight = 1.0f;																// fidget entries
};

struct Tool_AnimTemplate
{
	u32 m_uType = 0; // 0 static, 1 looping, 2 rigid, 3 fidget
	s32 m_iKindVersion = 0;
	s32 m_iVersion = 0;
	u32 m_uUniqueID = 0;
	std::string m_xName = {};
	std::vector<Tool_AnimTemplateEntry> m_axEntries = {};
	f32 m_fMaxFidgetDelay = 30.0f; // fidget templates
	f32 m_fMinFidgetDelay = 10.0f;
	f32 m_fTotalWeighting = 0.0f;
};

class Tool_AnimTemplateChunkWriter
{
public:
	static void Write(Tool_ChunkWriter& rxOut, const std::vector<Tool_AnimTemplate>& axTemplates, s32 iVersion = 0);
};
