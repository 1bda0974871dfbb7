/*
 * Lays out a movie as a four-byte tag, eight big-endian words, the frames' bytes and then the
 * 16-bit samples. BarFrames makes pictures of three bytes a pixel that can serve as the frames. No
 * sizes are stored between frames.
 */
#include "Tools/Lib/Tool_MovieWriter.h"


#include "Host/Bink/bink.h"

namespace
{
void Word(std::vector<u8>& raucOut, u32 u)
{
	for (int iShift = 24; iShift >= 0; iShift -= 8)
		raucOut.push_back(u8(u >> iShift));
}
} // namespace

std::vector<u8> Tool_MovieWriter::Write(const Movie& rxMovie)
{
	std::vector<u8> aucOut = {'B', 'I', 'K', BINK_FILE_VERSION};
	// The sound-only count is used just when there are no pictures.
	const u32 uFrames = rxMovie.m_aaucFrames.empty() ? rxMovie.m_uSoundOnlyFrames : u32(rxMovie.m_aaucFrames.size());
	// The last word counts samples per channel: 200 samples in 2 channels give 100. Zero channels
	// divide by 1 instead.
	for (u32 u : {rxMovie.m_uWidth, rxMovie.m_uHeight, uFrames, rxMovie.m_uRate, rxMovie.m_uDivisor, rxMovie.m_uSoundRate,
				  rxMovie.m_uChannels, u32(rxMovie.m_asSound.size() / (rxMovie.m_uChannels ? rxMovie.m_uChannels : 1))})
		Word(aucOut, u);
	for (const std::vector<u8>& rxFrame : rxMovie.m_aaucFrames)
		aucOut.insert(aucOut.end(), rxFrame.begin(), rxFrame.end());
	for (s16 s : rxMovie.m_asSound)
	{
		aucOut.push_back(u8(u16(s) >> 8));
		aucOut.push_back(u8(s));
	}
	return aucOut;
}

std::vector<std::vector<u8>> Tool_MovieWriter::BarFrames(u32 uWidth, u32 uHeight, u32 uFrames, const u8* pucField,
														 const u8* pucBar, u32 uBarWidth)
{
	std::vector<std::vector<u8>> aaucFrames(uFrames);
	for (u32 uFrame = 0; uFrame < uFrames; ++uFrame)
	{
		// The bar goes from the left edge to the right: width 100, bar 20 and 5 frames give 0, 20,
		// 40, 60, 80. It must not be wider than the picture, as the subtraction is unsigned.
		const u32 uLeft = uFrames > 1 ? (uWidth - uBarWidth) * uFrame / (uFrames - 1) : 0;
		std::vector<u8>& raucPixels = aaucFrames[uFrame];
		raucPixels.resize(size_t(uWidth) * uHeight * 3);
		for (u32 y = 0; y < uHeight; ++y)
			for (u32 x = 0; x < uWidth; ++x)
			{
				const u8* puc = x >= uLeft && x < uLeft + uBarWidth ? pucBar : pucField;
				std::copy(puc, puc + 3, raucPixels.begin() + std::ptrdiff_t((size_t(y) * uWidth + x) * 3));
			}
	}
	return aaucFrames;
}
