// The particle-effect writer's records, checked by hand against the layouts: a version-9 chunk with a
// cuboid volume word by word, the identity's compressed word, the shorter versions and a volume of
// each type.
#include <gtest/gtest.h>

#include "Tests/Support/Test_Helpers.h"
#include "Tools/Lib/Tool_ParticleEffectWriter.h"

namespace
{
typedef Tool_ParticleEffectWriter ParticleEffectWriter;
typedef std::vector<u8> Bytes_ParticleEffectWriter;
} // namespace

TEST(Tool_ParticleEffectWriterTest, AVersionNineChunkWithACuboidInItsLayout)
{
	EXPECT_EQ(ParticleEffectWriter::CompressQuat({0.0f, 0.0f, 0.0f, 1.0f}), 0x7FDFF7FCu) << "x, y, z at 511, the index 0";
	ParticleEffectWriter::Effect xEffect;
	xEffect.m_axEvents = {{3, 7}};
	xEffect.m_afPosition[0] = 1.0f;
	xEffect.m_afPosition[1] = 2.0f;
	xEffect.m_afPosition[2] = 3.0f;
	xEffect.m_uTemplateHash = 0x12345678;
	xEffect.m_fTimeSinceLastActivate = 2.0f;
	xEffect.m_fMinRetriggerTime = 3.0f;
	xEffect.m_fMaxRetriggerTime = 5.0f;
	xEffect.m_xVolume.m_iType = 1;
	xEffect.m_xVolume.m_uFlags = ParticleEffectWriter::kuSpawnOnSurface;
	const f32 afBox[6] = {-1.0f, 1.0f, 0.0f, 4.0f, 5.0f, 6.0f};
	for (int i = 0; i < 6; ++i)
		xEffect.m_xVolume.m_afShape[i] = afBox[i];
	const Bytes_ParticleEffectWriter aucExpected = Test_Words({
		9, 0, 1, 0x00030007,						  // version, head: version, one event (3, block 7)
		0x3F800000, 0x40000000, 0x40400000,			  // position
		0x7FDFF7FC, 0x12345678,						  // identity, template
		0, 0, 0, 0, 0xBF800000, 0,					  // collision plane
		0x40000000, 0x40400000, 0x40A00000,			  // since the switch-on, retrigger 3 to 5
		0x80000000,									  // active
		1, 0x80000000,								  // cuboid on its surface
		0xBF800000, 0x3F800000, 0, 0x40800000, 0x40A00000, 0x40C00000,
	});
	EXPECT_EQ(ParticleEffectWriter::EffectRecord(xEffect), aucExpected);
}

// Version 8 drops the head, 7 the retrigger times too; another version is its word alone. Volumes of
// the four types are 8, 32, 12 and 20 bytes; another type has only its head.
TEST(Tool_ParticleEffectWriterTest, ShorterVersionsAndEveryVolume)
{
	ParticleEffectWriter::Effect xEffect;
	xEffect.m_axEvents = {{3, 7}};
	xEffect.m_uVersion = 8;
	EXPECT_EQ(ParticleEffectWriter::EffectRecord(xEffect).size(), 4u + 60u + 8u);
	xEffect.m_uVersion = 7;
	const Bytes_ParticleEffectWriter aucSeven = ParticleEffectWriter::EffectRecord(xEffect);
	ASSERT_EQ(aucSeven.size(), 4u + 52u + 8u);
	EXPECT_EQ(Bytes_ParticleEffectWriter(aucSeven.begin() + 52, aucSeven.begin() + 56), Test_Words({0x80000000})) << "the flags after the time";
	xEffect.m_uVersion = 10;
	EXPECT_EQ(ParticleEffectWriter::EffectRecord(xEffect), Test_Words({10}));
	const size_t auSizes[] = {8, 32, 12, 20, 8};
	for (s32 iType = 0; iType < 5; ++iType)
	{
		ParticleEffectWriter::Volume xVolume;
		xVolume.m_iType = iType;
		xVolume.m_afShape[0] = 2.0f;
		const Bytes_ParticleEffectWriter aucVolume = ParticleEffectWriter::VolumeRecord(xVolume);
		ASSERT_EQ(aucVolume.size(), auSizes[iType]) << iType;
		if (auSizes[iType] > 8)
		{
			EXPECT_EQ(Bytes_ParticleEffectWriter(aucVolume.begin() + 8, aucVolume.begin() + 12), Test_Words({0x40000000}));
		}
	}
}
