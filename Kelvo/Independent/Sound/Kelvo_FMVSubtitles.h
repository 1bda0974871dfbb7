#pragma once
// The level's subtitle table for movies (chunk SUBT): start and end times and the localised text's ID
// of each line. It lives until the next table replaces it; the movie player does not show it.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_FMVSubtitle
{
	f32 m_fStartTime = 0.0f; // seconds
	f32 m_fEndTime = 0.0f;
	u32 m_uTextID = 0;
};

class Kelvo_FMVSubtitles
{
public:
	// Replaces the table with a copy of the records (none: empty, nothing allocated).
	static void Set(const Kelvo_FMVSubtitle* pxRecords, s32 iCount);
	// Frees the records; the count becomes 0.
	static void Shutdown();

	static s32 s_iNumSubtitles;
	static Kelvo_FMVSubtitle* s_pxSubtitles;
};
