// The particle-effect entity: both halves made by the real factory from one chunk of each version,
// the server's start-up message, switch messages and save forms, and the client's effect started,
// restarted, stopped and killed through idle, waiting, running and stopping.
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_Template.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"

#include <cmath>
#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Entity/ParticleEffects/Kelvo_ClientEntity_PFX_Effect.h"
#include "Kelvo/Independent/Entity/ParticleEffects/Kelvo_Entity_PFX_Effect_ChunkData.h"
#include "Kelvo/Independent/Entity/ParticleEffects/Kelvo_ServerEntity_PFX_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectTest.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Particles.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_ParticleEffectWriter.h"

namespace
{
typedef Kelvo_ServerEntity_PFX_Effect Server;
typedef Kelvo_ClientEntity_PFX_Effect Client;
typedef Tool_ParticleEffectWriter Writer_PFXEffectEntity;
typedef Kelvo_Vector_3 V;
typedef std::vector<u8> Bytes;

constexpr u32 kuLooping = 0x100B, kuOnce = 0x200B, kuTimeless = 0x300B;
constexpr f32 kfFrame_PFXEffectEntity = 1.0f / 60.0f;
const Kelvo_Matrix_3x3 g_xQuarterTurn(0, 0, 1, 0, 1, 0, -1, 0, 0);

// An entity of the version at (1, -2, 3) turned a quarter about Y, with an event, a collision plane, a
// cuboid volume and every flag.
Writer_PFXEffectEntity::Effect Effect(u32 uVersion, u32 uTemplate = kuLooping)
{
	Writer_PFXEffectEntity::Effect x;
	x.m_uVersion = uVersion;
	x.m_axEvents = {{3, 0xFFFF}};
	x.m_afPosition[0] = 1.0f;
	x.m_afPosition[1] = -2.0f;
	x.m_afPosition[2] = 3.0f;
	const f32 fHalf = std::sqrt(0.5f);
	const f32 afQuat[4] = {0.0f, fHalf, 0.0f, fHalf};
	std::memcpy(x.m_afQuat, afQuat, sizeof(afQuat));
	x.m_uTemplateHash = uTemplate;
	x.m_afCollisionPosition[1] = 0.5f;
	x.m_fTimeSinceLastActivate = 2.5f;
	x.m_fMinRetriggerTime = 3.0f;
	x.m_fMaxRetriggerTime = 5.0f;
	x.m_uFlags = Writer_PFXEffectEntity::kuActive | Writer_PFXEffectEntity::kuIgnoreModuleLinking | Writer_PFXEffectEntity::kuSkyboxEffect | Writer_PFXEffectEntity::kuWaterDistorterEffect;
	x.m_xVolume.m_iType = 1;
	x.m_xVolume.m_uFlags = Writer_PFXEffectEntity::kuSpawnOnSurface;
	const f32 afBox[6] = {-1, 1, 0, 4, 5, 6};
	std::memcpy(x.m_xVolume.m_afShape, afBox, sizeof(afBox));
	return x;
}

class Kelvo_PFX_EffectEntity : public Kelvo_EntityTest
{
protected:
	void SetUp() override
	{
		Kelvo_EntityTest::SetUp();
		Kelvo_PFX_System::Initialise();
		Test_AddEffectTemplate(kuLooping, 1.0f, true);
		Test_AddEffectTemplate(kuOnce, 2.0f, false);
		Test_AddEffectTemplate(kuTimeless, 0.0f, true);
		m_xSavedGenerator = Kelvo_Random::s_xSharedGenerator;
		Kelvo_Timers::s_fLocalScaledTime = 10.0f;
		Kelvo_Timers::s_fGameTime = kfFrame_PFXEffectEntity;
	}
	void TearDown() override
	{
		Kelvo_EntityTest::TearDown();
		Kelvo_PFX_System::Shutdown();
		Kelvo_Random::s_xSharedGenerator = m_xSavedGenerator;
		Kelvo_Timers::s_fLocalScaledTime = 0.0f;
		Kelvo_Timers::s_fGameTime = 0.0f;
	}

	// Both halves from an ENTI chunk of the record (flags as given); the log of the load.
	static void Load(u32 uGuid, const Bytes& aucRecord, u32 uFlags = 0)
	{
		Tool_ChunkWriter xOut;
		Tool_EntityChunkWriter::WriteEntity(xOut, uGuid, 33, uFlags, aucRecord);
		const Test_Written xWritten(xOut);
		Kelvo_Chunk_Entity xHeader;
		std::memcpy(static_cast<void*>(&xHeader), xWritten.Data(), sizeof(xHeader));
		Kelvo_BE_Cursor xBody(xWritten.Data() + sizeof(xHeader), xWritten.Size() - sizeof(xHeader));
		xHeader.Process(xBody);
	}
	static Server* FindServer(u32 uGuid)
	{
		return dynamic_cast<Server*>(
			Kelvo_Entity_Server::s_xList.Find(uGuid, [](const Kelvo_Entity_Server& rx) { return !rx.IsReadyToBeDestroyed(); }));
	}
	static Client* FindClient(u32 uGuid) { return Client::s_xList.Find(uGuid); }
	static Kelvo_PFX_Entity_Effect* EffectOf(const Client& rxClient)
	{
		return Kelvo_PFX_System::s_xHandler.GetEntityEffect(u32(rxClient.m_iEffectID));
	}
	// Frames of the render pass's work.
	static void Frames(Client& rxClient, int iFrames)
	{
		for (int i = 0; i < iFrames; ++i)
			rxClient.Render();
	}
	// The effect ended by itself, as the particle system ends it.
	static void EndEffect(const Client& rxClient)
	{
		EffectOf(rxClient)->m_eState = KELVO_PFX_EFFECT_DESTROYED;
		Test_RemoveDestroyedEffects();
	}
	// A client made from a version-9 chunk of the entity (the server not made).
	static Client* MakeClient(u32 uGuid, const Writer_PFXEffectEntity::Effect& rxEffect)
	{
		Load(uGuid, Writer_PFXEffectEntity::EffectRecord(rxEffect), Tool_EntityChunkWriter::kuFlagNoServer);
		Client* pxClient = FindClient(uGuid);
		EXPECT_NE(pxClient, nullptr) << uGuid;
		return pxClient;
	}

	Kelvo_RandomGenerator m_xSavedGenerator;
};
} // namespace

// Both halves read versions 7 to 9: version 7 has no retrigger times and no water distorter; the
// server reads the head of version 9 and the client skips it; another version gives the defaults.
TEST_F(Kelvo_PFX_EffectEntity, BothHalvesReadEachVersion)
{
	for (const u32 uVersion : {7u, 8u, 9u, 6u})
	{
		const u32 uGuid = 300 + uVersion;
		Load(uGuid, Writer_PFXEffectEntity::EffectRecord(Effect(uVersion)));
		Server* pxServer = FindServer(uGuid);
		Client* pxClient = FindClient(uGuid);
		ASSERT_NE(pxServer, nullptr) << uVersion;
		ASSERT_NE(pxClient, nullptr) << uVersion;
		EXPECT_EQ(pxServer->GetClassification(), 33);
		EXPECT_EQ(pxClient->GetClassification(), 33);
		EXPECT_EQ(pxClient->GetGuid(), uGuid);
		const bool bRecord = uVersion != 6, bRetrigger = uVersion >= 8;
		EXPECT_EQ(pxServer->GetNumberOfEvents(), uVersion == 9 ? 1 : 0) << uVersion;
		EXPECT_EQ(pxServer->m_uEffectTemplateHash, bRecord ? kuLooping : 0u) << uVersion;
		EXPECT_TRUE(Test_Near(pxServer->m_xPosition, bRecord ? V(1, -2, 3) : V(0, 0, 0)));
		EXPECT_TRUE(Test_Near(pxClient->GetCurrentPosition(), bRecord ? V(1, -2, 3) : V(0, 0, 0)));
		if (bRecord)
		{
			EXPECT_TRUE(Test_Near(pxServer->m_xOrientation, g_xQuarterTurn, 2e-3f)) << uVersion;
			EXPECT_TRUE(Test_Near(pxClient->GetCurrentOrientation(), g_xQuarterTurn, 2e-3f));
		}
		EXPECT_EQ(pxServer->m_fMaxRetriggerTime, bRetrigger ? 5.0f : 0.0f) << uVersion;
		EXPECT_EQ(pxClient->m_fMinRetriggerTime, bRetrigger ? 3.0f : 0.0f) << uVersion;
		EXPECT_EQ(pxServer->m_fTimeOfLastActivateMessage, bRecord ? 7.5f : 0.0f) << uVersion;
		EXPECT_EQ(pxClient->m_fStartTime, bRecord ? 2.5f : 0.0f);
		EXPECT_EQ(pxServer->m_uFlags, bRecord ? 0xF0000000u : 0u) << "the whole flag word";
		const u32 uClientFlags = Client::kuEffectActive | Client::kuStartsActive | Client::kuIgnoreModuleLinking |
								 Client::kuSkyboxEffect | (bRetrigger ? Client::kuWaterDistorterEffect : 0);
		EXPECT_EQ(pxClient->m_uFlags, bRecord ? uClientFlags : 0u) << uVersion;
		EXPECT_EQ(pxClient->m_xCollisionPosition, bRecord ? V(0, 0.5f, 0) : V(0, 0, 0));
		EXPECT_EQ(pxClient->m_xCollisionDirection, bRecord ? V(0, -1, 0) : V(0, 0, 0));
		EXPECT_EQ(pxServer->m_xSourceVolume.m_eType, bRecord ? Kelvo_Volume_Cuboid : Kelvo_Volume_Point);
		EXPECT_EQ(pxClient->m_xSourceVolume.m_uFlags, bRecord ? Kelvo_PFX_Volume::kuSpawnOnSurface : 0u);
		EXPECT_EQ(pxClient->m_xSourceVolume.m_xCuboidDesc.m_xBB.MaxZ, bRecord ? 6.0f : 0.0f);
		EXPECT_EQ(Client::s_xList.Find(uGuid), pxClient);
	}
}

// Made, the server tells an existing twin its state, guaranteed (126 with the time since the switch-on,
// or 4), then neither updates nor sends client updates. 3 and 4 switch it and go on to the twins, 3
// noting the time; 2 destroys it with its twins.
TEST_F(Kelvo_PFX_EffectEntity, TheServerTellsItsTwinItsStateAndPassesSwitchesOn)
{
	for (const bool bActive : {true, false})
	{
		const u32 uGuid = bActive ? 400 : 401;
		Kelvo_PhysicalObjectTest_Twin* pxTwin = new Kelvo_PhysicalObjectTest_Twin(uGuid, 33);
		Writer_PFXEffectEntity::Effect xEffect = Effect(9);
		if (!bActive)
			xEffect.m_uFlags = 0;
		Load(uGuid, Writer_PFXEffectEntity::EffectRecord(xEffect), Tool_EntityChunkWriter::kuFlagNoClient);
		Server* pxServer = FindServer(uGuid);
		ASSERT_NE(pxServer, nullptr);
		ASSERT_EQ(pxTwin->m_axReceived.size(), 1u);
		EXPECT_EQ(pxTwin->Last().m_usMsgID, bActive ? 126 : 4);
		EXPECT_TRUE(pxTwin->Last().m_bGuaranteed);
		if (bActive)
		{
			EXPECT_EQ(f32(pxTwin->Last().As<Kelvo_MsgData_PFX_Effect_Start>().m_fTimeSinceLastActivateMessage), 2.5f);
		}
		EXPECT_EQ(Kelvo_Entity_Server::s_xUpdateableList.FindIf([&](const Kelvo_Entity_Server& rx) { return &rx == pxServer; }),
				  nullptr);
		pxServer->MakeClientUpdateMessage();
		EXPECT_EQ(pxTwin->m_axReceived.size(), 1u);
	}
	Server* pxServer = FindServer(401);
	Kelvo_PhysicalObjectTest_Twin* pxTwin = dynamic_cast<Kelvo_PhysicalObjectTest_Twin*>(Kelvo_Entity_Client::s_xList.Find(401));
	Kelvo_Timers::s_fLocalScaledTime = 20.0f;
	EXPECT_TRUE(Deliver(*pxServer, 3));
	EXPECT_TRUE(pxServer->IsActive());
	EXPECT_EQ(pxServer->m_fTimeOfLastActivateMessage, 20.0f);
	EXPECT_FALSE(pxTwin->Last().m_bGuaranteed);
	Kelvo_Timers::s_fLocalScaledTime = 22.0f;
	EXPECT_TRUE(Deliver(*pxServer, 4));
	EXPECT_FALSE(pxServer->IsActive());
	EXPECT_EQ(pxServer->m_fTimeOfLastActivateMessage, 20.0f);
	EXPECT_FALSE(Deliver(*pxServer, 126));
	EXPECT_FALSE(Deliver(*pxServer, 90));
	EXPECT_TRUE(Deliver(*pxServer, 2));
	EXPECT_TRUE(pxServer->IsReadyToBeDestroyed());
	EXPECT_EQ(pxTwin->IDs(), (std::vector<u16>{4, 3, 4, 2}));
}

// Saved, the server writes a version-9 chunk, the same in both forms, carrying the time since the
// switch-on: the head, 64 bytes and the volume, which reads back into both halves.
TEST_F(Kelvo_PFX_EffectEntity, SavesAVersionNineChunkInBothForms)
{
	for (const s32 iType : {0, 1, 2, 3, 9})
	{
		const u32 uGuid = 410 + u32(iType);
		Writer_PFXEffectEntity::Effect xEffect = Effect(9);
		xEffect.m_xVolume.m_iType = iType;
		Load(uGuid, Writer_PFXEffectEntity::EffectRecord(xEffect), Tool_EntityChunkWriter::kuFlagNoClient);
		Server* pxServer = FindServer(uGuid);
		ASSERT_NE(pxServer, nullptr) << iType;
		Kelvo_Timers::s_fLocalScaledTime = 11.0f;
		EXPECT_FALSE(pxServer->IsFilledFromChunkBuffer());
		EXPECT_TRUE(pxServer->CanBeSavedToChunk());
		const u32 uVolume = iType == 1 ? 32 : iType == 2 ? 12 : iType == 3 ? 20 : 8;
		ASSERT_EQ(pxServer->GetChunkBufferSize(), 12 + 64 + uVolume) << iType;
		Bytes aucFilled(pxServer->GetChunkBufferSize(), 0xEE);
		char* pcCursor = reinterpret_cast<char*>(aucFilled.data());
		pxServer->FillInChunkBuffer(pcCursor);
		EXPECT_EQ(pcCursor, reinterpret_cast<char*>(aucFilled.data()) + aucFilled.size()) << "filled to its size";
		Bytes aucStreamed(aucFilled.size() + 16, 0);
		char* pcStream = reinterpret_cast<char*>(aucStreamed.data());
		Kelvo_Chunk_ChunkBuffer_Stream xStream(pcStream, u32(aucStreamed.size()));
		pxServer->WriteToChunkStream(xStream);
		aucStreamed.resize(xStream.GetPosition());
		EXPECT_EQ(aucStreamed, aucFilled) << iType;
		xEffect.m_fTimeSinceLastActivate = 3.5f;
		Writer_PFXEffectEntity::Effect xWritten = xEffect;
		xWritten.m_afQuat[0] = 0.0f;
		Bytes aucExpected = Writer_PFXEffectEntity::EffectRecord(xWritten);
		std::memcpy(aucExpected.data() + 28, aucFilled.data() + 28, 4); // the orientation, compressed from the matrix
		EXPECT_EQ(aucFilled, aucExpected) << iType;

		Load(uGuid + 100, aucFilled);
		ASSERT_NE(FindClient(uGuid + 100), nullptr);
		EXPECT_EQ(FindClient(uGuid + 100)->m_fStartTime, 3.5f);
		EXPECT_EQ(FindServer(uGuid + 100)->m_xSourceVolume.m_eType, Kelvo_Volume_Type(iType));
		Kelvo_Timers::s_fLocalScaledTime = 10.0f;
	}
}

// A looping template 2.5 s into a lifetime of 1 s starts at age 0.5 with the plane, the flags and the
// volume; a template that does not loop and is over stays idle; a looping one of lifetime 0 starts
// from the beginning.
TEST_F(Kelvo_PFX_EffectEntity, StartsItsEffectThatFarIntoItsRun)
{
	Writer_PFXEffectEntity::Effect xEffect = Effect(9);
	xEffect.m_fMinRetriggerTime = xEffect.m_fMaxRetriggerTime = 0.0f;
	Client* pxLooping = MakeClient(500, xEffect);
	EXPECT_EQ(pxLooping->m_iEffectID, 0) << "waiting until the first render";
	Frames(*pxLooping, 1);
	const Kelvo_PFX_Entity_Effect* pxEffect = EffectOf(*pxLooping);
	ASSERT_NE(pxEffect, nullptr);
	EXPECT_FLOAT_EQ(pxEffect->m_fAge, 0.5f);
	EXPECT_FLOAT_EQ(pxLooping->m_fStartTime, 0.5f);
	EXPECT_EQ(pxEffect->m_usPFXFlags, 15 | 0x1000 | 0x0020 | 0x0400 | 0x4000);
	EXPECT_TRUE(Test_Near(pxEffect->m_xPosition, V(1, -2, 3)));
	EXPECT_TRUE(pxEffect->m_bHasCollisionPlane);
	EXPECT_EQ(pxEffect->m_xCollisionPosition, V(0, 0.5f, 0));
	EXPECT_EQ(pxEffect->m_xCollisionDirection, V(0, -1, 0));
	ASSERT_TRUE(pxEffect->m_bSourceVolumeOverridden);
	EXPECT_EQ(pxEffect->GetSource(0)->m_xVolume.m_eType, Kelvo_Volume_Cuboid);
	EXPECT_FALSE(pxLooping->HasFlag(Client::kuDeactivateOnEffectLost));

	xEffect.m_uTemplateHash = kuOnce;
	xEffect.m_xVolume.m_iType = 0;
	Client* pxOver = MakeClient(501, xEffect);
	Frames(*pxOver, 1);
	EXPECT_EQ(pxOver->m_iEffectID, 0);
	EXPECT_FALSE(pxOver->HasFlag(Client::kuEffectActive)) << "idle: its run would be over";
	xEffect.m_fTimeSinceLastActivate = 1.5f;
	Client* pxOnce = MakeClient(502, xEffect);
	Frames(*pxOnce, 1);
	ASSERT_NE(EffectOf(*pxOnce), nullptr);
	EXPECT_FLOAT_EQ(EffectOf(*pxOnce)->m_fAge, 0.75f);
	EXPECT_FALSE(EffectOf(*pxOnce)->m_bSourceVolumeOverridden) << "a point volume is none";
	EXPECT_TRUE(pxOnce->HasFlag(Client::kuDeactivateOnEffectLost));

	xEffect.m_uTemplateHash = kuTimeless;
	Client* pxTimeless = MakeClient(503, xEffect);
	Frames(*pxTimeless, 1);
	ASSERT_NE(EffectOf(*pxTimeless), nullptr);
	EXPECT_EQ(EffectOf(*pxTimeless)->m_fAge, 0.0f) << "no age from a lifetime of 0";
	EXPECT_EQ(pxTimeless->m_fStartTime, 1.5f);
}

// An effect that ends by itself: a looping one starts again on the next frame; one that does not loop
// restarts after a pause of 3 to 5 s, or, with no pause, switches the entity off. Effects that cannot
// be made are asked for again every frame.
TEST_F(Kelvo_PFX_EffectEntity, RestartsEffectsThatEnd)
{
	Writer_PFXEffectEntity::Effect xEffect = Effect(9);
	xEffect.m_fMinRetriggerTime = xEffect.m_fMaxRetriggerTime = 0.0f;
	Client* pxLooping = MakeClient(510, xEffect);
	Frames(*pxLooping, 1);
	const s32 iFirst = pxLooping->m_iEffectID;
	EndEffect(*pxLooping);
	Frames(*pxLooping, 1);
	EXPECT_EQ(pxLooping->m_iEffectID, 0);
	EXPECT_TRUE(pxLooping->HasFlag(Client::kuEffectActive));
	Frames(*pxLooping, 1);
	EXPECT_GT(pxLooping->m_iEffectID, iFirst) << "again on the next frame";
	EXPECT_FLOAT_EQ(EffectOf(*pxLooping)->m_fAge, 0.5f) << "the start time is kept";

	xEffect = Effect(9, kuOnce);
	xEffect.m_fTimeSinceLastActivate = 0.0f;
	Client* pxRetriggered = MakeClient(511, xEffect);
	Frames(*pxRetriggered, 1);
	ASSERT_NE(EffectOf(*pxRetriggered), nullptr);
	Kelvo_RandomGenerator xDraws = Kelvo_Random::s_xSharedGenerator;
	EndEffect(*pxRetriggered);
	Frames(*pxRetriggered, 1);
	const f32 fPause = xDraws.NextInRange(3.0f, 5.0f);
	EXPECT_EQ(pxRetriggered->m_fTriggerTimer, fPause);
	int iFrames = 0;
	while (pxRetriggered->m_iEffectID == 0 && iFrames < 400)
	{
		Frames(*pxRetriggered, 1);
		++iFrames;
	}
	EXPECT_NEAR(f32(iFrames) * kfFrame_PFXEffectEntity, fPause, kfFrame_PFXEffectEntity);

	xEffect.m_fMinRetriggerTime = xEffect.m_fMaxRetriggerTime = 0.0f;
	Client* pxOnce = MakeClient(512, xEffect);
	Frames(*pxOnce, 1);
	EndEffect(*pxOnce);
	Frames(*pxOnce, 5);
	EXPECT_EQ(pxOnce->m_iEffectID, 0);
	EXPECT_FALSE(pxOnce->HasFlag(Client::kuEffectActive));

	std::vector<unsigned int> auFilling;
	while (Kelvo_PFX_System::CanCreateEffect())
		auFilling.push_back((new Kelvo_PFX_Entity_Effect(V(0, 0, 0), g_xQuarterTurn, kuLooping, nullptr, 0x000F))->m_uEffectID);
	Client* pxWaiting = MakeClient(513, Effect(9));
	Frames(*pxWaiting, 3);
	EXPECT_EQ(pxWaiting->m_iEffectID, 0);
	EXPECT_TRUE(pxWaiting->HasFlag(Client::kuEffectActive));
	for (unsigned int& ruFilling : auFilling)
		Kelvo_PFX_System::s_xHandler.DestroyEffect(ruFilling);
	Test_RemoveDestroyedEffects();
	Frames(*pxWaiting, 1);
	EXPECT_NE(EffectOf(*pxWaiting), nullptr);
}

// 4 lets the effect die out; 3 while it dies kills it on the next frame and starts anew from the
// beginning; 126 starts that far on (from the beginning without its float); 2 and the destructor
// end the effect at once.
TEST_F(Kelvo_PFX_EffectEntity, SwitchMessagesStopRestartAndKillTheEffect)
{
	Writer_PFXEffectEntity::Effect xEffect = Effect(9);
	xEffect.m_fMinRetriggerTime = xEffect.m_fMaxRetriggerTime = 0.0f;
	Client* pxClient = MakeClient(520, xEffect);
	Frames(*pxClient, 1);
	Kelvo_PFX_Entity_Effect* pxFirst = EffectOf(*pxClient);
	ASSERT_NE(pxFirst, nullptr);
	EXPECT_TRUE(Deliver(*pxClient, 4));
	Frames(*pxClient, 1);
	EXPECT_EQ(pxFirst->m_eState, KELVO_PFX_EFFECT_STOPPING);
	EXPECT_TRUE(pxClient->HasFlag(Client::kuEffectStopping));
	Frames(*pxClient, 3);
	EXPECT_EQ(pxFirst->m_eState, KELVO_PFX_EFFECT_STOPPING);

	EXPECT_TRUE(Deliver(*pxClient, 3));
	EXPECT_EQ(pxClient->m_fStartTime, 0.0f);
	Frames(*pxClient, 1);
	EXPECT_EQ(pxFirst->m_eState, KELVO_PFX_EFFECT_DESTROYED) << "the dying effect killed";
	Kelvo_PFX_Entity_Effect* pxSecond = EffectOf(*pxClient);
	ASSERT_NE(pxSecond, nullptr);
	EXPECT_NE(pxSecond, pxFirst);
	EXPECT_EQ(pxSecond->m_fAge, 0.0f);
	EXPECT_FALSE(pxClient->HasFlag(Client::kuEffectStopping));

	Kelvo_MsgData_PFX_Effect_Start xStart;
	xStart.m_fTimeSinceLastActivateMessage = 1.25f;
	const u8* pucStart = reinterpret_cast<const u8*>(&xStart);
	EXPECT_TRUE(Deliver(*pxClient, 4));
	Frames(*pxClient, 1);
	EXPECT_TRUE(Deliver(*pxClient, 126, Bytes(pucStart, pucStart + 4)));
	Frames(*pxClient, 1);
	EXPECT_FLOAT_EQ(EffectOf(*pxClient)->m_fAge, 0.25f);
	EXPECT_TRUE(Deliver(*pxClient, 126, Bytes(pucStart, pucStart + 3)));
	EXPECT_EQ(pxClient->m_fStartTime, 0.0f) << "a short payload starts from the beginning";
	EXPECT_FALSE(Deliver(*pxClient, 5));

	Kelvo_PFX_Entity_Effect* pxLast = EffectOf(*pxClient);
	EXPECT_TRUE(Deliver(*pxClient, 2));
	EXPECT_EQ(pxLast->m_eState, KELVO_PFX_EFFECT_DESTROYED);
	EXPECT_EQ(pxClient->m_iEffectID, 0);
	EXPECT_TRUE(pxClient->IsReadyToBeDestroyed());

	Client* pxOther = MakeClient(521, xEffect);
	Frames(*pxOther, 1);
	Kelvo_PFX_Entity_Effect* pxOthers = EffectOf(*pxOther);
	delete pxOther;
	EXPECT_EQ(pxOthers->m_eState, KELVO_PFX_EFFECT_DESTROYED);
	EXPECT_EQ(Client::s_xList.Find(521), nullptr);
}

// The cutscene system's calls: Activate starts at once or lets the effect die out; the entity and its
// effect are placed together; ignoring module linking reaches the effect.
TEST_F(Kelvo_PFX_EffectEntity, TheCutsceneSystemSwitchesAndPlacesIt)
{
	Writer_PFXEffectEntity::Effect xEffect = Effect(9);
	xEffect.m_uFlags = 0;
	Client* pxClient = MakeClient(530, xEffect);
	Frames(*pxClient, 2);
	EXPECT_EQ(pxClient->m_iEffectID, 0) << "idle";
	pxClient->Activate(true);
	Kelvo_PFX_Entity_Effect* pxEffect = EffectOf(*pxClient);
	ASSERT_NE(pxEffect, nullptr) << "started at once";
	EXPECT_EQ(pxEffect->m_fAge, 0.0f);
	pxClient->Activate(true);
	EXPECT_EQ(EffectOf(*pxClient), pxEffect) << "a running effect is left alone";
	pxClient->SetPositionAndOrientation(V(4, 0, 4), g_xQuarterTurn, true);
	EXPECT_EQ(pxClient->GetCurrentPosition(), V(4, 0, 4));
	EXPECT_EQ(pxEffect->m_xPosition, V(4, 0, 4));
	EXPECT_TRUE(Test_Near(pxEffect->m_xDirection, g_xQuarterTurn, 1e-6f));
	pxClient->SetIgnoreModuleLinking(true);
	EXPECT_NE(pxEffect->m_usPFXFlags & Kelvo_PFX_Effect::kusIgnoreModuleLinking, 0);
	pxClient->Activate(false);
	EXPECT_EQ(pxEffect->m_eState, KELVO_PFX_EFFECT_STOPPING);
	EXPECT_TRUE(pxClient->HasFlag(Client::kuEffectStopping));
	pxClient->Activate(true);
	EXPECT_EQ(pxEffect->m_eState, KELVO_PFX_EFFECT_DESTROYED);
	EXPECT_NE(EffectOf(*pxClient), nullptr);
}

// A record, a volume or the head's rows running past the body refuse both halves, each with a
// load-log line naming the GUID and classification.
TEST_F(Kelvo_PFX_EffectEntity, ChunksRunningPastTheirBodyAreRefusedOnBothSides)
{
	const Bytes aucWhole = Writer_PFXEffectEntity::EffectRecord(Effect(9));
	Writer_PFXEffectEntity::Effect xRows = Effect(9);
	xRows.m_axEvents.resize(40, {3, 0xFFFF});
	Bytes aucRows = Writer_PFXEffectEntity::EffectRecord(xRows);
	aucRows.resize(100);
	const struct
	{
		const char* m_szCase;
		Bytes m_aucRecord;
	} axCases[] = {
		{"record cut", Bytes(aucWhole.begin(), aucWhole.begin() + 40)},
		{"volume cut", Bytes(aucWhole.begin(), aucWhole.end() - 10)},
		{"head rows past the body", aucRows},
	};
	u32 uGuid = 540;
	for (const auto& rxCase : axCases)
	{
		const Test_LogCapture xLog;
		Load(uGuid, rxCase.m_aucRecord);
		EXPECT_EQ(FindServer(uGuid), nullptr) << rxCase.m_szCase;
		EXPECT_EQ(FindClient(uGuid), nullptr) << rxCase.m_szCase;
		ASSERT_EQ(xLog.Lines().size(), 2u) << rxCase.m_szCase;
		for (const std::string& rxLine : xLog.Lines())
			EXPECT_NE(rxLine.find("GUID " + std::to_string(uGuid) + ", classification 0x0021"), std::string::npos) << rxLine;
		++uGuid;
	}
}
