// Full-screen movies: PlayFMV's own frame loop of decoding, drawing and input until the movie ends or
// is skipped, and the record of the paths asked for. Each pass of the loop ends as a main-loop frame
// does on this host (Host_TimeEndOfFrame): time moves on a frame, the frame is shown and its sound
// taken, and the pass counts as a frame for the input script and the frame options.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Host/Bink/binktextures.h"
#include "Host/GX/GX.h"
#include "Host/OS/Host_Time.h"
#include "Host/OS/OS.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Sound/Kelvo_Music_System.h"
#include "Kelvo/Wii/Bink/Kelvo_Wii_Bink.h"
#include "Kelvo/Wii/FileAccess/Kelvo_PlatformFileAccessUtils.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

namespace
{
constexpr u32 kuPathBytes = 128; // "FMV/" + name + ".bik" and its end
constexpr u32 kuOpenFlags = BINK_OPEN_SOUND_TRACK | BINK_OPEN_NO_FRAME_BUFFERS;
constexpr u32 kuReopenFlags = BINK_OPEN_SOUND_TRACK;
constexpr s32 kiQuietestVolume = 100;
constexpr u32 kuSkipKey = 0;

std::vector<std::string> s_axMoviesAsked;

void SetEffectsVolume(HBINK pxBink)
{
	const f32 fEffects = Kelvo_Sound_System::GetSoundGroupVolume(SoundGroup_SoundFX);
	BinkSetVolume(pxBink, 0, std::max(s32(std::lround(32768.0f * fEffects)), kiQuietestVolume));
}

// Two frames of the black overlay quad, so that both frame buffers show black.
void DrawTwoBlackFrames()
{
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	rxQuad.SetRectXY(0.0f, 0.0f, 640.0f, 528.0f);
	rxQuad.Colour = 0;
	rxQuad.TextureIndex = -1;
	rxQuad.TranslucencyMode = KELVO_TRANSLUCENCY_OFF;
	for (int i = 0; i < 2; ++i)
	{
		Kelvo_Render::BeginFrame();
		rxQuad.Render(true);
		Kelvo_Render::EndFrame();
	}
}

// Decodes, draws and shows the due frame: false once it was the last.
bool ShowFrame(HBINK pxBink, BINKTEXTURESET& rxSet)
{
	Wait_for_Bink_textures(&rxSet);
	BinkDoFrame(pxBink);
	while (BinkShouldSkip(pxBink))
	{
		BinkNextFrame(pxBink);
		BinkDoFrame(pxBink);
	}
	Sync_Bink_textures(&rxSet);
	const GXRenderModeObj& rxMode = Kelvo_GX::s_xRenderModeObj;
	Kelvo_GX::BeginFrame();
	Draw_Bink_textures(&rxSet, rxMode.fbWidth, rxMode.efbHeight, f32((s32(rxMode.fbWidth) - s32(pxBink->Width)) / 2),
					   f32((s32(rxMode.efbHeight) - s32(pxBink->Height)) / 2), 1.0f, 1.0f, 1.0f);
	Kelvo_GX::EndFrame();
	if (pxBink->FrameNum == pxBink->Frames)
		return false;
	BinkNextFrame(pxBink);
	return true;
}

// The loop: frames as they fall due, the last held until its sound has played (the sound runs a
// frame's time past the moment the last picture falls due), the skip on the first remote's input 0,
// the disc check.
void RunLoop(HBINK& rpxBink, BINKTEXTURESET& rxSet, const char* szPath, u32 uTrackNo)
{
	bool bLastShown = false;
	OSTime iLastShownAt = 0;
	for (;;)
	{
		if (!bLastShown && !BinkWait(rpxBink) && !ShowFrame(rpxBink, rxSet))
		{
			bLastShown = true;
			iLastShownAt = OSGetTime();
		}
		if (bLastShown && Kelvo_Wii_Bink::SoundPlayedOut(rpxBink, iLastShownAt))
			return;
		Kelvo_Input::Update();
		if (Kelvo_Input::IsDebouncedKeyPressed(0, kuSkipKey))
			return;
		if (Kelvo_PlatformFileAccessUtils::CheckDiscStatus(rpxBink))
		{
			BinkClose(rpxBink);
			BinkSetSoundTrack(1, &uTrackNo);
			rpxBink = BinkOpen(szPath, kuReopenFlags);
			if (!rpxBink)
				return;
			SetEffectsVolume(rpxBink);
			bLastShown = false;
		}
		Host_TimeEndOfFrame();
	}
}
} // namespace

s32 Kelvo_Wii_Bink::PlayFMV(const char* szName, u32 uTrackNo)
{
	if (!s_bInitialised)
		Initialise();
	const std::string xAsked = std::string("FMV/") + (szName ? szName : "") + ".bik";
	s_axMoviesAsked.push_back(xAsked);
	if (xAsked.size() >= kuPathBytes)
	{
		OSReport("Kelvo_Wii_Bink: the movie name %s is too long\n", szName);
		return -1;
	}
	char szPath[kuPathBytes];
	std::snprintf(szPath, sizeof(szPath), "%s", xAsked.c_str());
	Kelvo_Music_System::Pause(true);
	const bool bScreenClear = Kelvo_Render::s_bEnableScreenClear;
	Kelvo_Render::s_bEnableScreenClear = true;
	DrawTwoBlackFrames();
	const GXDrawSyncCallback pfnDrawSync = GXSetDrawSyncCallback(nullptr);
	BinkSetSoundTrack(1, &uTrackNo);
	const int iFile = Kelvo_FileAccess::Open(szPath);
	Kelvo_PlatformFileAccessUtils::CheckDiscStatus(nullptr);
	Kelvo_FileAccess::Close(iFile);
	HBINK pxBink = BinkOpen(szPath, kuOpenFlags);
	if (!pxBink)
	{
		Kelvo_LogLoadFault(szPath, 0, "movie not opened: %s", BinkGetError());
		Kelvo_Render::s_bEnableScreenClear = bScreenClear;
		Kelvo_Music_System::Unpause(true);
		GXSetDrawSyncCallback(pfnDrawSync);
		return -1;
	}
	SetEffectsVolume(pxBink);
	BINKTEXTURESET xSet{};
	BinkGetFrameBuffersInfo(pxBink, &xSet.bink_buffers);
	if (Create_Bink_textures(&xSet))
	{
		BinkRegisterFrameBuffers(pxBink, &xSet.bink_buffers);
		RunLoop(pxBink, xSet, szPath, uTrackNo);
		Free_Bink_textures(&xSet);
	}
	BinkClose(pxBink);
	Kelvo_Render::s_bEnableScreenClear = bScreenClear;
	Kelvo_Music_System::Unpause(true);
	GXSetDrawSyncCallback(pfnDrawSync);
	Kelvo_GX::InitVertexFormats();
	return 0;
}

u32 Kelvo_Wii_Bink::GetNumberOfMoviesAsked() { return u32(s_axMoviesAsked.size()); }

const char* Kelvo_Wii_Bink::GetMovieAsked(u32 uIndex)
{
	return uIndex < s_axMoviesAsked.size() ? s_axMoviesAsked[uIndex].c_str() : nullptr;
}

void Kelvo_Wii_Bink::ForgetMoviesAsked() { s_axMoviesAsked.clear(); }
