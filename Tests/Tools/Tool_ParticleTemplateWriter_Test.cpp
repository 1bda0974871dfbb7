// The template chunks' bytes, checked by hand: a version-13 FXPT with two texture frames and a
// version-14 FXET with one cuboid emitter and two sounds; and the four curve forms.
#include <gtest/gtest.h>

#include "Tests/Support/Test_Helpers.h"
#include "Tools/Lib/Tool_ParticleTemplateWriter.h"

namespace
{
typedef Tool_ParticleTemplateWriter ParticleTemplateWriter;
const u32 kuOne_ParticleTemplateWriter = 0x3F800000, kuHalf_ParticleTemplateWriter = 0x3F000000, kuTwo_ParticleTemplateWriter = 0x40000000;
} // namespace

TEST(Tool_ParticleTemplateWriterTest, AVersionThirteenParticleTemplateInItsLayout)
{
	ParticleTemplateWriter::Particle xParticle;
	xParticle.m_xName = "p";
	xParticle.m_xColour.m_afSamples = {1.0f, 0.5f, 0.25f, 1.0f};
	xParticle.m_xSize.m_afSamples = {2.0f};
	xParticle.m_axFrames = {{{0.0f, 0.0f, 0.5f, 0.5f}, 0.0f}, {{0.5f, 0.0f, 1.0f, 0.5f}, 0.5f}};
	xParticle.m_iTranslucency = 1;
	xParticle.m_fMinLifetime = 2.0f;
	xParticle.m_uNumFixedRotations = 3;
	xParticle.m_uFlags = 0x08000000;
	xParticle.m_fFPS = 4.0f;
	xParticle.m_xTexture = "t.tga";
	EXPECT_EQ(ParticleTemplateWriter::ParticleChunk(0x12345678, xParticle),
			  Test_Words({
				  0x54505846, 208, 13, 0, 0x12345678, // "TPXF", size, version, flags, name hash
				  0x70000000,						  // "p"
				  10002, 0, 1, kuOne_ParticleTemplateWriter, kuHalf_ParticleTemplateWriter, 0x3E800000, kuOne_ParticleTemplateWriter, // colour: one sample
				  10002, 0, 1, kuTwo_ParticleTemplateWriter,				  // size
				  10002, 0, 1, 0,					  // rotation
				  10002, 0, 1, 0,					  // size variation
				  2, 0, 0, kuHalf_ParticleTemplateWriter, kuHalf_ParticleTemplateWriter, 0, kuHalf_ParticleTemplateWriter, 0, kuOne_ParticleTemplateWriter, kuHalf_ParticleTemplateWriter, kuHalf_ParticleTemplateWriter, // two frames: u, v, u, v, age
				  1, kuTwo_ParticleTemplateWriter, 0, 0, 0,				  // translucency, lifetime, extra lifetime, blur, fixed rotation
				  3, kuOne_ParticleTemplateWriter, 0, 0,					  // fixed rotations before the lighting scale, near fades
				  0x08000000,						  // flags
				  0x42C80000, 0x43480000, 0x40800000, // far fade 100, far zero 200, 4 frames a second
				  0x742E7467, 0x61000000,			  // "t.tga"
				  0,								  // volumetric depth scale
			  }));
}

TEST(Tool_ParticleTemplateWriterTest, AVersionFourteenEffectTemplateInItsLayout)
{
	ParticleTemplateWriter::Effect xEffect;
	xEffect.m_xName = "e";
	xEffect.m_xPhotonRadius.m_afSamples = {3.0f};
	ParticleTemplateWriter::Emitter xEmitter;
	xEmitter.m_uTemplate = 0x5EED;
	xEmitter.m_afOffset[1] = 1.0f;
	xEmitter.m_fTimeOffset = 0.5f;
	xEmitter.m_xVolume.m_iType = 1;
	xEmitter.m_xVolume.m_uFlags = 0x80000000;
	const f32 afBox[6] = {-1.0f, 1.0f, 0.0f, 2.0f, 3.0f, 4.0f};
	std::copy(afBox, afBox + 6, xEmitter.m_xVolume.m_afShape);
	xEmitter.m_iOrientationID = 2;
	xEffect.m_axEmitters = {xEmitter};
	xEffect.m_fLifeTime = 2.0f;
	xEffect.m_axSounds = {"a.wav", "b.wav"};
	xEffect.m_uFlags = 0x44000080;
	EXPECT_EQ(ParticleTemplateWriter::EffectChunk(0x0BADF00D, xEffect),
			  Test_Words({
				  0x54455846, 244, 14, 0, 0x0BADF00D, // "TEXF", size, version, flags, name hash
				  0x65000000,						  // "e"
				  10002, 0, 1, kuOne_ParticleTemplateWriter, kuOne_ParticleTemplateWriter, kuOne_ParticleTemplateWriter, kuOne_ParticleTemplateWriter, // photon colour
				  10002, 0, 1, 0x40400000,			  // photon radius 3
				  0xFFFFFFFF,						  // photon source: every emitter
				  1,								  // one emitter:
				  0x5EED, 0, kuOne_ParticleTemplateWriter, 0,				  // its template, its offset
				  kuOne_ParticleTemplateWriter, 0, 0, 0, kuOne_ParticleTemplateWriter, 0, 0, 0, kuOne_ParticleTemplateWriter, // its orientation
				  0, 0, 0, kuHalf_ParticleTemplateWriter,					  // its velocity, its delay
				  1, 0x80000000, 0xBF800000, kuOne_ParticleTemplateWriter, 0, kuTwo_ParticleTemplateWriter, 0x40400000, 0x40800000, // a box's surface
				  2,								  // its orientation id
				  kuTwo_ParticleTemplateWriter,							  // lifetime
				  2, kuOne_ParticleTemplateWriter, kuOne_ParticleTemplateWriter, kuOne_ParticleTemplateWriter, 0x41A00000, kuOne_ParticleTemplateWriter, 0, 0, // two sounds: pitch, ranges, volume, delays
				  0x612E7761, 0x76000000, 0x622E7761, 0x76000000, // "a.wav", "b.wav"
				  0x44000080,						  // flags
				  0,								  // no instances
				  0,								  // no sound event
			  }));
}

TEST(Tool_ParticleTemplateWriterTest, CurvesInTheirFourForms)
{
	const ParticleTemplateWriter::Curve axCurves[] = {{3, 0, 1, {1.0f}}, {10000, 1, 3, {}}, {10001, 2, 4, {}}, {10002, 0, 1, {2.0f, 4.0f}}};
	const size_t auSizes[] = {4 + 3 * 8 + 4 + 4, 8 + 16 + 4, 8 + 2 * 20 + 12 + 4, 8 + 4 + 8};
	for (size_t i = 0; i < 4; ++i)
		EXPECT_EQ(ParticleTemplateWriter::CurveRecord(axCurves[i]).size(), auSizes[i]) << i;
	EXPECT_EQ(ParticleTemplateWriter::CurveRecord(axCurves[3]), Test_Words({10002, 0, 2, kuTwo_ParticleTemplateWriter, 0x40800000}));
}
