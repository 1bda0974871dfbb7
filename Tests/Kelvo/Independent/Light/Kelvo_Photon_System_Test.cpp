// Photons: the dynamic pool's handles, the search's tests and influences, the list of 32 kept in
// place, the static tree with shadow volumes, and the environment's search.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"

namespace
{
class Kelvo_PhotonTest : public ::testing::Test
{
protected:
	void SetUp() override { Kelvo_Photon_System::Initialise(); }
	void TearDown() override { Kelvo_Photon_System::Shutdown(); }

	// A dynamic photon at p of range r and grey brightness c (R = G = B).
	static Kelvo_Photon* Light(const Kelvo_Vector_3& p, f32 r, f32 c, u32 uExtraFlags = 0)
	{
		Kelvo_Photon* px = Kelvo_Photon_System::CreatePhoton();
		px->m_xPosition = p;
		px->m_fRange = r;
		px->m_fR = px->m_fG = px->m_fB = c;
		px->m_uFlags |= uExtraFlags;
		return px;
	}
	// A search around the unit box at the origin.
	static void Search(bool bStatic, bool bDynamic, u32 uMax = 32)
	{
		static const Kelvo_Bounding_Box s_xBox(-1, 1, -1, 1, -1, 1);
		static const Kelvo_Vector_3 s_xCentre(0, 0, 0);
		Kelvo_Photon_System::MakePhotonListForBoundingBox(s_xBox, s_xCentre, bStatic, bDynamic, uMax, true);
	}
	static std::vector<f32> Influences()
	{
		std::vector<f32> af;
		for (u32 i = 0; i < Kelvo_Photon_System::NumberOfLocalPhotons; ++i)
			af.push_back(Kelvo_Photon_System::LocalPhotons[i].m_fInfluence);
		return af;
	}
};

TEST_F(Kelvo_PhotonTest, HandlesOfTheDynamicPool)
{
	Kelvo_Photon* px = Kelvo_Photon_System::CreatePhoton();
	ASSERT_NE(px, nullptr);
	EXPECT_EQ(px->m_uFlags, Kelvo_Photon::kuActive);
	EXPECT_EQ(px->m_iHandle, 0);
	// Two full blocks: the second takes handles 16 to 31 and goes to the front.
	std::vector<Kelvo_Photon*> apx = {px};
	for (int i = 1; i < 32; ++i)
		apx.push_back(Kelvo_Photon_System::CreatePhoton());
	EXPECT_EQ(apx[16]->m_iHandle, 16);
	EXPECT_EQ(Kelvo_Photon_System::s_pxDynamicPhotonList->m_pxHeadOfPoolList->m_iLowestHandle, 16);
	// Every slot in use: a destroyed photon's handle is the next one given.
	Kelvo_Photon_System::DestroyPhoton(apx[5]);
	Kelvo_Photon* pxAgain = Kelvo_Photon_System::CreatePhoton();
	EXPECT_EQ(pxAgain->m_iHandle, 5);
	EXPECT_EQ(pxAgain, apx[5]);
	// Null, a handle of -1 and a handle no block has change nothing.
	Kelvo_Photon xLoose;
	xLoose.m_iHandle = -1;
	Kelvo_Photon_System::DestroyPhoton(nullptr);
	Kelvo_Photon_System::DestroyPhoton(&xLoose);
	xLoose.m_iHandle = 999;
	Kelvo_Photon_System::DestroyPhoton(&xLoose);
	EXPECT_EQ(Kelvo_Photon_System::CreatePhoton()->m_iHandle, 32) << "every slot was still in use";
	Kelvo_Photon_System::Reset();
	EXPECT_EQ(Kelvo_Photon_System::s_pxDynamicPhotonList->m_pxHeadOfPoolList, nullptr);
	EXPECT_EQ(Kelvo_Photon_System::CreatePhoton()->m_iHandle, 0);
}

TEST_F(Kelvo_PhotonTest, TheDynamicSearch)
{
	// Influence = max(0, 1 - distance / range) x (R + G + B); sorted largest first.
	Light(Kelvo_Vector_3(2, 0, 0), 4.0f, 1.0f);			 // 0.5 x 3
	Light(Kelvo_Vector_3(0, 3, 0), 3.0f, 2.0f);			 // exactly at its range: 0, still listed
	Light(Kelvo_Vector_3(0, 0, 5), 3.0f, 1.0f);			 // its cube misses the box (5 - 3 > 1)
	Light(Kelvo_Vector_3(0, 0, 0), 0.0f, 1.0f);			 // no range: lights nothing
	Light(Kelvo_Vector_3(0, 0, 1), 2.0f, 0.5f)->m_uFlags &= ~Kelvo_Photon::kuActive;
	Kelvo_Photon* pxBoxed = Light(Kelvo_Vector_3(1, 0, 0), 2.0f, 1.0f, Kelvo_Photon::kuUseBoundingBox);
	pxBoxed->m_xBoundingBox = Kelvo_Bounding_Box(1, 3, -1, 1, -1, 1); // touching the query: counts
	Light(Kelvo_Vector_3(0, 1, 0), 2.0f, 1.0f, Kelvo_Photon::kuDontLightEnv);
	Search(true, true);
	EXPECT_EQ(Influences(), (std::vector<f32>{1.5f, 1.5f, 1.5f, 0.0f}));
	EXPECT_EQ(Kelvo_Photon_System::s_fProximityTestMaxInfluence, 4.5f);
	pxBoxed->m_xBoundingBox = Kelvo_Bounding_Box(1.01f, 3, -1, 1, -1, 1);
	// The environment's search (no static photons) passes over the photon marked not to light it.
	Search(false, true);
	EXPECT_EQ(Influences(), (std::vector<f32>{1.5f, 0.0f}));
	Search(true, false);
	EXPECT_EQ(Kelvo_Photon_System::NumberOfLocalPhotons, 0u);
}

TEST_F(Kelvo_PhotonTest, TheListKeepsTheStrongest)
{
	// 33 candidates of distinct influence: the weakest is missing, and the sum follows the list.
	for (int i = 0; i < 33; ++i)
		Light(Kelvo_Vector_3(0, 0, 0), 10.0f, 1.0f + i);
	Search(false, true);
	ASSERT_EQ(Kelvo_Photon_System::NumberOfLocalPhotons, 32u);
	EXPECT_EQ(Influences().front(), 3.0f * 33.0f);
	EXPECT_EQ(Influences().back(), 3.0f * 2.0f);
	f32 fSum = 0.0f;
	for (f32 f : Influences())
		fSum += f;
	EXPECT_FLOAT_EQ(Kelvo_Photon_System::s_fProximityTestMaxInfluence, fSum);

	// Ten found, three asked for: the three strongest. Without a reset the list is added to.
	Kelvo_Photon_System::Reset();
	for (int i = 0; i < 10; ++i)
		Light(Kelvo_Vector_3(0, 0, 0), 10.0f, 1.0f + (i * 7) % 10);
	Search(false, true, 3);
	EXPECT_EQ(Influences(), (std::vector<f32>{30.0f, 27.0f, 24.0f}));
	const Kelvo_Bounding_Box xBox(-1, 1, -1, 1, -1, 1);
	const Kelvo_Vector_3 xCentre(0, 0, 0);
	Kelvo_Photon_System::MakePhotonListForBoundingBox(xBox, xCentre, false, true, 32, false);
	EXPECT_EQ(Kelvo_Photon_System::NumberOfLocalPhotons, 13u);
}

TEST_F(Kelvo_PhotonTest, StaticPhotonsThroughTheirTree)
{
	Kelvo_Photon* pxStatic = new Kelvo_Photon[4];
	const auto Set = [&](int i, Kelvo_Vector_3 p, f32 r, f32 c, u32 uFlags) {
		pxStatic[i].m_xPosition = p;
		pxStatic[i].m_fRange = r;
		pxStatic[i].m_fR = pxStatic[i].m_fG = pxStatic[i].m_fB = c;
		pxStatic[i].m_uFlags = uFlags;
		pxStatic[i].m_iHandle = -1;
	};
	Set(0, Kelvo_Vector_3(0, 0, 0), 2.0f, 0.5f, Kelvo_Photon::kuIsShadowVolume); // at the centre: scale 0.5
	Set(1, Kelvo_Vector_3(3, 0, 0), 6.0f, 1.0f, 0);								 // 0.5 x 3
	Set(2, Kelvo_Vector_3(40, 0, 0), 5.0f, 1.0f, 0);							 // its tree box misses
	Set(3, Kelvo_Vector_3(0, 0, 0), 5.0f, 1.0f, Kelvo_Photon::kuUseBoundingBox); // cut to a box away from it
	pxStatic[3].m_xBoundingBox = Kelvo_Bounding_Box(3, 4, -1, 1, -1, 1);
	Kelvo_Photon_System::SetStaticPhotons(pxStatic, 4);
	EXPECT_TRUE(pxStatic[2].IsStatic());

	Kelvo_Bounding_Box axBoxes[4];
	Kelvo_Photon_System::AABBTreeCreateCallback(4, axBoxes, nullptr);
	EXPECT_EQ(axBoxes[1].MinX, -3.0f);
	EXPECT_EQ(axBoxes[3].MinX, 3.0f);
	EXPECT_EQ(axBoxes[3].MaxX, 4.0f);
	pxStatic[3].m_xBoundingBox = Kelvo_Bounding_Box(7, 8, -1, 1, -1, 1); // past the range: max raised to min
	Kelvo_Photon_System::AABBTreeCreateCallback(4, axBoxes, nullptr);
	EXPECT_EQ(axBoxes[3].MinX, 7.0f);
	EXPECT_EQ(axBoxes[3].MaxX, 7.0f);

	Kelvo_Photon_System::s_fShadowVolumeScale = 0.25f;
	Search(true, false);
	EXPECT_EQ(Kelvo_Photon_System::s_fShadowVolumeScale, 0.5f);
	EXPECT_EQ(Influences(), (std::vector<f32>{1.5f})) << "the shadow volume is not listed";
	// The environment's search leaves static photons and their scale alone.
	Kelvo_Photon_System::s_fShadowVolumeScale = 0.25f;
	Search(false, true);
	EXPECT_EQ(Kelvo_Photon_System::s_fShadowVolumeScale, 0.25f);
	EXPECT_EQ(Kelvo_Photon_System::NumberOfLocalPhotons, 0u);
}
} // namespace
