// Text printing on one core: 1 KB of text wrapped into a rectangle of the screen in font 0 of the demo
// disc (DejaVu Sans Mono at the development front end's scale, about 1,000 glyph quads), drawn in a
// frame, laid out only (measuring, no quads), and split into its lines. The font is made into a disc
// in a temporary folder of the benchmark's own, removed when it ends.
#include <benchmark/benchmark.h>

#include <string>

#include "Bench/Bench_MonoFont.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"

namespace
{
constexpr f32 kfScale = 0.0008f * 640.0f;
const Kelvo_Bounding_Rectangle kxRect{32.0f, 24.0f, 608.0f, 456.0f};

struct BenchFont
{
	BenchFont() : m_xDisc("vandrels-bench-font")
	{
		m_bMade = Bench_LoadMonoFont(m_xDisc);
		// About 1 KB of prose: sentences of ordinary words, punctuation and a few long ones.
		const std::u16string xSentence = u"The quick brown fox jumps over the lazy dog, twice; extraordinarily, "
										 u"nobody noticed. ";
		while (m_xText.size() + xSentence.size() <= 1024)
			m_xText += xSentence;
	}
	~BenchFont() { Kelvo_Font_System::Shutdown(); }

	Bench_RenderDisc m_xDisc;
	std::u16string m_xText;
	bool m_bMade = false;
};

BenchFont& Font()
{
	static BenchFont s_xFont;
	return s_xFont;
}

void Frame(const std::u16string& xText, u32 uFormat)
{
	Kelvo_Render::BeginFrame();
	if (!xText.empty())
		Kelvo_Font_System::PrintLongString(xText.c_str(), &kxRect, 0.0f, 0.0f, 1.0f, kfScale, 0xFFFFFFFF, uFormat);
	Kelvo_Render::EndFrame();
	Kelvo_Timers::HandlePrimaryTimer();
	Host_TimeEndOfFrame();
}

// A whole frame with the text drawn (argument 1), or the frame alone (argument 0).
void BM_Font_FrameWith1KBOfWrappedText(benchmark::State& rxState)
{
	const BenchFont& rxFont = Font();
	if (!rxFont.m_bMade || !Kelvo_Font_System::s_bAnyFontHasLoaded)
	{
		rxState.SkipWithError("the font could not be made");
		return;
	}
	const std::u16string xText = rxState.range(0) ? rxFont.m_xText : std::u16string();
	for (auto _ : rxState)
		Frame(xText, KELVO_FONT_WRAP | KELVO_FONT_IN_RECT);
	rxState.counters["chars"] = double(xText.size());
}
BENCHMARK(BM_Font_FrameWith1KBOfWrappedText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The printer's own work: splitting, placing and justifying every glyph, with nothing drawn.
void BM_Font_Layout1KBOfWrappedText(benchmark::State& rxState)
{
	const BenchFont& rxFont = Font();
	for (auto _ : rxState)
		benchmark::DoNotOptimize(Kelvo_Font_System::PrintLongString(
			rxFont.m_xText.c_str(), &kxRect, 0.0f, 0.0f, 1.0f, kfScale, 0xFFFFFFFF,
			KELVO_FONT_WRAP | KELVO_FONT_IN_RECT | KELVO_FONT_JUSTIFY | KELVO_FONT_MEASURE_ONLY));
}
BENCHMARK(BM_Font_Layout1KBOfWrappedText)->Unit(benchmark::kMicrosecond);

// The lines of the text at the rectangle's width.
void BM_Font_SplitPoints1KB(benchmark::State& rxState)
{
	const BenchFont& rxFont = Font();
	u32 uLines = 0;
	for (auto _ : rxState)
	{
		uLines = 0;
		for (const char16_t* pwc = rxFont.m_xText.c_str(); *pwc;
			 pwc = Kelvo_Font_System::FindSplitPoint_Unscaled(pwc, kxRect.MaxX - kxRect.MinX, kfScale, nullptr, nullptr, nullptr))
			++uLines;
		benchmark::DoNotOptimize(uLines);
	}
	rxState.counters["lines"] = uLines;
}
BENCHMARK(BM_Font_SplitPoints1KB)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
