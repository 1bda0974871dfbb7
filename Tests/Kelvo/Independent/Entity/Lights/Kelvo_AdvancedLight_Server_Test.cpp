// The server advanced light: its start, its block in versions 1 to 4 with the colours promoted from
// version 3, the block written, the switch and creation-request messages, following the master, and
// the client update and creation message it sends.
#include "Tests/Kelvo/Independent/Entity/Lights/Kelvo_LightsTest.h"

#include <cstring>

#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityChunkTest.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
typedef Kelvo_ServerEntity_AdvancedLight AL;
typedef Kelvo_Message_DestructibleLight_ClientUpdate Update;
typedef Tool_LightWriter Writer_AdvancedLightServer;
typedef Kelvo_Vector_3 V;
typedef std::vector<u8> Bytes;

// A block of the version with a master, an offset, a marker, the end colour and the start colour.
Writer_AdvancedLightServer::Advanced Block(s32 iVersion, const V& xEnd, const V& xStart)
{
	Writer_AdvancedLightServer::Advanced x;
	x.m_iVersion = iVersion;
	for (int i = 0; i < Writer_AdvancedLightServer::SETTING_COUNT; ++i)
		x.m_afSettings[i] = f32(i) * 0.25f + 3.0f;
	x.m_afSettings[Writer_AdvancedLightServer::END_R] = xEnd.x;
	x.m_afSettings[Writer_AdvancedLightServer::END_G] = xEnd.y;
	x.m_afSettings[Writer_AdvancedLightServer::END_B] = xEnd.z;
	x.m_afSettings[Writer_AdvancedLightServer::START_R] = xStart.x;
	x.m_afSettings[Writer_AdvancedLightServer::START_G] = xStart.y;
	x.m_afSettings[Writer_AdvancedLightServer::START_B] = xStart.z;
	x.m_uFlags = Writer_AdvancedLightServer::kuLoopRadius | Writer_AdvancedLightServer::kuActive;
	x.m_uMaster = 301;
	x.m_afOffset[1] = -2.0f;
	x.m_uMarker = 0xAA;
	x.m_xLight.m_fRange = 3.0f;
	return x;
}

typedef Kelvo_LightsTest Kelvo_AdvancedLightServer;
} // namespace

TEST_F(Kelvo_AdvancedLightServer, StartsWithTheDefaultsInBothRegistries)
{
	AL* pxLight = new AL;
	EXPECT_EQ(pxLight->GetClassification(), 17);
	EXPECT_EQ(AL::s_xList.Find(pxLight->GetGuid()), pxLight);
	EXPECT_EQ(Kelvo_ServerEntity_DestructibleLight::s_xList.Find(pxLight->GetGuid()), pxLight);
	const Kelvo_AdvancedLight_Settings& rx = pxLight->m_xSettings;
	EXPECT_EQ(rx.m_fMinTimeOff, -1.0f);
	EXPECT_EQ(rx.m_fMaxTimeOn, -1.0f);
	EXPECT_EQ(rx.m_fEndColourR + rx.m_fEndColourG + rx.m_fEndColourB, 0.0f);
	EXPECT_EQ(rx.m_fStartColourR + rx.m_fStartColourG + rx.m_fStartColourB, 765.0f);
	EXPECT_EQ(rx.m_fMaxFadeDownDuration + rx.m_fMinFadeUpDuration, 2.0f);
	EXPECT_EQ(rx.m_fMaxEndColourTime, -1.0f);
	EXPECT_EQ(rx.m_fStartRadius + rx.m_fEndRadius, 20.0f);
	EXPECT_EQ(rx.m_fMinRadiusUpDuration, 1.0f);
	EXPECT_EQ(rx.m_fMaxEndRadiusTime, -1.0f);
	EXPECT_EQ(pxLight->m_uAdvLightFlags, AL::kuAllFlags);
	EXPECT_EQ(pxLight->m_uMasterEntity, 999u);
	EXPECT_EQ(pxLight->m_uMasterMarker, 0u);
	EXPECT_EQ(pxLight->m_fHealth, 1.0f);
	EXPECT_EQ(pxLight->GetChunkBufferSize(), 200u);
	delete pxLight;
}

// Every version reads the 28 floats; 3 and up promote colours given on a 0 to 1 scale and read the
// flags, master and offset, 4 and up the marker; the destructible block follows at 116, 136 or 140.
TEST_F(Kelvo_AdvancedLightServer, ReadsItsBlockByVersion)
{
	const struct
	{
		s32 m_iVersion;
		V m_xEnd, m_xStart;
		V m_xEndRead, m_xStartRead;
		size_t m_uLightAt;
	} axCases[] = {
		{1, V(1.0f, 0.5f, 0.0f), V(0.5f, 0.5f, 0.5f), V(1.0f, 0.5f, 0.0f), V(0.5f, 0.5f, 0.5f), 116},
		{2, V(1.0f, 0.5f, 0.0f), V(0.5f, 0.5f, 0.5f), V(1.0f, 0.5f, 0.0f), V(0.5f, 0.5f, 0.5f), 116},
		{3, V(1.0f, 0.5f, 0.0f), V(1.0f, 2.0f, 0.0f), V(255.0f, 127.5f, 0.0f), V(1.0f, 2.0f, 0.0f), 136},
		{4, V(1.0f, 2.0f, 0.0f), V(0.2f, 0.2f, 1.0f), V(1.0f, 2.0f, 0.0f), V(51.0f, 51.0f, 255.0f), 140},
		{7, V(10.0f, 20.0f, 30.0f), V(0.0f, 0.0f, 0.0f), V(10.0f, 20.0f, 30.0f), V(0.0f, 0.0f, 0.0f), 140},
	};
	for (const auto& rxCase : axCases)
	{
		AL* pxLight = new AL;
		const Bytes aucBlock = Writer_AdvancedLightServer::AdvancedBlock(Block(rxCase.m_iVersion, rxCase.m_xEnd, rxCase.m_xStart));
		ASSERT_EQ(aucBlock.size(), rxCase.m_uLightAt + 60) << rxCase.m_iVersion;
		size_t uRead = 0;
		EXPECT_TRUE(Read(*pxLight, aucBlock, &uRead));
		EXPECT_EQ(uRead, aucBlock.size());
		const Kelvo_AdvancedLight_Settings& rx = pxLight->m_xSettings;
		EXPECT_EQ(rx.m_fMinTimeOff, 3.0f);
		EXPECT_EQ(rx.m_fMaxEndRadiusTime, 27.0f * 0.25f + 3.0f);
		EXPECT_TRUE(Test_Near(V(rx.m_fEndColourR, rx.m_fEndColourG, rx.m_fEndColourB), rxCase.m_xEndRead)) << rxCase.m_iVersion;
		EXPECT_TRUE(Test_Near(V(rx.m_fStartColourR, rx.m_fStartColourG, rx.m_fStartColourB), rxCase.m_xStartRead))
			<< rxCase.m_iVersion;
		const bool bThree = rxCase.m_iVersion >= 3;
		EXPECT_EQ(pxLight->m_uAdvLightFlags, bThree ? AL::kuLoopRadius | AL::kuActive : AL::kuAllFlags) << rxCase.m_iVersion;
		EXPECT_EQ(pxLight->m_uMasterEntity, bThree ? 301u : 999u);
		EXPECT_EQ(pxLight->m_xOffsetFromMaster, bThree ? V(0, -2, 0) : V(0, 0, 0));
		EXPECT_EQ(pxLight->m_uMasterMarker, rxCase.m_iVersion >= 4 ? 0xAAu : 0u);
		EXPECT_EQ(pxLight->m_fRange, 3.0f) << "the destructible block at " << rxCase.m_uLightAt;
		delete pxLight;
	}
	for (const size_t uCut : {size_t(100), size_t(150)})
	{
		AL* pxLight = new AL;
		Bytes aucShort = Writer_AdvancedLightServer::AdvancedBlock(Block(4, V(0, 0, 0), V(0, 0, 0)));
		aucShort.resize(uCut);
		EXPECT_FALSE(Read(*pxLight, aucShort)) << uCut;
		delete pxLight;
	}
}

// Written as version 4, 200 bytes, the writer's layout; read into another light it gives the same.
TEST_F(Kelvo_AdvancedLightServer, WritesVersionFourThatReadsBack)
{
	AL* pxLight = new AL;
	const Writer_AdvancedLightServer::Advanced xBlock = Block(4, V(10, 20, 30), V(40, 50, 60));
	ASSERT_TRUE(Read(*pxLight, Writer_AdvancedLightServer::AdvancedBlock(xBlock)));
	const Bytes aucFilled = Fill(*pxLight);
	EXPECT_EQ(aucFilled, Writer_AdvancedLightServer::AdvancedBlock(xBlock));
	AL* pxOther = new AL;
	ASSERT_TRUE(Read(*pxOther, aucFilled));
	EXPECT_EQ(0, std::memcmp(pxOther->m_xSettings.m_afFloat, pxLight->m_xSettings.m_afFloat, 112));
	EXPECT_EQ(pxOther->m_uAdvLightFlags, pxLight->m_uAdvLightFlags);
	EXPECT_EQ(pxOther->m_uMasterEntity, 301u);
	EXPECT_EQ(pxOther->m_xOffsetFromMaster, V(0, -2, 0));
	EXPECT_EQ(pxOther->m_uMasterMarker, 0xAAu);
	delete pxOther;
	delete pxLight;
}

// 3 and 4 switch the light (also when it already is so), 93 answers the asking client's machine with
// message 108; the client update carries the state in bit 7 of byte 121 and goes guaranteed only at a
// health of exactly 0.
TEST_F(Kelvo_AdvancedLightServer, SwitchesAndAnswersCreationRequests)
{
	AL* pxLight = new AL;
	ASSERT_TRUE(Read(*pxLight, Writer_AdvancedLightServer::AdvancedBlock(Block(4, V(100, 0, 0), V(0, 200, 0)))));
	Kelvo_PhysicalObjectTest_Twin* pxTwin = MakeTwin(*pxLight);
	for (const u16 usID : {u16(4), u16(4), u16(3), u16(3)})
	{
		EXPECT_TRUE(Deliver(*pxLight, usID));
		EXPECT_EQ(pxLight->IsActive(), usID == 3);
		pxLight->MakeClientUpdateMessage();
		ASSERT_EQ(pxTwin->Last().m_usMsgID, 90);
		EXPECT_EQ(pxTwin->Last().m_aucPayload[121], usID == 3 ? 0x80 : 0x00);
	}
	EXPECT_FALSE(Deliver(*pxLight, 2)) << "the advanced light leaves other messages to its bases";
	EXPECT_FALSE(Deliver(*pxLight, 108));
	for (const f32 fHealth : {0.0f, 0.5f, -1.0f})
	{
		pxLight->SetHealth(fHealth);
		pxLight->MakeClientUpdateMessage();
		EXPECT_EQ(pxTwin->Last().m_bGuaranteed, fHealth == 0.0f) << fHealth;
	}
	pxLight->SetHealth(1.0f);

	pxTwin->m_axReceived.clear();
	Kelvo_Message* pxRequest = Make(93, pxLight->GetGuid(), Kelvo_Network::GetClientID(), 17);
	EXPECT_TRUE(pxLight->HandleMessage(pxRequest));
	Kelvo_Network::DestroyMessage(pxRequest);
	ASSERT_EQ(pxTwin->IDs(), std::vector<u16>{108});
	const Kelvo_PhysicalObjectTest_Received& rxGot = pxTwin->Last();
	EXPECT_EQ(rxGot.m_uFrom, pxLight->GetGuid());
	ASSERT_EQ(rxGot.m_aucPayload.size(), 260u);
	const auto& rxCreate = rxGot.As<Kelvo_Message_AdvancedLight_Create>();
	EXPECT_EQ(f32(rxCreate.m_xClientUpdate.m_fRange), 3.0f);
	EXPECT_EQ(rxGot.m_aucPayload[121], 0) << "no active bit in the creation message's update";
	EXPECT_EQ(f32(rxCreate.m_afSettings[0]), 3.0f);
	EXPECT_EQ(f32(rxCreate.m_afSettings[Writer_AdvancedLightServer::END_R]), 100.0f);
	EXPECT_EQ(u32(rxCreate.m_uMasterEntity), 301u);
	EXPECT_EQ(rxCreate.m_xOffsetFromMaster.Get(), V(0, -2, 0));
	EXPECT_EQ(u32(rxCreate.m_uMasterMarker), 0xAAu);
	EXPECT_EQ(u32(rxCreate.m_uFlags), AL::kuLoopRadius | AL::kuActive);
	EXPECT_EQ(Kelvo_Endian::Load<u32>(rxGot.m_aucPayload.data() + 236), 301u) << "the master before the flags";
}

// The light keeps its body at the master's place plus the offset, turned by the master's orientation
// when asked, its own orientation untouched; without a live master it stays where it is.
TEST_F(Kelvo_AdvancedLightServer, FollowsItsMaster)
{
	Kelvo_PhysicalObjectTest_Object* pxMaster = MakeObject();
	pxMaster->GiveBody(KELVO_PHYSICS_OBJECT_STATIC, V(5, -1, 5));
	const Kelvo_Matrix_3x3 xTurned(0, 0, 1, 0, 1, 0, -1, 0, 0);
	pxMaster->SetOrientation(xTurned);
	AL* pxLight = new AL;
	pxLight->m_uMasterEntity = pxMaster->GetGuid();
	pxLight->m_xOffsetFromMaster = V(0, 0, 1);
	pxLight->Update();
	EXPECT_TRUE(Test_Near(pxLight->GetPosition(), V(6, -1, 5))) << "(0, 0, 1) turned a quarter about Y";
	EXPECT_TRUE(Test_Near(pxLight->GetOrientation(), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1)));
	pxLight->m_uAdvLightFlags &= ~AL::kuUseMasterOrient;
	pxLight->Update();
	EXPECT_TRUE(Test_Near(pxLight->GetPosition(), V(5, -1, 6)));
	pxMaster->SetAsDestroyed();
	pxMaster->SetPosition(V(0, 0, 0));
	pxLight->Update();
	EXPECT_TRUE(Test_Near(pxLight->GetPosition(), V(5, -1, 6))) << "a master being destroyed is not followed";
	pxLight->m_uMasterEntity = 999;
	pxLight->Update();
	EXPECT_TRUE(Test_Near(pxLight->GetPosition(), V(5, -1, 6)));
}

// Through the factory with the game's layout: a light whose block runs past the chunk's body is
// refused with a load-log line naming its GUID and classification; whole chunks make the lights.
TEST_F(Kelvo_AdvancedLightServer, LightsWhoseBlocksRunPastTheBodyAreRefused)
{
	typedef Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator> Table;
	const Kelvo_EntityTest_ScopedCreator<Table, Kelvo_Chunk_Entity::ServerCreator> xNine(
		Kelvo_Chunk_Entity::s_xProjectServerCreators, 9, &Kelvo_LightsTest_DestructibleLight::Create);
	const Kelvo_EntityTest_ScopedCreator<Table, Kelvo_Chunk_Entity::ServerCreator> xSeventeen(
		Kelvo_Chunk_Entity::s_xProjectServerCreators, 17, &Kelvo_LightsTest_AdvancedLight::Create);
	const Bytes aucDestructible = Writer_AdvancedLightServer::DestructibleBlock(Writer_AdvancedLightServer::Destructible());
	const Bytes aucAdvanced = Writer_AdvancedLightServer::AdvancedBlock(Block(4, V(0, 0, 0), V(0, 0, 0)));
	const struct
	{
		u16 m_usClassification;
		Bytes m_aucBlock;
		size_t m_uCut; // bytes of the whole chunk buffer kept; 0 keeps all
	} axCases[] = {
		{9, aucDestructible, 0}, {9, aucDestructible, 40}, {17, aucAdvanced, 0}, {17, aucAdvanced, 90}, {17, aucAdvanced, 170},
	};
	u32 uGuid = 650;
	for (const auto& rxCase : axCases)
	{
		Bytes aucBuffer = Buffer(rxCase.m_aucBlock);
		if (rxCase.m_uCut)
			aucBuffer.resize(rxCase.m_uCut);
		const Test_LogCapture xLog;
		Kelvo_ServerEntity_DestructibleLight* pxLight =
			Kelvo_EntityChunkTest_Make<Kelvo_ServerEntity_DestructibleLight>(uGuid, rxCase.m_usClassification, aucBuffer);
		EXPECT_EQ(pxLight != nullptr, rxCase.m_uCut == 0) << uGuid;
		if (rxCase.m_uCut)
		{
			ASSERT_EQ(xLog.Lines().size(), 1u) << uGuid;
			EXPECT_NE(xLog.Lines()[0].find("GUID " + std::to_string(uGuid) + ", classification 0x00" +
											(rxCase.m_usClassification == 9 ? "09" : "11")),
					  std::string::npos)
				<< xLog.Lines()[0];
			EXPECT_EQ(Kelvo_ServerEntity_DestructibleLight::s_xList.Find(uGuid), nullptr);
		}
		else
		{
			EXPECT_TRUE(xLog.Lines().empty()) << uGuid;
		}
		++uGuid;
	}
}
