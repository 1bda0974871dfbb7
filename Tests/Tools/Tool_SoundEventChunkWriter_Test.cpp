// The sound event chunk writer: a version-4 event of the variable type and a phonon chunk with its
// tools data pinned to hand-checked bytes, and names solved for a given hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_SoundEventChunkWriter.h"

namespace
{
typedef Tool_SoundEventChunkWriter SoundEventChunkWriter;

std::vector<u8> Chunk_SoundEventChunkWriter(const std::function<void(Tool_ChunkWriter&)>& fnWrite)
{
	Tool_ChunkWriter x;
	fnWrite(x);
	return x.Body();
}
} // namespace

TEST(Tool_SoundEventChunkWriter, AVariableEventOfVersion4HasItsSixFloatsAfterTheItems)
{
	SoundEventChunkWriter::Event x;
	x.m_xName = "v";
	x.m_fMinVol = 0.5f;
	x.m_iPlaybackType = 5;
	x.m_bEventLooping = true, x.m_bEnvironmentalEffects = false, x.m_bEndlessPlayback = true;
	x.m_i3dType = 3, x.m_fInnerRadius = 2.0f, x.m_fOuterRadius = 8.0f;
	x.m_axItems = {{0x11223344, 0}};
	const f32 afVariable[6] = {0.5f, 1.0f, 0.0f, 0.0f, 0.25f, 1.0f};
	std::copy(afVariable, afVariable + 6, x.m_afVariable);
	x.m_xChannel = "fx";
	const std::vector<u8> aucExpected = {
		'V', 'E', 'D', 'S', 0, 0, 0, 130, 0, 0, 0, 4, 0, 0, 0, 0, // header: reversed ID, size, version, flags
		'v', 0, 0, 0,											   // name
		0x3F, 0, 0, 0, 0x3F, 0x80, 0, 0,						   // volume 0.5 to 1
		0x3F, 0x80, 0, 0, 0x3F, 0x80, 0, 0,						   // pitch 1 to 1
		0, 0, 0, 0, 0, 0, 0, 0,									   // delay 0 to 0
		0x3F, 0, 0, 0, 0x3F, 0x80, 0, 0, 0x3F, 0x80, 0, 0,		   // pan 0.5, fade 1, priority 1
		0, 0, 0, 5,												   // variable
		1, 0, 0, 1,												   // looping, no effects, no override, endless
		0, 0, 0, 3,												   // direct
		0x40, 0, 0, 0, 0x41, 0, 0, 0,							   // radii 2 and 8
		0, 0, 0, 1, 0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0,			   // one item: a sample
		0x3F, 0, 0, 0, 0x3F, 0x80, 0, 0,						   // intervals
		0, 0, 0, 0, 0, 0, 0, 0,									   // volume change times
		0x3E, 0x80, 0, 0, 0x3F, 0x80, 0, 0,						   // pitch change times
		'f', 'x', 0, 0,											   // channel
		0, 0, 0, 0, 0, 0, 0, 0,									   // two strings
		0, 0,													   // two bools
		0, 0, 0, 0,												   // a string
	};
	EXPECT_EQ(Chunk_SoundEventChunkWriter([&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WriteEvent(w, x); }), aucExpected);
}

TEST(Tool_SoundEventChunkWriter, APhononChunkWithFlagBit0EndsEachRecordWithEightBytesAndAString)
{
	SoundEventChunkWriter::Phonon x;
	x.m_uEventHash = 0xAABBCCDD;
	x.m_afPosition[0] = 1.0f, x.m_afPosition[1] = 2.0f, x.m_afPosition[2] = 3.0f;
	x.m_bUseOrient = true;
	x.m_afOuterCuboid[0] = 3.0f, x.m_afOuterCuboid[1] = 4.0f;
	x.m_bUseCuboidFalloff = true;
	x.m_bUseRetriggerRadius = true, x.m_fRetriggerRadius = 2.5f;
	std::vector<u8> aucExpected = {
		'H', 'P', 'D', 'S', 0, 0, 0, 160, 0, 0, 0, 0, 0, 0, 0, 1, // header: flag bit 0
		0, 0, 0, 1,												   // one record
		0, 0, 3, 0xE7, 0xAA, 0xBB, 0xCC, 0xDD,					   // GUID 999, event hash
		0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0,		   // position
		1,														   // use orient
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0,	   // orientation
		0x40, 0xA0, 0, 0, 0x41, 0xF0, 0, 0,						   // radii 5 and 30
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,						   // inner cuboid
		0x40, 0x40, 0, 0, 0x40, 0x80, 0, 0, 0, 0, 0, 0,			   // outer cuboid
		1, 1, 0, 0, 0,											   // cuboid, starts active, ...
	};
	aucExpected.insert(aucExpected.end(), 24, 0); // bounding box
	for (u8 uc : {1, 0x40, 0x20, 0, 0, 0}) 		  // retrigger radius 2.5, no retrigger box
		aucExpected.push_back(uc);
	aucExpected.insert(aucExpected.end(), 24 + 8, 0); // retrigger box, the tools data's 8 bytes
	for (u8 uc : {u8('a'), u8('b'), u8(0), u8(0)})
		aucExpected.push_back(uc);
	EXPECT_EQ(Chunk_SoundEventChunkWriter([&](Tool_ChunkWriter& w) { SoundEventChunkWriter::WritePhonons(w, {x}, true, "ab"); }), aucExpected);
}

TEST(Tool_SoundEventChunkWriter, NamesAreSolvedForTheirHashes)
{
	for (u32 uHash : {0x5B6709ECu, 0x4568E74Cu, 0u, 0xFFFFFFFFu})
	{
		const std::string xName = SoundEventChunkWriter::NameWithHash("event_", uHash);
		EXPECT_EQ(xName.rfind("event_", 0), 0u) << xName;
		EXPECT_EQ(Kelvo_GetHashID(xName.c_str()), uHash) << xName;
	}
}
