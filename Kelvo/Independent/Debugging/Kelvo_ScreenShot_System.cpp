/*
 * Keeps the screenshot's magnification and anti-aliasing settings and turns them into sub-pixel
 * sample offsets. Each console command answers a help request first, then prints the current value
 * if no parameter was given, then checks ranges, and only after that changes a setting,
 * regenerates the pattern and reports it. The pattern is built from the distance and the width,
 * while a table remembers one distance per magnification. Until a command builds or prints the
 * pattern, it is empty.
 */
#include "Kelvo/Independent/Debugging/Kelvo_ScreenShot_System.h"

#include "Kelvo/Independent/Core/Kelvo_Ranrot.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"

u32 Kelvo_ScreenShot_System::g_uMagnify = 2;
f32 Kelvo_ScreenShot_System::g_fMinDistBetweenSamples = 0.35f;
f32 Kelvo_ScreenShot_System::g_fSampledPixelWidth = 1.0f;
// Entry n - 1 belongs to magnification n, so the starting magnification of 2 reads 0.35, which
// matches the starting distance.
f32 Kelvo_ScreenShot_System::g_afMinSamplingDist[MAX_MAGNIFY] = {0.35f, 0.35f, 0.35f, 0.25f, 0.23f, 0.21f,
																  0.19f, 0.17f, 0.15f, 0.13f, 0.12f, 0.11f,
																  0.11f, 0.10f, 0.10f, 0.10f};
Kelvo_Vector_2 Kelvo_ScreenShot_System::g_axSubPixelOffsets[MAX_SUB_PIXEL_OFFSETS];
u32 Kelvo_ScreenShot_System::g_uNumSubPixelOffsets = 0;
bool Kelvo_ScreenShot_System::s_bTakeScreenShot = false;
bool Kelvo_ScreenShot_System::s_bTakingHiResScreenshot = false;
bool Kelvo_ScreenShot_System::s_bWaitingForHiResShotInput = false;

namespace
{
constexpr s32 SEED_HIGH = static_cast<s32>(0xF1C4C68Fu);
constexpr s32 SEED_LOW = 0x0E3B3970;
// Candidates rejected in a row before the pattern counts as full.
constexpr u32 MAX_FAILURES = 100;
constexpr f32 MIN_DIST = 0.01f, MAX_DIST = 1.0f;
constexpr f32 MIN_WIDTH = 1.0f, MAX_WIDTH = 2.0f;

Kelvo_Ranrot s_xRanrot;

const char* const KEY_LINE = "To take a hi-res screen shot, press CTRL + SCROLL LOCK on the USB keyboard.";

// Both ends are included, and a NaN fails the comparisons, so it counts as out of range.
bool InRange(f32 f, f32 fMin, f32 fMax) { return f >= fMin && f <= fMax; }

f32 Coordinate(u32 uDraw, f32 fWidth)
{
	// Dropping the lowest bit leaves 0 to 2^31 - 1, and dividing by 2^31 spreads that over the
	// width, centred on 0. With a width of 1, a draw of 0x80000000 becomes 0x40000000, which is
	// half of 2^31, so the coordinate is -0.5 + 0.5 = 0.
	return -fWidth / 2.0f + fWidth * static_cast<f32>(uDraw >> 1) / 2147483648.0f;
}

// Comparing squared distances avoids a square root. A candidate at exactly the minimum distance
// passes, and so does the first candidate, which has nothing to be compared with.
bool FarFromAll(const Kelvo_Vector_2& rxCandidate, f32 fMinDistSq)
{
	for (u32 i = 0; i < Kelvo_ScreenShot_System::g_uNumSubPixelOffsets; ++i)
	{
		const Kelvo_Vector_2 xDelta = rxCandidate - Kelvo_ScreenShot_System::g_axSubPixelOffsets[i];
		if (xDelta.x * xDelta.x + xDelta.y * xDelta.y < fMinDistSq)
			return false;
	}
	return true;
}

void EnsureSamples()
{
	// A count of 0 can only mean that no pattern has been built, since a built one holds at least
	// its first candidate.
	if (Kelvo_ScreenShot_System::g_uNumSubPixelOffsets == 0)
		Kelvo_ScreenShot_System::GeneratePoissonDiscSamples();
}

void RememberDistForMagnification()
{
	const u32 uMagnify = Kelvo_ScreenShot_System::g_uMagnify;
	// The magnification is a public static, so it is checked before it becomes an index: 1 maps to
	// entry 0 and 16 to entry 15.
	if (uMagnify >= 1 && uMagnify <= Kelvo_ScreenShot_System::MAX_MAGNIFY)
		Kelvo_ScreenShot_System::g_afMinSamplingDist[uMagnify - 1] = Kelvo_ScreenShot_System::g_fMinDistBetweenSamples;
}

void PrintMagnification()
{
	Kelvo_IntVector_2 xSize(0, 0); // stays 0x0 where the platform knows no size
	Kelvo_ScreenShot_System::Platform_GetScreenDimensions(nullptr, &xSize, nullptr);
	// This must come before the Printf, which reports the sample count as the anti-aliasing
	// factor.
	EnsureSamples();
	const u32 uMagnify = Kelvo_ScreenShot_System::g_uMagnify;
	Kelvo_CommandConsole::Printf("Current magnification is x%u (%ux%u). %uX anti-aliasing", uMagnify,
								 static_cast<u32>(xSize.iX) * uMagnify, static_cast<u32>(xSize.iY) * uMagnify,
								 Kelvo_ScreenShot_System::g_uNumSubPixelOffsets);
}

void PrintDist()
{
	EnsureSamples();
	Kelvo_CommandConsole::Printf("Current dist is %.3f (%u samples) (magnification is x%u)",
								 Kelvo_ScreenShot_System::g_fMinDistBetweenSamples,
								 Kelvo_ScreenShot_System::g_uNumSubPixelOffsets, Kelvo_ScreenShot_System::g_uMagnify);
}

void PrintWidth() { Kelvo_CommandConsole::Printf("Current width is %.2f.", Kelvo_ScreenShot_System::g_fSampledPixelWidth); }
} // namespace

void Kelvo_ScreenShot_System::AddConsoleCommands()
{
	Kelvo_CommandConsole::AddCmd(u"SShotMag", ConsoleCmd_SShotMag, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
	Kelvo_CommandConsole::AddCmd(u"SShotAADist", ConsoleCmd_SShotAADist, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
	Kelvo_CommandConsole::AddCmd(u"SShotAAWidth", ConsoleCmd_SShotAAWidth, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN,
								 0);
}

// Dart throwing: a candidate closer than the minimum distance to an accepted sample is rejected; 100
// rejections in a row, or 128 samples, end the pattern.
void Kelvo_ScreenShot_System::GeneratePoissonDiscSamples()
{
	s_xRanrot = Kelvo_Ranrot{SEED_HIGH, SEED_LOW};
	const f32 fWidth = g_fSampledPixelWidth;
	const f32 fMinDistSq = g_fMinDistBetweenSamples * g_fMinDistBetweenSamples;
	// FarFromAll compares against this many entries, so clearing the count keeps the previous
	// pattern's offsets out of the new one.
	g_uNumSubPixelOffsets = 0;
	u32 uFailures = 0;
	while (uFailures < MAX_FAILURES && g_uNumSubPixelOffsets < MAX_SUB_PIXEL_OFFSETS)
	{
		// Separate statements fix the order of the draws, x first. As arguments of one call their
		// order would be unspecified, and the same seed could give different patterns.
		const u32 uA = s_xRanrot.Step();
		const u32 uB = s_xRanrot.Step();
		const Kelvo_Vector_2 xCandidate(Coordinate(uA, fWidth), Coordinate(uB, fWidth));
		if (!FarFromAll(xCandidate, fMinDistSq))
		{
			++uFailures;
			continue;
		}
		g_axSubPixelOffsets[g_uNumSubPixelOffsets++] = xCandidate;
		// Only rejections in a row count, so each accepted sample restores the full 100 tries.
		uFailures = 0;
	}
}

bool Kelvo_ScreenShot_System::ConsoleCmd_SShotMag(unsigned int uMagnify, bool bNoParameter, bool bHelp)
{
	if (bHelp)
	{
		Kelvo_CommandConsole::Printf("sets the magnification for a hi-res screen shot.");
		Kelvo_CommandConsole::Printf("(e.g. for 1280x896 shot from a 640x448 framebuffer, enter 2).");
		Kelvo_CommandConsole::Printf("%s", KEY_LINE);
		return true;
	}
	if (bNoParameter)
	{
		PrintMagnification();
		return true;
	}
	// Zero must be refused because uMagnify - 1 is unsigned and would wrap to a huge index.
	if (uMagnify < 1 || uMagnify > MAX_MAGNIFY)
	{
		Kelvo_CommandConsole::Printf("failed to set magnification, allowed range is 1 to %u", MAX_MAGNIFY);
		return false;
	}
	g_uMagnify = uMagnify;
	// Choosing a magnification also replaces the current distance: 8 loads entry 7, which is 0.17
	// unless it has been changed. This has to precede the generator, which reads the distance from
	// the global.
	g_fMinDistBetweenSamples = g_afMinSamplingDist[uMagnify - 1];
	GeneratePoissonDiscSamples();
	Kelvo_CommandConsole::Printf("Magnification set");
	PrintMagnification();
	return true;
}

bool Kelvo_ScreenShot_System::ConsoleCmd_SShotAADist(float fDist, bool bNoParameter, bool bHelp)
{
	if (bHelp)
	{
		Kelvo_CommandConsole::Printf("sets the minimum distance between anti-aliasing samples for a hi-res screen shot.");
		Kelvo_CommandConsole::Printf("The number should be a fraction of a pixel. Smaller numbers mean more samples, ");
		Kelvo_CommandConsole::Printf("so higher quality output but longer rendering time. The values are saved for ");
		Kelvo_CommandConsole::Printf("each magnification from 1 to 16. Higher magnifications require more samples to ");
		Kelvo_CommandConsole::Printf("combat the increased aliasing effect");
		Kelvo_CommandConsole::Printf("%s", KEY_LINE);
		return true;
	}
	if (bNoParameter)
	{
		PrintDist();
		return true;
	}
	// The stored width is checked along with the new distance because the pattern is built from
	// both.
	if (!InRange(g_fSampledPixelWidth, MIN_WIDTH, MAX_WIDTH) || !InRange(fDist, MIN_DIST, MAX_DIST))
	{
		Kelvo_CommandConsole::Printf("failed to set min sampling distance, allowed range is 0.01 to 1.00");
		return false;
	}
	g_fMinDistBetweenSamples = fDist;
	// Only the current magnification's entry changes; the others keep their distances.
	RememberDistForMagnification();
	GeneratePoissonDiscSamples();
	Kelvo_CommandConsole::Printf("min sampling distance set");
	PrintDist();
	return true;
}

bool Kelvo_ScreenShot_System::ConsoleCmd_SShotAAWidth(float fWidth, bool bNoParameter, bool bHelp)
{
	if (bHelp)
	{
		Kelvo_CommandConsole::Printf("Advanced setting: sets the pixel width over which anti-aliasing samples are taken ");
		Kelvo_CommandConsole::Printf("for a pixel in a hi-res screen shot. Typically set to 1.");
		Kelvo_CommandConsole::Printf("%s", KEY_LINE);
		return true;
	}
	if (bNoParameter)
	{
		PrintWidth();
		return true;
	}
	if (!InRange(fWidth, MIN_WIDTH, MAX_WIDTH) || !InRange(g_fMinDistBetweenSamples, MIN_DIST, MAX_DIST))
	{
		Kelvo_CommandConsole::Printf("failed to set pixel sampling width, allowed range is 1.00 to 2.00");
		return false;
	}
	// What is remembered per magnification is the distance; the width is a single value shared by
	// all of them.
	RememberDistForMagnification();
	g_fSampledPixelWidth = fWidth;
	GeneratePoissonDiscSamples();
	Kelvo_CommandConsole::Printf("pixel sampling width set");
	PrintWidth();
	// A new width changes how many samples fit at the same distance, so the line with the sample
	// count is printed too. Going from 1 to 2 makes the square's area four times as large, though
	// the pattern still stops at 128 samples.
	PrintDist();
	return true;
}
