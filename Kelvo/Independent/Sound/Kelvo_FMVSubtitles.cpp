/*
 * Owns a single copied table of movie subtitles, replaced as a whole.
 */
#include "Kelvo/Independent/Sound/Kelvo_FMVSubtitles.h"

#include <algorithm>

s32 Kelvo_FMVSubtitles::s_iNumSubtitles = 0;
Kelvo_FMVSubtitle* Kelvo_FMVSubtitles::s_pxSubtitles = nullptr;

void Kelvo_FMVSubtitles::Set(const Kelvo_FMVSubtitle* pxRecords, s32 iCount)
{
	// The old table is freed before the copy, so pxRecords must not point into it.
	Shutdown();
	if (iCount <= 0 || !pxRecords)
		return;
	s_pxSubtitles = new Kelvo_FMVSubtitle[size_t(iCount)];
	std::copy(pxRecords, pxRecords + iCount, s_pxSubtitles);
	s_iNumSubtitles = iCount;
}

void Kelvo_FMVSubtitles::Shutdown()
{
	delete[] s_pxSubtitles;
	s_pxSubtitles = nullptr;
	s_iNumSubtitles = 0;
}
