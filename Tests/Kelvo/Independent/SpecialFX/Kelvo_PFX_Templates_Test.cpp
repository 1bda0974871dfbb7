// The three template chunks read through the chunk loader version by version, the registry that keeps
// them (the first under a hash, the stores' limits, the grouped particle order), the texture-frame
// choice, and chunks whose counts do not fit their bodies refused with a load-log line.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_SoundProperties.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_SourceProperties.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_ParticleTemplateWriter.h"

namespace
{
typedef Tool_ParticleTemplateWriter TemplateWriter;
typedef Kelvo_PFX_System S_PFXTemplates;
typedef std::vector<u8> Bytes;

// The registry is static, so each test sets it up and shuts it down itself; templates left by one
// test would otherwise take the hashes and indices that the next one expects to be free.
class Kelvo_PFX_Templates : public ::testing::Test
{
protected:
	void SetUp() override { S_PFXTemplates::Initialise(); }
	void TearDown() override { S_PFXTemplates::Shutdown(); }

	// Loads the chunks as one file; true when the load log gained no line.
	bool Load(std::initializer_list<Bytes> axChunks)
	{
		// Chunks go into the file in the order given, and the terminator ends it. The file name is
		// the same for each load, which lets the refusal test look for it in the log.
		Tool_ChunkWriter xFile;
		for (const Bytes& rxChunk : axChunks)
			xFile.Bytes(rxChunk.data(), u32(rxChunk.size()));
		xFile.Terminator();
		return m_xDisc.LoadChunkFile("templates.klv", xFile.Data());
	}

	Test_Disc m_xDisc;
};

// Four different bytes in each hash: a word read in the wrong byte order would give another hash
// and the lookup would find nothing.
const u32 kuA = 0xA1A2A3A4, kuB = 0xB1B2B3B4, kuC = 0xC1C2C3C4; // the bytes in an order of their own
} // namespace

// Version 9 takes the defaults of the fields it lacks and clears the frame flags; version 13 reads
// them all, its frames and its texture by name without the extension.
TEST_F(Kelvo_PFX_Templates, ParticleTemplatesByVersion)
{
	TemplateWriter::Particle xOld;
	xOld.m_iVersion = 9;
	// The third bit, 0x20, belongs to neither frame flag. It has to survive, which shows that the
	// reader masks two flags out and does not zero the whole word.
	xOld.m_uFlags = Kelvo_PFX_Particle_Template::kuLoopAnimation | Kelvo_PFX_Particle_Template::kuUseFPS | 0x20u;
	xOld.m_fMinLifetime = 2.5f;
	xOld.m_uNumFixedRotations = 6;
	xOld.m_fLightingScale = 0.75f;
	TemplateWriter::Particle xNew;
	// Eight floats make two samples of four components, (1, 0, 0, 1) and (0, 0, 1, 0). Red falls
	// from 1 to 0 while blue rises from 0 to 1, so both are 0.5 halfway, as checked below.
	xNew.m_xColour = {10001, 2, 4, {1, 0, 0, 1, 0, 0, 1, 0}};
	// Each frame is four texture coordinates and then its time. The checks read the second frame,
	// which comes out right only if the first was read at its full length.
	xNew.m_axFrames = {{{0.0f, 0.0f, 0.5f, 0.5f}, 0.0f}, {{0.5f, 0.0f, 1.0f, 0.5f}, 0.5f}};
	xNew.m_fFarFadeDistance = 30.0f;
	xNew.m_fFarZeroDistance = 40.0f;
	xNew.m_fFPS = 12.0f;
	xNew.m_xTexture = "\\specialfx\\discs.tga";
	xNew.m_fVolumetricDepthScale = 0.25f;
	xNew.m_uFlags = Kelvo_PFX_Particle_Template::kuUseFPS;
	ASSERT_TRUE(Load({TemplateWriter::ParticleChunk(kuA, xOld), TemplateWriter::ParticleChunk(kuB, xNew)})) << m_xDisc.LoadLog();

	const Kelvo_PFX_Particle_Template* pxOld = S_PFXTemplates::GetParticleTempByHash(kuA);
	ASSERT_NE(pxOld, nullptr);
	EXPECT_EQ(pxOld->m_fFarFadeDistance, 100.0f);
	EXPECT_EQ(pxOld->m_fFarZeroDistance, 200.0f);
	EXPECT_EQ(pxOld->m_fFPS, 1.0f);
	EXPECT_EQ(pxOld->m_uFlags, 0x20u) << "looping and frame-rate frames cleared";
	EXPECT_EQ(pxOld->m_uTextureHash, Kelvo_GetHashID_IgnoreExtension("\\specialfx\\partclfx.tga"));
	// The hash is kept even though no texture answers to it; a missing texture leaves the handle
	// at -1 and does not refuse the template.
	EXPECT_EQ(pxOld->m_iTextureHandle, -1) << "no such texture loaded";
	EXPECT_EQ(pxOld->m_fVolumetricDepthScale, 0.0f);
	EXPECT_EQ(pxOld->m_pxTextureFrames, nullptr);
	EXPECT_EQ(pxOld->m_fMinLifetime, 2.5f);
	EXPECT_EQ(pxOld->m_uNumFixedRotations, 6u) << "read before the lighting scale";
	EXPECT_EQ(pxOld->m_fLightingScale, 0.75f);

	const Kelvo_PFX_Particle_Template* pxNew = S_PFXTemplates::GetParticleTempByHash(kuB);
	ASSERT_NE(pxNew, nullptr);
	ASSERT_EQ(pxNew->m_uNumTextureFrames, 2u);
	EXPECT_EQ(pxNew->m_pxTextureFrames[1].m_afTextureUVs[2], 1.0f);
	EXPECT_EQ(pxNew->m_pxTextureFrames[1].m_fTime, 0.5f);
	EXPECT_EQ(pxNew->m_fFarZeroDistance, 40.0f);
	EXPECT_EQ(pxNew->m_fFPS, 12.0f);
	EXPECT_EQ(pxNew->m_uFlags, Kelvo_PFX_Particle_Template::kuUseFPS);
	// Hashed here from the name already cut short, without the helper that ignores extensions, so
	// the cut itself is tested and not just two calls to the same helper.
	EXPECT_EQ(pxNew->m_uTextureHash, Kelvo_GetHashID("\\specialfx\\discs"));
	EXPECT_EQ(pxNew->m_fVolumetricDepthScale, 0.25f);
	EXPECT_EQ(pxNew->m_xColour.GetValue(0.5f).m_fR, 0.5f);
	EXPECT_EQ(pxNew->m_xColour.GetValue(0.5f).m_fB, 0.5f);
}

// Version 4 has no word for the spawn source index, so the 3 given to the writer is lost and the
// template holds -1. The second chunk keeps the writer's default version and carries its index
// through.
TEST_F(Kelvo_PFX_Templates, SourceTemplatesByVersion)
{
	TemplateWriter::Source xOld;
	xOld.m_iVersion = 4;
	xOld.m_iSpawnSourceIndex = 3; // not written at 4
	xOld.m_uFlags = Kelvo_PFX_Source_Template::kuBurst;
	TemplateWriter::Source xNew;
	xNew.m_iSpawnSourceIndex = 2;
	// Two samples of three floats, (0, 1, 0) and (0, 3, 0); halfway between them the curve gives
	// (0, 2, 0).
	xNew.m_xAngle = {3, 0, 3, {0.0f, 1.0f, 0.0f, 0.0f, 3.0f, 0.0f}};
	xNew.m_uParticleTemplateHash = kuC;
	// These values are matched by position: slot 0 arrives as the duration and slot 10 as the
	// range delay. Checking two slots so far apart catches a field dropped or added between them.
	xNew.m_afValues[0] = 4.0f;
	xNew.m_afValues[10] = 0.5f;
	xNew.m_uMaxParticles = 99;
	ASSERT_TRUE(Load({TemplateWriter::SourceChunk(kuA, xOld), TemplateWriter::SourceChunk(kuB, xNew)})) << m_xDisc.LoadLog();
	const Kelvo_PFX_Source_Template* pxOld = S_PFXTemplates::GetSourceTempByHash(kuA);
	ASSERT_NE(pxOld, nullptr);
	EXPECT_EQ(pxOld->m_iSpawnSourceIndex, -1);
	EXPECT_EQ(pxOld->m_uFlags, Kelvo_PFX_Source_Template::kuBurst);
	const Kelvo_PFX_Source_Template* pxNew = S_PFXTemplates::GetSourceTempByHash(kuB);
	ASSERT_NE(pxNew, nullptr);
	EXPECT_EQ(pxNew->m_iSpawnSourceIndex, 2);
	EXPECT_EQ(pxNew->m_xAngle.GetValue(0.5f), Kelvo_Vector_3(0.0f, 2.0f, 0.0f));
	EXPECT_EQ(pxNew->m_uParticleTemplateHash, kuC);
	EXPECT_EQ(pxNew->m_fDuration, 4.0f);
	EXPECT_EQ(pxNew->m_fRangeDelayTime, 0.5f);
	EXPECT_EQ(pxNew->m_uMaxParticles, 99u);
	EXPECT_EQ(pxNew->m_xGravityVector, Kelvo_Vector_3(0.0f, -1.0f, 0.0f));
	EXPECT_TRUE(S_PFXTemplates::DoesSourceHashExist(kuB));
	// kuC is only the particle template that the second source names. Naming it registers nothing
	// under that hash, and the load passes without a log line although no such particle template
	// exists.
	EXPECT_FALSE(S_PFXTemplates::DoesSourceHashExist(kuC));
}

// The sound block by version (none, 16 skipped bytes, a count with its fields), the instance block
// passed over, the photon source and the sound event from their versions, the flags cleared.
TEST_F(Kelvo_PFX_Templates, EffectTemplatesByVersion)
{
	const u32 kuAll = 0xFFFFFFFFu;
	// Each row gives a version, the sounds and instances to write, and what the template must hold
	// afterwards. The two range columns are compared only in rows with sounds.
	const struct
	{
		s32 m_iVersion;
		u32 m_uSounds;
		u32 m_uInstances;
		s32 m_iPhotonSource;
		f32 m_fInnerRange, m_fMaxDelay;
		u32 m_uSoundEvent;
		u32 m_uFlagsCleared;
	} axCases[] = {
		{2, 0, 0, -1, 0, 0, 0, Kelvo_PFX_Effect_Template::kuHasSound | 0x00C00000u},
		{5, 0, 0, -1, 0, 0, 0, Kelvo_PFX_Effect_Template::kuHasSound | 0x00C00000u},
		{7, 0, 3, -1, 0, 0, 0, Kelvo_PFX_Effect_Template::kuHasSound | 0x00C00000u},
		{10, 0, 0, -1, 0, 0, 0, Kelvo_PFX_Effect_Template::kuHasSound},
		{12, 2, 1, -1, 3.0f, 0.25f, 0, 0},
		{14, 2, 0, 4, 3.0f, 0.25f, 0x5EE5, 0},
	};
	// The registry is not cleared between rows and keeps the first template under a hash, so each
	// row needs a hash of its own; the lookup below steps it on.
	u32 uHash = 0x01020304;
	for (const auto& rx : axCases)
	{
		TemplateWriter::Effect xEffect;
		xEffect.m_iVersion = rx.m_iVersion;
		// With every bit set on the way in, the result shows exactly which bits a version clears
		// and that the rest pass through.
		xEffect.m_uFlags = kuAll;
		xEffect.m_fLifeTime = 3.5f;
		// The photon source, the sound event and the sound ranges are set for every version. A row
		// that expects -1 or 0 therefore proves that the reader did not take the value, not that
		// it was never given.
		xEffect.m_iPhotonPerParticleSource = 4;
		xEffect.m_uInstances = rx.m_uInstances;
		xEffect.m_uSoundEvent = 0x5EE5;
		xEffect.m_fInnerRange = 3.0f;
		xEffect.m_fMaxTimeDelay = 0.25f;
		for (u32 i = 0; i < rx.m_uSounds; ++i)
			xEffect.m_axSounds.push_back(i ? "sfx\\crackle.wav" : "sfx\\hiss.wav");
		TemplateWriter::Emitter xBox, xBall;
		xBox.m_uTemplate = kuB;
		xBox.m_afOffset[1] = 2.0f;
		// The volume type decides how the shape values are read: for type 1, slot 1 is the
		// cuboid's MaxX; for type 2, slot 0 is the sphere's radius.
		xBox.m_xVolume.m_iType = 1;
		xBox.m_xVolume.m_afShape[1] = 4.0f;
		xBox.m_iOrientationID = 7;
		xBall.m_xVolume.m_iType = 2;
		xBall.m_xVolume.m_afShape[0] = 0.5f;
		xEffect.m_axEmitters = {xBox, xBall};
		ASSERT_TRUE(Load({TemplateWriter::EffectChunk(uHash, xEffect)})) << m_xDisc.LoadLog() << rx.m_iVersion;
		const Kelvo_PFX_Effect_Template* pxEffect = S_PFXTemplates::GetEffectTempByHash(uHash++);
		ASSERT_NE(pxEffect, nullptr) << rx.m_iVersion;
		EXPECT_EQ(pxEffect->m_fLifeTime, 3.5f) << rx.m_iVersion;
		EXPECT_EQ(pxEffect->m_uFlags, kuAll & ~rx.m_uFlagsCleared) << rx.m_iVersion;
		EXPECT_EQ(pxEffect->m_iPhotonPerParticleSource, rx.m_iPhotonSource) << rx.m_iVersion;
		EXPECT_EQ(pxEffect->m_uSoundEvent, rx.m_uSoundEvent) << rx.m_iVersion;
		// Versions 7 and 12 are written with 3 and 1 instances, yet the template keeps none.
		EXPECT_EQ(pxEffect->m_uNumInstances, 0u);
		ASSERT_EQ(pxEffect->m_uNumSources, 2u);
		EXPECT_EQ(pxEffect->m_pxSources[0].m_uTemplate, kuB);
		EXPECT_EQ(pxEffect->m_pxSources[0].m_xOffset, Kelvo_Vector_3(0.0f, 2.0f, 0.0f));
		EXPECT_EQ(pxEffect->m_pxSources[0].m_xVolume.m_eType, Kelvo_Volume_Cuboid);
		EXPECT_EQ(pxEffect->m_pxSources[0].m_xVolume.m_xCuboidDesc.m_xBB.MaxX, 4.0f);
		EXPECT_EQ(pxEffect->m_pxSources[0].m_iOrientationID, 7);
		EXPECT_EQ(pxEffect->m_pxSources[1].m_xVolume.m_xSphereDesc.m_fRadius, 0.5f);
		if (!rx.m_uSounds)
		{
			EXPECT_EQ(pxEffect->m_pxSound, nullptr) << rx.m_iVersion;
			// The checks below go through the sound pointer, which is null in this row.
			continue;
		}
		ASSERT_NE(pxEffect->m_pxSound, nullptr);
		EXPECT_EQ(pxEffect->m_pxSound->m_iNumberOfSounds, 2);
		EXPECT_EQ(pxEffect->m_pxSound->m_fInnerRange, rx.m_fInnerRange);
		EXPECT_EQ(pxEffect->m_pxSound->m_fOuterRange, 20.0f);
		EXPECT_EQ(pxEffect->m_pxSound->m_fMaxTimeDelay, rx.m_fMaxDelay);
		EXPECT_EQ(pxEffect->m_pxSound->m_puSoundHash[0], Kelvo_GetHashID("sfx\\hiss.wav")) << "with the extension";
		EXPECT_EQ(pxEffect->m_pxSound->m_puSoundHash[1], Kelvo_GetHashID("sfx\\crackle.wav"));
	}
}

// The first template under a hash stays; the stores hold 1024, 1024 and 512; textures A, B, A lie in
// the grouped order as A2, A1, B; clearing empties every store and starts the indices again.
TEST_F(Kelvo_PFX_Templates, TheRegistryKeepsTheFirstAndGroupsByTexture)
{
	// Only the texture handle is set, as the grouping is what matters here. The registry takes
	// over a template it accepts; one it refuses with -1 stays with the caller, which is why the
	// refused ones are deleted below.
	auto Particle = [](s32 iTexture)
	{
		auto* pxTemplate = new Kelvo_PFX_Particle_Template;
		pxTemplate->m_iTextureHandle = iTexture;
		return pxTemplate;
	};
	Kelvo_PFX_Particle_Template* pxA1 = Particle(5);
	Kelvo_PFX_Particle_Template* pxB = Particle(9);
	Kelvo_PFX_Particle_Template* pxA2 = Particle(5);
	EXPECT_EQ(S_PFXTemplates::AddParticleTemplate(kuA, pxA1), 0);
	EXPECT_EQ(S_PFXTemplates::AddParticleTemplate(kuB, pxB), 1);
	Kelvo_PFX_Particle_Template* pxSecond = Particle(5);
	EXPECT_EQ(S_PFXTemplates::AddParticleTemplate(kuA, pxSecond), -1) << "the hash is taken";
	delete pxSecond;
	EXPECT_EQ(S_PFXTemplates::GetParticleTempByHash(kuA), pxA1);
	// The returned index follows the order of adding, not the grouped order: this one gets index 2
	// but comes first in the sorted array, ahead of the other template with texture 5.
	EXPECT_EQ(S_PFXTemplates::AddParticleTemplate(kuC, pxA2), 2);
	EXPECT_EQ(S_PFXTemplates::s_ppxParticleTempStorageSorted[0], pxA2);
	EXPECT_EQ(S_PFXTemplates::s_ppxParticleTempStorageSorted[1], pxA1);
	EXPECT_EQ(S_PFXTemplates::s_ppxParticleTempStorageSorted[2], pxB);

	// Three templates are in already. The indices carry on at 3, so the refused duplicate used
	// none up.
	for (u32 i = 3; i < S_PFXTemplates::kuMaxParticleTemplates; ++i)
		ASSERT_EQ(S_PFXTemplates::AddParticleTemplate(0x100 + i, Particle(s32(i))), s32(i));
	// Its hash lies outside the range used by the loop, so a full store is the only ground for
	// refusing it.
	Kelvo_PFX_Particle_Template* pxTooMany = Particle(1);
	EXPECT_EQ(S_PFXTemplates::AddParticleTemplate(0x99999, pxTooMany), -1) << "the 1025th";
	delete pxTooMany;
	// Most of these hashes are also in use for particle templates. Each kind has its own store, so
	// they do not clash.
	for (u32 i = 0; i < S_PFXTemplates::kuMaxEffectTemplates; ++i)
		ASSERT_EQ(S_PFXTemplates::AddEffectTemplate(0x100 + i, new Kelvo_PFX_Effect_Template), s32(i));
	Kelvo_PFX_Effect_Template* pxEffectTooMany = new Kelvo_PFX_Effect_Template;
	EXPECT_EQ(S_PFXTemplates::AddEffectTemplate(0x99999, pxEffectTooMany), -1) << "the 513th";
	delete pxEffectTooMany;
	EXPECT_EQ(S_PFXTemplates::AddSourceTemplate(kuA, new Kelvo_PFX_Source_Template), 0);

	S_PFXTemplates::ClearAllTemplates();
	EXPECT_EQ(S_PFXTemplates::GetParticleTempByHash(kuA), nullptr);
	EXPECT_EQ(S_PFXTemplates::GetEffectTempByHash(0x100), nullptr);
	EXPECT_FALSE(S_PFXTemplates::DoesSourceHashExist(kuA));
	EXPECT_EQ(S_PFXTemplates::AddEffectTemplate(kuB, new Kelvo_PFX_Effect_Template), 0);
}

// Four frames at ages 0, 0.25, 0.5 and 1 by age; by a frame rate of 10 over 2 s, looping or held.
TEST_F(Kelvo_PFX_Templates, TextureFramesForCrossfading)
{
	Kelvo_PFX_Particle_Template xTemplate;
	const Kelvo_PFX_TextureFrame* pxFirst = nullptr;
	const Kelvo_PFX_TextureFrame* pxSecond = nullptr;
	f32 fWeight = -1.0f;
	// The caller has to look at the result before using the frames: with none to choose from, the
	// pointer is null.
	EXPECT_FALSE(xTemplate.GetTextureFramesForCrossfadeAtTime(0.5f, pxFirst, pxSecond, fWeight)) << "no frames: none chosen";
	EXPECT_EQ(pxFirst, nullptr);

	xTemplate.m_uNumTextureFrames = 4;
	xTemplate.m_pxTextureFrames = new Kelvo_PFX_TextureFrame[4]{{{}, 0.0f}, {{}, 0.25f}, {{}, 0.5f}, {{}, 1.0f}};
	const Kelvo_PFX_TextureFrame* px = xTemplate.m_pxTextureFrames;
	// The weight is the first frame's share. By age, 0.6 lies between 0.5 and 1, giving (1 - 0.6)
	// / 0.5 = 0.8. By rate, 0.33 x 2 s x 10 is frame 6.6: looping takes 6 mod 4 = 2 with 3 next,
	// holding stays on 3, and both keep 1 - 0.6 = 0.4.
	const struct
	{
		u32 m_uFlags;
		f32 m_fAge;
		int m_iFirst, m_iSecond;
		f32 m_fWeight;
	} axCases[] = {
		{0, 0.6f, 2, 3, 0.8f},
		{0, 1.0f, 3, 3, 0.0f},
		{0, 0.0f, 0, 0, 1.0f},
		{0, 0.1f, 0, 1, 0.6f},
		{Kelvo_PFX_Particle_Template::kuUseFPS | Kelvo_PFX_Particle_Template::kuLoopAnimation, 0.33f, 2, 3, 0.4f},
		{Kelvo_PFX_Particle_Template::kuUseFPS, 0.33f, 3, 3, 0.4f},
		{Kelvo_PFX_Particle_Template::kuUseFPS, 0.0f, 0, 1, 1.0f},
	};
	xTemplate.m_fMinLifetime = 2.0f;
	xTemplate.m_fFPS = 10.0f;
	for (const auto& rx : axCases)
	{
		xTemplate.m_uFlags = rx.m_uFlags;
		ASSERT_TRUE(xTemplate.GetTextureFramesForCrossfadeAtTime(rx.m_fAge, pxFirst, pxSecond, fWeight));
		EXPECT_EQ(pxFirst - px, rx.m_iFirst) << rx.m_fAge << " " << rx.m_uFlags;
		EXPECT_EQ(pxSecond - px, rx.m_iSecond) << rx.m_fAge << " " << rx.m_uFlags;
		EXPECT_NEAR(fWeight, rx.m_fWeight, 1e-5f) << rx.m_fAge << " " << rx.m_uFlags;
	}
}

// A count that does not fit the bytes left refuses the template: a line naming the file, the chunk
// and the offset, nothing registered; the next chunk of the file is read as usual.
TEST_F(Kelvo_PFX_Templates, CountsPastTheirChunkRefuseTheTemplate)
{
	TemplateWriter::Effect xGood;
	// Takes the chunk by value, so the fixture stays intact, and overwrites one word with the high
	// byte first: 1000 becomes 00 00 03 E8. The length does not change, so the count is the only
	// thing wrong.
	auto Patched = [](Bytes aucChunk, size_t uAt, u32 uWord)
	{
		for (int i = 0; i < 4; ++i)
			aucChunk[uAt + size_t(i)] = u8(uWord >> (24 - 8 * i));
		return aucChunk;
	};
	// Offsets in the chunks: a 20-byte header, the name "particle"/"effect" in 12 or 8 bytes, then the
	// first curve's form word, its ignored word and its sample count.
	TemplateWriter::Particle xParticle;
	const Bytes aucParticle = TemplateWriter::ParticleChunk(kuA, xParticle);
	const size_t uParticleCurveCount = 20 + 12 + 8;
	// The texture-frame count follows the four curves (colour 28 bytes, three floats 16 each).
	const size_t uFrameCount = 20 + 12 + 28 + 3 * 16;
	TemplateWriter::Effect xEffect;
	// The effect offsets below hold for this version only.
	xEffect.m_iVersion = 12;
	xEffect.m_axSounds = {"a.wav"};
	const Bytes aucEffect = TemplateWriter::EffectChunk(kuB, xEffect);
	const size_t uSourceCount = 20 + 8 + 28 + 16; // version 12: no photon source word
	const size_t uSoundCount = uSourceCount + 4 + 4;
	// The counts fail in different ways: 1000 and 5 are merely too many, 0x10000000 frames of 20
	// bytes exceed 32 bits when multiplied, and 0xFFFFFFFF is -1 in the signed sound count, which
	// a check against an upper limit alone would let through.
	const struct
	{
		const char* m_szCase;
		Bytes m_aucChunk;
		u32 m_uHash;
	} axCases[] = {
		{"curve samples", Patched(aucParticle, uParticleCurveCount, 1000), kuA},
		{"texture frames", Patched(aucParticle, uFrameCount, 0x10000000), kuA},
		{"sources", Patched(aucEffect, uSourceCount, 5), kuB},
		{"sounds", Patched(aucEffect, uSoundCount, 0x7FFFFFFF), kuB},
		{"negative sounds", Patched(aucEffect, uSoundCount, 0xFFFFFFFF), kuB},
	};
	// Loading the unpatched chunks first ties each later refusal to the patched word and not to a
	// fault in the fixture.
	ASSERT_TRUE(Load({aucParticle, aucEffect})) << m_xDisc.LoadLog() << "the fixtures as written load";
	EXPECT_EQ(S_PFXTemplates::GetEffectTempByHash(kuB)->m_pxSound->m_iNumberOfSounds, 1);
	for (const auto& rx : axCases)
	{
		// The good templates just loaded, and the source from the previous case, would still be
		// found under these hashes and spoil the lookups below.
		S_PFXTemplates::ClearAllTemplates();
		EXPECT_FALSE(Load({rx.m_aucChunk, TemplateWriter::SourceChunk(kuC, TemplateWriter::Source())})) << rx.m_szCase;
		// The refusal has to be the last line, so the source chunk read after it must add none of
		// its own.
		EXPECT_TRUE(m_xDisc.LastLogLineHas("templates.klv", {"refused", rx.m_uHash == kuA ? "FXPT" : "FXET"})) << rx.m_szCase;
		EXPECT_EQ(S_PFXTemplates::GetParticleTempByHash(rx.m_uHash), nullptr) << rx.m_szCase;
		EXPECT_EQ(S_PFXTemplates::GetEffectTempByHash(rx.m_uHash), nullptr) << rx.m_szCase;
		EXPECT_NE(S_PFXTemplates::GetSourceTempByHash(kuC), nullptr) << rx.m_szCase << ": the next chunk is read";
	}
}
