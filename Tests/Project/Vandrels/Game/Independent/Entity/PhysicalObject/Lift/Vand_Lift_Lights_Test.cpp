// The game's lift and lights over the real loader and the game's factory rows (21, 9, 17) and
// client-creation rows (21 and 9 by their update, 108 for the advanced light): records with any
// version word, refusals of cut records, messages to the engine part first, and the twins.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/LiftNode/Kelvo_ServerNode_LiftNode.h"
#include "Kelvo/Independent/Entity/Locations/Spline/LiftSpline/Kelvo_ServerNode_LiftSpline.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Lift/Vand_ClientEntity_Lift.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Lift/Vand_ServerEntity_Lift.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Lights/Vand_ClientEntity_DestructibleLight.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Lights/Vand_ServerEntity_DestructibleLight.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_GameObjectLevelTest.h"
#include "Tools/Lib/Tool_NodeWriter.h"

namespace
{
typedef Tool_GameObjectWriter Writer;
typedef Tool_NodeWriter NW;
typedef std::vector<u8> Bytes;
typedef Vand_GameObjectLevelTest::Entity Entity;
typedef Kelvo_Vector_3 V;

constexpr u32 kuNodeLow = 701, kuNodeHigh = 702, kuSpline = 711, kuLift = 800, kuLight = 850;
constexpr f32 kfLow = -0.5f, kfRise = 2.5f; // down is +Y: the high node is 2.5 m above the low one

// Two lift nodes 2.5 m apart in height and the straight lift spline between them, 2 s long.
std::vector<Entity> Track()
{
	NW::LiftSpline xSpline;
	xSpline.m_xSpline.m_uSourceNode = kuNodeLow;
	xSpline.m_xSpline.m_uTargetNode = kuNodeHigh;
	xSpline.m_xSpline.m_iCount = 4;
	xSpline.m_xSpline.m_afOrientations = {0, 0, 0, 1, 0, 0, 0, 1};
	for (int k = -1; k <= 2; ++k)
		xSpline.m_xSpline.m_afPoints.insert(xSpline.m_xSpline.m_afPoints.end(), {0.0f, kfLow - kfRise * f32(k), 0.0f});
	xSpline.m_xSpline.m_afDistances = {0.0f, kfRise, 2.0f * kfRise};
	xSpline.m_aucGraph = NW::GraphBlock(10003, {1.0f});
	xSpline.m_fTotalTime = 2.0f;
	std::vector<Entity> axTrack = {{kuSpline, Kelvo_ServerNode_LiftSpline::CLASSIFICATION, NW::LiftSplineRecord(xSpline)}};
	const f32 afAngles[3] = {0, 0, 0};
	for (u32 i = 0; i < 2; ++i)
	{
		NW::Node xNode;
		xNode.m_afPosition[1] = kfLow - kfRise * f32(i);
		xNode.m_auSplines = {kuSpline};
		axTrack.push_back({kuNodeLow + i, Kelvo_ServerNode_LiftNode::CLASSIFICATION,
						   NW::LiftNodeRecord(0, xNode, afAngles, i == 1 ? Kelvo_ServerNode_LiftNode::kuFlagStopHere : 0)});
	}
	return axTrack;
}

Bytes LiftRecord(u32 uVersion)
{
	NW::LiftBlock xBlock;
	xBlock.m_uSpline = kuSpline;
	Tool_GameObjectWriter::Bases xBases = Vand_GameObjectLevelTest::Cube(0.0f, 0);
	xBases.m_xGame.m_uResistance = 0x4;
	xBases.m_xRecord.m_uFlags = Kelvo_ServerEntity_PhysicalObject::kuIsDestructible;
	return Writer::WriteLift(uVersion, xBlock, xBases);
}

Tool_LightWriter::Destructible LightBlock()
{
	Tool_LightWriter::Destructible xLight;
	xLight.m_fRange = 6.0f;
	xLight.m_afColour[0] = 255.0f;
	return xLight;
}

Tool_GameObjectWriter::Bases LightBases(f32 fX)
{
	Tool_GameObjectWriter::Bases xBases = Vand_GameObjectLevelTest::Cube(fX, 0, KELVO_PHYSICS_OBJECT_STATIC);
	xBases.m_xRecord.m_afPosition[1] = -3.0f;
	return xBases;
}

// Message 0x8024 from nobody: designer damage of type 0, or a kill.
void DesignerDamage(u32 uGuid, f32 fDamage, bool bKill)
{
	Vand_MsgData_DesignerDamage xData;
	xData.m_fDamage = fDamage;
	xData.m_eType = 0u;
	xData.m_uFlags = bKill ? Vand_MsgData_DesignerDamage::kuKill : 0u;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_ServerEntity_PhysicalObject::MSG_DESIGNER_DAMAGE, sizeof(xData), 0, &xData);
	pxMsg->To = uGuid;
	Kelvo_Network::Send(pxMsg, true, true);
}

// A client update of zeros one byte shorter than the record, straight to the twin: whether it was
// handled.
bool ShortUpdate(Kelvo_Entity_Client& rxTwin, u32 uRecordSize, u16 usClassification)
{
	const Bytes aucZeros(uRecordSize - 1, 0);
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(90, uRecordSize - 1, usClassification, aucZeros.data());
	pxMsg->From = rxTwin.GetGuid();
	const bool bHandled = rxTwin.HandleMessage(pxMsg);
	Kelvo_Network::DestroyMessage(pxMsg);
	return bHandled;
}

template <class T> T* Find(Kelvo_Hashed_List<T>& rxList, u32 uGuid)
{
	return rxList.Find(uGuid, [](const T& rx) { return !rx.IsReadyToBeDestroyed(); });
}

class Vand_LiftAndLights : public Vand_GameObjectLevelTest
{
protected:
	void SetUp() override
	{
		Vand_GameObjectLevelTest::SetUp();
		Kelvo_Photon_System::Initialise();
		Kelvo_Corona_System::s_xHandler.Reset();
	}
	void TearDown() override
	{
		Vand_GameObjectLevelTest::TearDown();
		Kelvo_Corona_System::s_xHandler.Reset();
		Kelvo_Photon_System::Shutdown();
	}
};
} // namespace

// The version word is never looked at: lifts of words 0, 1 and 0xFFFFFFFF read alike; a record cut
// anywhere is refused. A start message is the engine lift's (the lift rises along its spline to the
// end and stops), a damage message the game part's (health and resistance from the game's record);
// the twin is the game's lift and follows.
TEST_F(Vand_LiftAndLights, LiftRecordsAndMessagesEngineFirst)
{
	std::vector<Entity> axEntities = Track();
	const u32 auVersions[] = {0, 1, 0xFFFFFFFFu};
	for (u32 i = 0; i < 3; ++i)
		axEntities.push_back({kuLift + i, Vand_ServerEntity_Lift::CLASSIFICATION, LiftRecord(auVersions[i])});
	const Bytes aucWhole = LiftRecord(0);
	const size_t auCuts[] = {2, 10, aucWhole.size() - 1};
	for (u32 i = 0; i < 3; ++i)
		axEntities.push_back({kuLift + 10 + i, Vand_ServerEntity_Lift::CLASSIFICATION, Bytes(aucWhole.begin(), aucWhole.begin() + auCuts[i])});
	ASSERT_TRUE(Load(axEntities));
	const std::string xLog = m_xWorld.LoadLog();
	for (u32 i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		const Vand_ServerEntity_Lift* pxLift = Find(Vand_ServerEntity_Lift::s_xList, kuLift + i);
		ASSERT_NE(pxLift, nullptr);
		EXPECT_EQ(pxLift->GetClassification(), 21);
		EXPECT_EQ(pxLift->m_uSpline, kuSpline);
		EXPECT_EQ(pxLift->m_uResistance, 0x4u);
		EXPECT_EQ(pxLift->m_fInitialHealth, 50.0f);
		EXPECT_EQ(Find(Vand_ServerEntity_Lift::s_xList, kuLift + 10 + i), nullptr);
		EXPECT_NE(xLog.find("GUID " + std::to_string(kuLift + 10 + i) + ", classification 0x0015 refused"), std::string::npos)
			<< xLog;
	}

	Vand_ServerEntity_Lift* pxLift = Find(Vand_ServerEntity_Lift::s_xList, kuLift);
	Frame();
	const f32 fStartY = pxLift->GetPosition().y;
	SendTo(kuLift, Kelvo_ServerEntity_Lift::MSG_START);
	EXPECT_TRUE(pxLift->HasFlag(Kelvo_ServerEntity_Lift::kuFlagRunning));
	DesignerDamage(kuLift, 10.0f, false);
	EXPECT_EQ(pxLift->m_fHealth, 40.0f);
	for (int i = 0; i < 180; ++i)
		Frame();
	EXPECT_LT(pxLift->GetPosition().y, fStartY - 1.5f) << "risen along the spline";
	EXPECT_EQ(pxLift->m_fProgress, 1.0f);
	EXPECT_FALSE(pxLift->HasFlag(Kelvo_ServerEntity_Lift::kuFlagRunning)) << "stopped there";
	EXPECT_NEAR(Find(Vand_ServerEntity_Lift::s_xList, kuLift + 1)->GetPosition().y, fStartY, 0.05f) << "never started";
	const Vand_ClientEntity_Lift* pxTwin = Find(Vand_ClientEntity_Lift::s_xList, kuLift);
	ASSERT_NE(pxTwin, nullptr);
	EXPECT_EQ(pxTwin->GetClassification(), 21);
	EXPECT_NEAR(pxTwin->GetCurrentPosition().y, pxLift->GetPosition().y, 1e-4f);
	const V xPlace = pxTwin->GetCurrentPosition();
	// The engine lift takes the update first, as the engine's 68-byte one.
	EXPECT_TRUE(ShortUpdate(*const_cast<Vand_ClientEntity_Lift*>(pxTwin), 68, 21)) << "a short update is none, handled";
	EXPECT_EQ(pxTwin->GetCurrentPosition(), xPlace);
}

// A destructible light's twin is the game's destructible light (its update is the light's: the
// photon is made from it), and cut records are refused.
TEST_F(Vand_LiftAndLights, DestructibleLightRecordAndItsTwin)
{
	const Bytes aucWhole = Writer::WriteDestructibleLight(0, LightBlock(), 3, {1.0f, 0}, LightBases(0));
	ASSERT_TRUE(Load({{kuLight, Vand_ServerEntity_DestructibleLight::CLASSIFICATION,
					   Writer::WriteDestructibleLight(0x12345678u, LightBlock(), 3, {1.0f, 0}, LightBases(0))},
					  {kuLight + 1, Vand_ServerEntity_DestructibleLight::CLASSIFICATION, Bytes(aucWhole.begin(), aucWhole.begin() + 40)},
					  {kuLight + 2, Vand_ServerEntity_DestructibleLight::CLASSIFICATION, Bytes(aucWhole.begin(), aucWhole.end() - 2)}}));
	const std::string xLog = m_xWorld.LoadLog();
	EXPECT_NE(xLog.find("GUID 851, classification 0x0009 refused"), std::string::npos) << xLog;
	EXPECT_NE(xLog.find("GUID 852, classification 0x0009 refused"), std::string::npos) << xLog;
	auto* pxLight = dynamic_cast<Vand_ServerEntity_DestructibleLight*>(Vand_ServerEntity_PhysicsObject::FindObject(kuLight));
	ASSERT_NE(pxLight, nullptr);
	EXPECT_EQ(Vand_ServerEntity_PhysicsObject::FindObject(kuLight + 1), nullptr);
	EXPECT_EQ(Vand_ServerEntity_PhysicsObject::FindObject(kuLight + 2), nullptr);
	EXPECT_EQ(pxLight->GetClassification(), 9);
	EXPECT_EQ(pxLight->m_fRange, 6.0f);
	EXPECT_EQ(pxLight->m_fR, 255.0f);
	EXPECT_EQ(pxLight->m_fInitialHealth, 50.0f);

	Frame();
	Frame();
	auto* pxTwin = dynamic_cast<Vand_ClientEntity_DestructibleLight*>(Vand_ClientEntity_PhysicsObject::FindObject(kuLight));
	ASSERT_NE(pxTwin, nullptr) << "the twin of a classification-9 update is the destructible light";
	EXPECT_EQ(pxTwin->GetClassification(), 9);
	ASSERT_NE(pxTwin->m_pxPhoton, nullptr);
	EXPECT_EQ(pxTwin->m_uResistance, 0u) << "no light field lands in the game part";
	Kelvo_Photon* pxPhoton = pxTwin->m_pxPhoton;
	EXPECT_TRUE(ShortUpdate(*pxTwin, 124, 9)) << "a short update is none, handled";
	EXPECT_EQ(pxTwin->m_pxPhoton, pxPhoton);
}

// The advanced light: 3 and 4 switch it (the engine light's), its twin comes from the creation
// message; killed, it goes at once on the server and on the client.
TEST_F(Vand_LiftAndLights, AdvancedLightSwitchesAndDiesAtOnceOnBothSides)
{
	Tool_LightWriter::Advanced xAdvanced;
	xAdvanced.m_xLight = LightBlock();
	const Bytes aucWhole = Writer::WriteAdvancedLight(0, xAdvanced, 3, {1.0f, 0}, LightBases(2));
	ASSERT_TRUE(Load({{kuLight, Vand_ServerEntity_AdvancedLight::CLASSIFICATION, aucWhole},
					  {kuLight + 1, Vand_ServerEntity_AdvancedLight::CLASSIFICATION, Bytes(aucWhole.begin(), aucWhole.end() - 4)}}));
	EXPECT_NE(m_xWorld.LoadLog().find("GUID 851, classification 0x0011 refused"), std::string::npos) << m_xWorld.LoadLog();
	auto* pxLight = dynamic_cast<Vand_ServerEntity_AdvancedLight*>(Vand_ServerEntity_PhysicsObject::FindObject(kuLight));
	ASSERT_NE(pxLight, nullptr);
	EXPECT_EQ(pxLight->GetClassification(), 17);
	EXPECT_EQ(pxLight->m_fRange, 6.0f);
	EXPECT_TRUE(pxLight->IsActive());

	SendTo(kuLight, 4);
	EXPECT_FALSE(pxLight->IsActive());
	SendTo(kuLight, 3);
	EXPECT_TRUE(pxLight->IsActive());
	for (int i = 0; i < 3; ++i)
		Frame();
	auto* pxTwin = dynamic_cast<Vand_ClientEntity_AdvancedLight*>(Vand_ClientEntity_PhysicsObject::FindObject(kuLight));
	ASSERT_NE(pxTwin, nullptr) << "made by the creation message";
	EXPECT_EQ(pxTwin->GetClassification(), 17);

	DesignerDamage(kuLight, 0.0f, true);
	EXPECT_TRUE(pxLight->IsReadyToBeDestroyed());
	EXPECT_TRUE(pxTwin->IsReadyToBeDestroyed());
}

// Saves hold each object's stream form, which the factory reads back as level data: the lift keeps
// its spline, progress and resistance, the lights their range and colour.
TEST_F(Vand_LiftAndLights, SavedStreamsReadBackThroughTheFactory)
{
	Tool_LightWriter::Advanced xAdvanced;
	xAdvanced.m_xLight = LightBlock();
	std::vector<Entity> axEntities = Track();
	axEntities.push_back({kuLift, Vand_ServerEntity_Lift::CLASSIFICATION, LiftRecord(0)});
	axEntities.push_back({kuLight, Vand_ServerEntity_DestructibleLight::CLASSIFICATION,
						  Writer::WriteDestructibleLight(0, LightBlock(), 3, {1.0f, 0}, LightBases(0))});
	axEntities.push_back({kuLight + 1, Vand_ServerEntity_AdvancedLight::CLASSIFICATION,
						  Writer::WriteAdvancedLight(0, xAdvanced, 3, {1.0f, 0}, LightBases(2))});
	ASSERT_TRUE(Load(axEntities));
	Find(Vand_ServerEntity_Lift::s_xList, kuLift)->m_fProgress = 0.25f;
	std::vector<Entity> axSaved = Track();
	for (const Entity& rxEntity : {axEntities.end()[-3], axEntities.end()[-2], axEntities.end()[-1]})
	{
		Kelvo_Chunk_Memory_Stream xSave(2048);
		Kelvo_Entity_Server::s_xList.Find(rxEntity.m_uGuid, [](const Kelvo_Entity_Server&) { return true; })->WriteToChunkStream(xSave);
		axSaved.push_back({rxEntity.m_uGuid, rxEntity.m_usClassification, Bytes(xSave.GetBuffer(), xSave.GetBuffer() + xSave.GetPosition())});
	}
	Kelvo_Entity_System::Reset();
	ASSERT_TRUE(Load(axSaved));
	EXPECT_EQ(m_xWorld.LoadLog().find("refused"), std::string::npos) << m_xWorld.LoadLog();
	const Vand_ServerEntity_Lift* pxLift = Find(Vand_ServerEntity_Lift::s_xList, kuLift);
	ASSERT_NE(pxLift, nullptr);
	EXPECT_EQ(pxLift->m_uSpline, kuSpline);
	EXPECT_EQ(pxLift->m_fProgress, 0.25f);
	EXPECT_EQ(pxLift->m_uResistance, 0x4u);
	for (u32 i = 0; i < 2; ++i)
	{
		auto* pxLight = dynamic_cast<Vand_ServerEntity_DestructibleLight*>(Vand_ServerEntity_PhysicsObject::FindObject(kuLight + i));
		ASSERT_NE(pxLight, nullptr) << i;
		EXPECT_EQ(pxLight->GetClassification(), i == 0 ? 9 : 17);
		EXPECT_EQ(pxLight->m_fRange, 6.0f);
		EXPECT_EQ(pxLight->m_fR, 255.0f);
	}
}
