// The game's physical objects on their hot paths.
// - Client updates for one frame: 2,000 game objects (the engine's physics object and the game's
//   physical object in one, as the game's objects are), in the client-update list's mode always, each
//   with its client twin on this machine. One iteration is the end-of-frame cycle: every object fills
//   the 72-byte update, sends it, and its twin takes the game's part and applies the engine's.
// - Damage: 10,000 damage messages sent to a destructible object whose event table holds the damage
//   event, the health-lost event and two percentage events (90 and 80 %); each blow (25 points) takes
//   it from full health past both, so each fires four static-message blocks (one message each, to an entity that ignores it).
//   Its health goes back to full after each blow.
#include <benchmark/benchmark.h>

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicsObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

namespace
{
constexpr u32 kuPairs = 2000;
constexpr u32 kuBlows = 10000;
constexpr u32 kuSink = 900;
const Kelvo_Collision_Box g_xCube(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);

void Handler(const Kelvo_Message*) {}

class GameObject : public Kelvo_ServerEntity_PhysicsObject, public Vand_ServerEntity_PhysicalObject
{
public:
	GameObject() : Kelvo_Entity_Server(NO_GUID), Kelvo_ServerEntity_PhysicalObject(-1) { Classification = 0x803F; }
	bool HandleMessage(const Kelvo_Message* pxMsg) override { return Vand_ServerEntity_PhysicalObject::HandleMessage(pxMsg); }
	void Update() override { Vand_ServerEntity_PhysicalObject::Update(); }
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override
	{
		Vand_ServerEntity_PhysicalObject::InitialiseFromChunkBuffer(rxCursor);
	}
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override
	{
		Vand_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
	}
	u32 GetChunkBufferSize() override { return 0; }
	void FillInChunkBuffer(char*&) override {}
	void MakeClientUpdateMessage() override { Vand_ServerEntity_PhysicalObject::MakeClientUpdateMessage(); }
};

// Where the health events' messages go: an entity that handles none (classified, so that the entity
// reset deletes it).
class Sink : public Kelvo_Entity_Server
{
public:
	Sink() : Kelvo_Entity_Server(kuSink) { Classification = 1; }
	bool HandleMessage(const Kelvo_Message*) override
	{
		++m_uReceived;
		return false;
	}
	u64 m_uReceived = 0;
};

class Twin : public Vand_ClientEntity_PhysicalObject
{
public:
	Twin() { Classification = 0x803F; }
};

class World
{
public:
	World()
	{
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_Physics_System::Reset();
		Kelvo_Network::Initialise(false, true, Handler, Handler, 2, 2, 1, nullptr);
	}
	~World()
	{
		Kelvo_Entity_System::Reset();
		Kelvo_StaticMessage_System::Reset();
		Kelvo_Physics_System::Reset();
		Kelvo_Network::Shutdown();
		Kelvo_ClassifiedList_System::Shutdown();
	}
};

void BM_GamePhysicalObjects_ClientUpdates(benchmark::State& rxState)
{
	World xWorld;
	GameObject* pxServer = nullptr;
	for (u32 i = 0; i < kuPairs; ++i)
	{
		pxServer = new GameObject;
		pxServer->SetupPhysicsObject(KELVO_PHYSICS_OBJECT_DYNAMIC, false);
		pxServer->m_pxDynamicObject->SetCollisionObject(&g_xCube);
		pxServer->m_pxDynamicObject->TeleportTo(Kelvo_Vector_3(f32(i % 50) * 2.0f, -1.0f, f32(i / 50) * 2.0f));
		pxServer->m_fHealth = 1.0f;
		pxServer->m_uResistance = i;
		Kelvo_Entity_System::NextClientGuid = pxServer->GetGuid();
		new Twin;
	}
	Kelvo_Entity_System::Update(); // sorts every entity into its classification
	for (auto _ : rxState)
		Kelvo_Entity_System::GetClientUpdates(true);
	rxState.SetItemsProcessed(rxState.iterations() * kuPairs);
	const Twin* pxLast = static_cast<const Twin*>(Vand_ClientEntity_PhysicalObject::FindEntity(pxServer->GetGuid()));
	if (!pxLast || pxLast->m_uResistance != kuPairs - 1)
		rxState.SkipWithError("the twins did not take their updates");
}
BENCHMARK(BM_GamePhysicalObjects_ClientUpdates)->Unit(benchmark::kMicrosecond);

// The event table: (event, block) rows, the count first.
void SetEvents(GameObject& rxObject, std::initializer_list<std::pair<u16, u16>> axRows)
{
	std::vector<u8> aucData;
	const auto Put = [&](u32 uValue, int iBytes) {
		for (int i = iBytes - 1; i >= 0; --i)
			aucData.push_back(u8(uValue >> (8 * i)));
	};
	Put(u32(axRows.size()), 4);
	for (const auto& rxRow : axRows)
	{
		Put(rxRow.first, 2);
		Put(rxRow.second, 2);
	}
	Kelvo_BE_Cursor xCursor(aucData.data(), aucData.size());
	rxObject.ReadEventsFromChunkBuffer(xCursor);
}

void BM_GamePhysicalObjects_DamageWithHealthEvents(benchmark::State& rxState)
{
	World xWorld;
	Kelvo_StaticMessageSet& rxSet = Kelvo_StaticMessage_System::s_xHandler.m_xMessageSet[KELVO_STATICMESSAGE_ENTITYSET];
	rxSet.SetupStorageSpace(4);
	for (u16 i = 0; i < 4; ++i)
	{
		rxSet.AllocateBlock(i, 1);
		rxSet.m_ppxMessagesInBlock[i][0].m_usMsgID = 0x7000;
		rxSet.m_ppxMessagesInBlock[i][0].m_uSendTo = kuSink;
	}
	Sink* pxSink = new Sink;
	auto* pxObject = new GameObject;
	pxObject->m_uFlags |= Kelvo_ServerEntity_PhysicalObject::kuIsDestructible;
	pxObject->m_fInitialHealth = 100.0f;
	SetEvents(*pxObject, {{10000, 0}, {10001, 1}, {10110, 2}, {10100, 3}});
	Vand_Msg_Damage xBlow{};
	xBlow.m_fDamage = 25.0f;
	xBlow.m_eType = u32(VAND_DT_NORMAL);
	xBlow.m_uSourceEntity = 999u;
	for (auto _ : rxState)
	{
		for (u32 i = 0; i < kuBlows; ++i)
		{
			pxObject->m_fHealth = 100.0f;
			Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Msg_Damage::MSG_ID, sizeof(xBlow), 0, &xBlow);
			pxMsg->To = pxObject->GetGuid();
			Kelvo_Network::Send(pxMsg, true, true);
		}
		benchmark::DoNotOptimize(pxObject->m_fHealth);
	}
	rxState.SetItemsProcessed(rxState.iterations() * kuBlows);
	rxState.counters["events_per_blow"] = f64(pxSink->m_uReceived) / f64(rxState.iterations() * kuBlows);
}
BENCHMARK(BM_GamePhysicalObjects_DamageWithHealthEvents)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
