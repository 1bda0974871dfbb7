// The helium and gummi form model over real tables and models: the model and attachments each skin's
// row names, the four layers a table row starts with their flag bits, and the gummi's hit rows by the
// blow's heading.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Msg_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Tovik_Tovikball.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tests/Support/Test_Maths.h"
#include "Tools/Lib/Tool_AnimTableWriter.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"

namespace
{
typedef Vand_ClientEntity_Tovik Tovik;
typedef Tool_HierarchyWriter H;
constexpr u32 kuFormTovikGuid = 2000;
constexpr u32 kuLayers = 4;
constexpr u32 kuHeliumRows = 13, kuGummiRows = 32;
constexpr u32 kuFormGroup = 0xF9D200AF;

// The costume skins' rows: the character's skin, the form model, the helium skins of attachments 0 to
// 2 and the extra attachments (model hashes); then any other skin's.
struct SkinRow
{
	u32 m_uSkin;
	u32 m_uModel;
	u32 m_auHeliumSkins[3];
	std::vector<u32> m_auExtras;
};
const std::vector<SkinRow>& SkinRows()
{
	static const std::vector<SkinRow> axRows = {
		{0xE312B12E, 0x5FACD84F, {0x18CA0D1C, 0x18C710CC, 0x18C710D2}, {0x2BA37403, 0x5A0EA481, 0x5A0EA487}},
		{0xBC60EC3A, 0xD3506579, {0x2CD147BA, 0x2CCE4B6A, 0x2CCE4B70}, {}},
		{0x692D7146, 0x27DA5427, {0xBCE465A4, 0xBCE16954, 0xBCE1695A}, {0x343749CC, 0x4F764731}},
		{Kelvo_GetHashID("tovik_other_costume"), Kelvo_GetHashID("TovikBall"), {0xF634C3E1, 0xF631C791, 0xF631C797}, {}},
	};
	return axRows;
}
constexpr u32 kauGummiSkins[3] = {0x12D28CD0, 0x12CF9080, 0x12CF9086};

// A one-bone skin known by its hash (its name one that hashes to it), with markers known by hash.
void WriteSkin(Tool_ChunkWriter& rxOut, u32 uHash, const std::vector<u32>& auMarkers = {})
{
	H::Skin xSkin;
	xSkin.m_xName = H::NameWithHash("s_", uHash);
	xSkin.m_axBones = {H::Bone{}};
	H::WriteSkin(rxOut, xSkin);
	std::vector<H::Marker> axMarkers;
	for (u32 uMarker : auMarkers)
	{
		axMarkers.push_back(H::Marker{});
		axMarkers.back().m_iBone = 0;
		axMarkers.back().m_xName = H::NameWithHash("m_", uMarker);
	}
	if (!axMarkers.empty())
		H::WriteMarkerPoints(rxOut, xSkin.m_xName.c_str(), axMarkers);
}
// The markers the extra sets hang at.
const std::vector<u32> kauExtraMarkers = {0x655004C6, 0x55F42C1E, 0x55F42C24, 0x343749CC, 0x4F764731};

// A table row's clip for a layer, one key of the bone at rest.
std::string ClipName_ClientEntityTovikFormModel(const char* szForm, u32 uRow, u32 uLayer)
{
	return std::string(szForm) + "_" + std::to_string(uRow) + "_" + std::to_string(uLayer);
}

// The entries a table holds in place of a clip: none (0 and the table's "no animation") at row 5's
// first layer and row 6's, nothing at row 7's third layer (the first two start), and at row 8 a clip
// that is not loaded.
constexpr u32 kuEmptyRow = 5, kuNoAnimationRow = 6, kuLaterMissingRow = 7, kuUnloadedRow = 8;
// Row 3's flag bytes by layer: bit 7, bit 6, both, none.
constexpr u32 kuFlaggedRow = 3;
constexpr u8 kaucFlaggedRowFlags[kuLayers] = {0x80, 0x40, 0xC0, 0x00};

void WriteTable(Tool_ChunkWriter& rxOut, u32 uTableHash, const char* szForm, u32 uRows)
{
	Tool_AnimTableWriter::Page xPage;
	xPage.m_iPrimaryStates = s32(uRows);
	xPage.m_iSecondaryStates = s32(kuLayers);
	for (u32 uRow = 0; uRow < uRows; ++uRow)
		for (u32 uLayer = 0; uLayer < kuLayers; ++uLayer)
		{
			u32 uHash = Kelvo_GetHashID(ClipName_ClientEntityTovikFormModel(szForm, uRow, uLayer).c_str());
			if (uRow == kuEmptyRow && uLayer == 0)
				uHash = 0;
			else if (uRow == kuNoAnimationRow && uLayer == 0)
				uHash = Kelvo_AnimTable::kuNoAnimation;
			else if (uRow == kuLaterMissingRow && uLayer == 2)
				uHash = 0;
			else if (uRow == kuUnloadedRow)
				uHash = Kelvo_GetHashID("tovik_form_clip_not_loaded");
			xPage.m_auHashes.push_back(uHash);
			xPage.m_aucFlags.push_back(uRow == kuFlaggedRow ? kaucFlaggedRowFlags[uLayer] : 0);
		}
	Tool_AnimTableWriter::WriteATEX(rxOut, 1, uTableHash, xPage.m_iPrimaryStates, xPage.m_iSecondaryStates, {xPage});
	for (u32 uRow = 0; uRow < uRows; ++uRow)
		for (u32 uLayer = 0; uLayer < kuLayers; ++uLayer)
		{
			H::Anim xClip;
			xClip.m_xName = ClipName_ClientEntityTovikFormModel(szForm, uRow, uLayer);
			xClip.m_fDuration = 0.5f;
			xClip.m_axTracks = {H::Track{{{0.0f, Kelvo_Quat(0, 0, 0, 1), Kelvo_Vector_3(0, 0, 0)}}}};
			H::WriteAnim(rxOut, 14, xClip);
		}
}

u32 SkinOf(const Kelvo_Animation* pxModel)
{
	return pxModel && pxModel->GetSkin() ? pxModel->GetSkin()->m_uNameHashID : 0;
}

// The controller a model plays for a clip, or null.
Kelvo_AnimationController_Animation* Playing(Kelvo_Animation& rxModel, u32 uClip)
{
	Kelvo_AnimationController_Animation* const* ppx = rxModel.m_xControllerAnimationContainer.GetDataByHash(uClip, true);
	return ppx ? *ppx : nullptr;
}

class Vand_TovikFormModel : public Vand_ServerPlayerTest
{
protected:
	void SetUp() override
	{
		Vand_ServerPlayerTest::SetUp();
		Tool_ChunkWriter xFile;
		for (const SkinRow& rxRow : SkinRows())
		{
			WriteSkin(xFile, rxRow.m_uSkin);
			WriteSkin(xFile, rxRow.m_uModel, kauExtraMarkers);
			for (u32 uHash : rxRow.m_auHeliumSkins)
				WriteSkin(xFile, uHash);
			for (u32 uHash : rxRow.m_auExtras)
				WriteSkin(xFile, uHash);
		}
		for (u32 uHash : kauGummiSkins)
			WriteSkin(xFile, uHash);
		WriteTable(xFile, Tovik::kuHeliumAnimTableHash, "helium", kuHeliumRows);
		WriteTable(xFile, Tovik::kuGummiAnimTableHash, "gummi", kuGummiRows);
		m_xLoad.Load(xFile);
		ASSERT_EQ(m_xLoad.LoadLog(), "");
		m_pxLocal = std::make_unique<Vand_Player>(1000);
		m_pxLocal->SetLocalPlayerIndex(0);
	}
	void TearDown() override
	{
		m_pxTovik.reset();
		m_pxLocal.reset();
		Vand_ServerPlayerTest::TearDown();
	}
	// A Tovik wearing the skin, made after the tables are loaded.
	Tovik& MakeTovik(u32 uSkin)
	{
		m_pxTovik = std::make_unique<Tovik>(kuFormTovikGuid);
		m_pxTovik->SetSkin(uSkin);
		EXPECT_EQ(SkinOf(m_pxTovik->GetShapeInstance().m_pxAnimation), uSkin);
		return *m_pxTovik;
	}
	Kelvo_Animation& Layer(u32 uLayer) const
	{
		return uLayer == 0 ? *m_pxTovik->m_pxHeliumBall : *m_pxTovik->m_apxHeliumBallAttaches[uLayer - 1];
	}

	Test_HierarchyLoad m_xLoad;
	std::unique_ptr<Vand_Player> m_pxLocal;
	std::unique_ptr<Tovik> m_pxTovik;
};
} // namespace

// Each skin's row gives the helium model, its three form attachments and its extra set (three models
// for the first costume, two for the third, none otherwise); the gummi re-skins the three form
// attachments and keeps the model and extras.
TEST_F(Vand_TovikFormModel, TheFormModelFollowsTheSkinsRow)
{
	for (const SkinRow& rxRow : SkinRows())
	{
		SCOPED_TRACE(rxRow.m_uSkin);
		Tovik& rxTovik = MakeTovik(rxRow.m_uSkin);
		rxTovik.ChangeBallState(VAND_TOVIK_HELIUM_BALL, true);
		ASSERT_NE(rxTovik.m_pxHeliumBall, nullptr);
		EXPECT_EQ(SkinOf(rxTovik.m_pxHeliumBall), rxRow.m_uModel);
		for (u32 i = 0; i < 3; ++i)
			EXPECT_EQ(SkinOf(rxTovik.m_apxHeliumBallAttaches[i]), rxRow.m_auHeliumSkins[i]) << i;
		for (u32 i = 0; i < 3; ++i)
			EXPECT_EQ(SkinOf(rxTovik.m_apxHeliumBallAttaches[3 + i]), i < rxRow.m_auExtras.size() ? rxRow.m_auExtras[i] : 0u)
				<< "extra " << i;
		rxTovik.ChangeBallState(VAND_TOVIK_GUMMI, true);
		EXPECT_EQ(SkinOf(rxTovik.m_pxHeliumBall), rxRow.m_uModel);
		for (u32 i = 0; i < 3; ++i)
			EXPECT_EQ(SkinOf(rxTovik.m_apxHeliumBallAttaches[i]), kauGummiSkins[i]) << i;
		for (u32 i = 0; i < rxRow.m_auExtras.size(); ++i)
			EXPECT_EQ(SkinOf(rxTovik.m_apxHeliumBallAttaches[3 + i]), rxRow.m_auExtras[i]) << "extra " << i;
		m_pxTovik.reset();
	}
}

// The rolling forms' soft ball is made once, of the skin row's model, with the row's extra set hung on
// its model; a model of one bone makes no particles.
TEST_F(Vand_TovikFormModel, TheSoftBallIsTheSkinsRowsModelWithItsExtras)
{
	for (const SkinRow& rxRow : SkinRows())
	{
		SCOPED_TRACE(rxRow.m_uSkin);
		Tovik& rxTovik = MakeTovik(rxRow.m_uSkin);
		rxTovik.ChangeBallState(VAND_TOVIK_FAT_BALL, true);
		ASSERT_NE(rxTovik.m_pxTovikBall, nullptr);
		Vand_Tovik_Tovikball* pxBall = rxTovik.m_pxTovikBall;
		EXPECT_FALSE(pxBall->IsValid());
		ASSERT_NE(pxBall->m_pxTovikballAnimation, nullptr);
		EXPECT_EQ(SkinOf(pxBall->m_pxTovikballAnimation), rxRow.m_uModel);
		std::vector<u32> auHung;
		for (const Kelvo_AnimationAttachment* px = pxBall->m_pxTovikballAnimation->m_pxFirstAttachment; px;
			 px = px->m_pxNextAttachment)
			auHung.insert(auHung.begin(), SkinOf(px->GetAttachedAnimation()));
		EXPECT_EQ(auHung, rxRow.m_auExtras);
		rxTovik.ChangeBallState(VAND_TOVIK_ON_FOOT, true);
		rxTovik.ChangeBallState(VAND_TOVIK_FIRE_BALL, true);
		EXPECT_EQ(rxTovik.m_pxTovikBall, pxBall) << "kept";
		m_pxTovik.reset();
	}
}

// The forms' textures, registered by names that hash to them, replace what the models' materials draw
// with: the helium model's by the skin's row (none for the first and third costumes, which then draw
// their own even after the gummi's), the gummi's for every skin, and the first costume's soft ball.
// A texture that is not registered leaves the model as it was.
TEST_F(Vand_TovikFormModel, TheFormsDrawWithTheirTexturesWhereTheyAreLoaded)
{
	const u32 kuOtherHelium = 0xD7CCF3B9, kuSecondCostumeHelium = 0x7C3DC099, kuGummi = 0xB2094059, kuFirstBall = 0x849EF039;
	{
		Tovik& rxTovik = MakeTovik(SkinRows()[3].m_uSkin);
		rxTovik.ChangeBallState(VAND_TOVIK_HELIUM_BALL, true);
		EXPECT_EQ(rxTovik.m_pxHeliumBall->m_iAnimTexID, -1) << "nothing registered";
		rxTovik.ChangeBallState(VAND_TOVIK_GUMMI, true);
		EXPECT_EQ(rxTovik.m_pxHeliumBall->m_iAnimTexID, -1);
		m_pxTovik.reset();
	}
	std::vector<int> aiRegistered;
	auto Register = [&](u32 uHash) {
		aiRegistered.push_back(Kelvo_Texture_Management::AddTexture(H::NameWithHash("t_", uHash).c_str(), -1));
		EXPECT_EQ(Kelvo_Texture_Management::GetIndexFromHashID(uHash), aiRegistered.back());
		return aiRegistered.back();
	};
	const int iOtherHelium = Register(kuOtherHelium), iSecondHelium = Register(kuSecondCostumeHelium);
	const int iGummi = Register(kuGummi), iFirstBall = Register(kuFirstBall);
	const struct
	{
		u32 m_uRow;
		int m_iHelium, m_iBall;
	} axCases[] = {{0, -1, iFirstBall}, {1, iSecondHelium, -1}, {2, -1, -1}, {3, iOtherHelium, -1}};
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_uRow);
		Tovik& rxTovik = MakeTovik(SkinRows()[c.m_uRow].m_uSkin);
		rxTovik.ChangeBallState(VAND_TOVIK_HELIUM_BALL, true);
		EXPECT_EQ(rxTovik.m_pxHeliumBall->m_iAnimTexID, c.m_iHelium);
		rxTovik.ChangeBallState(VAND_TOVIK_GUMMI, true);
		EXPECT_EQ(rxTovik.m_pxHeliumBall->m_iAnimTexID, iGummi);
		for (u32 i = 0; i < 3; ++i)
			EXPECT_EQ(rxTovik.m_apxHeliumBallAttaches[i]->m_iAnimTexID, -1) << "the attachments draw their own " << i;
		rxTovik.ChangeBallState(VAND_TOVIK_HELIUM_BALL, true);
		EXPECT_EQ(rxTovik.m_pxHeliumBall->m_iAnimTexID, c.m_iHelium) << "back from the gummi";
		rxTovik.ChangeBallState(VAND_TOVIK_FAT_BALL, true);
		ASSERT_NE(rxTovik.m_pxTovikBall, nullptr);
		EXPECT_EQ(rxTovik.m_pxTovikBall->m_pxTovikballAnimation->m_iAnimTexID, c.m_iBall);
		m_pxTovik.reset();
	}
	for (int iIndex : aiRegistered)
		Kelvo_Texture_Management::DestroyTexture(iIndex);
}

// A row starts its clip on each of the four layers, under the form group, at priority 16, with the
// caller's flags, flag 1, 0x40000 for the entry's bit 7, 0x20000 for its bit 6, and 8 with a tween;
// the layer-0 controller comes back and each controller's hash is stored. A clip already playing is
// given back as it is unless forced.
TEST_F(Vand_TovikFormModel, PlayHeliumAnimStartsTheRowOnFourLayersWithTheEntryFlags)
{
	Tovik& rxTovik = MakeTovik(SkinRows()[3].m_uSkin);
	rxTovik.ChangeBallState(VAND_TOVIK_HELIUM_BALL, true);
	ASSERT_NE(rxTovik.m_pxHeliumBall, nullptr);
	EXPECT_NE(Playing(Layer(0), Kelvo_GetHashID(ClipName_ClientEntityTovikFormModel("helium", Tovik::kuHeliumEnterRow, 0).c_str())), nullptr)
		<< "entering plays the entry row";
	const struct
	{
		f32 m_fTween;
		u32 m_uExtraFlags;
	} axCases[] = {{0.0f, 0u}, {0.2f, 8u}};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_fTween);
		for (u32 uLayer = 0; uLayer < kuLayers; ++uLayer)
			Layer(uLayer).DestroyAllControllers();
		u32 auHashes[kuLayers] = {};
		Kelvo_AnimationController_Animation* pxResult =
			rxTovik.PlayHeliumAnim(kuFlaggedRow, 0x100, rxCase.m_fTween, false, auHashes, 0);
		ASSERT_NE(pxResult, nullptr);
		for (u32 uLayer = 0; uLayer < kuLayers; ++uLayer)
		{
			const u32 uClip = Kelvo_GetHashID(ClipName_ClientEntityTovikFormModel("helium", kuFlaggedRow, uLayer).c_str());
			const Kelvo_AnimationController_Animation* pxController = Playing(Layer(uLayer), uClip);
			ASSERT_NE(pxController, nullptr) << uLayer;
			u32 uFlags = 0x100u | 1u | rxCase.m_uExtraFlags;
			uFlags |= (kaucFlaggedRowFlags[uLayer] & 0x80) ? 0x40000u : 0u;
			uFlags |= (kaucFlaggedRowFlags[uLayer] & 0x40) ? 0x20000u : 0u;
			EXPECT_EQ(pxController->m_uFlags, uFlags) << uLayer;
			EXPECT_EQ(pxController->m_uPriority, 16u) << uLayer;
			EXPECT_EQ(auHashes[uLayer], pxController->m_uControllerHash) << uLayer;
			if (uLayer == 0)
			{
				EXPECT_EQ(pxResult, pxController);
			}
		}
		EXPECT_EQ(rxTovik.PlayHeliumAnim(kuFlaggedRow, 0, 0.0f, false, nullptr, 0), pxResult) << "already playing";
	}
	// In the form group when one is named.
	EXPECT_NE(rxTovik.PlayHeliumAnim(1, 0, 0.0f, false, nullptr, kuFormGroup), nullptr);
}

// No clip for a row: ids 0 and "no animation" give nothing and start nothing; a row missing a later
// layer gives nothing though its earlier layers started; a clip not loaded gives nothing; a row past
// the table gives nothing; on foot there is no table.
TEST_F(Vand_TovikFormModel, PlayHeliumAnimGivesNothingWithoutTheRowsClips)
{
	Tovik& rxTovik = MakeTovik(SkinRows()[3].m_uSkin);
	rxTovik.ChangeBallState(VAND_TOVIK_HELIUM_BALL, true);
	ASSERT_NE(rxTovik.m_pxHeliumBall, nullptr);
	for (u32 uRow : {kuEmptyRow, kuNoAnimationRow, kuUnloadedRow, kuHeliumRows})
	{
		EXPECT_EQ(rxTovik.PlayHeliumAnim(uRow, 0, 0.0f, false, nullptr, 0), nullptr) << uRow;
		for (u32 uLayer = 0; uLayer < kuLayers; ++uLayer)
			EXPECT_EQ(Playing(Layer(uLayer), Kelvo_GetHashID(ClipName_ClientEntityTovikFormModel("helium", uRow, uLayer).c_str())), nullptr) << uRow;
	}
	EXPECT_EQ(rxTovik.PlayHeliumAnim(kuLaterMissingRow, 0, 0.0f, false, nullptr, 0), nullptr);
	for (u32 uLayer = 0; uLayer < 2; ++uLayer)
		EXPECT_NE(Playing(Layer(uLayer), Kelvo_GetHashID(ClipName_ClientEntityTovikFormModel("helium", kuLaterMissingRow, uLayer).c_str())), nullptr)
			<< uLayer;
	rxTovik.ChangeBallState(VAND_TOVIK_ON_FOOT, true);
	EXPECT_EQ(rxTovik.PlayHeliumAnim(1, 0, 0.0f, false, nullptr, 0), nullptr);
}

// A gummi hit plays the row for where the blow comes from relative to his heading: ahead within
// pi/4 (18), behind from 3pi/4 (19), right (20), left (21); a heavy hit (200) the row four before;
// each as his one-shot, flinching.
TEST_F(Vand_TovikFormModel, AGummiHitPlaysItsRowByTheBlowsHeading)
{
	Tovik& rxTovik = MakeTovik(SkinRows()[3].m_uSkin);
	rxTovik.m_fOrientY = 0.5f;
	const struct
	{
		f32 m_fRelative;
		f32 m_fAmount;
		u32 m_uRow;
	} axCases[] = {
		{0.0f, 20.0f, 18},		   {kfTestPi / 4.0f - 0.01f, 20.0f, 18}, {kfTestPi / 4.0f + 0.01f, 20.0f, 20},	 {-kfTestPi, 20.0f, 19},  {3.0f * kfTestPi / 4.0f + 0.01f, 20.0f, 19},
		{kfTestPi / 2.0f, 20.0f, 20},  {-kfTestPi / 2.0f, 20.0f, 21},	 {0.0f, 200.0f, 14},  {-kfTestPi, 200.0f, 15},
		{kfTestPi / 2.0f, 200.0f, 16}, {-kfTestPi / 2.0f, 199.0f, 21}, {2.0f * kfTestPi, 20.0f, 18},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(testing::Message() << rxCase.m_fRelative << " " << rxCase.m_fAmount);
		rxTovik.ChangeBallState(VAND_TOVIK_ON_FOOT, true);
		rxTovik.ChangeBallState(VAND_TOVIK_GUMMI, true);
		ASSERT_NE(rxTovik.m_pxHeliumBall, nullptr);
		for (u32 uLayer = 0; uLayer < kuLayers; ++uLayer)
			Layer(uLayer).DestroyAllControllers();
		rxTovik.SetTovikFlag(Tovik::kuGummiFlinching, false);
		Vand_Msg_GummiHit xHit{};
		xHit.m_fHeading = rxTovik.m_fOrientY + rxCase.m_fRelative;
		xHit.m_fAmount = rxCase.m_fAmount;
		EXPECT_TRUE(Deliver(rxTovik, Vand_Msg_GummiHit::MSG_ID, Payload(xHit)));
		const u32 uClip = Kelvo_GetHashID(ClipName_ClientEntityTovikFormModel("gummi", rxCase.m_uRow, 0).c_str());
		EXPECT_NE(Playing(Layer(0), uClip), nullptr);
		EXPECT_EQ(rxTovik.m_uHeliumOneShotAnim, uClip);
		EXPECT_TRUE(rxTovik.HasTovikFlag(Tovik::kuGummiFlinching));
	}
}
