// Cover points and guard zones: new values, cover point records of versions 5 to 7 with their flag
// bytes, padding and emerge points, the cosine after every read, the registry of valid cover points,
// guard zone records of versions 0 to 2, the saves, the random free guard point, refusals.
#include "Tests/Kelvo/Independent/Entity/Locations/Kelvo_LocationsTest.h"

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Entity/Locations/GuardZone/Kelvo_ServerNode_GuardZone.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/CoverpointNode/Kelvo_ServerNode_Coverpoint.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tools/Lib/Tool_GamesceneWriter.h"

namespace
{
typedef Kelvo_ServerNode_Coverpoint Cover;
typedef Kelvo_ServerNode_GuardZone Zone;
typedef Tool_GamesceneWriter G;

class Kelvo_CoverAndGuard : public Kelvo_LocationsTest
{
protected:
	void SetUp() override
	{
		Kelvo_LocationsTest::SetUp();
		Kelvo_Random::s_xSeededGenerator.Seed(Kelvo_RandomGenerator::StartHigh, Kelvo_RandomGenerator::StartLow);
	}
	static G::Coverpoint CoverRecord(s32 iVersion, u32 uEmerge)
	{
		G::Coverpoint x;
		x.m_iVersion = iVersion;
		x.m_fCoverAngle = 60.0f;
		x.m_fMinRange = 2.0f;
		x.m_fMaxRange = 30.0f;
		x.m_uBitfield = 0x80000000u | (uEmerge << 29) | 12;
		for (u32 i = 0; i < uEmerge; ++i)
		{
			x.m_aucFlags.push_back(u8(0xC0 | i));
			G::EmergePoint xPoint;
			xPoint.m_afPosition[0] = f32(i + 1);
			xPoint.m_afOrientation[1] = 0.5f * f32(i + 1);
			x.m_axEmergePoints.push_back(xPoint);
		}
		return x;
	}
	static bool Listed(const Cover* pxCover)
	{
		return Cover::FindCoverpoint(pxCover->GetGuid()) == pxCover;
	}
	static Zone* MakeZone(u32 uGuid, const G::GuardZone& rxRecord)
	{
		return Make<Zone>(uGuid, Zone::CLASSIFICATION, G::GuardZoneRecord(rxRecord));
	}
};
} // namespace

TEST_F(Kelvo_CoverAndGuard, NewCoverPointsAndGuardZones)
{
	auto* pxCover = new Cover(300);
	EXPECT_EQ(pxCover->GetClassification(), 56);
	EXPECT_EQ(pxCover->m_fCosHalfFOV, 0.70710678f);
	EXPECT_EQ(pxCover->m_fCoverAngle, 90.0f);
	EXPECT_EQ(pxCover->m_fMinCoverRange, 0.0f);
	EXPECT_EQ(pxCover->m_fMaxCoverRange, 40.0f);
	EXPECT_EQ(pxCover->m_uCoverpointDataBitfield, 0x0000FFFFu);
	EXPECT_EQ(pxCover->m_aucEmergePointFlags[1].m_ucEmergePointFlags, 0);
	EXPECT_FALSE(Listed(pxCover)) << "joins only when read";
	auto* pxZone = new Zone(301);
	EXPECT_EQ(pxZone->GetClassification(), 57);
	EXPECT_EQ(pxZone->m_iNumGuardPoints, 0);
	EXPECT_EQ(pxZone->m_fRadius, 5.0f);
	EXPECT_FALSE(pxZone->m_bUseAdvancedVolumes);
	EXPECT_EQ(pxZone->GetRandomUnoccupiedGuardPoint(), nullptr);
}

// Versions 7, 6 and 5 with 0, 1 and 2 emerge points: version 5 has no minimum range (0), 5 and 6 no
// orientations; the padding follows the flag bytes; the cosine of half the angle after every read;
// an unknown version reads only the oriented node; only valid cover points are listed.
TEST_F(Kelvo_CoverAndGuard, CoverPointRecords)
{
	const W::Bytes aucOne = G::CoverpointRecord(CoverRecord(7, 1));
	const W::Bytes aucOwn(aucOne.end() - 44, aucOne.end());
	const W::Bytes aucPinned = {0x42, 0x70, 0, 0, 0x40, 0, 0, 0, 0x41, 0xF0, 0, 0, 0xA0, 0, 0, 0x0C, // angle, ranges, bits
								0xC0, 0, 0, 0,													   // flags, padding
								0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,						   // position
								0, 0, 0, 0, 0x3F, 0, 0, 0, 0, 0, 0, 0};						   // orientation
	EXPECT_EQ(aucOwn, aucPinned);
	u32 uGuid = 300;
	for (s32 iVersion : {7, 6, 5})
		for (u32 uEmerge : {0u, 1u, 2u})
		{
			Cover* pxCover = Make<Cover>(uGuid, Cover::CLASSIFICATION, G::CoverpointRecord(CoverRecord(iVersion, uEmerge)));
			ASSERT_NE(pxCover, nullptr) << iVersion << "/" << uEmerge;
			EXPECT_EQ(pxCover->m_fMinCoverRange, iVersion == 5 ? 0.0f : 2.0f) << iVersion;
			EXPECT_EQ(pxCover->m_fMaxCoverRange, 30.0f) << iVersion;
			EXPECT_EQ(pxCover->GetEmergepointCount(), uEmerge);
			EXPECT_FLOAT_EQ(pxCover->m_fCosHalfFOV, std::cos(30.0f * 0.017453292f)) << iVersion;
			for (u32 i = 0; i < uEmerge; ++i)
			{
				EXPECT_EQ(pxCover->m_aucEmergePointFlags[i].m_ucEmergePointFlags, 0xC0 | i);
				EXPECT_EQ(pxCover->m_axEmergePoint[i].m_xPosition.x, f32(i + 1));
				EXPECT_EQ(pxCover->m_axEmergePoint[i].m_xOrientation.y, iVersion == 7 ? 0.5f * f32(i + 1) : 0.0f);
			}
			EXPECT_TRUE(Listed(pxCover));
			if (iVersion == 7)
			{
				EXPECT_EQ(Saved(*pxCover), G::CoverpointRecord(CoverRecord(7, uEmerge))) << uEmerge;
			}
			++uGuid;
		}

	G::Coverpoint xInvalid = CoverRecord(7, 1);
	xInvalid.m_xNode.m_uFlags = 0x80000000u;
	Cover* pxInvalid = Make<Cover>(400, Cover::CLASSIFICATION, G::CoverpointRecord(xInvalid));
	ASSERT_NE(pxInvalid, nullptr);
	EXPECT_FALSE(Listed(pxInvalid));
	G::Coverpoint xOld = CoverRecord(4, 1);
	Cover* pxOld = Make<Cover>(401, Cover::CLASSIFICATION, G::CoverpointRecord(xOld));
	ASSERT_NE(pxOld, nullptr);
	EXPECT_EQ(pxOld->m_fCoverAngle, 90.0f);
	EXPECT_EQ(pxOld->m_fCosHalfFOV, std::cos(45.0f * 0.017453292f));
	EXPECT_TRUE(Listed(pxOld));
	delete pxOld;
	EXPECT_EQ(Cover::FindCoverpoint(401), nullptr);
}

// Versions 2, 1 and 0 of the guard zone; the save writes version 2 with a volume count of 0 when the
// advanced volumes are off, whatever the zone holds.
TEST_F(Kelvo_CoverAndGuard, GuardZoneRecords)
{
	G::GuardZone xRecord;
	xRecord.m_iGuardPoints = 2;
	xRecord.m_auGuardPoints = {601, 602};
	xRecord.m_fRadius = 7.5f;
	xRecord.m_uAdvanced = 1;
	xRecord.m_iVolumes = 1;
	xRecord.m_afVolumes = {-1, 1, -2, 2, -3, 3, 0, 0, 0, 1};
	const W::Bytes aucRecord = G::GuardZoneRecord(xRecord);
	const W::Bytes aucOwn(aucRecord.end() - 64, aucRecord.end());
	const W::Bytes aucPinned = {0, 0, 0, 2, 0, 0, 0x02, 0x59, 0, 0, 0x02, 0x5A, 0x40, 0xF0, 0, 0, // guard points, radius
								0, 0, 0, 1, 0, 0, 0, 1,											   // advanced, volumes
								0xBF, 0x80, 0, 0, 0x3F, 0x80, 0, 0, 0xC0, 0, 0, 0, 0x40, 0, 0, 0, 0xC0, 0x40, 0, 0,
								0x40, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0};
	EXPECT_EQ(aucOwn, aucPinned);
	for (s32 iVersion : {2, 1, 0})
	{
		G::GuardZone x = xRecord;
		x.m_iVersion = iVersion;
		Zone* pxZone = MakeZone(300 + u32(iVersion), x);
		ASSERT_NE(pxZone, nullptr) << iVersion;
		ASSERT_EQ(pxZone->m_iNumGuardPoints, 2) << iVersion;
		EXPECT_EQ(pxZone->m_puGuardPointGuids[1], 602u);
		EXPECT_EQ(pxZone->m_fRadius, 7.5f);
		EXPECT_EQ(pxZone->m_bUseAdvancedVolumes, iVersion > 0) << iVersion;
		EXPECT_EQ(pxZone->m_iNumVolumes, iVersion > 0 ? 1 : 0) << iVersion;
		if (iVersion > 0)
		{
			EXPECT_EQ(pxZone->m_pxVolumes[0].m_xBox.MaxZ, 3.0f);
			EXPECT_EQ(pxZone->m_pxVolumes[0].m_xOrient.w, 1.0f);
		}
	}
	Zone* pxZone = static_cast<Zone*>(Kelvo_ServerEntity_Node::FindNode(302));
	EXPECT_EQ(Saved(*pxZone), aucRecord);
	pxZone->m_bUseAdvancedVolumes = false;
	const W::Bytes aucOff = Saved(*pxZone);
	EXPECT_EQ(aucOff.size(), aucRecord.size() - 40);
	EXPECT_EQ(W::Bytes(aucOff.end() - 8, aucOff.end()), (W::Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
	G::GuardZone xNone;
	Zone* pxEmpty = MakeZone(310, xNone);
	ASSERT_NE(pxEmpty, nullptr);
	EXPECT_EQ(pxEmpty->m_puGuardPointGuids, nullptr);
	EXPECT_EQ(pxEmpty->m_pxVolumes, nullptr);
}

// None without guard points or when all are occupied or missing (nothing drawn); with one free point
// among several, that one, after as many draws as it takes.
TEST_F(Kelvo_CoverAndGuard, RandomUnoccupiedGuardPoints)
{
	G::GuardZone xRecord;
	xRecord.m_iGuardPoints = 4;
	xRecord.m_auGuardPoints = {601, 602, 603, 699};
	Zone* pxZone = MakeZone(300, xRecord);
	ASSERT_NE(pxZone, nullptr);
	Kelvo_ServerEntity_Node* apxPoints[3];
	for (u32 i = 0; i < 3; ++i)
	{
		apxPoints[i] = new Kelvo_ServerNode_OrientedNode(601 + i);
		apxPoints[i]->m_uNodeFlags |= Kelvo_ServerEntity_Node::kuFlagOccupied;
	}
	const Kelvo_RandomGenerator xBefore = Kelvo_Random::s_xSeededGenerator;
	EXPECT_EQ(pxZone->GetRandomUnoccupiedGuardPoint(), nullptr);
	Kelvo_RandomGenerator xAfter = Kelvo_Random::s_xSeededGenerator;
	EXPECT_EQ(xAfter.Next(), Kelvo_RandomGenerator(xBefore).Next()) << "nothing drawn";

	apxPoints[1]->m_uNodeFlags &= ~Kelvo_ServerEntity_Node::kuFlagOccupied;
	for (int i = 0; i < 20; ++i)
		EXPECT_EQ(pxZone->GetRandomUnoccupiedGuardPoint(), apxPoints[1]);

	// The first draw's index is the one the seeded generator gives.
	apxPoints[0]->m_uNodeFlags &= ~Kelvo_ServerEntity_Node::kuFlagOccupied;
	apxPoints[2]->m_uNodeFlags &= ~Kelvo_ServerEntity_Node::kuFlagOccupied;
	Kelvo_RandomGenerator xCopy = Kelvo_Random::s_xSeededGenerator;
	u32 uIndex = xCopy.Next() % 4;
	while (uIndex == 3)
		uIndex = xCopy.Next() % 4;
	EXPECT_EQ(pxZone->GetRandomUnoccupiedGuardPoint(), apxPoints[uIndex]);
}

// An emerge count of 3, negative guard point or volume counts, counts past the record and truncated
// records are refused through the factory with a load-log line.
TEST_F(Kelvo_CoverAndGuard, BadRecordsAreRefused)
{
	G::Coverpoint xThree = CoverRecord(7, 2);
	xThree.m_uBitfield |= 0x60000000u;
	xThree.m_aucFlags.push_back(0xC0);
	xThree.m_axEmergePoints.push_back({});
	W::Bytes aucShortCover = G::CoverpointRecord(CoverRecord(7, 2));
	aucShortCover.erase(aucShortCover.end() - 4, aucShortCover.end());
	G::GuardZone xNegative;
	xNegative.m_iGuardPoints = -1;
	G::GuardZone xPast;
	xPast.m_iGuardPoints = 3;
	xPast.m_auGuardPoints = {601};
	G::GuardZone xNegativeVolumes;
	xNegativeVolumes.m_iVolumes = -2;
	G::GuardZone xPastVolumes;
	xPastVolumes.m_iVolumes = 2;
	xPastVolumes.m_afVolumes.assign(10, 0.0f);
	const struct
	{
		const char* m_szCase;
		u16 m_usClassification;
		W::Bytes m_aucRecord;
	} axCases[] = {
		{"emerge count 3", 56, G::CoverpointRecord(xThree)},
		{"truncated cover point", 56, aucShortCover},
		{"negative guard points", 57, G::GuardZoneRecord(xNegative)},
		{"guard points past the record", 57, G::GuardZoneRecord(xPast)},
		{"negative volumes", 57, G::GuardZoneRecord(xNegativeVolumes)},
		{"volumes past the record", 57, G::GuardZoneRecord(xPastVolumes)},
	};
	u32 uGuid = 300;
	for (const auto& rxCase : axCases)
	{
		const Test_LogCapture xLog;
		EXPECT_EQ(Make<Kelvo_ServerEntity_Node>(uGuid, rxCase.m_usClassification, rxCase.m_aucRecord), nullptr)
			<< rxCase.m_szCase;
		EXPECT_EQ(xLog.Lines().size(), 1u) << rxCase.m_szCase;
		EXPECT_EQ(Cover::FindCoverpoint(uGuid), nullptr) << rxCase.m_szCase;
		++uGuid;
	}
}
