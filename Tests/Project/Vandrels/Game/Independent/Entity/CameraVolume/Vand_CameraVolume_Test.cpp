// Camera volumes over the real loader and the game's factory rows for 51: the settings record of each
// version and block version on the client twin, the records refused, the server twin writing its
// twin's settings back (or the empty record), and the target rule of flag 4.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Project/Vandrels/Game/Independent/Entity/CameraVolume/Vand_ClientEntity_CameraVolume.h"
#include "Project/Vandrels/Game/Independent/Entity/CameraVolume/Vand_ServerEntity_CameraVolume.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"
#include "Tools/Lib/Tool_CameraVolumeWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"
#include "Tools/Lib/Tool_VolumeWriter.h"

namespace
{
typedef Tool_CameraVolumeWriter CW;
typedef std::vector<u8> Bytes;
typedef Kelvo_Vector_3 V;

// The twelve values all differ, so a misplaced component shows up in the checks: the first, 1, is
// the x of the camera rail's start, and the last three are the player rail's end (10, 11, 12).
constexpr f32 kafRails[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// An active volume of priority 50 over the box, then the settings record.
Bytes VolumeRecord(const Bytes& aucSettings, const Kelvo_Bounding_Box& xBox = Kelvo_Bounding_Box(-2, 2, -3, 1, -2, 2))
{
	// The settings go last, which the refusal test relies on: bytes taken off the end of this
	// record come out of the settings.
	return Tool_TriggerWriter::Join({Tool_TriggerWriter::ActivatableHead(3, true),
									 Tool_VolumeWriter::MultiVolumeBlock(2, {Tool_VolumeWriter::Box(xBox)}, 50), aucSettings});
}

// Makes a rail camera whose block grows with its version: 0 holds the twelve rail floats, 1 adds
// the spiral target offset (3.5) and 2 adds the radius (4.5). Where a float is absent the tests
// expect the default, 2.0 for the offset and 0.0 for the radius.
CW::Data Rail(u32 uBlockVersion)
{
	CW::Data x;
	x.m_iType = TYPE_RAIL_CAM;
	x.m_uBlockVersion = uBlockVersion;
	x.m_afBlock.assign(std::begin(kafRails), std::end(kafRails));
	if (uBlockVersion >= 1)
		x.m_afBlock.push_back(3.5f);
	if (uBlockVersion >= 2)
		x.m_afBlock.push_back(4.5f);
	return x;
}

class Vand_CameraVolume : public Vand_GameObjectLevelTest
{
protected:
	// Null both when no live volume has the GUID and when the one found is not of the game's
	// class, so assert on the result before relying on it.
	static const Vand_ClientEntity_CameraVolume* Client(u32 uGuid)
	{
		return dynamic_cast<const Vand_ClientEntity_CameraVolume*>(Kelvo_ClientEntity_CameraVolume::FindLive(uGuid));
	}
};
} // namespace

TEST_F(Vand_CameraVolume, TheSettingsOfEachVersionAndBlock)
{
	// Six GUIDs for four slots: the count is expected as 4 and slot 3 as 14, with 15 and 16
	// dropped.
	CW::Data xSix = Rail(2);
	xSix.m_iCount = 6;
	xSix.m_auGuids = {11, 12, 13, 14, 15, 16};
	xSix.m_fLookAtOffset = 0.25f;
	CW::Data xV2 = Rail(1);
	xV2.m_uVersion = 2;
	xV2.m_fTimeToReset = 3.0f;
	xV2.m_fLookAtOffset = 9.0f; // not in version 2
	xV2.m_iCount = 1;
	xV2.m_auGuids = {21};
	// Version 1 has no reset time of its own to offer: the expected 2.0 is neither the spare
	// word's 3.0 nor the 1.0 that the default rows show.
	CW::Data xV1;
	xV1.m_uVersion = 1;
	xV1.m_iType = TYPE_HOZ_CAM;
	xV1.m_uSpare = 0x40400000u; // 3.0 as a float: passed over
	xV1.m_fFOV = 0.5f;
	xV1.m_afBlock = CW::FixedAngleBlock(0.1f, 0.2f, 7.0f);
	CW::Data xRailV0 = Rail(0);
	// The chat type and the FOV of 0.5 are there to be lost: a fixed-angle block of version 1 puts
	// the whole settings back to the defaults, not just the block.
	CW::Data xFixedV1;
	xFixedV1.m_iType = TYPE_CHAT_CAM;
	xFixedV1.m_fFOV = 0.5f;
	xFixedV1.m_uBlockVersion = 1;
	// Flag 0x10 turns a rail camera into a spiral one and is then taken out of the flags, so 0x18
	// leaves 0x08. The static camera below loses the flag too but keeps its type.
	CW::Data xSpiral = Rail(2);
	xSpiral.m_uFlags = 0x10 | 0x08;
	CW::Data xStatic;
	xStatic.m_iType = TYPE_STATIC_CAM;
	xStatic.m_uFlags = 0x10;
	xStatic.m_afBlock = {5, 6, 7};
	// A negative count is taken as 0 and the rest of the record still counts, which the distance
	// of 9 shows, the default being 6.
	CW::Data xNegative;
	xNegative.m_iCount = -3;
	xNegative.m_afBlock = CW::FixedAngleBlock(0.0f, 0.3f, 9.0f);
	CW::Data xEmpty;
	xEmpty.m_uVersion = 0;
	CW::Data xFuture;
	xFuture.m_uVersion = 4;
	CW::Data xBadType;
	xBadType.m_iType = 8;
	xBadType.m_fFOV = 0.5f;

	// Each row pairs a record with the settings expected from it. A GUID of 999 marks an
	// interpolation slot that was not filled.
	const struct
	{
		const char* m_szCase;
		CW::Data m_xData;
		s32 m_iType;
		u32 m_uFlags;
		f32 m_fTimeToReset, m_fFOV, m_fLookAtOffset;
		s32 m_iCount;
		u32 m_uFirstGuid, m_uLastKeptGuid;
		f32 m_fDistance, m_fSpiralOffset, m_fRadius, m_fRailStartX;
	} axCases[] = {
		{"version 3, rail block 2, six GUIDs", xSix, TYPE_RAIL_CAM, 0, 1.0f, 1.0471976f, 0.25f, 4, 11, 14, 6.0f, 3.5f, 4.5f, 1.0f},
		{"version 2, rail block 1", xV2, TYPE_RAIL_CAM, 0, 3.0f, 1.0471976f, 0.0f, 1, 21, 999, 6.0f, 3.5f, 0.0f, 1.0f},
		{"version 1, fixed angle", xV1, TYPE_HOZ_CAM, 0, 2.0f, 0.5f, 0.0f, 0, 999, 999, 7.0f, 2.0f, 0.0f, 0.0f},
		{"rail block 0", xRailV0, TYPE_RAIL_CAM, 0, 1.0f, 1.0471976f, 0.0f, 0, 999, 999, 6.0f, 2.0f, 0.0f, 1.0f},
		{"a fixed-angle block of version 1", xFixedV1, TYPE_FIXED_ANGLE, 0, 1.0f, 1.0471976f, 0.0f, 0, 999, 999, 6.0f, 2.0f, 0.0f, 0.0f},
		{"rail with flag 16", xSpiral, TYPE_SPIRAL_CAM, 0x08, 1.0f, 1.0471976f, 0.0f, 0, 999, 999, 6.0f, 3.5f, 4.5f, 1.0f},
		{"static with flag 16", xStatic, TYPE_STATIC_CAM, 0, 1.0f, 1.0471976f, 0.0f, 0, 999, 999, 6.0f, 2.0f, 0.0f, 0.0f},
		{"a negative count", xNegative, TYPE_FIXED_ANGLE, 0, 1.0f, 1.0471976f, 0.0f, 0, 999, 999, 9.0f, 2.0f, 0.0f, 0.0f},
		{"the empty record", xEmpty, TYPE_FIXED_ANGLE, 0, 1.0f, 1.0471976f, 0.0f, 0, 999, 999, 6.0f, 2.0f, 0.0f, 0.0f},
		{"version 4", xFuture, TYPE_FIXED_ANGLE, 0, 1.0f, 1.0471976f, 0.0f, 0, 999, 999, 6.0f, 2.0f, 0.0f, 0.0f},
		{"type 8", xBadType, TYPE_FIXED_ANGLE, 0, 1.0f, 1.0471976f, 0.0f, 0, 999, 999, 6.0f, 2.0f, 0.0f, 0.0f},
	};
	std::vector<Entity> axEntities;
	// The GUID is 800 plus the row's index. The two checks after the loop name 800 (the first row)
	// and 806 (the static camera) directly, so inserting or moving rows means changing them as
	// well.
	for (u32 i = 0; i < std::size(axCases); ++i)
		axEntities.push_back({800 + i, 51, VolumeRecord(CW::Record(axCases[i].m_xData))});
	ASSERT_TRUE(Load(axEntities));
	// Records with an unknown version, type or block version fall back to the defaults without a
	// line in the log; they are not refused as short records are.
	EXPECT_EQ(m_xWorld.LoadLog(), "");
	for (u32 i = 0; i < std::size(axCases); ++i)
	{
		const auto& c = axCases[i];
		SCOPED_TRACE(c.m_szCase);
		const Vand_ClientEntity_CameraVolume* pxVolume = Client(800 + i);
		ASSERT_NE(pxVolume, nullptr);
		ASSERT_NE(dynamic_cast<Vand_ServerEntity_CameraVolume*>(Kelvo_Entity_Server::s_xList.Find(800 + i)), nullptr);
		EXPECT_TRUE(pxVolume->IsActive());
		const Vand_CameraVolumeData& d = pxVolume->m_xProperty;
		EXPECT_EQ(d.m_xShared.m_iType, c.m_iType);
		EXPECT_EQ(d.m_xShared.m_uFlags, c.m_uFlags);
		EXPECT_EQ(d.m_xShared.m_fTimeToReset, c.m_fTimeToReset);
		EXPECT_EQ(d.m_xShared.m_fFOV, c.m_fFOV);
		EXPECT_EQ(d.m_xShared.m_uTarget, 999u);
		EXPECT_EQ(d.m_xShared.m_fLookAtOffset, c.m_fLookAtOffset);
		EXPECT_EQ(d.m_xShared.m_iNumInterpolateFrom, c.m_iCount);
		EXPECT_EQ(d.m_auInterpolateFromGuid[0], c.m_uFirstGuid);
		EXPECT_EQ(d.m_auInterpolateFromGuid[3], c.m_uLastKeptGuid);
		EXPECT_EQ(d.m_xFixedAngle.m_fDistance, c.m_fDistance);
		EXPECT_EQ(d.m_xRailCam.m_fSpiralTargetOffset, c.m_fSpiralOffset);
		EXPECT_EQ(d.m_xRailCam.m_fRadius, c.m_fRadius);
		EXPECT_EQ(d.m_xRailCam.m_xCameraRailStart.x, c.m_fRailStartX);
	}
	EXPECT_EQ(Client(800)->m_xProperty.m_xRailCam.m_xPlayerRailEnd, V(10, 11, 12));
	EXPECT_EQ(Client(806)->m_xProperty.m_xStaticCam.m_xPosition, V(5, 6, 7));
}

// A GUID count past the record's bytes, and records cut short, are refused on both sides with a line
// in the load log.
TEST_F(Vand_CameraVolume, RecordsPastTheirBytesAreRefused)
{
	// At four bytes a GUID this count needs 2 to the 32 bytes, which wraps to 0 in 32-bit
	// arithmetic, so a bounds check that multiplies in 32 bits would let it pass.
	CW::Data xMany;
	xMany.m_iCount = 0x40000000;
	xMany.m_auGuids = {1, 2};
	const Bytes aucWhole = VolumeRecord(CW::Record(Rail(2)));
	ASSERT_TRUE(Load({{820, 51, VolumeRecord(CW::Record(xMany))},
					  {821, 51, Bytes(aucWhole.begin(), aucWhole.end() - 4)},
					  {822, 51, Bytes(aucWhole.begin(), aucWhole.end() - 50)}}));
	for (u32 uGuid : {820u, 821u, 822u})
	{
		SCOPED_TRACE(uGuid);
		EXPECT_EQ(Kelvo_ClientEntity_CameraVolume::FindLive(uGuid), nullptr);
		EXPECT_EQ(Kelvo_Entity_Server::s_xList.Find(uGuid), nullptr);
		// 0x0033 is classification 51 in hexadecimal.
		EXPECT_NE(m_xWorld.LoadLog().find("GUID " + std::to_string(uGuid) + ", classification 0x0033 refused"), std::string::npos)
			<< m_xWorld.LoadLog();
	}
	// The settings alone: the defaults, the cursor failed.
	const Bytes aucMany = CW::Record(xMany);
	Kelvo_BE_Cursor xCursor(aucMany.data(), aucMany.size());
	Vand_CameraVolumeData xData;
	// Set to something other than the default first, so that finding the fixed-angle type
	// afterwards proves the failed read reset the settings.
	xData.m_xShared.m_iType = TYPE_STATIC_CAM;
	xData.InitialiseFromChunkBuffer(xCursor);
	EXPECT_TRUE(xCursor.Failed());
	EXPECT_EQ(xData.m_xShared.m_iType, TYPE_FIXED_ANGLE);
	EXPECT_EQ(xData.m_xShared.m_iNumInterpolateFrom, 0);
}

// The server twin writes the engine's part and then its client twin's settings, of version 3 with four
// GUIDs at most, which make the same volume again; without a twin of the game's class it writes the
// empty record, which reads as the defaults.
TEST_F(Vand_CameraVolume, TheServerWritesItsTwinsSettings)
{
	CW::Data xSix = Rail(1);
	xSix.m_uVersion = 2;
	xSix.m_uFlags = 0x10;
	xSix.m_iCount = 6;
	xSix.m_auGuids = {11, 12, 13, 14, 15, 16};
	ASSERT_TRUE(Load({{830, 51, VolumeRecord(CW::Record(xSix))}}));
	auto* pxServer = dynamic_cast<Vand_ServerEntity_CameraVolume*>(Kelvo_Entity_Server::s_xList.Find(830));
	ASSERT_NE(pxServer, nullptr);
	const Vand_CameraVolumeData& rxSettings = Client(830)->m_xProperty;
	const u32 uSize = pxServer->GetChunkBufferSize();
	// The shared part takes 36 bytes, the rail block 56 (fourteen floats, radius included,
	// although the record loaded had only thirteen) and the four kept GUIDs 16. The sum, 108, is
	// the tail cut out below.
	EXPECT_EQ(rxSettings.GetChunkBufferSize(), 36u + 56u + 16u);
	std::vector<u8> aucChunk(uSize);
	char* pcCursor = reinterpret_cast<char*>(aucChunk.data());
	pxServer->FillInChunkBuffer(pcCursor);
	// The fill moves the cursor it is given; it must stop exactly at the announced size, or the
	// size and the writing have drifted apart.
	ASSERT_EQ(pcCursor, reinterpret_cast<char*>(aucChunk.data()) + uSize);
	const std::vector<u8> aucSettings(aucChunk.end() - 108, aucChunk.end());
	// The version word is big-endian, so its low byte is the fourth.
	EXPECT_EQ(aucSettings[3], 3) << "version 3";
	Kelvo_BE_Cursor xCursor(aucChunk.data(), aucChunk.size());
	Vand_ClientEntity_CameraVolume xAgain(990, xCursor);
	EXPECT_FALSE(xCursor.Failed());
	// Nothing may be left over: this shows that the reader takes as many bytes as the server
	// wrote, engine part included.
	EXPECT_TRUE(xCursor.AtEnd());
	const Vand_CameraVolumeData& d = xAgain.m_xProperty;
	EXPECT_EQ(d.m_xShared.m_iType, TYPE_SPIRAL_CAM);
	EXPECT_EQ(d.m_xShared.m_iNumInterpolateFrom, 4);
	EXPECT_EQ(d.m_auInterpolateFromGuid[3], 14u);
	EXPECT_EQ(d.m_xRailCam.m_fSpiralTargetOffset, 3.5f);
	EXPECT_EQ(d.m_xRailCam.m_xPlayerRailEnd, V(10, 11, 12));
	EXPECT_EQ(xAgain.m_xVolume.m_iPriority, 50);

	// Without a twin.
	Vand_ServerEntity_CameraVolume xAlone(991);
	const u32 uAloneSize = xAlone.GetChunkBufferSize();
	// Filled with 0xEE so that the four zero bytes expected at the end must have been written and
	// cannot be left from the allocation.
	std::vector<u8> aucAlone(uAloneSize, 0xEE);
	pcCursor = reinterpret_cast<char*>(aucAlone.data());
	xAlone.FillInChunkBuffer(pcCursor);
	ASSERT_EQ(pcCursor, reinterpret_cast<char*>(aucAlone.data()) + uAloneSize);
	EXPECT_EQ(std::vector<u8>(aucAlone.end() - 4, aucAlone.end()), std::vector<u8>(4, 0));
	Kelvo_BE_Cursor xAloneCursor(aucAlone.data(), aucAlone.size());
	Vand_ClientEntity_CameraVolume xDefaults(992, xAloneCursor);
	EXPECT_FALSE(xAloneCursor.Failed());
	EXPECT_TRUE(xAloneCursor.AtEnd());
	EXPECT_EQ(xDefaults.m_xProperty.m_xShared.m_fTimeToReset, 1.0f);
}

// Flag 4: the volume counts only while a client entity of its target exists; refused, it leaves the
// priority as it was, so a volume of lower priority still wins.
TEST_F(Vand_CameraVolume, AVolumeOfItsOwnTargetCountsWhileTheTargetExists)
{
	CW::Data xNone;
	xNone.m_uFlags = ChunkData_Shared::kuOwnTarget;
	CW::Data xTarget = xNone;
	xTarget.m_uTarget = 841;
	const Kelvo_Bounding_Box xBox(-2, 2, -3, 1, -2, 2);
	ASSERT_TRUE(Load({{840, 51, VolumeRecord(CW::Record(xNone), xBox)}, {842, 51, VolumeRecord(CW::Record(xTarget), xBox)}}));
	// The centre of the box (Y runs from -3 to 1), so a refusal below comes from the target rule
	// and not from the place.
	const V xInside(0, -1, 0);
	// Goes in as the priority to beat and comes out as the volume's own when it is accepted: 10
	// becomes 50.
	s32 iPriority = 10;
	EXPECT_FALSE(Client(840)->CheckVolume(xInside, iPriority, 999)) << "target 999";
	EXPECT_EQ(iPriority, 10);
	EXPECT_FALSE(Client(842)->CheckVolume(xInside, iPriority, 999)) << "no entity 841";
	EXPECT_EQ(iPriority, 10);
	{
		// Any client entity will do as the target; this one lives only until the closing brace,
		// and the check after it depends on that.
		Vand_ClientEntity_CameraVolume xTargetEntity(841);
		EXPECT_TRUE(Client(842)->CheckVolume(xInside, iPriority, 999));
		EXPECT_EQ(iPriority, 50);
	}
	// Back to 10, since the accepted check left 50 here and the next refusal could then be down to
	// priority.
	iPriority = 10;
	EXPECT_FALSE(Client(842)->CheckVolume(xInside, iPriority, 999)) << "841 gone";
	// Both volumes contain the point, yet the search finds neither: one has no target and the
	// other's is gone.
	EXPECT_EQ(Kelvo_ClientEntity_CameraVolume::FindVolume(xInside, 999, 999), nullptr);
}
