// Lights and particle-effect entities end to end, in process over the real loader, on the world level:
// its file holds an advanced light riding a turned box in room A, a destructible light in room B, two
// particle-effect entities and time triggers whose static-message blocks switch them, made through
// test rows laid out as the game's classes. Frames of virtual time run the in-game frame and its render
// pass. The advanced light's first client update brings one creation request and one creation message,
// after which its twin's photon and corona strobe and fade and follow the box; switch messages darken,
// light and remove; an in-game save, reset and load keeps the settings and the effects' states.
// Golden frames: room A's west wall lit by the light's photon, and the same view in its first dark
// strobe spell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Entity/ParticleEffects/Kelvo_ClientEntity_PFX_Effect.h"
#include "Kelvo/Independent/Entity/ParticleEffects/Kelvo_ServerEntity_PFX_Effect.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Tests/Kelvo/Independent/Entity/Lights/Kelvo_LightsTest.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Particles.h"
#include "Tests/Support/Test_WorldFrames.h"
#include "Tools/Lib/Tool_ParticleEffectWriter.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Tool_LightWriter LW;
typedef Tool_ParticleEffectWriter EW;
typedef Tool_TriggerWriter TW_LightsFrames;
typedef Kelvo_ClientEntity_PFX_Effect CE;
constexpr Kelvo_ClientEntity_AdvancedLight::FADE_PHASE CAL_ATEND = Kelvo_ClientEntity_AdvancedLight::FADE_PHASE_ATEND,
													   CAL_ATSTART = Kelvo_ClientEntity_AdvancedLight::FADE_PHASE_ATSTART;

constexpr u32 kuAdvanced = 800, kuDestructible = 801, kuBox = 802, kuLooping = 803, kuRetriggered = 804;
constexpr u32 kuDarken = 810, kuLighten = 811, kuRemove = 812;
constexpr u32 kuLoopingTemplate = 0xE1, kuOnceTemplate = 0xE2;
constexpr u16 NONE_LightsFrames = 0xFFFF;
constexpr f32 kfFrame_LightsFrames = 1.0f / 60.0f;
const V g_xBox(2.5f, -1.5f, 5.0f), g_xLight(2.5f, -1.5f, 6.0f);

Tool_PhysicalObjectWriter::Record Placed_LightsFrames(const V& xPosition, const f32 (&afQuat)[4])
{
	Tool_PhysicalObjectWriter::Record x;
	x.m_afPosition[0] = xPosition.x;
	x.m_afPosition[1] = xPosition.y;
	x.m_afPosition[2] = xPosition.z;
	std::memcpy(x.m_afOrientation, afQuat, sizeof(afQuat));
	x.m_uPhysicalObjectFlags = 0x2203;
	return x;
}

// A warm light that strobes (off 0.1 to 0.2 s, on 0.5 to 1 s), fades its colour (holds of 0.5 s, fades
// of 1 s) and its radius (6 to 4 m), riding the box one metre along its turned -x.
LW::Advanced AdvancedLight()
{
	LW::Advanced x;
	const f32 afSettings[LW::SETTING_COUNT] = {0.1f, 0.2f, 0.5f, 1.0f, 255, 60, 0, 255, 180, 90, 1, 1, 1, 1,
											   0.5f, 0.5f, 0.5f, 0.5f, 6, 4, 1.5f, 1.5f, 1.5f, 1.5f, 0.75f, 0.75f, 0.75f, 0.75f};
	std::memcpy(x.m_afSettings, afSettings, sizeof(afSettings));
	x.m_uMaster = kuBox;
	x.m_afOffset[0] = -1.0f;
	x.m_xLight.m_afColour[0] = 255.0f;
	x.m_xLight.m_afColour[1] = 180.0f;
	x.m_xLight.m_afColour[2] = 90.0f;
	x.m_xLight.m_fRange = 6.0f;
	x.m_xLight.m_fBrightness = 0.5f;
	x.m_xLight.m_uFlags = LW::kuHasCorona;
	return x;
}

EW::Effect Effect(u32 uTemplate, f32 fSince, f32 fMinRetrigger, f32 fMaxRetrigger, s32 iVolume)
{
	EW::Effect x;
	x.m_afPosition[0] = 5.0f;
	x.m_afPosition[1] = -1.0f;
	x.m_afPosition[2] = 8.0f;
	x.m_uTemplateHash = uTemplate;
	x.m_fTimeSinceLastActivate = fSince;
	x.m_fMinRetriggerTime = fMinRetrigger;
	x.m_fMaxRetriggerTime = fMaxRetrigger;
	x.m_xVolume.m_iType = iVolume;
	x.m_xVolume.m_afShape[0] = x.m_xVolume.m_afShape[1] = x.m_xVolume.m_afShape[2] = 0.5f;
	return x;
}

Tool_StaticMessageChunkWriter::Message To(u32 uGuid, u16 usID)
{
	Tool_StaticMessageChunkWriter::Message x;
	x.m_usMsgID = usID;
	x.m_uSendTo = uGuid;
	return x;
}

// A time trigger firing the block after the seconds.
std::vector<u8> TimeTrigger(f32 fSeconds, u16 usBlock)
{
	TW_LightsFrames::Time xTime;
	xTime.m_fTime = xTime.m_fRemaining = fSeconds;
	return TW_LightsFrames::Join({TW_LightsFrames::ActivatableHead(3, true), TW_LightsFrames::TriggerPart(4, {NONE_LightsFrames, NONE_LightsFrames, usBlock, NONE_LightsFrames, NONE_LightsFrames}), TW_LightsFrames::TimePart(xTime)});
}

void WriteEntities(Tool_ChunkWriter& rxOut)
{
	Tool_StaticMessageChunkWriter::Write(rxOut, 6, true, false, 0,
										 {{To(kuAdvanced, 4), To(kuLooping, 4)}, {To(kuAdvanced, 3)}, {To(kuRetriggered, 2)}});
	const f32 fHalf = std::sqrt(0.5f);
	const f32 afTurned[4] = {0.0f, fHalf, 0.0f, fHalf}, afUnturned[4] = {0.0f, 0.0f, 0.0f, 1.0f};
	Tool_PhysicalObjectWriter::PhysicsBlock xStatic;
	xStatic.m_uType = KELVO_PHYSICS_OBJECT_STATIC;
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuBox, 7, 0,
										Tool_PhysicalObjectWriter::WritePhysicsObject(xStatic, 16, Placed_LightsFrames(g_xBox, afTurned)));
	const auto Light = [&](u32 uGuid, u16 usClass, const std::vector<u8>& aucBlock, const V& xAt) {
		std::vector<u8> aucBuffer = {0, 0, 0, 0};
		aucBuffer.insert(aucBuffer.end(), aucBlock.begin(), aucBlock.end());
		const std::vector<u8> aucRest = Tool_PhysicalObjectWriter::WritePhysicsObject(xStatic, 16, Placed_LightsFrames(xAt, afUnturned));
		aucBuffer.insert(aucBuffer.end(), aucRest.begin(), aucRest.end());
		Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, usClass, 0, aucBuffer);
	};
	Light(kuAdvanced, 17, LW::AdvancedBlock(AdvancedLight()), g_xLight);
	LW::Destructible xBlue;
	xBlue.m_afColour[0] = xBlue.m_afColour[1] = 0.0f;
	Light(kuDestructible, 9, LW::DestructibleBlock(xBlue), V(15.0f, -1.5f, 5.0f));
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuLooping, 33, 0, EW::EffectRecord(Effect(kuLoopingTemplate, 2.5f, 0, 0, 2)));
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuRetriggered, 33, 0, EW::EffectRecord(Effect(kuOnceTemplate, 0.0f, 3, 5, 1)));
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuDarken, 1, Tool_EntityChunkWriter::kuFlagNoClient, TimeTrigger(1.0f, 0));
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuLighten, 1, Tool_EntityChunkWriter::kuFlagNoClient, TimeTrigger(1.5f, 1));
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuRemove, 1, Tool_EntityChunkWriter::kuFlagNoClient, TimeTrigger(6.0f, 2));
}

void IgnoreMessage_LightsFrames(const Kelvo_Message*) {}

template <class Table, class Creator> using Row = Kelvo_EntityTest_ScopedCreator<Table, Creator>;
typedef Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator> ServerTable;
typedef Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator> MessageTable;

class Lights_Frames : public Test_WorldFrames
{
protected:
	static void SetUpTestSuite() { Kelvo_ClassifiedList_System::Initialise(); }
	static void TearDownTestSuite() { Kelvo_ClassifiedList_System::Shutdown(); }
	Lights_Frames()
	{
		Kelvo_Core::s_xMainThread = Kelvo_Thread_System::Platform_GetCurrentThreadID();
		Kelvo_Entity_System::Initialise();
		Kelvo_Network::Initialise(false, true, IgnoreMessage_LightsFrames, IgnoreMessage_LightsFrames, 2, 2, 1, nullptr);
		m_bWasVirtual = Host_TimeIsVirtual();
		Host_TimeSetVirtual(true);
		Kelvo_Timers::Initialise();
		Kelvo_Physics_System::Reset();
		Kelvo_StaticMessage_System::Reset();
		Kelvo_Corona_System::s_xHandler.Reset();
		Kelvo_PFX_System::Initialise();
		Test_AddEffectTemplate(kuLoopingTemplate, 1.0f, true);
		Test_AddEffectTemplate(kuOnceTemplate, 2.0f, false);
	}
	~Lights_Frames() override
	{
		m_axPlayers.clear();
		Kelvo_Entity_System::Reset();
		Kelvo_Network::Shutdown();
		Kelvo_StaticMessage_System::Reset();
		Kelvo_Physics_System::Reset();
		Kelvo_Corona_System::s_xHandler.Reset();
		Kelvo_PFX_System::Shutdown();
		Kelvo_Timers::Reset();
		Kelvo_Timers::s_fGameTime = 0.0f;
		Host_TimeSetVirtual(m_bWasVirtual);
	}

	// One in-game frame with its render pass, then the end of the main-loop frame.
	static void Tick(int iFrames = 1)
	{
		for (int i = 0; i < iFrames; ++i)
		{
			Vand_Game_Core::Update();
			Kelvo_Timers::HandlePrimaryTimer();
			Host_TimeEndOfFrame();
		}
	}
	static Kelvo_LightsTest_AdvancedLight* ServerLight()
	{
		return dynamic_cast<Kelvo_LightsTest_AdvancedLight*>(Kelvo_ServerEntity_AdvancedLight::s_xList.Find(kuAdvanced));
	}
	static Kelvo_LightsTest_ClientAdvancedLight* ClientLight()
	{
		return dynamic_cast<Kelvo_LightsTest_ClientAdvancedLight*>(Kelvo_ClientEntity_AdvancedLight::s_xList.Find(kuAdvanced));
	}
	static Kelvo_ServerEntity_PFX_Effect* ServerEffect(u32 uGuid)
	{
		return dynamic_cast<Kelvo_ServerEntity_PFX_Effect*>(Kelvo_Entity_Server::s_xList.Find(uGuid));
	}
	static CE* ClientEffect(u32 uGuid) { return CE::s_xList.Find(uGuid); }
	static bool LightOn() { return (ClientLight()->m_pxPhoton->m_uFlags & Kelvo_Photon::kuActive) != 0; }
	static bool CoronaHidden() { return Kelvo_Corona_System::s_xHandler.GetCorona(ClientLight()->m_iCoronaHandle)->m_bIsHidden; }
	static Kelvo_PFX_Entity_Effect* EffectOf(u32 uGuid)
	{
		const CE* pxClient = ClientEffect(uGuid);
		return pxClient ? Kelvo_PFX_System::s_xHandler.GetEntityEffect(u32(pxClient->m_iEffectID)) : nullptr;
	}
	static u32 Photons()
	{
		u32 uCount = 0;
		Kelvo_Photon_System::s_pxDynamicPhotonList->ForEachInUse([&](int, Kelvo_Photon&) { ++uCount; });
		return uCount;
	}
	// The light's own block as it would write it.
	static std::vector<u8> LightBlock()
	{
		std::vector<u8> aucBlock(Kelvo_ServerEntity_AdvancedLight::kuBlockSize);
		char* pcCursor = reinterpret_cast<char*>(aucBlock.data());
		ServerLight()->Kelvo_ServerEntity_AdvancedLight::FillInChunkBuffer(pcCursor);
		return aucBlock;
	}

	Row<ServerTable, Kelvo_Chunk_Entity::ServerCreator> m_xBoxRow{Kelvo_Chunk_Entity::s_xProjectServerCreators, 7,
																  &Kelvo_PhysicalObjectTest_PhysicsObject::Create};
	Row<ServerTable, Kelvo_Chunk_Entity::ServerCreator> m_xDestructibleRow{
		Kelvo_Chunk_Entity::s_xProjectServerCreators, 9, &Kelvo_LightsTest_DestructibleLight::Create};
	Row<ServerTable, Kelvo_Chunk_Entity::ServerCreator> m_xAdvancedRow{Kelvo_Chunk_Entity::s_xProjectServerCreators, 17,
																	   &Kelvo_LightsTest_AdvancedLight::Create};
	Row<MessageTable, Kelvo_Entity_System::MessageCreator> m_xBoxTwinRow{
		Vand_Entity_System::s_xClientCreatorsFromUpdate, 7, &Kelvo_PhysicalObjectTest_ClientPhysicsObject::Create};
	Row<MessageTable, Kelvo_Entity_System::MessageCreator> m_xDestructibleTwinRow{
		Vand_Entity_System::s_xClientCreatorsFromUpdate, 9, &Kelvo_PhysicalObjectTest_ClientPhysicsObject::Create};
	Row<MessageTable, Kelvo_Entity_System::MessageCreator> m_xCreationRow{Vand_Entity_System::s_xClientCreatorsByMessage, 108,
																		  &Kelvo_LightsTest_ClientAdvancedLight::Create};
	bool m_bWasVirtual = false;
	// Drawing until the last picture looked at.
	Test_LeaveOutDraws m_xLeftOut;
};
} // namespace

TEST_F(Lights_Frames, LightsStrobeFadeFollowAndSurviveASaveAndEffectsRunTheirStates)
{
	m_xLeftOut.Drawing(true);
	LoadLevel(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals, WriteEntities);
	Test_WorldPlayer& rxPlayer = AddPlayer(0);
	rxPlayer.m_xEye = Kelvo_Vector_3(2.5f, -1.6f, 1.0f);
	rxPlayer.m_fHeading = -0.6f;
	ASSERT_NE(ServerLight(), nullptr);
	ASSERT_NE(ClientEffect(kuLooping), nullptr);
	EXPECT_EQ(ClientLight(), nullptr) << "made from the first client update";

	// The first frame's client update asks once for the creation message, which makes the twin; the
	// destructible light's twin is the physics-object twin, with no photon.
	Tick();
	ASSERT_NE(ClientLight(), nullptr);
	EXPECT_EQ(ServerLight()->Count(93), 1);
	EXPECT_EQ(ClientLight()->Count(108), 1);
	EXPECT_EQ(dynamic_cast<Kelvo_PhysicalObjectTest_ClientPhysicsObject*>(Kelvo_Entity_Client::s_xList.Find(kuDestructible)) !=
				  nullptr,
			  true);
	EXPECT_EQ(Photons(), 1u);
	EXPECT_TRUE(Test_Near(ClientLight()->m_pxPhoton->m_xPosition, g_xLight, 1e-4f));
	// The first render started the effects: the looping one 2.5 s into its 1 s run.
	ASSERT_NE(ClientEffect(kuLooping)->m_iEffectID, 0);
	EXPECT_FLOAT_EQ(Kelvo_PFX_System::s_xHandler.GetEntityEffect(u32(ClientEffect(kuLooping)->m_iEffectID))->m_fAge, 0.5f);
	ASSERT_NE(ClientEffect(kuRetriggered)->m_iEffectID, 0);

	// The light's first update opens its first strobe spell, dark.
	Tick();
	EXPECT_FALSE(LightOn());
	EXPECT_TRUE(CoronaHidden());
	EXPECT_TRUE(Test_MatchesGolden("lights_dark_spell", Test_ShownFrame()));
	const f32 fDarkSpell = ClientLight()->m_fCurrentStrobeDuration;
	EXPECT_GE(fDarkSpell, 0.1f);
	EXPECT_LT(fDarkSpell, 0.2f);
	int iTicks = 0;
	for (; !LightOn() && iTicks < 20; ++iTicks)
		Tick();
	EXPECT_NEAR(f32(iTicks) * kfFrame_LightsFrames, fDarkSpell, kfFrame_LightsFrames) << "the dark spell lasts as drawn";
	EXPECT_TRUE(Test_MatchesGolden("lights_lit_wall", Test_ShownFrame()));
	// No picture is looked at from here on: the draws of the frames left are left out.
	m_xLeftOut.Drawing(false);

	// The box turns back and moves: the light follows it, its offset turned with it.
	Kelvo_ServerEntity_PhysicalObject::FindEntity(kuBox)->TeleportTo(V(4.0f, -1.5f, 5.0f), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), true);
	Tick();
	EXPECT_TRUE(Test_Near(ClientLight()->m_pxPhoton->m_xPosition, V(3.0f, -1.5f, 5.0f), 1e-4f));
	EXPECT_TRUE(Test_Near(ClientLight()->GetCurrentPosition(), V(3.0f, -1.5f, 5.0f), 1e-4f));
	EXPECT_TRUE(Test_Near(ServerLight()->GetPosition(), V(3.0f, -1.5f, 5.0f), 1e-4f));

	// The test ends the effect that does not loop; it starts again after its drawn pause of 3 to 5 s.
	// On the way the time triggers' blocks switch the light off (4, with the looping effect) and on
	// again (3).
	EffectOf(kuRetriggered)->m_eState = KELVO_PFX_EFFECT_DESTROYED;
	Test_RemoveDestroyedEffects();
	Tick();
	const f32 fPause = ClientEffect(kuRetriggered)->m_fTriggerTimer;
	EXPECT_GE(fPause, 3.0f);
	EXPECT_LT(fPause, 5.0f);
	int iRestart = -1, iDarkened = -1, iRelit = -1, iShone = -1, iHolds = 0;
	bool bDarkThroughout = true, bHoldsRight = true;
	// Photon units at brightness 0.5: the start colour (255, 180, 90) and the end colour (255, 60, 0).
	const f32 k = 0.5f / 255.0f * 0.5f;
	for (int iFrame = 1; iFrame <= 330; ++iFrame)
	{
		const bool bWasActive = ClientLight()->IsActive();
		Tick();
		if (iRestart < 0 && ClientEffect(kuRetriggered)->m_iEffectID != 0)
			iRestart = iFrame;
		if (iDarkened < 0 && bWasActive && !ClientLight()->IsActive())
			iDarkened = iFrame;
		if (iDarkened >= 0 && iRelit < 0 && ClientLight()->IsActive())
			iRelit = iFrame;
		if (iDarkened >= 0 && iFrame > iDarkened && iRelit < 0)
			bDarkThroughout = bDarkThroughout && !LightOn() && CoronaHidden();
		if (iRelit >= 0 && iShone < 0 && LightOn())
			iShone = iFrame;
		// In the holds the fades show their ends; the first hold at the start was skipped.
		const Kelvo_ClientEntity_AdvancedLight& rxLight = *ClientLight();
		const Kelvo_Photon& rxPhoton = *rxLight.m_pxPhoton;
		if (rxLight.m_eColourFadePhase == CAL_ATEND || rxLight.m_eColourFadePhase == CAL_ATSTART)
		{
			const bool bEnd = rxLight.m_eColourFadePhase == CAL_ATEND;
			bHoldsRight = bHoldsRight && rxPhoton.m_fG == (bEnd ? 60.0f : 180.0f) * k && rxPhoton.m_fB == (bEnd ? 0.0f : 90.0f) * k;
			++iHolds;
		}
		if (rxLight.m_eRadiusPhase == CAL_ATEND || rxLight.m_eRadiusPhase == CAL_ATSTART)
			bHoldsRight = bHoldsRight && rxPhoton.m_fRange == (rxLight.m_eRadiusPhase == CAL_ATEND ? 4.0f : 6.0f);
	}
	EXPECT_TRUE(bHoldsRight) << "the colour and the radius at the fades' ends";
	EXPECT_GT(iHolds, 60);
	EXPECT_NEAR(f32(iRestart) * kfFrame_LightsFrames, fPause, kfFrame_LightsFrames);
	ASSERT_GE(iDarkened, 0);
	ASSERT_GT(iRelit, iDarkened);
	EXPECT_NEAR(f32(iRelit - iDarkened) * kfFrame_LightsFrames, 0.5f, 2.0f * kfFrame_LightsFrames) << "4 at 1 s, 3 at 1.5 s";
	EXPECT_TRUE(bDarkThroughout) << "dark from the update after the 4";
	EXPECT_GT(iShone, iRelit);
	EXPECT_LE(iShone, iRelit + 61) << "on again within its spell";
	// 4 lets the effect die out: stopping, and gone once it has no particle left (this one releases none).
	EXPECT_TRUE(!EffectOf(kuLooping) || EffectOf(kuLooping)->m_eState == KELVO_PFX_EFFECT_STOPPING);
	EXPECT_FALSE(ServerEffect(kuLooping)->IsActive());

	// Saved, reset and loaded: the light's settings, and the effects' states with the time since the
	// switch-on, come back; the light's twin is made again by its first client update.
	const std::vector<u8> aucLight = LightBlock();
	const Kelvo_AdvancedLight_Settings xClientSettings = ClientLight()->m_xSettings;
	const f32 fSince = ServerEffect(kuRetriggered)->GetTimeSinceLastActivateMessage();
	EXPECT_GT(fSince, 5.0f);
	Kelvo_StaticSaveBlock xSave(32768);
	ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xSave));
	ASSERT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xSave, true));
	ASSERT_NE(ServerLight(), nullptr);
	EXPECT_EQ(LightBlock(), aucLight);
	EXPECT_FALSE(ServerEffect(kuLooping)->IsActive());
	EXPECT_TRUE(ServerEffect(kuRetriggered)->IsActive());
	EXPECT_FLOAT_EQ(ServerEffect(kuRetriggered)->GetTimeSinceLastActivateMessage(), fSince);
	ASSERT_NE(ClientEffect(kuRetriggered), nullptr);
	EXPECT_FLOAT_EQ(ClientEffect(kuRetriggered)->m_fStartTime, fSince);
	Tick();
	ASSERT_NE(ClientLight(), nullptr);
	EXPECT_EQ(ServerLight()->Count(93), 1);
	EXPECT_EQ(ClientLight()->Count(108), 1);
	EXPECT_EQ(0, std::memcmp(&ClientLight()->m_xSettings, &xClientSettings, sizeof(xClientSettings)));
	EXPECT_EQ(ClientEffect(kuLooping)->m_iEffectID, 0) << "off, as it was";
	EXPECT_FALSE(ClientEffect(kuLooping)->HasFlag(CE::kuEffectActive));
	ASSERT_NE(EffectOf(kuRetriggered), nullptr) << "running, as it was";
	EXPECT_FLOAT_EQ(EffectOf(kuRetriggered)->m_fAge, fSince / 2.0f);

	// At 6 s the last block removes the running effect at once, and its entity with it.
	const u32 uRemoved = EffectOf(kuRetriggered)->m_uEffectID;
	for (int i = 0; i < 60 && ServerEffect(kuRetriggered); ++i)
		Tick();
	EXPECT_EQ(Kelvo_PFX_System::s_xHandler.GetEffect(uRemoved), nullptr) << "destroyed at once and removed by the frame's pass";
	EXPECT_EQ(ClientEffect(kuRetriggered), nullptr);

	// At a health of 0 the photon and the corona go.
	ServerLight()->SetHealth(0.0f);
	Tick(2);
	EXPECT_EQ(ClientLight()->m_pxPhoton, nullptr);
	EXPECT_EQ(Photons(), 0u);
	EXPECT_EQ(Kelvo_Corona_System::s_xHandler.GetNumberOfCoronas(), 0u);
}
