// Dialogue on one core: the dialogue system's frame update with both playbacks running nested events
// (the first five deep, holding five controllers down to its line, the second three deep from the
// third level, holding the pool's other three), and a frame that draws a two-page subtitle in font 0
// against the bare frame. The sound and font data are written to a temporary folder of the
// benchmark's own, removed when it ends.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Bench/Bench_MonoFont.h"
#include "Bench/Bench_TempDisc.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Controller.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Line.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_DialogueChunkWriter.h"
#include "Tools/Lib/Tool_SoundSampleWriter.h"

namespace
{
typedef Tool_DialogueChunkWriter W;

void BM_DialogueUpdateTwoPlaybacksNestedFiveDeep(benchmark::State& rxState)
{
	Bench_TempDisc xDisc("Sound_Dialogue");
	Tool_SoundSampleWriter::Tone xTone;
	xTone.m_fSeconds = 0.5f;
	xTone.m_bLooping = true;
	Tool_ChunkWriter xBank;
	Tool_SoundSampleWriter::WriteSample(xBank, 300, "voice", Tool_SoundSampleWriter::ToneEntry(xTone));
	W::Template xTemplate;
	xTemplate.m_xName = "voice";
	W::WriteTemplate(xBank, xTemplate);
	W::Line xLine;
	xLine.m_xName = "deep", xLine.m_uSoundHash = Kelvo_GetHashID("voice"), xLine.m_uTemplateHash = Kelvo_GetHashID("voice");
	xLine.m_xText = u"Deep down\nit goes on";
	W::WriteLine(xBank, xLine);
	std::string xInner = "deep";
	for (int i = 5; i >= 1; --i)
	{
		W::Event x;
		x.m_xName = "n" + std::to_string(i), x.m_iPlaybackType = 0;
		x.m_axItems = {{Kelvo_GetHashID(xInner.c_str()), i == 5 ? 0 : 1, 0.0f, 0, 0, 0, ""}};
		W::WriteEvent(xBank, x);
		xInner = x.m_xName;
	}
	std::filesystem::create_directories(xDisc.m_xRoot + "/Sounds");
	Tool_WriteFile(xDisc.m_xRoot + "/Sounds/GmSnd.klvBE", xBank.Terminator().Data());
	Kelvo_Sound_System::Initialise();
	// The pool holds eight controllers: the second playback, started three levels down, takes the rest.
	s32 aiHandles[2] = {-1, -1};
	Kelvo_Dialogue_System::PlayEvent(Kelvo_Dialogue_System::FindEvent(Kelvo_GetHashID("n1")), 999, &aiHandles[0]);
	Kelvo_Dialogue_System::PlayEvent(Kelvo_Dialogue_System::FindEvent(Kelvo_GetHashID("n3")), 999, &aiHandles[1]);
	Kelvo_Timers::s_fFrameTime = Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
	for (auto _ : rxState)
		Kelvo_Dialogue_System::Update();
	rxState.counters["controllers"] = Kelvo_Dialogue_Controller::GetNumInUse();
	rxState.counters["playing"] = Kelvo_Dialogue_System::IsPlaying(aiHandles[0]) + Kelvo_Dialogue_System::IsPlaying(aiHandles[1]);
	for (s32& ri : aiHandles)
		Kelvo_Dialogue_System::Stop(ri);
	Kelvo_Sound_System::Shutdown();
}
BENCHMARK(BM_DialogueUpdateTwoPlaybacksNestedFiveDeep)->Unit(benchmark::kMicrosecond);

// A whole frame with the subtitle's current page drawn (argument 1), or the frame alone (argument 0).
// The subtitle's timer is held at its first page.
void BM_DialogueFrameWithSubtitle(benchmark::State& rxState)
{
	Bench_RenderDisc xDisc("vandrels-bench-dialogue");
	if (!Bench_LoadMonoFont(xDisc) || !Kelvo_Font_System::s_bAnyFontHasLoaded)
	{
		rxState.SkipWithError("the font could not be made");
		return;
	}
	Kelvo_Dialogue_Line* pxLine = new Kelvo_Dialogue_Line("bench_subtitle");
	const std::u16string xText = u"Mind the ramp, it is steep and wet today!\nAnd the hall beyond it is dark.";
	char16_t* wszText = new char16_t[xText.size() + 1];
	std::copy(xText.begin(), xText.end(), wszText);
	wszText[xText.size()] = 0;
	pxLine->SetText(wszText);
	Kelvo_Timers::s_fGameTime = 0.0f;
	for (auto _ : rxState)
	{
		if (rxState.range(0))
			Kelvo_Dialogue_System::SetCurrentDialogueLine(pxLine, 999, 3.0f);
		Kelvo_Render::BeginFrame();
		Kelvo_Dialogue_System::RenderSubtitles();
		Kelvo_Render::EndFrame();
		Host_TimeEndOfFrame();
	}
	Kelvo_Dialogue_System::RemoveCurrentDialogueLine(pxLine);
	delete pxLine;
	Kelvo_Font_System::Shutdown();
}
BENCHMARK(BM_DialogueFrameWithSubtitle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
