// The markers round a locked target, drawn into a frame and read back: the health bar's fill by the
// target's share of its initial health (none at an initial health of 0, no bar for a target that is
// not destructible, a full one without a server object), the red brackets sized by the target's
// depth, nothing for a target behind the camera or not locked, and none at all for the third
// character.
#include <memory>

#include "Host/GX/GXFrameBuf.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Tovik_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Wenn_HUD.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_PhysicalObjectTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUDTest.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Render.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
class Target_PlayerHUDTarget : public Vand_PhysicalObjectTest_Twin
{
public:
	Target_PlayerHUDTarget(u32 uGuid, const Kelvo_Vector_3& xPosition, f32 fHealth)
		: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_PhysicalObjectTest_Twin(uGuid)
	{
		TeleportTo(xPosition, Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		m_fHealth = fHealth;
	}
};

class Vand_HUDTargets : public Vand_HUDTest
{
protected:
	void SetUp() override
	{
		Vand_HUDTest::SetUp();
		// The white texture untextured quads draw with.
		Tool_TPLImage xWhite;
		xWhite.m_usWidth = xWhite.m_usHeight = 4;
		xWhite.m_uFormat = TOOL_TPL_RGB5A3;
		xWhite.m_xTexels = Tool_TileTexels(TOOL_TPL_RGB5A3, std::vector<u32>(16, 0xFFFFFFFFu), 4, 4);
		m_pxDisc = std::make_unique<Test_Disc>();
		m_pxDisc->Write("graphics/white_pixel.tpl", Tool_WriteTPL({xWhite}));
		Test_Render::SetScreen();
		m_pxRender = std::make_unique<Test_Render>();
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Camera::SetToDefaults();
		Kelvo_Camera::SetPosition(Kelvo_Vector_3(0, 0, 0));
		Kelvo_Camera::SetOrientation(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	}
	void TearDown() override
	{
		m_pxRender.reset();
		m_pxDisc.reset();
		Vand_HUDTest::TearDown();
	}
	// The HUD's drawing in a frame; the colours (RGB) at the points asked for.
	static std::vector<u32> DrawAndRead(Vand_Generic_HUD* pxHUD, const std::vector<std::pair<u16, u16>>& axPoints)
	{
		std::vector<u32> auRGB;
		Test_Render::Frame([&] {
			pxHUD->Render();
			for (const auto& p : axPoints)
			{
				u32 uARGB = 0;
				GXPeekARGB(p.first, p.second, &uARGB);
				auRGB.push_back(uARGB & 0xFFFFFF);
			}
		});
		return auRGB;
	}
	std::unique_ptr<Test_Disc> m_pxDisc;
	std::unique_ptr<Test_Render> m_pxRender;
};
} // namespace

// The target 10 units ahead, its anchor (2 above its feet) at the screen's centre: the bar 0.1 of the
// width from 0.05 left of the centre, 0.0225 of the height above it; the brackets from the anchor down
// 2.5 / depth and 0.5 / depth either side, arms 0.025 of the width.
TEST_F(Vand_HUDTargets, TheHealthBarAndBracketsOfALockedTarget)
{
	const f32 W = f32(Kelvo_Viewport::Width), H = f32(Kelvo_Viewport::Height);
	const u16 usBarY = u16(H * (0.5f - 0.0225f) + 3.0f);
	const u16 usQuarter = u16(W * 0.45f + 0.1f * W * 0.25f), usThreeQuarters = u16(W * 0.45f + 0.1f * W * 0.75f);
	const u16 usLeft = u16(W * (0.5f - 0.05f) + 1.0f), usTop = u16(H * 0.5f + 1.0f);
	const u16 usRight = u16(W * (0.5f + 0.05f) - 2.0f), usLower = u16(H * (0.5f + 0.25f) - 2.0f);
	const struct
	{
		const char* m_szCase;
		bool m_bServer, m_bDestructible;
		f32 m_fInitial, m_fHealth, m_fZ;
		bool m_bLocked;
		bool m_bQuarterGreen, m_bThreeQuartersGreen, m_bBrackets;
	} axCases[] = {
		{"full", true, true, 100.0f, 100.0f, 10.0f, true, true, true, true},
		{"half", true, true, 100.0f, 50.0f, 10.0f, true, true, false, true},
		{"initial health 0", true, true, 0.0f, 50.0f, 10.0f, true, false, false, true},
		{"not destructible", true, false, 100.0f, 100.0f, 10.0f, true, false, false, true},
		{"no server object", false, true, 0.0f, 100.0f, 10.0f, true, true, true, true},
		{"behind the camera", true, true, 100.0f, 100.0f, -10.0f, true, false, false, false},
		{"not locked", true, true, 100.0f, 100.0f, 10.0f, false, false, false, false},
	};
	auto* pxPlayer = MakeCharacter(2000, 0x800A);
	Vand_Generic_HUD* pxHUD = Vand_HUD_System::RegisterHUD(pxPlayer);
	u32 uGuid = 3000;
	for (const auto& c : axCases)
	{
		++uGuid;
		auto xTarget = std::make_unique<Target_PlayerHUDTarget>(uGuid, Kelvo_Vector_3(0.0f, 2.0f, c.m_fZ), c.m_fHealth);
		std::unique_ptr<Vand_PhysicalObjectTest_Object> pxServer;
		if (c.m_bServer)
		{
			pxServer = std::make_unique<Vand_PhysicalObjectTest_Object>(uGuid);
			pxServer->m_fInitialHealth = c.m_fInitial;
			pxServer->m_uFlags = c.m_bDestructible ? Kelvo_ServerEntity_PhysicalObject::kuIsDestructible : 0;
		}
		pxPlayer->m_uTargetGuid = uGuid;
		pxPlayer->m_uLockedGuid = c.m_bLocked ? uGuid : 999;
		const auto auRGB = DrawAndRead(pxHUD, {{usQuarter, usBarY}, {usThreeQuarters, usBarY}, {usLeft, usTop}, {usRight, usLower}});
		EXPECT_EQ(auRGB[0] == 0x00FF00, c.m_bQuarterGreen) << c.m_szCase << std::hex << " " << auRGB[0];
		EXPECT_EQ(auRGB[1] == 0x00FF00, c.m_bThreeQuartersGreen) << c.m_szCase << std::hex << " " << auRGB[1];
		EXPECT_EQ(auRGB[2] == 0xFF0000, c.m_bBrackets) << c.m_szCase << std::hex << " " << auRGB[2];
		EXPECT_EQ(auRGB[3] == 0xFF0000, c.m_bBrackets) << c.m_szCase << std::hex << " " << auRGB[3];
	}
}

// The third character never shows target markers.
TEST_F(Vand_HUDTargets, TheThirdCharacterDrawsNoMarkers)
{
	auto* pxPlayer = MakeCharacter(2002, 0x800B);
	auto pxHUD = std::make_unique<Vand_Wenn_HUD>(pxPlayer);
	auto xTarget = std::make_unique<Target_PlayerHUDTarget>(3100, Kelvo_Vector_3(0.0f, 2.0f, 10.0f), 100.0f);
	pxPlayer->m_uTargetGuid = pxPlayer->m_uLockedGuid = 3100;
	const f32 W = f32(Kelvo_Viewport::Width), H = f32(Kelvo_Viewport::Height);
	const auto auRGB = DrawAndRead(pxHUD.get(), {{u16(W * 0.45f + 1.0f), u16(H * 0.5f + 1.0f)}});
	EXPECT_NE(auRGB[0], 0xFF0000u);
}
