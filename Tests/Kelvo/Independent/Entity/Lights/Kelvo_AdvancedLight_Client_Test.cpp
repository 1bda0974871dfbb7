// The client advanced light: built from the creation message, kept current by client updates, and
// animated frame by frame: its strobe, its colour and radius fades with their holds and loops, and
// following its master or the master's marker; the cutscene system's switch and placing.
#include "Tests/Kelvo/Independent/Entity/Lights/Kelvo_LightsTest.h"

#include <cmath>
#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
typedef Kelvo_ClientEntity_AdvancedLight CAL;
typedef Kelvo_Message_DestructibleLight_ClientUpdate Update;
typedef Kelvo_Message_AdvancedLight_Create Create;
typedef Tool_LightWriter Writer_AdvancedLightClient;
typedef Kelvo_Vector_3 V;

constexpr f32 kfFrame = 1.0f / 60.0f;
constexpr u32 kuFlags = CAL::kuLoopFade | CAL::kuLoopRadius | CAL::kuUseMasterOrient | CAL::kuActive;

// A creation message of a white light at brightness 1 (photon colour 0.5) with the engine's default
// settings: no strobe, no fades.
struct CreateMessage
{
	CreateMessage()
	{
		std::memset(static_cast<void*>(&m_xPayload), 0, sizeof(m_xPayload));
		Update& rx = m_xPayload.m_xClientUpdate;
		rx.m_xOrientation.Set(Kelvo_Quat(0, 0, 0, 1));
		rx.m_xPosition.Set(V(2, -1, 3));
		rx.m_fHealth = 1.0f;
		rx.m_fAnimEndTime = 1.0f;
		rx.m_uParentGuid = 999;
		rx.m_fRange = 4.0f;
		rx.m_fR = rx.m_fG = rx.m_fB = 255.0f;
		rx.m_fBrightness = 1.0f;
		rx.m_xBoundingBox.Set(Kelvo_Bounding_Box(-1, 1, -1, 1, -1, 1));
		rx.m_fCoronaRadius = 0.3f;
		rx.m_ucDestLightFlags = Update::kucHasCorona | Update::kucUseBoundingBox;
		const Writer_AdvancedLightClient::Advanced xDefaults;
		for (int i = 0; i < Writer_AdvancedLightClient::SETTING_COUNT; ++i)
			Set(i, xDefaults.m_afSettings[i]);
		m_xPayload.m_uMasterEntity = 999;
		m_xPayload.m_uFlags = kuFlags;
	}
	CreateMessage& Set(int iSetting, f32 fValue)
	{
		m_xPayload.m_afSettings[iSetting] = fValue;
		return *this;
	}
	CreateMessage& Range(int iFirst, f32 fMin, f32 fMax)
	{
		return Set(iFirst, fMin).Set(iFirst + 1, fMax);
	}

	Create m_xPayload;
};

class Kelvo_AdvancedLightClient : public Kelvo_LightsTest
{
protected:
	void SetUp() override
	{
		Kelvo_LightsTest::SetUp();
		m_xSavedGenerator = Kelvo_Random::s_xSharedGenerator;
		Kelvo_Random::s_xSharedGenerator.Seed(0x1234, 0x5678);
	}
	void TearDown() override
	{
		Kelvo_Random::s_xSharedGenerator = m_xSavedGenerator;
		Kelvo_Timers::s_fGameTime = 0.0f;
		Kelvo_LightsTest::TearDown();
	}
	static Kelvo_LightsTest_ClientAdvancedLight* MakeLight(const CreateMessage& rxCreate, u32 uGuid = 600)
	{
		Kelvo_Entity_System::NextClientGuid = uGuid;
		auto* pxLight = new Kelvo_LightsTest_ClientAdvancedLight;
		EXPECT_TRUE(Deliver(*pxLight, 108, Payload(rxCreate.m_xPayload)));
		return pxLight;
	}
	static void Frames(CAL& rxLight, int iFrames, f32 fDT = kfFrame)
	{
		Kelvo_Timers::s_fGameTime = fDT;
		for (int i = 0; i < iFrames; ++i)
			rxLight.Update();
	}
	static bool On(const CAL& rxLight) { return (rxLight.m_pxPhoton->m_uFlags & Kelvo_Photon::kuActive) != 0; }
	static bool CoronaShown(const CAL& rxLight) { return !Corona(rxLight.m_iCoronaHandle)->m_bIsHidden; }
	// Frames until the photon's state changes (at most iLimit).
	static int FramesUntilSwitch(CAL& rxLight, int iLimit = 600)
	{
		const bool bWas = On(rxLight);
		for (int i = 1; i <= iLimit; ++i)
		{
			Frames(rxLight, 1);
			if (On(rxLight) != bWas)
				return i;
		}
		return -1;
	}

	Kelvo_RandomGenerator m_xSavedGenerator;
};
} // namespace

// The creation message sets everything (colours in photon units) and makes the photon and corona; a
// second one applies it all again to the same photon.
TEST_F(Kelvo_AdvancedLightClient, IsBuiltFromTheCreationMessage)
{
	CreateMessage xCreate;
	xCreate.Set(Writer_AdvancedLightClient::END_R, 51.0f).Set(Writer_AdvancedLightClient::START_G, 102.0f).Set(Writer_AdvancedLightClient::START_RADIUS, 6.0f);
	xCreate.m_xPayload.m_uMasterEntity = 321;
	xCreate.m_xPayload.m_xOffsetFromMaster.Set(V(0, -1, 0));
	xCreate.m_xPayload.m_uMasterMarker = 0xAB;
	xCreate.m_xPayload.m_uFlags = CAL::kuLoopRadius | CAL::kuActive;
	xCreate.m_xPayload.m_xClientUpdate.m_ucDestLightFlags |= Update::kucDontLightEnv;
	Kelvo_LightsTest_ClientAdvancedLight* pxLight = MakeLight(xCreate);
	EXPECT_EQ(pxLight->GetClassification(), 17);
	EXPECT_EQ(CAL::s_xList.Find(600), pxLight);
	EXPECT_EQ(Kelvo_ClientEntity_DestructibleLight::s_xDestructibleLightList.Find(600), pxLight);
	EXPECT_FLOAT_EQ(pxLight->m_xSettings.m_fEndColourR, 0.1f);
	EXPECT_FLOAT_EQ(pxLight->m_xSettings.m_fStartColourG, 0.2f);
	EXPECT_EQ(pxLight->m_xSettings.m_fStartRadius, 6.0f);
	EXPECT_EQ(pxLight->m_uMasterEntity, 321u);
	EXPECT_EQ(pxLight->m_xOffsetFromMaster, V(0, -1, 0));
	EXPECT_EQ(pxLight->m_uMasterMarker, 0xABu);
	EXPECT_EQ(pxLight->m_uAdvLightFlags, CAL::kuLoopRadius | CAL::kuActive);
	EXPECT_EQ(pxLight->GetCurrentPosition(), V(2, -1, 3));
	Kelvo_Photon* pxPhoton = pxLight->m_pxPhoton;
	ASSERT_NE(pxPhoton, nullptr);
	EXPECT_EQ(pxPhoton->m_xPosition, V(2, -1, 3));
	EXPECT_EQ(pxPhoton->m_fRange, 4.0f);
	EXPECT_FLOAT_EQ(pxPhoton->m_fR, 0.5f);
	EXPECT_EQ(pxPhoton->m_uFlags, Kelvo_Photon::kuActive | Kelvo_Photon::kuUseBoundingBox | Kelvo_Photon::kuDontLightEnv);
	ASSERT_NE(Corona(pxLight->m_iCoronaHandle), nullptr);
	EXPECT_EQ(Corona(pxLight->m_iCoronaHandle)->m_fRadius, 0.3f);

	xCreate.m_xPayload.m_uFlags = 0;
	xCreate.m_xPayload.m_xClientUpdate.m_fRange = 9.0f;
	xCreate.m_xPayload.m_xClientUpdate.m_xBoundingBox.Set(Kelvo_Bounding_Box(-5, 5, -5, 5, -5, 5));
	EXPECT_TRUE(Deliver(*pxLight, 108, Payload(xCreate.m_xPayload)));
	EXPECT_EQ(pxLight->m_pxPhoton, pxPhoton);
	EXPECT_EQ(pxPhoton->m_fRange, 9.0f);
	EXPECT_TRUE(Test_Near(pxPhoton->m_xBoundingBox, Kelvo_Bounding_Box(-5, 5, -5, 5, -5, 5)));
	EXPECT_EQ(pxPhoton->m_uFlags & Kelvo_Photon::kuActive, 0u) << "switched off by the flags";
	EXPECT_EQ(Photons(), 1u);
	EXPECT_EQ(Coronas(), 1u);

	EXPECT_TRUE(Deliver(*pxLight, 108, std::vector<u8>(259, 0))) << "a short payload counts as none";
	EXPECT_EQ(pxPhoton->m_fRange, 9.0f);
	EXPECT_TRUE(Deliver(*pxLight, 90, std::vector<u8>(123, 0)));
	EXPECT_FALSE(pxLight->Kelvo_ClientEntity_AdvancedLight::HandleMessage(nullptr));
	Kelvo_Message* pxOther = Kelvo_Network::CreateMessage(3, 0, 17, nullptr);
	EXPECT_FALSE(pxLight->Kelvo_ClientEntity_AdvancedLight::HandleMessage(pxOther));
	Kelvo_Network::DestroyMessage(pxOther);
}

// Client updates set the physical part and the active bit unless a cutscene controls the light, and
// the range and colour only while their fades are off.
TEST_F(Kelvo_AdvancedLightClient, ClientUpdatesFollowTheServerWhereTheFadesAndCutscenesLetThem)
{
	CreateMessage xCreate;
	xCreate.Range(Writer_AdvancedLightClient::MIN_START_RADIUS_TIME, 1.0f, 1.0f);
	Kelvo_LightsTest_ClientAdvancedLight* pxLight = MakeLight(xCreate);
	Frames(*pxLight, 1);
	ASSERT_EQ(pxLight->m_eColourFadePhase, CAL::FADE_PHASE_NONE);
	ASSERT_NE(pxLight->m_eRadiusPhase, CAL::FADE_PHASE_NONE);

	Update xUpdate = xCreate.m_xPayload.m_xClientUpdate;
	xUpdate.m_xPosition.Set(V(7, -1, 3));
	xUpdate.m_fR = 0.0f;
	xUpdate.m_fRange = 12.0f;
	EXPECT_TRUE(Deliver(*pxLight, 90, Payload(xUpdate)));
	EXPECT_EQ(pxLight->GetCurrentPosition(), V(7, -1, 3));
	EXPECT_EQ(pxLight->m_pxPhoton->m_fR, 0.0f) << "the colour fade is off";
	EXPECT_NE(pxLight->m_pxPhoton->m_fRange, 12.0f) << "the radius fade is on";
	EXPECT_FALSE(pxLight->IsActive()) << "byte 121 without bit 7";

	pxLight->SetCutsceneControlled();
	xUpdate.m_xPosition.Set(V(9, -1, 3));
	xUpdate.m_fG = 0.0f;
	xUpdate.m_aucPadding[0] = Update::kucAdvancedLightActive;
	EXPECT_TRUE(Deliver(*pxLight, 90, Payload(xUpdate)));
	EXPECT_EQ(pxLight->GetCurrentPosition(), V(7, -1, 3));
	EXPECT_FALSE(pxLight->IsActive());
	EXPECT_EQ(pxLight->m_pxPhoton->m_fG, 0.0f) << "the colour still follows";
	EXPECT_EQ(Corona(pxLight->m_iCoronaHandle)->m_fGreen, 0.0f);
}

// No strobe: on from the first frame and for ever. With off spells of 0.1 to 0.2 s and on spells of
// 0.5 to 1 s, drawn from the shared generator, the light starts with an off spell and alternates.
TEST_F(Kelvo_AdvancedLightClient, StrobesInDrawnSpells)
{
	Kelvo_LightsTest_ClientAdvancedLight* pxSteady = MakeLight(CreateMessage(), 601);
	for (int i = 0; i < 300; ++i)
	{
		Frames(*pxSteady, 1);
		ASSERT_TRUE(On(*pxSteady)) << i;
		ASSERT_TRUE(CoronaShown(*pxSteady)) << i;
	}
	EXPECT_EQ(pxSteady->m_fCurrentStrobeDuration, -1.0f);

	CreateMessage xCreate;
	xCreate.Range(Writer_AdvancedLightClient::MIN_TIME_OFF, 0.1f, 0.2f).Range(Writer_AdvancedLightClient::MIN_TIME_ON, 0.5f, 1.0f);
	Kelvo_LightsTest_ClientAdvancedLight* pxLight = MakeLight(xCreate, 602);
	Kelvo_RandomGenerator xDraws = Kelvo_Random::s_xSharedGenerator;
	Frames(*pxLight, 1);
	EXPECT_FALSE(On(*pxLight));
	EXPECT_FALSE(CoronaShown(*pxLight));
	for (int iSpell = 0; iSpell < 6; ++iSpell)
	{
		const bool bOffSpell = iSpell % 2 == 0;
		const f32 fSpell = bOffSpell ? xDraws.NextInRange(0.1f, 0.2f) : xDraws.NextInRange(0.5f, 1.0f);
		EXPECT_EQ(pxLight->m_fCurrentStrobeDuration, fSpell) << iSpell;
		const int iFrames = FramesUntilSwitch(*pxLight);
		EXPECT_NEAR(f32(iFrames) * kfFrame, fSpell, kfFrame) << iSpell;
		EXPECT_EQ(On(*pxLight), bOffSpell);
		EXPECT_EQ(CoronaShown(*pxLight), bOffSpell);
	}
}

// Start-colour holds -1, end-colour holds 2 to 3 s, fades of 1 s, looping: the colour fades from start
// to end, holds 2 to 3 s, fades back and then holds the start colour for ever. Without the loop it
// stays at the end colour. A fade of length 0 writes nothing and ends at the next update, and a long
// frame ends a fade on its target.
TEST_F(Kelvo_AdvancedLightClient, FadesTheColourThroughItsPhases)
{
	CreateMessage xCreate;
	xCreate.Range(Writer_AdvancedLightClient::MIN_START_COLOUR_TIME, -1.0f, -1.0f).Range(Writer_AdvancedLightClient::MIN_END_COLOUR_TIME, 2.0f, 3.0f);
	xCreate.Set(Writer_AdvancedLightClient::END_R, 0.0f).Set(Writer_AdvancedLightClient::END_G, 0.0f).Set(Writer_AdvancedLightClient::END_B, 0.0f);
	Kelvo_LightsTest_ClientAdvancedLight* pxLight = MakeLight(xCreate, 603);
	Kelvo_RandomGenerator xDraws = Kelvo_Random::s_xSharedGenerator;
	Frames(*pxLight, 1);
	EXPECT_EQ(pxLight->m_eColourFadePhase, CAL::FADE_PHASE_DOWN) << "the first start hold skipped";
	EXPECT_EQ(pxLight->m_fCurrentStrobeDuration, xDraws.NextInRange(-1.0f, -1.0f)) << "the strobe draws first";
	EXPECT_EQ(pxLight->m_fCurrentFadeDuration, xDraws.NextInRange(1.0f, 1.0f));
	EXPECT_FLOAT_EQ(pxLight->m_pxPhoton->m_fR, 0.5f);
	Frames(*pxLight, 30);
	EXPECT_NEAR(pxLight->m_pxPhoton->m_fR, 0.25f, 1e-4f);
	EXPECT_NEAR(Corona(pxLight->m_iCoronaHandle)->m_fRed, 0.5f, 2e-4f);
	Frames(*pxLight, 31);
	EXPECT_EQ(pxLight->m_eColourFadePhase, CAL::FADE_PHASE_ATEND);
	EXPECT_EQ(pxLight->m_pxPhoton->m_fR, 0.0f) << "t stops at 1";
	const f32 fHold = xDraws.NextInRange(2.0f, 3.0f);
	EXPECT_EQ(pxLight->m_fCurrentFadeDuration, fHold);
	Frames(*pxLight, int(fHold * 60.0f) - 1);
	EXPECT_EQ(pxLight->m_eColourFadePhase, CAL::FADE_PHASE_ATEND);
	Frames(*pxLight, 2);
	EXPECT_EQ(pxLight->m_eColourFadePhase, CAL::FADE_PHASE_UP);
	Frames(*pxLight, 62);
	EXPECT_EQ(pxLight->m_eColourFadePhase, CAL::FADE_PHASE_ATSTART);
	EXPECT_EQ(pxLight->m_fCurrentFadeDuration, -1.0f);
	EXPECT_FLOAT_EQ(pxLight->m_pxPhoton->m_fR, 0.5f);
	Frames(*pxLight, 600);
	EXPECT_EQ(pxLight->m_eColourFadePhase, CAL::FADE_PHASE_ATSTART) << "a hold of -1 lasts for ever";

	xCreate.m_xPayload.m_uFlags = kuFlags & ~CAL::kuLoopFade;
	Kelvo_LightsTest_ClientAdvancedLight* pxOnce = MakeLight(xCreate, 604);
	Frames(*pxOnce, 60 * 10);
	EXPECT_EQ(pxOnce->m_eColourFadePhase, CAL::FADE_PHASE_ATEND);
	EXPECT_EQ(pxOnce->m_pxPhoton->m_fR, 0.0f);

	xCreate.Range(Writer_AdvancedLightClient::MAX_FADE_DOWN, 0.0f, 0.0f);
	Kelvo_LightsTest_ClientAdvancedLight* pxInstant = MakeLight(xCreate, 605);
	Frames(*pxInstant, 1);
	EXPECT_EQ(pxInstant->m_eColourFadePhase, CAL::FADE_PHASE_DOWN);
	Frames(*pxInstant, 1);
	EXPECT_EQ(pxInstant->m_eColourFadePhase, CAL::FADE_PHASE_ATEND);
	EXPECT_FLOAT_EQ(pxInstant->m_pxPhoton->m_fR, 0.5f) << "a fade of length 0 writes no colour";

	xCreate.Range(Writer_AdvancedLightClient::MAX_FADE_DOWN, 1.0f, 1.0f);
	Kelvo_LightsTest_ClientAdvancedLight* pxLong = MakeLight(xCreate, 606);
	Frames(*pxLong, 1);
	Frames(*pxLong, 1, 5.0f);
	EXPECT_EQ(pxLong->m_eColourFadePhase, CAL::FADE_PHASE_ATEND);
	EXPECT_EQ(pxLong->m_pxPhoton->m_fR, 0.0f) << "a long frame ends the fade on its target";
}

// The radius fade runs the same phases on the photon's range; with its holds all -1 it is off.
TEST_F(Kelvo_AdvancedLightClient, FadesTheRadius)
{
	CreateMessage xCreate;
	xCreate.Set(Writer_AdvancedLightClient::START_RADIUS, 2.0f).Set(Writer_AdvancedLightClient::END_RADIUS, 6.0f);
	xCreate.Range(Writer_AdvancedLightClient::MIN_START_RADIUS_TIME, 0.5f, 0.5f).Range(Writer_AdvancedLightClient::MIN_END_RADIUS_TIME, 0.5f, 0.5f);
	Kelvo_LightsTest_ClientAdvancedLight* pxLight = MakeLight(xCreate);
	Frames(*pxLight, 1);
	EXPECT_EQ(pxLight->m_eRadiusPhase, CAL::FADE_PHASE_DOWN);
	EXPECT_EQ(pxLight->m_eColourFadePhase, CAL::FADE_PHASE_NONE);
	Frames(*pxLight, 30);
	EXPECT_NEAR(pxLight->m_pxPhoton->m_fRange, 4.0f, 1e-3f);
	Frames(*pxLight, 31 + 31);
	EXPECT_EQ(pxLight->m_eRadiusPhase, CAL::FADE_PHASE_UP);
	Frames(*pxLight, 30);
	EXPECT_NEAR(pxLight->m_pxPhoton->m_fRange, 4.0f, 0.1f);
	Frames(*pxLight, 31);
	EXPECT_EQ(pxLight->m_eRadiusPhase, CAL::FADE_PHASE_ATSTART);
	EXPECT_EQ(pxLight->m_pxPhoton->m_fRange, 2.0f);
}

// Switched off, the light shows neither photon nor corona and its timers stand, but it follows its
// master, turned by the master's orientation; the cutscene system switches and places it.
TEST_F(Kelvo_AdvancedLightClient, FollowsItsMasterAlsoWhileOffAndObeysTheCutsceneSystem)
{
	Kelvo_Entity_System::NextClientGuid = 700;
	auto* pxMaster = new Kelvo_PhysicalObjectTest_ClientPhysicsObject;
	const Kelvo_Matrix_3x3 xTurned(0, 0, 1, 0, 1, 0, -1, 0, 0);
	pxMaster->TeleportTo(V(5, -1, 5), xTurned);
	CreateMessage xCreate;
	xCreate.Range(Writer_AdvancedLightClient::MIN_TIME_OFF, 0.1f, 0.2f).Range(Writer_AdvancedLightClient::MIN_TIME_ON, 0.5f, 1.0f);
	xCreate.m_xPayload.m_uMasterEntity = 700;
	xCreate.m_xPayload.m_xOffsetFromMaster.Set(V(0, 0, 1));
	xCreate.m_xPayload.m_uFlags = kuFlags & ~CAL::kuActive;
	Kelvo_LightsTest_ClientAdvancedLight* pxLight = MakeLight(xCreate);
	Frames(*pxLight, 10);
	EXPECT_FALSE(On(*pxLight));
	EXPECT_FALSE(CoronaShown(*pxLight));
	EXPECT_EQ(pxLight->m_fStrobeTimer, 0.0f) << "the timers stand";
	EXPECT_TRUE(Test_Near(pxLight->GetCurrentPosition(), V(6, -1, 5)));
	EXPECT_TRUE(Test_Near(pxLight->GetCurrentOrientation(), xTurned));
	EXPECT_TRUE(Test_Near(pxLight->m_pxPhoton->m_xPosition, V(6, -1, 5)));
	EXPECT_TRUE(Test_Near(Corona(pxLight->m_iCoronaHandle)->m_xPosition, V(6, -1, 5)));
	EXPECT_TRUE(Test_Near(pxLight->GetShapeInstance().m_xPos, V(6, -1, 5)));

	pxMaster->SetAsDestroyed();
	pxMaster->TeleportTo(V(0, 0, 0), xTurned);
	Frames(*pxLight, 1);
	EXPECT_TRUE(Test_Near(pxLight->GetCurrentPosition(), V(6, -1, 5))) << "a master being destroyed is not followed";

	pxLight->ClientSideActivate(true);
	EXPECT_TRUE(pxLight->IsActive());
	EXPECT_TRUE(On(*pxLight));
	EXPECT_TRUE(CoronaShown(*pxLight));
	pxLight->SetPositionAndOrientation(V(1, -3, 1), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	EXPECT_EQ(pxLight->GetCurrentPosition(), V(1, -3, 1));
	EXPECT_EQ(pxLight->m_pxPhoton->m_xPosition, V(1, -3, 1));
	EXPECT_EQ(Corona(pxLight->m_iCoronaHandle)->m_xPosition, V(1, -3, 1));
	pxLight->ClientSideActivate(false);
	EXPECT_FALSE(On(*pxLight));
	EXPECT_FALSE(CoronaShown(*pxLight));
}

// At health 0 the light's update does nothing and the destructible light's removes photon and corona.
TEST_F(Kelvo_AdvancedLightClient, GoesOutWithItsHealth)
{
	Kelvo_LightsTest_ClientAdvancedLight* pxLight = MakeLight(CreateMessage());
	Update xDead = CreateMessage().m_xPayload.m_xClientUpdate;
	xDead.m_fHealth = 0.0f;
	EXPECT_TRUE(Deliver(*pxLight, 90, Payload(xDead)));
	Frames(*pxLight, 1);
	EXPECT_EQ(pxLight->m_fStrobeTimer, 0.0f);
	EXPECT_EQ(pxLight->m_pxPhoton, nullptr);
	EXPECT_EQ(Photons(), 0u);
	EXPECT_EQ(Coronas(), 0u);
	Frames(*pxLight, 1);
}
