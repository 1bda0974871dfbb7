// The character fixture's clips as the hierarchy writer writes them: the movement bone's track ends on
// each entry's root motion and turn (the ladder mount from the top half round and down, the corners a
// quarter round each way, the climb loop straight up without a turn), pinned byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_CharacterFixture.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"

namespace
{
// Big-endian words of floats used below.
#define F_1 0x3F, 0x80, 0x00, 0x00
#define F_2 0x40, 0x00, 0x00, 0x00
#define F_S45 0x3F, 0x35, 0x04, 0xF3  // sin 45 degrees
#define F_MS45 0xBF, 0x35, 0x04, 0xF3 // -sin 45 degrees
#define Z4 0, 0, 0, 0

const Tool_CharacterFixture::Entry& EntryOf(u32 uEntry)
{
	const std::vector<Tool_CharacterFixture::Entry>& axEntries = Tool_CharacterFixture::Entries();
	return *std::find_if(axEntries.begin(), axEntries.end(), [uEntry](const Tool_CharacterFixture::Entry& x) { return x.m_uEntry == uEntry; });
}
} // namespace

TEST(Tool_CharacterFixtureTest, TheMovementTrackEndsOnEachEntrysMotionAndTurn)
{
	const struct
	{
		u32 m_uEntry;
		std::vector<u8> m_aucEnd; // the second key's rotation (x, y, z, w) and time, then the two places
	} axCases[] = {
		// Half round about +Y (w is cos 90 degrees in single precision) and 2 m down, 0.9 m forward.
		{77, {Z4, F_1, Z4, 0x24, 0x8D, 0x31, 0x32, F_1, Z4, Z4, Z4, Z4, F_2, 0x3F, 0x66, 0x66, 0x67}},
		// A quarter round each way: left takes +Z towards -X, 0.55 m to its side and 0.7 m forward.
		{112, {Z4, F_S45, Z4, F_S45, F_1, Z4, Z4, Z4, 0xBF, 0x0C, 0xCC, 0xCD, Z4, 0x3F, 0x33, 0x33, 0x34}},
		{113, {Z4, F_MS45, Z4, F_S45, F_1, Z4, Z4, Z4, 0x3F, 0x0C, 0xCC, 0xCD, Z4, 0x3F, 0x33, 0x33, 0x34}},
		// The ladder climb loop: no turn, 0.5 m up.
		{83, {Z4, Z4, Z4, F_1, F_1, Z4, Z4, Z4, Z4, 0xBF, 0x00, 0x00, 0x00, Z4}},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_uEntry);
		Tool_ChunkWriter xFile;
		Tool_HierarchyWriter::WriteAnim(xFile, 14, Tool_CharacterFixture::Clip("s", EntryOf(rxCase.m_uEntry)));
		const std::vector<u8> aucBytes = Test_Written(xFile).Bytes();
		// The movement bone's block: two keys, not a constant offset, the identity at time 0 first.
		std::vector<u8> aucBlock = {0, 0, 0, 2, 0, Z4, Z4, Z4, F_1, Z4};
		aucBlock.insert(aucBlock.end(), rxCase.m_aucEnd.begin(), rxCase.m_aucEnd.end());
		const auto it = std::search(aucBytes.begin(), aucBytes.end(), aucBlock.begin(), aucBlock.end());
		ASSERT_NE(it, aucBytes.end());
		EXPECT_EQ(std::search(it + 1, aucBytes.end(), aucBlock.begin(), aucBlock.end()), aucBytes.end()) << "one movement track";
	}
}
