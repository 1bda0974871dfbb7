// A cutscene played by its controller on one core, in microseconds of the thread's processor time a
// frame, over the demo disc's playable level seen by one full-screen camera: 10 hierarchy actors of
// the demo character (each on 3 tracks of 20 points, a minute a track, playing its idle clip looped)
// and 50 events (30 template wrappers, 20 subtitles) in a looping cutscene of three minutes, started by
// a controller whose client half updates and draws it in the in-game render pass. Measured:
// - ControllerUpdate: the client half's update alone, the cutscene's own work a frame (its events,
//   the actors' tracks and their animation timers);
// - ControllerFrame: the client half's update and render, that work and the drawing of its models;
// - ModelsWithoutCutscene: the same 10 models at the same places drawn by an entity of their own
//   (their timers moved on and drawn with the cutscene's flags), no cutscene;
// - ControllerUpdate and ControllerFrame with attachments:1: as the first two with two
//   attachments on each actor's hand (the demo crate's shape and the demo fountain's particle effect),
//   whose own share (placement at the marker, the marker queries, the bones-only render) is their
//   difference from the first two. The goal: under the cost of one more model drawn, per actor.
// The frames (300 of them, each a whole render pass) time only those entities' calls within the
// pass, less the clock's own cost ("clock_cost_us"); "drawn" counts the models drawn a frame,
// "client_render_us" the client half's render alone. The goal: ControllerUpdate under a tenth of
// ModelsWithoutCutscene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "Bench/Bench_GameLevel.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_PFX.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Shape.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Kelvo/Independent/Entity/Cutscene/Kelvo_ClientEntity_CutsceneController.h"
#include "Kelvo/Independent/Entity/Cutscene/Kelvo_ServerEntity_CutsceneController.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Tools/Lib/Tool_CutsceneEntityWriter.h"

namespace
{
using namespace Bench_GameLevel;
typedef Kelvo_Vector_3 V;

constexpr int kiActors = 10, kiTracks = 3, kiPoints = 20, kiWrappers = 30, kiSubtitles = 20;
constexpr f32 kfTrackSeconds = 60.0f, kfSlice = 1.0f / 60.0f;
constexpr u32 kuController = 7300, kuModels = 7301;
const u32 kuRenderFlags = Kelvo_Hierarchy_System::kuRenderFlagUpdateBonesUnseen | Kelvo_Animation::kuRenderFlagNoShadow;

// The thread's processor time, in seconds (other programs' load counts less than on the wall clock).
f64 ThreadSeconds()
{
	timespec xNow;
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &xNow);
	return f64(xNow.tv_sec) + 1e-9 * f64(xNow.tv_nsec);
}

// What a reading of the thread's clock adds to the span it closes: the median of back-to-back
// readings. The clock is a system call (about 1.5 us between two readings on this machine, as much as
// the whole update of a few actors), so every measured span has it taken off.
f64 ClockCost()
{
	std::vector<f64> adSpans(2001);
	for (f64& rdSpan : adSpans)
	{
		const f64 dStart = ThreadSeconds();
		rdSpan = ThreadSeconds() - dStart;
	}
	std::nth_element(adSpans.begin(), adSpans.begin() + 1000, adSpans.end());
	return adSpans[1000];
}
const f64 g_dClockCost = ClockCost();

// The time spent in the entities measured, summed over the iteration's frame, and the client half's
// render time over the run.
f64 g_dMeasured = 0.0, g_dClientRender = 0.0;
struct Measured
{
	explicit Measured(f64* pdAlso = nullptr) : m_pdAlso(pdAlso) {}
	~Measured()
	{
		const f64 d = std::max(0.0, ThreadSeconds() - m_dStart - g_dClockCost);
		g_dMeasured += d;
		if (m_pdAlso)
			*m_pdAlso += d;
	}
	f64* m_pdAlso;
	const f64 m_dStart = ThreadSeconds();
};

// The controller's client half, its update and render measured; the entity system makes it on 99.
class TimedClient : public Kelvo_ClientEntity_CutsceneController
{
public:
	using Kelvo_ClientEntity_CutsceneController::Kelvo_ClientEntity_CutsceneController;
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg) { return new TimedClient(pxMsg->From); }
	void Update() override
	{
		Measured xTime;
		Kelvo_ClientEntity_CutsceneController::Update();
	}
	void Render() override
	{
		Measured xTime(&g_dClientRender);
		Kelvo_ClientEntity_CutsceneController::Render();
	}
};

// The skins drawn, counted on their way to the game's draw: each figure reports its models drawn a frame.
u64 g_uSkinsDrawn = 0;
Kelvo_Hierarchy_System::RenderFunction g_pfnGameSkinDraw = nullptr;
void CountAndDrawSkin(Kelvo_Animation* pxAnimation, u32 uCams, u32 uFlags, const V& xCentre, f32 fRadius)
{
	++g_uSkinsDrawn;
	if (g_pfnGameSkinDraw)
		g_pfnGameSkinDraw(pxAnimation, uCams, uFlags, xCentre, fRadius);
}

void ReportDrawn(benchmark::State& rxState)
{
	rxState.counters["drawn"] = benchmark::Counter(f64(g_uSkinsDrawn) / f64(std::max<benchmark::IterationCount>(rxState.iterations(), 1)));
	g_uSkinsDrawn = 0;
}

// The viewer's eye, 1.6 m over the hall's floor looking along +z, and the ten places in two rows of
// five in front of it, 5 and 7 m out.
const V kxEye(0.0f, -1.6f, -8.0f);
std::vector<V> Places()
{
	std::vector<V> axPlaces;
	for (int a = 0; a < kiActors; ++a)
		axPlaces.push_back(V(1.2f * f32(a % 5 - 2), 0.0f, kxEye.z + (a < 5 ? 5.0f : 7.0f)));
	return axPlaces;
}

// The player whose camera 0 looks at the places, full screen.
class Viewer : public Vand_ClientEntity_Player
{
public:
	Viewer() : Kelvo_ClientEntity_PhysicalObject(2000), Vand_ClientEntity_Actor(2000), Vand_ClientEntity_Player(2000, VAND_CHARACTER_TYPE_TOVIK) { m_uOwnerGUID = 1000; }
	void UpdateCamera() override
	{
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Camera::s_axCameraStorage[0].m_bIsActive = true;
		Kelvo_Camera::SetToDefaults();
		Kelvo_Camera::SetPosition(kxEye);
		Kelvo_Camera::SetOrientation(Kelvo_Euler_3(0.0f, 0.0f, 0.0f));
	}
};

// Track t of an actor: a 0.6 m circle about its place, a point every few seconds.
Kelvo_Cutscene_Track* Track(const V& xPlace, int t)
{
	std::vector<V> axPoints(kiPoints);
	for (int i = 0; i < kiPoints; ++i)
	{
		const f32 f = 6.2831853f * f32(i) / f32(kiPoints - 1);
		axPoints[size_t(i)] = xPlace + V(0.6f * std::cos(f), 0.0f, 0.6f * std::sin(f));
	}
	auto* pxTrack = new Kelvo_Cutscene_Track;
	pxTrack->SetPoints(kiPoints, axPoints.data());
	for (int i = 0; i < kiPoints; ++i)
		pxTrack->PointArrivalTimes[size_t(i)] = kfTrackSeconds * (f32(t) + f32(i) / f32(kiPoints));
	pxTrack->m_uTrackFlags = t == 1 ? KELVO_TRACK_FLAG_CONSTANT_SPEED : 0;
	pxTrack->CalculateLengths();
	return pxTrack;
}

// The same models without a cutscene: their timers moved on and drawn each render pass.
class Models : public Kelvo_Entity_Renderable
{
public:
	explicit Models(const std::vector<V>& axPlaces) : Kelvo_Entity_Renderable(kuModels)
	{
		// Drawn where the controllers' client halves are.
		Classification = Kelvo_ClientEntity_CutsceneController::CLASSIFICATION;
		for (const V& rxPlace : axPlaces)
		{
			auto pxModel = std::make_unique<Kelvo_Animation>("demo_walker");
			pxModel->TimersUpdatedBeforeRender = true;
			pxModel->m_xPrimaryWrapper.StartAnim2(Kelvo_GetHashID("demo_walker_idle"), 0x1, 0.0f, 0.0f);
			m_axModels.push_back(std::move(pxModel));
			m_axPlaces.push_back(rxPlace);
		}
		m_xOri.Identity();
	}
	void Render() override
	{
		Measured xTime;
		for (size_t i = 0; i < m_axModels.size(); ++i)
		{
			m_axModels[i]->UpdateTimers(kfSlice, false);
			m_axModels[i]->Render(m_axPlaces[i], m_xOri, kuRenderFlags);
		}
	}

private:
	std::vector<std::unique_ptr<Kelvo_Animation>> m_axModels;
	std::vector<V> m_axPlaces;
	Kelvo_Matrix_3x3 m_xOri;
};

// The engine and game brought up once, the demo disc's playable level loaded with its textures (its
// character among its chunks) and the viewer made.
void Level()
{
	static bool s_bStarted = false;
	if (s_bStarted)
		return;
	s_bStarted = true;
	StartUp();
	Kelvo_Network::Initialise(false, true, Vand_Server::MessageHandler, Vand_Client::MessageHandler, 2, 2, 1, nullptr);
	Vand_Settings::s_uNumberOfLocalPlayers = 1;
	Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup("envs\\Demo.wii", 3);
	Kelvo_Texture_Management::LoadTextures();
	new Viewer;
	g_pfnGameSkinDraw = Kelvo_Hierarchy_System::s_pfnSkinRenderFunction;
	Kelvo_Hierarchy_System::s_pfnSkinRenderFunction = CountAndDrawSkin;
	Kelvo_Timers::s_fGameTime = kfSlice;
}

// The crate's shape and the fountain's effect at the actor's hand.
void HangAttachments(Kelvo_ClientCutscene_Actor_Hierarchy* pxActor)
{
	auto* pxShape = new Kelvo_Cutscene_Attachment_Shape(pxActor);
	pxShape->m_xShapeInstance.m_uShapeHashID = Kelvo_GetHashID("demo_crate");
	auto* pxEffect = new Kelvo_Cutscene_Attachment_PFX(pxActor);
	pxEffect->m_uEffectTemplateHash = Kelvo_GetHashID("demo_fountain");
	pxActor->m_iNumberOfAttachments = 2;
	pxActor->m_ppxAttachments = new Kelvo_Cutscene_Attachment*[2]{pxShape, pxEffect};
	for (int i = 0; i < 2; ++i)
		pxActor->m_ppxAttachments[i]->m_xMarkerName = "hand";
}

// The cutscene stored and started by its controller; the client half its start made.
Kelvo_ClientEntity_CutsceneController* StartCutscene(benchmark::State& rxState, bool bAttachments = false)
{
	Level();
	Kelvo_Cutscene* pxCutscene = Kelvo_Cutscene::AllocateCutscene(0, "bench_walkabout");
	pxCutscene->m_iCutsceneFlags = KELVO_CUTSCENE_FLAG_LOOP;
	pxCutscene->CutsceneEndTime = kfTrackSeconds * f32(kiTracks);
	pxCutscene->SkinNames.List[0] = "demo_walker";
	pxCutscene->AnimationNames.List[0] = "demo_walker_idle";
	const std::vector<V> axPlaces = Places();
	for (int a = 0; a < kiActors; ++a)
	{
		auto* pxActor = new Kelvo_ClientCutscene_Actor_Hierarchy(pxCutscene);
		pxActor->SkinID = 0;
		pxActor->AnimID = 0;
		pxActor->m_iAnimationFlags = 0x1;
		auto** ppxTracks = new Kelvo_Cutscene_Track*[kiTracks];
		for (int t = 0; t < kiTracks; ++t)
			ppxTracks[t] = Track(axPlaces[size_t(a)], t);
		pxActor->SetTracks(kiTracks, ppxTracks);
		if (bAttachments)
			HangAttachments(pxActor);
		pxCutscene->AddActor(pxActor);
	}
	for (int e = 0; e < kiWrappers + kiSubtitles; ++e)
	{
		Kelvo_Cutscene_Event* pxEvent = Kelvo_Cutscene_Event::AllocateEvent(
			e < kiWrappers ? Kelvo_Cutscene_Event::TYPE_TEMPLATE_WRAPPER : Kelvo_Cutscene_Event::TYPE_SUBTITLE, pxCutscene);
		pxEvent->m_fTriggerTime = pxCutscene->CutsceneEndTime * f32(e) / f32(kiWrappers + kiSubtitles);
		pxEvent->m_iEnableID = e % 3;
		pxCutscene->AddEvent(pxEvent);
	}
	Kelvo_Cutscene_System::s_xHandler.AddCutscene(pxCutscene);

	Tool_CutsceneEntityWriter::Controller xRecord;
	xRecord.m_szName = "bench_walkabout";
	const std::vector<u8> aucRecord = Tool_CutsceneEntityWriter::ControllerRecord(xRecord);
	Kelvo_BE_Cursor xCursor(aucRecord.data(), aucRecord.size());
	auto* pxServer = new Kelvo_ServerEntity_CutsceneController(kuController, xCursor);
	Kelvo_Message* pxStart = Kelvo_Network::CreateMessage(Kelvo_ServerEntity_CutsceneController::MSG_START, 0, 0, nullptr);
	const auto pfnCreator =
		Kelvo_Entity_System::s_xClientCreatorsByMessage.Set(Kelvo_ServerEntity_CutsceneController::MSG_ACTIVATE, TimedClient::Create);
	pxServer->HandleMessage(pxStart);
	Kelvo_Entity_System::s_xClientCreatorsByMessage.Set(Kelvo_ServerEntity_CutsceneController::MSG_ACTIVATE, pfnCreator);
	Kelvo_Network::DestroyMessage(pxStart);
	auto* pxClient = dynamic_cast<Kelvo_ClientEntity_CutsceneController*>(Kelvo_Entity_Client::s_xList.Find(kuController));
	if (!pxClient || !pxCutscene->Playing)
		rxState.SkipWithError("the controller did not start its cutscene");
	return pxClient;
}

void StopCutscene(Kelvo_ClientEntity_CutsceneController* pxClient)
{
	if (Kelvo_Cutscene* pxCutscene = Kelvo_Cutscene_System::s_xHandler.GetCutsceneByHash(Kelvo_GetHashID("bench_walkabout")))
		if (pxCutscene->Playing)
			pxCutscene->Finish();
	delete pxClient;
	delete Kelvo_Entity_Server::s_xList.Find(kuController);
	Kelvo_Cutscene_System::Reset();
}

// The client half's update alone: the cutscene's own work a frame.
void BM_Cutscene_ControllerUpdate(benchmark::State& rxState)
{
	Kelvo_ClientEntity_CutsceneController* pxClient = StartCutscene(rxState, rxState.range(0) != 0);
	for (auto _ : rxState)
	{
		++Kelvo_Timers::s_uFrameNumber;
		g_dMeasured = 0.0;
		pxClient->Update();
		rxState.SetIterationTime(g_dMeasured);
	}
	rxState.counters["clock_cost_us"] = 1e6 * g_dClockCost;
	StopCutscene(pxClient);
}
BENCHMARK(BM_Cutscene_ControllerUpdate)->ArgName("attachments")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Frames of the in-game render pass; each iteration's time is what the entities measured took.
template <class Frame> void Frames(benchmark::State& rxState, Frame&& fnFrame)
{
	g_uSkinsDrawn = 0;
	g_dClientRender = 0.0;
	for (auto _ : rxState)
	{
		g_dMeasured = 0.0;
		fnFrame();
		Vand_Game_Core::Render();
		EndOfPass();
		rxState.SetIterationTime(g_dMeasured);
	}
	ReportDrawn(rxState);
	rxState.counters["client_render_us"] = 1e6 * g_dClientRender / f64(std::max<benchmark::IterationCount>(rxState.iterations(), 1));
}

// The client half's update and render (which draws the cutscene's models) in a frame.
void BM_Cutscene_ControllerFrame(benchmark::State& rxState)
{
	Kelvo_ClientEntity_CutsceneController* pxClient = StartCutscene(rxState, rxState.range(0) != 0);
	Frames(rxState, [pxClient] { pxClient->Update(); });
	StopCutscene(pxClient);
}
BENCHMARK(BM_Cutscene_ControllerFrame)->ArgName("attachments")->Arg(0)->Arg(1)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// The same models' timers and draws in a frame, without a cutscene.
void BM_Cutscene_ModelsWithoutCutscene(benchmark::State& rxState)
{
	Level();
	auto pxModels = std::make_unique<Models>(Places());
	Frames(rxState, [] {});
}
BENCHMARK(BM_Cutscene_ModelsWithoutCutscene)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
