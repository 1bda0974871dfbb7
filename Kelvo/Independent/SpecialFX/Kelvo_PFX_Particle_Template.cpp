/*
 * Fills a particle template from a chunk stream and answers the two questions that depend on a
 * particle's own state: how long it lives and which texture frames it shows. The stream has no
 * field tags, so the order of the reads is the format, and the version alone decides which later
 * fields are present. Fields an older version lacks keep their defaults.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle_Template.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

namespace
{
// Versions from which the body holds the far fades, the frame rate, the texture name and the
// volumetric depth scale.
constexpr s32 kiVersionFarFade = 10, kiVersionFPS = 11, kiVersionTextureName = 12, kiVersionVolumetric = 13;
constexpr u32 kuClearedWithoutFPS = 0xE7FFFFFFu; // the texture frames neither loop nor run by frame rate
} // namespace

Kelvo_PFX_Particle_Template::Kelvo_PFX_Particle_Template(Kelvo_Chunk_Stream& rxStream, s32 iVersion)
{
	if (!m_xColour.ProcessFromChunkStream(rxStream) || !m_xSize.ProcessFromChunkStream(rxStream) ||
		!m_xRotation.ProcessFromChunkStream(rxStream) || !m_xSizeVariation.ProcessFromChunkStream(rxStream))
		return;
	u32 uFrames = 0;
	rxStream >> uFrames;
	// The product is taken in 64 bits: 214748365 frames of 20 bytes would wrap to 4 in 32 bits and
	// pass the test.
	if (rxStream.HasReadFailed() || u64(uFrames) * kuTextureFrameBytes > rxStream.GetBytesLeft())
	{
		rxStream.MarkReadFailed();
		return;
	}
	m_uNumTextureFrames = uFrames;
	if (uFrames)
	{
		m_pxTextureFrames = new Kelvo_PFX_TextureFrame[uFrames];
		for (u32 i = 0; i < uFrames; ++i)
		{
			Kelvo_PFX_TextureFrame& rxFrame = m_pxTextureFrames[i];
			rxStream >> rxFrame.m_afTextureUVs[0] >> rxFrame.m_afTextureUVs[1] >> rxFrame.m_afTextureUVs[2] >>
				rxFrame.m_afTextureUVs[3] >> rxFrame.m_fTime;
		}
	}
	rxStream >> m_eTranslucency >> m_fMinLifetime >> m_fMaxLifetimeDiff >> m_fBlurLength >> m_fFixedRotation >>
		m_uNumFixedRotations >> m_fLightingScale >> m_fNearFadeDistance >> m_fNearZeroDistance >> m_uFlags;
	if (iVersion >= kiVersionFarFade)
		rxStream >> m_fFarFadeDistance >> m_fFarZeroDistance;
	if (iVersion >= kiVersionFPS)
		rxStream >> m_fFPS;
	else
		m_uFlags &= kuClearedWithoutFPS;
	Kelvo_String xTextureName(kszDefaultTextureName);
	if (iVersion >= kiVersionTextureName)
		rxStream.ReadString(&xTextureName);
	if (iVersion >= kiVersionVolumetric)
		rxStream >> m_fVolumetricDepthScale;
	m_uTextureHash = xTextureName.Buffer ? Kelvo_GetHashID_IgnoreExtension(xTextureName.Buffer) : 0;
	m_iTextureHandle = m_uTextureHash ? Kelvo_Texture_Management::GetIndexFromHashID(m_uTextureHash) : -1;
}

Kelvo_PFX_Particle_Template::~Kelvo_PFX_Particle_Template() { delete[] m_pxTextureFrames; }

f32 Kelvo_PFX_Particle_Template::GetLifetime(f32 fSeed) const
{
	if (!HasFlag(kuRandomLifetime))
		return m_fMinLifetime;
	// The life follows from the seed alone, so it can be worked out again each frame without being
	// stored. Seed 0.37 gives 3.7, fraction 0.7: with minimum 2 and extra 1 the life is 2.7
	// seconds.
	const f32 fTen = 10.0f * fSeed;
	return m_fMinLifetime + m_fMaxLifetimeDiff * (fTen - std::floor(fTen));
}

bool Kelvo_PFX_Particle_Template::GetTextureFramesForCrossfadeAtTime(f32 fTime, const Kelvo_PFX_TextureFrame*& rpxFirst,
																	 const Kelvo_PFX_TextureFrame*& rpxSecond, f32& rfFirstWeight) const
{
	rpxFirst = rpxSecond = nullptr;
	rfFirstWeight = 1.0f;
	const u32 n = m_uNumTextureFrames;
	if (n == 0 || !m_pxTextureFrames)
		return false;
	if (HasFlag(kuUseFPS))
	{
		// Age 0.5, minimum life 2 and 2.5 frames a second give p = 2.5: frame 2 with weight 0.5.
		// Of three frames, looping blends frame 2 with frame 0, while holding uses frame 2 twice.
		f32 p = fTime * m_fMinLifetime * m_fFPS;
		// Kept where a whole number of frames converts safely (a NaN counts as frame 0).
		p = p > 1.0e9f ? 1.0e9f : (p < -1.0e9f ? -1.0e9f : (p == p ? p : 0.0f));
		const s32 i = s32(p);
		rfFirstWeight = 1.0f - (p - f32(i));
		if (HasFlag(kuLoopAnimation))
		{
			rpxFirst = &m_pxTextureFrames[u32(i) % n];
			rpxSecond = &m_pxTextureFrames[u32(i + 1) % n];
		}
		else
		{
			const s32 iLast = s32(n - 1);
			rpxFirst = &m_pxTextureFrames[i < 0 ? 0 : (i > iLast ? iLast : i)];
			rpxSecond = &m_pxTextureFrames[i + 1 < 0 ? 0 : (i + 1 > iLast ? iLast : i + 1)];
		}
		return true;
	}
	if (fTime >= m_pxTextureFrames[n - 1].m_fTime)
	{
		rpxFirst = rpxSecond = &m_pxTextureFrames[n - 1];
		rfFirstWeight = 0.0f;
		return true;
	}
	// Searching from the end, the age is at most frame k's time and above frame k - 1's, so the
	// divisor below is positive even where frames share a time. With frames at 0, 0.4 and 1, age
	// 0.55 gives the middle frame weight 0.45 / 0.6 = 0.75.
	for (u32 k = n - 1; k >= 1; --k)
	{
		if (fTime > m_pxTextureFrames[k - 1].m_fTime)
		{
			rpxFirst = &m_pxTextureFrames[k - 1];
			rpxSecond = &m_pxTextureFrames[k];
			rfFirstWeight = (m_pxTextureFrames[k].m_fTime - fTime) / (m_pxTextureFrames[k].m_fTime - m_pxTextureFrames[k - 1].m_fTime);
			return true;
		}
	}
	rpxFirst = rpxSecond = &m_pxTextureFrames[0];
	rfFirstWeight = 1.0f;
	return true;
}
