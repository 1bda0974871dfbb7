#include "Kelvo/Wii/Debugging/Kelvo_Wii_Profiling.h"

#include "Host/GX/GX.h"
#include "Host/OS/OSTime.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugRectangle.h"
#include "Kelvo/Independent/Debugging/Kelvo_Profiling_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

typedef Kelvo_Profiling_System Timers;

namespace
{
constexpr f32 kfBandX = 48.0f, kfBandY = 48.0f, kfBandWidth = 544.0f, kfBandHeight = 30.0f;
constexpr f32 kfCPUBarY = 50.0f, kfGPUBarY = 60.0f, kfFifoBarY = 72.0f, kfBarHeight = 4.0f;
constexpr u32 kuEvenDivision = 0xFF666666, kuOddDivision = 0xFF333333;
constexpr f32 kfFramesPerSecond = 60.0f;
constexpr u32 kuTicksPerMillisecond = OS_BUS_CLOCK / 4 / 1000;
constexpr u32 kuLongestGPUInterval = 33; // whole milliseconds; longer intervals count 0

constexpr u32 Opaque(u32 r, u32 g, u32 b) { return 0xFF000000u | r << 16 | g << 8 | b; }

// Sixteen slots a row: 0 to 15 as given, 16 to 31 and 48 to 63 the same with a dark grey for black,
// 32 to 47 with eight colours of their own before the second half of the first row.
constexpr std::array<u32, Kelvo_Wii_Profiling::kuNumSlots> MakeColours()
{
	constexpr u32 auFirstRow[16] = {
		Opaque(221, 221, 221), Opaque(34, 34, 255), Opaque(34, 255, 34),   Opaque(255, 34, 34),
		Opaque(34, 255, 255),  Opaque(255, 255, 34), Opaque(255, 34, 255), Opaque(0, 0, 0),
		Opaque(255, 255, 255), Opaque(85, 85, 221), Opaque(85, 221, 85),   Opaque(221, 85, 85),
		Opaque(85, 221, 221),  Opaque(221, 221, 85), Opaque(221, 85, 221), Opaque(85, 85, 85)};
	constexpr u32 auThirdRow[8] = {Opaque(0, 0, 128),	 Opaque(0, 128, 0),		Opaque(128, 0, 0),	 Opaque(255, 128, 0),
								   Opaque(255, 192, 192), Opaque(192, 128, 0), Opaque(255, 34, 255), Opaque(34, 34, 34)};
	std::array<u32, Kelvo_Wii_Profiling::kuNumSlots> auColours{};
	for (u32 i = 0; i < Kelvo_Wii_Profiling::kuNumSlots; ++i)
	{
		const u32 uRow = i / 16, uColumn = i % 16;
		auColours[i] = auFirstRow[uColumn];
		if (uRow != 0 && uColumn == 7)
			auColours[i] = Opaque(34, 34, 34);
		if (uRow == 2 && uColumn < 8)
			auColours[i] = auThirdRow[uColumn];
	}
	return auColours;
}

// The CPU FIFO's write position in bytes from its base, and its size; 0 and 0 without a FIFO.
u32 FifoWritePosition(u32* puSize)
{
	GXFifoObj* pxFifo = GXGetCPUFifo();
	if (!pxFifo)
	{
		if (puSize)
			*puSize = 0;
		return 0;
	}
	void* pvWrite = nullptr;
	GXGetFifoPtrs(pxFifo, nullptr, &pvWrite);
	if (puSize)
		*puSize = GXGetFifoSize(pxFifo);
	return static_cast<u32>(static_cast<u8*>(pvWrite) - static_cast<u8*>(GXGetFifoBase(pxFifo)));
}

// A segment of a bar from the running share of the band, fWidthShare of it wide; the running
// share moves on by its width. Nothing is drawn for a width that is not positive.
void Segment(f32& rfShare, f32 fWidthShare, f32 fY, u32 uColour)
{
	if (fWidthShare > 0.0f)
		Kelvo_DrawDebugRectangle(kfBandX + kfBandWidth * rfShare, fY, kfBandWidth * fWidthShare, kfBarHeight, uColour,
								 KELVO_TRANSLUCENCY_OFF);
	rfShare += fWidthShare;
}
} // namespace

s32 Kelvo_Wii_Profiling::g_aiProfileTimerHandles[kuNumSlots];
u32 Kelvo_Wii_Profiling::g_aiProfileFifoBufs[kuNumSlots];
u32 Kelvo_Wii_Profiling::g_aiProfileFifoSizes[kuNumSlots];
u32 Kelvo_Wii_Profiling::g_aiProfileGPUStarts[kuNumSlots];
u32 Kelvo_Wii_Profiling::g_aiProfileGPUDurations[kuNumSlots];
const std::array<u32, Kelvo_Wii_Profiling::kuNumSlots> Kelvo_Wii_Profiling::g_auProfileColours = MakeColours();
bool Kelvo_Wii_Profiling::s_bRenderingEnabled = false;
s32 Kelvo_Wii_Profiling::ls_iLastDivisions = 0;
s32 Kelvo_Wii_Profiling::ls_iClampCount = 0;

void Kelvo_Wii_Profiling::Initialise()
{
	for (s32& riHandle : g_aiProfileTimerHandles)
		riHandle = -1;
	ls_iLastDivisions = ls_iClampCount = 0;
	Timers::Initialise();
	Kelvo_CommandConsole::AddVar(u"Wii.RenderProfileBars", &s_bRenderingEnabled, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
}

void Kelvo_Wii_Profiling::Shutdown()
{
	for (s32& riHandle : g_aiProfileTimerHandles)
	{
		Timers::DestroyTimer(riHandle);
		riHandle = -1;
	}
}

// Labels are kept nowhere on this platform.
void Kelvo_Wii_Profiling::RegisterLabel(u32, const char*) {}

// A slot whose timer cannot be created is not timed.
void Kelvo_Wii_Profiling::StartProfile(u32 uSlot)
{
	if (uSlot >= kuNumSlots)
		return;
	s32& riHandle = g_aiProfileTimerHandles[uSlot];
	if (riHandle == -1)
		riHandle = Timers::CreateTimer();
	if (riHandle == -1)
		return;
	Timers::StartTiming(riHandle);
	g_aiProfileFifoBufs[uSlot] = FifoWritePosition(nullptr);
	Kelvo_GX::AddDrawSyncCallback(Kelvo_GX::kuTokenProfileStart + uSlot);
}

// The bytes written since the start, across the ring's end; none when the position has not moved.
void Kelvo_Wii_Profiling::StopProfile(u32 uSlot)
{
	if (uSlot >= kuNumSlots || g_aiProfileTimerHandles[uSlot] == -1)
		return;
	Timers::StopTiming(g_aiProfileTimerHandles[uSlot]);
	u32 uSize = 0;
	const u32 uPosition = FifoWritePosition(&uSize), uStart = g_aiProfileFifoBufs[uSlot];
	if (uPosition > uStart)
		g_aiProfileFifoSizes[uSlot] += uPosition - uStart;
	else if (uPosition < uStart)
		g_aiProfileFifoSizes[uSlot] += uSize - (uStart - uPosition);
	Kelvo_GX::AddDrawSyncCallback(Kelvo_GX::kuTokenProfileStop + uSlot);
}

void Kelvo_Wii_Profiling::StartGPUProfile(u32 uSlot)
{
	if (uSlot < kuNumSlots)
		g_aiProfileGPUStarts[uSlot] = OSGetTick();
}

void Kelvo_Wii_Profiling::StopGPUProfile(u32 uSlot)
{
	if (uSlot >= kuNumSlots)
		return;
	const u32 uTicks = OSGetTick() - g_aiProfileGPUStarts[uSlot];
	g_aiProfileGPUDurations[uSlot] += uTicks / kuTicksPerMillisecond > kuLongestGPUInterval ? 0 : uTicks;
}

void Kelvo_Wii_Profiling::ClearValues()
{
	for (u32 uSlot = 0; uSlot < kuNumSlots; ++uSlot)
		if (g_aiProfileTimerHandles[uSlot] != -1)
		{
			Timers::ResetTimer(g_aiProfileTimerHandles[uSlot]);
			g_aiProfileFifoSizes[uSlot] = 0;
			g_aiProfileGPUDurations[uSlot] = 0;
		}
}

// A smaller scale than the last waits until the last has been held 8 frames in a row; the held
// count starts again whenever the scale changes.
s32 Kelvo_Wii_Profiling::UpdateDivisions(f32 fTotal)
{
	s32 iDivisions = static_cast<s32>(fTotal * kfFramesPerSecond) + 1;
	if (ls_iLastDivisions == 0)
		ls_iLastDivisions = iDivisions;
	if (iDivisions < ls_iLastDivisions && ls_iClampCount < kiHoldFrames)
	{
		iDivisions = ls_iLastDivisions;
		++ls_iClampCount;
	}
	else
		ls_iClampCount = 0;
	if (iDivisions > kiMaxDivisions)
		iDivisions = kiMaxDivisions;
	ls_iLastDivisions = iDivisions;
	return iDivisions;
}

void Kelvo_Wii_Profiling::Render()
{
	if (!s_bRenderingEnabled)
		return;
	const f32 fTotal = Timers::GetTotalDuration(g_aiProfileTimerHandles[0]);
	const s32 iDivisions = UpdateDivisions(fTotal);
	const f32 fDivisions = static_cast<f32>(iDivisions), fDivisionWidth = kfBandWidth / fDivisions;

	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	rxStates.SetTextureIndex(0, Kelvo_Render_States::kiNoTexture);
	rxStates.SetZBufferEnabled(false);
	rxStates.SetTranslucencyMode(KELVO_TRANSLUCENCY_OFF);
	for (s32 i = 0; i < iDivisions; ++i)
		Kelvo_DrawDebugRectangle(kfBandX + fDivisionWidth * static_cast<f32>(i), kfBandY, fDivisionWidth, kfBandHeight,
								 (i & 1) ? kuOddDivision : kuEvenDivision, KELVO_TRANSLUCENCY_OFF);

	// A share of the band is a time in frames over the divisions.
	f32 fShare = 0.0f;
	for (u32 uSlot = 1; uSlot < kuNumSlots; ++uSlot)
		if (g_aiProfileTimerHandles[uSlot] != -1)
			Segment(fShare, kfFramesPerSecond * Timers::GetTotalDuration(g_aiProfileTimerHandles[uSlot]) / fDivisions,
					kfCPUBarY, g_auProfileColours[uSlot]);
	Segment(fShare, kfFramesPerSecond * fTotal / fDivisions - fShare, kfCPUBarY, kuRestColour);

	fShare = 0.0f;
	for (u32 uSlot = 1; uSlot < kuNumSlots; ++uSlot)
		if (g_aiProfileTimerHandles[uSlot] != -1)
			Segment(fShare,
					kfFramesPerSecond * (static_cast<f32>(g_aiProfileGPUDurations[uSlot]) / static_cast<f32>(OS_TIMER_CLOCK)) /
						fDivisions,
					kfGPUBarY, g_auProfileColours[uSlot]);

	u32 uFifoSize = 0;
	FifoWritePosition(&uFifoSize);
	if (uFifoSize == 0)
		return;
	fShare = 0.0f;
	for (u32 uSlot = 1; uSlot < kuNumSlots; ++uSlot)
		if (g_aiProfileFifoSizes[uSlot] != 0)
			Segment(fShare, static_cast<f32>(g_aiProfileFifoSizes[uSlot]) / static_cast<f32>(uFifoSize), kfFifoBarY,
					g_auProfileColours[uSlot]);
	Segment(fShare, static_cast<f32>(g_aiProfileFifoSizes[0]) / static_cast<f32>(uFifoSize) - fShare, kfFifoBarY,
			kuRestColour);
}

