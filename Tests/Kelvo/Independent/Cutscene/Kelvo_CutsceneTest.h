#pragma once
// Cutscenes built in code: tracks from points and arrival times, cutscenes stored in the system (whose
// reset at the end of each test deletes them), a recording event, time-scale events, and the shared
// flags put back after each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_CameraTarget.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_TimeScale.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

// What happened, in order: "I" initialise, "F" finish, "T@t" trigger at the cutscene's time t.
inline std::vector<std::string> g_axCutsceneTestLog;

class Kelvo_CutsceneTest_Event : public Kelvo_Cutscene_Event
{
public:
	Kelvo_CutsceneTest_Event(int iType, float fTime, u32 uFlags = 0) : Kelvo_Cutscene_Event(nullptr, iType)
	{
		m_fTriggerTime = fTime;
		m_uEventFlags = uFlags;
	}
	void Initialise() override
	{
		g_axCutsceneTestLog.push_back("I");
		Kelvo_Cutscene_Event::Initialise();
	}
	void Finish() override { g_axCutsceneTestLog.push_back("F"); }
	void Trigger(Kelvo_Cutscene* pxCutscene) override
	{
		char szText[32];
		std::snprintf(szText, sizeof(szText), "T@%g", double(pxCutscene->Timer));
		g_axCutsceneTestLog.push_back(szText);
		Kelvo_Cutscene_Event::Trigger(pxCutscene);
	}
};

inline Kelvo_Cutscene_Event_TimeScale* Kelvo_CutsceneTest_TimeScale(float fTime, float fScale)
{
	auto* pxEvent = new Kelvo_Cutscene_Event_TimeScale(nullptr);
	pxEvent->m_fTriggerTime = fTime;
	pxEvent->m_fTimeScale = fScale;
	return pxEvent;
}

// A track through the points, arriving at the given times.
inline Kelvo_Cutscene_Track* Kelvo_CutsceneTest_MakeTrack(std::initializer_list<Kelvo_Vector_3> axPoints,
														  std::initializer_list<float> afTimes, u32 uFlags = 0)
{
	std::vector<Kelvo_Vector_3> axCopy(axPoints);
	auto* pxTrack = new Kelvo_Cutscene_Track;
	pxTrack->SetPoints(int(axCopy.size()), axCopy.data());
	int i = 0;
	for (float t : afTimes)
		pxTrack->PointArrivalTimes[i++] = t;
	pxTrack->m_uTrackFlags = uFlags;
	pxTrack->CalculateLengths();
	return pxTrack;
}
// The actor's tracks, which it owns from now on.
inline void Kelvo_CutsceneTest_GiveTracks(Kelvo_Cutscene_Actor& rxActor, std::initializer_list<Kelvo_Cutscene_Track*> apxTracks)
{
	auto** ppxTracks = new Kelvo_Cutscene_Track*[apxTracks.size()];
	int i = 0;
	for (Kelvo_Cutscene_Track* pxTrack : apxTracks)
		ppxTracks[i++] = pxTrack;
	rxActor.SetTracks(int(apxTracks.size()), ppxTracks);
}

class Kelvo_CutsceneTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		g_axCutsceneTestLog.clear();
		Kelvo_Camera::SetCameraIndex(0);
	}
	void TearDown() override
	{
		Kelvo_Cutscene_System::Reset();
		Kelvo_Render::s_bCutsceneHasCameraControl = false;
		Kelvo_ClientCutscene_Actor_Camera::Disable = false;
		Kelvo_Cutscene_System::s_bPlayingSoundTrack = false;
		Kelvo_Camera::SetCameraIndex(0);
	}

	static Kelvo_Cutscene_Track* MakeTrack(std::initializer_list<Kelvo_Vector_3> axPoints, std::initializer_list<float> afTimes,
										   u32 uFlags = 0)
	{
		return Kelvo_CutsceneTest_MakeTrack(axPoints, afTimes, uFlags);
	}
	static void GiveTracks(Kelvo_Cutscene_Actor& rxActor, std::initializer_list<Kelvo_Cutscene_Track*> apxTracks)
	{
		Kelvo_CutsceneTest_GiveTracks(rxActor, apxTracks);
	}
	// A stored cutscene (no flags unless given), which the system's reset deletes.
	static Kelvo_Cutscene* NewCutscene(const char* szName, int iFlags = 0)
	{
		auto* pxCutscene = Kelvo_Cutscene::AllocateCutscene(0, szName);
		pxCutscene->m_iCutsceneFlags = iFlags;
		EXPECT_TRUE(Kelvo_Cutscene_System::s_xHandler.AddCutscene(pxCutscene));
		return pxCutscene;
	}
	template <class T> static T* Add(Kelvo_Cutscene* pxCutscene, const char* szName)
	{
		auto* pxActor = new T(pxCutscene);
		pxActor->ActorName = szName;
		pxCutscene->AddActor(pxActor);
		return pxActor;
	}
	// A cutscene with one camera on a 10 s straight track along +x.
	static Kelvo_Cutscene* CameraCutscene(const char* szName, int iFlags)
	{
		Kelvo_Cutscene* pxCutscene = NewCutscene(szName, iFlags);
		auto* pxCamera = Add<Kelvo_ClientCutscene_Actor_Camera>(pxCutscene, "cam");
		GiveTracks(*pxCamera, {MakeTrack({Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(10, 0, 0)}, {0.0f, 10.0f})});
		return pxCutscene;
	}
	static void SettleSets() { Kelvo_Cutscene_System::Update(); }
	static bool IsCurrent(const Kelvo_Cutscene* pxCutscene)
	{
		bool bFound = false;
		Kelvo_Cutscene_System::s_xHandler.m_xCurrentCutscenes.Traverse(
			[&](u32, Kelvo_Cutscene** ppx) { bFound = bFound || *ppx == pxCutscene; });
		return bFound;
	}

};
