// Lights and particle-effect entities: one frame of 200 advanced lights, each with its client twin on
// this machine, strobing, fading colour and radius and following one of 20 moving masters (the entity
// update, where the servers follow and the twins animate, then the end-of-frame client updates: build,
// send, apply); 10^6 compressed-quaternion encodes and decodes; and the per-frame work of 500 running
// particle-effect entities (the render walk).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Comp_Quat_Fast.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/Lights/Kelvo_ClientEntity_AdvancedLight.h"
#include "Kelvo/Independent/Entity/Lights/Kelvo_ServerEntity_AdvancedLight.h"
#include "Kelvo/Independent/Entity/ParticleEffects/Kelvo_ClientEntity_PFX_Effect.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicsObject.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Tools/Lib/Tool_ParticleEffectWriter.h"
#include "Tests/Support/Test_Particles.h"

namespace
{
// Ten lights share each master: 200 / 20.
constexpr u32 kuLights = 200, kuMasters = 20, kuEffects = 500, kuQuats = 1000000;
constexpr u32 kuTemplate = 0xE1;

// Passed to the network as both of its handlers; a message that ends up here is dropped.
void Handler(const Kelvo_Message*) {}

// The game's layering: the light's messages and updates before its bases'.
class ServerLight : public Kelvo_ServerEntity_AdvancedLight
{
public:
	// The physical object is a virtual base, so this most derived class has to construct it
	// itself; an initialiser for it in a class between would be ignored.
	ServerLight() : Kelvo_ServerEntity_PhysicalObject(-1) {}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		// The physical object sees a message only when the light's handler returns false, whereas
		// Update below runs both parts every time.
		return Kelvo_ServerEntity_AdvancedLight::HandleMessage(pxMsg) || Kelvo_ServerEntity_PhysicalObject::HandleMessage(pxMsg);
	}
	void Update() override
	{
		Kelvo_ServerEntity_AdvancedLight::Update();
		Kelvo_ServerEntity_PhysicalObject::Update();
	}
};

class ClientLight : public Kelvo_ClientEntity_AdvancedLight
{
public:
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		return Kelvo_ClientEntity_AdvancedLight::HandleMessage(pxMsg) || Kelvo_ClientEntity_DestructibleLight::HandleMessage(pxMsg);
	}
	void Update() override
	{
		Kelvo_ClientEntity_AdvancedLight::Update();
		Kelvo_ClientEntity_DestructibleLight::Update();
	}
};

// Servers, twins and the messages between them on one machine, on 60 Hz frames.
class Level
{
public:
	// Runs before the body of a derived constructor, so the systems are up by the time Lights
	// makes its first entity. The time step is set once here, so the simulated step doesn't depend
	// on how long an iteration really takes.
	Level()
	{
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_Physics_System::Reset();
		Kelvo_Photon_System::Initialise();
		Kelvo_Network::Initialise(false, true, Handler, Handler, 2, 2, 1, nullptr);
		Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
	}
	// The benchmark library may call a benchmark function several times while it settles the
	// iteration count, and each call builds a new Level over the same global systems, so what one
	// run made must be gone before the next. Entities go first, while the physics, network and
	// photon systems they use are still up.
	~Level()
	{
		Kelvo_Entity_System::Reset();
		Kelvo_Physics_System::Reset();
		Kelvo_Network::Shutdown();
		Kelvo_Photon_System::Shutdown();
		Kelvo_Corona_System::s_xHandler.Reset();
		Kelvo_PFX_System::s_xHandler.DestroyAllEffects();
	}
};

class Lights : public Level
{
public:
	Lights()
	{
		for (u32 i = 0; i < kuMasters; ++i)
		{
			auto* pxMaster = new Kelvo_ServerEntity_PhysicsObject;
			pxMaster->SetupPhysicsObject(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, false);
			pxMaster->m_fHealth = 1.0f;
			m_apxMasters.push_back(pxMaster);
			// The twin's constructor takes no GUID, so the server's is left here just before the
			// twin is made. Anything that creates a client entity between the two lines would
			// break the pairing.
			Kelvo_Entity_System::NextClientGuid = pxMaster->GetGuid();
			new Kelvo_ClientEntity_PhysicsObject;
		}
		for (u32 i = 0; i < kuLights; ++i)
			MakeLight(i);
		Kelvo_Entity_System::Update(); // sorts every entity into its classification
	}
	// Masters moved a little each frame, then the frame's update and client updates.
	void Frame()
	{
		// A sawtooth: 0.01 on the first frame, 1.19 on the 119th, back to 0 on the 120th. Masters
		// stand 3 apart, so their ranges never overlap, and the position changes every frame.
		const f32 fStep = f32(++m_uFrame % 120) * 0.01f;
		for (u32 i = 0; i < kuMasters; ++i)
			m_apxMasters[i]->SetPosition(Kelvo_Vector_3(f32(i) * 3.0f + fStep, -1.0f, 5.0f));
		Kelvo_Entity_System::Update();
		Kelvo_Entity_System::GetClientUpdates(true);
	}

private:
	void MakeLight(u32 i)
	{
		auto* pxServer = new ServerLight;
		Kelvo_AdvancedLight_Settings& rx = pxServer->m_xSettings;
		// At 1/60 s a frame, the light is off for 6 to 12 frames and on for 30 to 60. The colour
		// and radius times below have equal minimum and maximum, which leaves them no spread.
		rx.m_fMinTimeOff = 0.1f, rx.m_fMaxTimeOff = 0.2f, rx.m_fMinTimeOn = 0.5f, rx.m_fMaxTimeOn = 1.0f;
		rx.m_fMinStartColourTime = rx.m_fMaxStartColourTime = rx.m_fMinEndColourTime = rx.m_fMaxEndColourTime = 0.3f;
		rx.m_fMinStartRadiusTime = rx.m_fMaxStartRadiusTime = 0.2f;
		rx.m_fMinEndRadiusTime = rx.m_fMaxEndRadiusTime = 0.4f;
		rx.m_fEndRadius = 4.0f;
		pxServer->m_uMasterEntity = m_apxMasters[i % kuMasters]->GetGuid();
		// Lights on one master are 20 apart in i, and 20 % 7 is 6, so their offsets differ: lights
		// 0, 20 and 40 get 0, 0.6 and 0.5.
		pxServer->m_xOffsetFromMaster = Kelvo_Vector_3(0.0f, -1.0f, f32(i % 7) * 0.1f);
		pxServer->m_uDestructibleLightFlags = Kelvo_ServerEntity_DestructibleLight::kuHasCorona;
		Kelvo_Entity_System::NextClientGuid = pxServer->GetGuid();
		new ClientLight;
		// Comes last, when the settings, master and flags are filled in and the twin with the
		// matching GUID exists.
		pxServer->MakeCreateMessage(Kelvo_Network::GetClientID());
	}

	// Plain pointers for moving the masters; the vector doesn't delete them.
	std::vector<Kelvo_ServerEntity_PhysicsObject*> m_apxMasters;
	u32 m_uFrame = 0;
};

void BM_AdvancedLights_Frame(benchmark::State& rxState)
{
	Lights xLevel;
	for (auto _ : rxState)
		xLevel.Frame();
	rxState.SetItemsProcessed(rxState.iterations() * kuLights);
	// The scene as it stands: every twin with its photon and corona, and how many shine now.
	u32 uPhotons = 0, uShining = 0;
	// Read after the timed loop, so the counters show the state after the last frame, and before
	// xLevel's destructor empties these systems.
	Kelvo_Photon_System::s_pxDynamicPhotonList->ForEachInUse([&](int, const Kelvo_Photon& rxPhoton) {
		++uPhotons;
		uShining += (rxPhoton.m_uFlags & Kelvo_Photon::kuActive) ? 1 : 0;
	});
	rxState.counters["photons"] = f64(uPhotons);
	rxState.counters["shining"] = f64(uShining);
	rxState.counters["coronas"] = f64(Kelvo_Corona_System::s_xHandler.GetNumberOfCoronas());
}
BENCHMARK(BM_AdvancedLights_Frame)->Unit(benchmark::kMicrosecond);

void BM_CompQuat_EncodeDecode(benchmark::State& rxState)
{
	std::vector<Kelvo_Quat> axQuats(1024);
	for (size_t i = 0; i < axQuats.size(); ++i)
	{
		// The angle runs to 1023 * 0.0123, about 12.6 radians or two turns, so the half angle
		// makes a full turn and w takes both signs.
		const f32 fAngle = f32(i) * 0.0123f, fHalf = 0.5f * fAngle;
		Kelvo_Vector_3 xAxis(std::sin(fAngle), 0.5f, std::cos(fAngle * 3.0f));
		// The y part is 0.5 before scaling, so the length is at least 0.5 and the division can't
		// be by zero.
		xAxis = xAxis * (1.0f / std::sqrt(xAxis * xAxis));
		axQuats[i] = Kelvo_Quat(xAxis.x * std::sin(fHalf), xAxis.y * std::sin(fHalf), xAxis.z * std::sin(fHalf), std::cos(fHalf));
	}
	for (auto _ : rxState)
	{
		f32 fSum = 0.0f;
		for (u32 i = 0; i < kuQuats; ++i)
		{
			Kelvo_Quat xBack;
			// The mask wraps the index because the table has 1024 entries, a power of two: i =
			// 1024 reads entry 0 again.
			Kelvo_Comp_Quat_Fast{Kelvo_Comp_Quat_Fast::Pack(axQuats[i & 1023])}.Decode(xBack);
			fSum += xBack.w;
		}
		// Keeps the sum, and with it the decoded values it needs, from being optimised away.
		benchmark::DoNotOptimize(fSum);
	}
	rxState.SetItemsProcessed(rxState.iterations() * kuQuats);
}
BENCHMARK(BM_CompQuat_EncodeDecode)->Unit(benchmark::kMillisecond);

void BM_EffectEntities_PerFrame(benchmark::State& rxState)
{
	Level xLevel;
	Kelvo_PFX_System::Initialise();
	// Registered under the same hash that the effect record carries, before any effect that names
	// it is made.
	Test_AddEffectTemplate(kuTemplate, 1.0f, true);
	Tool_ParticleEffectWriter::Effect xEffect;
	xEffect.m_uTemplateHash = kuTemplate;
	xEffect.m_xVolume.m_iType = 2;
	const std::vector<u8> aucRecord = Tool_ParticleEffectWriter::EffectRecord(xEffect);
	for (u32 i = 0; i < kuEffects; ++i)
	{
		// A new cursor for each effect, so each constructor starts at the record's first byte.
		Kelvo_BE_Cursor xCursor(aucRecord.data(), aucRecord.size());
		Kelvo_Entity_System::NextClientGuid = 300 + i;
		new Kelvo_ClientEntity_PFX_Effect(xCursor);
	}
	Kelvo_Entity_System::Update();
	// Done once outside the loop, so the cost of starting the effects isn't timed.
	Kelvo_Entity_System::Render(Kelvo_Entity_Renderable::s_xRenderableList); // every effect started
	for (auto _ : rxState)
		Kelvo_Entity_System::Render(Kelvo_Entity_Renderable::s_xRenderableList);
	rxState.SetItemsProcessed(rxState.iterations() * kuEffects);
}
BENCHMARK(BM_EffectEntities_PerFrame)->Unit(benchmark::kMicrosecond);
} // namespace

// Supplies main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
