// Snap-to points: the record by version through the factory, the bad records it refuses, the save,
// the rules by which a point catches a dropped object, and an object's whole way into a point and
// out again with the events on both.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_Classified_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/Intangible/Vand_HandOfZantorTest.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_HandOfZantorWriter.h"

namespace
{
typedef std::vector<u8> Bytes;
typedef Vand_ServerEntity_HandOfZantor_SnapToPoint Point;
typedef Vand_HandOfZantorTest_Crate Crate;
constexpr u32 kuOne = 0x3F800000;
constexpr u32 kuTwo = 0x40000000;

Bytes Cat(std::initializer_list<Bytes> axParts)
{
	Bytes auc;
	for (const Bytes& rx : axParts)
		auc.insert(auc.end(), rx.begin(), rx.end());
	return auc;
}

class Vand_SnapToPoint : public Vand_HandOfZantorTest
{
protected:
	// Version, position (1, 2, 3) and an unturned orientation.
	static Bytes Head(s32 iVersion)
	{
		return Words({u32(iVersion), kuOne, kuTwo, 0x40400000, kuOne, 0, 0, 0, kuOne, 0, 0, 0, kuOne});
	}
	// An ENTI chunk of a save block through the factory; the point made, or null.
	static Point* Process(u32 uGuid, const Bytes& aucRecord)
	{
		Tool_ChunkWriter xOut;
		Tool_EntityChunkWriter::WriteEntity(xOut, uGuid, Point::CLASSIFICATION, Tool_EntityChunkWriter::kuFlagNoClient, aucRecord);
		const Bytes aucBlock = xOut.Terminator().Data();
		Kelvo_StaticSaveBlock xBlock(0x1000);
		xBlock.Clear(false);
		xBlock.AddData(aucBlock.data(), int(aucBlock.size()));
		Kelvo_LoadAndSave::LoadFromBuffer(xBlock, false);
		return Find(uGuid);
	}
	static Point* Find(u32 uGuid)
	{
		return Point::s_xZantorSnapToList.FindIf([=](const Point& rx) { return rx.GetGuid() == uGuid; });
	}
	static Bytes Save(const Point& rxPoint)
	{
		Kelvo_Chunk_Memory_Stream xSave(512);
		rxPoint.WriteToChunkStream(xSave);
		return Bytes(xSave.GetBuffer(), xSave.GetBuffer() + xSave.GetPosition());
	}
	static Point* MakePoint(u32 uGuid, const Kelvo_Vector_3& xPosition, f32 fDistance = 1.0f)
	{
		auto* pxPoint = new Point(uGuid);
		pxPoint->m_xPosition = xPosition;
		pxPoint->m_fSnapDistance = fDistance;
		return pxPoint;
	}
	static Point* Nearest(const Kelvo_Vector_3& xPosition, f32& rfDistance, u32 uGuid = kuCrate)
	{
		return Point::GetDistanceSquaredAndNearestSnapToPosition(xPosition, rfDistance, uGuid);
	}
	// A volume: a 2 m cube centred on the point given, unturned.
	static Kelvo_OrientedVolume Cube(const Kelvo_Vector_3& xCentre)
	{
		Kelvo_OrientedVolume xVolume;
		xVolume.m_xBox = Kelvo_Bounding_Box(xCentre.x - 1, xCentre.x + 1, xCentre.y - 1, xCentre.y + 1, xCentre.z - 1,
											xCentre.z + 1);
		xVolume.m_xOrient = Kelvo_Quat(0, 0, 0, 1);
		return xVolume;
	}
};
} // namespace

// Each version reads what it holds; older fields keep their defaults; versions 4 and 5 are always
// active, 6 keeps the flags as written.
TEST_F(Vand_SnapToPoint, TheRecordIsReadByVersion)
{
	const Bytes aucGuids = Words({2, 7, 9});
	const Bytes aucEvents = Words({0, 1, 10013u << 16 | 3});
	const Bytes aucVolume = Words({0xBF800000, kuOne, 0xBF800000, kuOne, 0xBF800000, kuOne, 0, 0, 0, kuOne});
	struct Case
	{
		Bytes m_aucRecord;
		s32 m_iGuids;
		f32 m_fDistance;
		s32 m_iEvents;
		u32 m_uFlags;
		s32 m_iVolumes;
	};
	const Case axCases[] = {
		{Head(0), 0, 1.0f, 0, Point::kuInitialFlags, 0},
		{Cat({Head(1), aucGuids}), 2, 1.0f, 0, Point::kuInitialFlags, 0},
		{Cat({Head(2), aucGuids, Words({kuTwo})}), 2, 2.0f, 0, Point::kuInitialFlags, 0},
		{Cat({Head(3), aucGuids, Words({kuTwo}), aucEvents}), 2, 2.0f, 1, Point::kuInitialFlags, 0},
		{Cat({Head(4), aucGuids, Words({kuTwo}), aucEvents, Words({0x40000000})}), 2, 2.0f, 1, 0x50000000, 0},
		{Cat({Head(5), aucGuids, Words({kuTwo}), aucEvents, Words({0x20000000, 1}), aucVolume}), 2, 2.0f, 1, 0x30000000, 1},
		{Cat({Head(6), aucGuids, Words({kuTwo}), aucEvents, Words({0x20000000, 1}), aucVolume}), 2, 2.0f, 1, 0x20000000, 1},
	};
	u32 uGuid = 4400;
	for (const Case& rx : axCases)
	{
		const Point* pxPoint = Process(++uGuid, rx.m_aucRecord);
		ASSERT_NE(pxPoint, nullptr) << uGuid;
		EXPECT_EQ(pxPoint->m_xPosition, Kelvo_Vector_3(1, 2, 3)) << uGuid;
		EXPECT_EQ(pxPoint->m_iGuidCount, rx.m_iGuids) << uGuid;
		EXPECT_EQ(pxPoint->m_fSnapDistance, rx.m_fDistance) << uGuid;
		EXPECT_EQ(pxPoint->GetNumberOfEvents(), rx.m_iEvents) << uGuid;
		EXPECT_EQ(pxPoint->m_uSnapToFlags, rx.m_uFlags) << uGuid;
		EXPECT_EQ(pxPoint->m_iNumVolumes, rx.m_iVolumes) << uGuid;
		EXPECT_EQ(pxPoint->m_uSnappedToGuid, 999u);
		if (rx.m_iGuids)
		{
			EXPECT_TRUE(pxPoint->Accepts(9));
			EXPECT_FALSE(pxPoint->Accepts(8));
		}
	}
}

// Counts below 0 or past the record's end, and records cut short, are refused with a load-log line.
TEST_F(Vand_SnapToPoint, BadRecordsAreRefused)
{
	const Bytes aucEvents = Words({0, 0});
	const Bytes aucHead0 = Head(0);
	const Bytes axRecords[] = {
		Cat({Head(1), Words({0xFFFFFFFF})}),
		Cat({Head(1), Words({0x7FFFFFFF, 1, 2})}),
		Cat({Head(1), Words({3, 1, 2})}),
		Cat({Head(5), Words({0, kuOne}), aucEvents, Words({0x90000000, 0xFFFFFFFE})}),
		Cat({Head(5), Words({0, kuOne}), aucEvents, Words({0x90000000, 0x10000000}), Words({0, 0, 0})}),
		Cat({Head(6), Words({0, kuOne}), aucEvents, Words({0x90000000, 1}), Words({0, 0, 0, 0, 0, 0, 0, 0, 0})}),
		Bytes(aucHead0.begin(), aucHead0.end() - 2),
		Cat({Head(2), Words({0})}),
	};
	u32 uGuid = 4500;
	for (const Bytes& rx : axRecords)
	{
		const Test_LogCapture xLog;
		EXPECT_EQ(Process(++uGuid, rx), nullptr) << uGuid;
		ASSERT_EQ(xLog.Lines().size(), 1u) << uGuid;
		EXPECT_NE(xLog.Lines()[0].find("classification 0x8019 refused"), std::string::npos) << xLog.Lines()[0];
	}
}

// The save is version 6 with every field in record order; without advanced volumes it writes a
// volume count of 0 and no volume, with them the volumes; the saved record reads back the same.
TEST_F(Vand_SnapToPoint, TheSaveWritesVersion6AndVolumesOnlyWhenUsed)
{
	Point* pxPoint = MakePoint(4600, {1, 2, 3}, 2.0f);
	pxPoint->m_iGuidCount = 1;
	pxPoint->m_pxAssignedSnapObjectList = new u32[1]{7};
	pxPoint->m_iNumVolumes = 1;
	pxPoint->m_pxVolumes = new Kelvo_OrientedVolume[1]{Cube({0, 0, 0})};
	SetEvents(*pxPoint, {{10014, 2}});
	const Bytes aucSaved = Save(*pxPoint);
	EXPECT_EQ(aucSaved, Cat({Head(6), Words({1, 7, kuTwo, 0, 1, 10014u << 16 | 2, 0x90000000, 0})}));

	pxPoint->m_uSnapToFlags |= Point::kuUseAdvancedVolumes;
	const Bytes aucWithVolumes = Save(*pxPoint);
	EXPECT_EQ(aucWithVolumes,
			  Cat({Head(6), Words({1, 7, kuTwo, 0, 1, 10014u << 16 | 2, 0xB0000000, 1}),
				   Words({0xBF800000, kuOne, 0xBF800000, kuOne, 0xBF800000, kuOne, 0, 0, 0, kuOne})}));
	const Point* pxBack = Process(4601, aucWithVolumes);
	ASSERT_NE(pxBack, nullptr);
	EXPECT_EQ(Save(*pxBack), aucWithVolumes);
}

// The level's record as the disc builder's writer makes it is read whole and saved back the same.
TEST_F(Vand_SnapToPoint, TheWritersRecordReadsBackAndSavesTheSame)
{
	Tool_HandOfZantorWriter::SnapPoint xRecord;
	xRecord.m_afPosition[0] = 1.0f;
	xRecord.m_auGuids = {7, 9};
	xRecord.m_fSnapDistance = 0.5f;
	xRecord.m_axEvents = {{10013, 3}};
	xRecord.m_uFlags = 0xF0000000u;
	xRecord.m_axVolumes = {{{-1, -1, -1}, {1, 1, 1}, {0, 0, 0, 1}}};
	const Bytes aucRecord = Tool_HandOfZantorWriter::SnapPointRecord(xRecord);
	const Point* pxPoint = Process(4650, aucRecord);
	ASSERT_NE(pxPoint, nullptr);
	EXPECT_EQ(pxPoint->m_iGuidCount, 2);
	EXPECT_EQ(pxPoint->m_iNumVolumes, 1);
	EXPECT_TRUE(pxPoint->DoObjectsSnapPermanently());
	EXPECT_EQ(Save(*pxPoint), aucRecord);
}

// Which point catches: a list or any object; the snap distance boundary included; volumes replace
// the radius; free, active points only; messages 3 and 4; on a tie the first in walking order.
TEST_F(Vand_SnapToPoint, ThePointThatCatchesFollowsTheRules)
{
	f32 fDistance = 0.0f;
	Point* pxAny = MakePoint(4700, {0, 0, 0});
	EXPECT_EQ(Nearest({0, 0, 1.0f}, fDistance), pxAny);
	EXPECT_EQ(fDistance, 1.0f);
	EXPECT_EQ(Nearest({0, 0, 1.001f}, fDistance), nullptr);
	EXPECT_EQ(fDistance, -1.0f);

	// A point with a list takes only its objects.
	Point* pxListed = MakePoint(4701, {10, 0, 0});
	pxListed->m_iGuidCount = 1;
	pxListed->m_pxAssignedSnapObjectList = new u32[1]{kuCrate + 5};
	EXPECT_EQ(Nearest({10, 0, 0.5f}, fDistance, kuCrate), nullptr);
	EXPECT_EQ(Nearest({10, 0, 0.5f}, fDistance, kuCrate + 5), pxListed);

	// Volumes: inside one however far from the point, and never by the radius alone.
	Point* pxVolumes = MakePoint(4702, {20, 0, 0});
	pxVolumes->m_uSnapToFlags |= Point::kuUseAdvancedVolumes;
	pxVolumes->m_iNumVolumes = 1;
	pxVolumes->m_pxVolumes = new Kelvo_OrientedVolume[1]{Cube({25, 0, 0})};
	EXPECT_EQ(Nearest({20, 0, 0.2f}, fDistance), nullptr);
	EXPECT_EQ(Nearest({25.5f, 0, 0}, fDistance), pxVolumes);
	EXPECT_NEAR(fDistance, 30.25f, 1e-4f);

	// Occupied or inactive points are passed over; 3 and 4 switch activity.
	pxAny->OnTemporarySnap(kuCrate + 9);
	EXPECT_EQ(Nearest({0, 0, 0.5f}, fDistance), nullptr);
	EXPECT_TRUE(Point::OnUnsnap(kuCrate + 9));
	EXPECT_FALSE(Point::OnUnsnap(kuCrate + 9));
	EXPECT_TRUE(Deliver(*pxAny, Point::MSG_DEACTIVATE));
	EXPECT_EQ(Nearest({0, 0, 0.5f}, fDistance), nullptr);
	EXPECT_TRUE(Deliver(*pxAny, Point::MSG_ACTIVATE));
	EXPECT_EQ(Nearest({0, 0, 0.5f}, fDistance), pxAny);
	EXPECT_FALSE(Deliver(*pxAny, 5));
	EXPECT_FALSE(pxAny->HandleMessage(nullptr));

	// Two points at the same distance: the first the list's walk meets.
	MakePoint(4703, {-30, 0, 1});
	MakePoint(4704, {-30, 0, -1});
	const Point* pxFirst = nullptr;
	for (Kelvo_Classified_List_It<Point> xIt(Point::s_xZantorSnapToList); !xIt.Done() && !pxFirst; xIt.Next())
		if (xIt.GetCurrent()->GetGuid() == 4703 || xIt.GetCurrent()->GetGuid() == 4704)
			pxFirst = xIt.GetCurrent();
	EXPECT_EQ(Nearest({-30, 0, 0}, fDistance), pxFirst);
}

// A crate let go near a temporary point moves into it over its squared distance / 30 s, takes its
// place, and both fire their events; the hand taking it again frees the point (10015 on both); a
// permanent point keeps its object for good: no longer pickable. Each update is 0.01 s of server time.
TEST_F(Vand_SnapToPoint, ADroppedCrateSettlesInAPointAndLeavesItWhenTakenAgain)
{
	Kelvo_Timers::s_fServerAbsoluteTime = 0.0f;
	const auto Step = [](Crate* pxCrate) {
		pxCrate->Update();
		Kelvo_Timers::s_fServerAbsoluteTime += 0.01f;
	};
	Point* pxPoint = MakePoint(4800, {0, -0.5f, 0}, 2.0f);
	Kelvo_Matrix_3x3 xTurn(0, 0, 1, 0, 1, 0, -1, 0, 0);
	pxPoint->m_xOrientation = xTurn;
	SetEvents(*pxPoint, {{10013, 0}, {10014, 1}, {10015, 2}});
	Crate* pxCrate = MakeCrate({0, -0.5f, 1.5f}, true, kuCrate, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	SetEvents(*pxCrate, {{10013, 3}, {10014, 4}, {10015, 5}, {10017, 6}});
	Clear();

	pxCrate->OnHoZDropped();
	Step(pxCrate);
	Step(pxCrate);
	EXPECT_FALSE(pxCrate->IsCheckingForHoZSnapPoints());
	EXPECT_TRUE(pxCrate->IsMovingIntoSnapPoint());
	EXPECT_EQ(pxCrate->m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	EXPECT_GT(pxCrate->GetPosition().z, 0.0f);
	EXPECT_LT(pxCrate->GetPosition().z, 1.5f);
	// 2.25 / 30 s = 0.075 s: ended by the update past it.
	for (int i = 0; i < 7; ++i)
		Step(pxCrate);
	EXPECT_FALSE(pxCrate->IsMovingIntoSnapPoint());
	EXPECT_EQ(pxCrate->GetPosition(), pxPoint->m_xPosition);
	EXPECT_NEAR(pxCrate->GetOrientation().e13, 1.0f, 1e-5f);
	EXPECT_TRUE(pxCrate->IsSnappedToHoZSnapPoint());
	EXPECT_TRUE(pxCrate->CanBePickedUpByHandOfZantor());
	EXPECT_EQ(pxPoint->m_uSnappedToGuid, kuCrate);
	EXPECT_FALSE(pxPoint->IsEnabled());
	EXPECT_EQ(Fired(), (std::vector<u16>{6, 1, 4}));

	// The hand takes it out again.
	Clear();
	Hand* pxHand = MakeHand();
	new Vand_ServerEntity_Wenn(kuWenn);
	SendStart(*pxHand);
	SendState(*pxHand, true, kuCrate);
	pxHand->Update();
	EXPECT_EQ(pxHand->m_pxObjectHolding, pxCrate);
	EXPECT_FALSE(pxCrate->IsSnappedToHoZSnapPoint());
	EXPECT_TRUE(pxPoint->IsEnabled());
	EXPECT_EQ(pxPoint->m_uSnappedToGuid, 999u);
	EXPECT_EQ(Fired(), (std::vector<u16>{2, 5}));

	// A permanent point, the crate let go beside it.
	SendState(*pxHand, true, 999);
	pxHand->Update();
	pxCrate->SetPosition({0, -0.5f, 1.0f});
	pxPoint->m_uSnapToFlags |= Point::kuIsSnappingPermanent;
	Clear();
	for (int i = 0; i < 20; ++i)
		Step(pxCrate);
	EXPECT_EQ(pxPoint->m_uSnappedToGuid, kuCrate);
	EXPECT_FALSE(pxCrate->CanBePickedUpByHandOfZantor());
	EXPECT_EQ(Fired(), (std::vector<u16>{0, 3}));
}
