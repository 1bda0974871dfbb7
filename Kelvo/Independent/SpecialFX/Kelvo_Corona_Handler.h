#pragma once
// The dynamic coronas: a tracking-handle pool of blocks of 16, named by integer handles (0 to 15 in the
// first block, 16 to 31 in the second, ...). A new handle comes from the newest block that has a free
// slot, and within a block the slot released last is taken first; blocks are freed only by a reset.
// Owners keep handles, never pointers, and look their corona up each time: the last handle looked up
// is answered from a one-entry cache.
//
// Drawing: every corona in use, block by block from the newest, each once per camera that sees it
// (within 75 units unless it fades at no distance, in a visible module when it uses module linking,
// inside the view), as a camera-facing square brightened as its direction points at the camera.
// Main thread only.
#include "Kelvo/Independent/Core/Kelvo_TrackingHandlePool.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona.h"

class Kelvo_Corona_Handler
{
public:
	static constexpr u32 kuCoronasPerNode = 16;

	Kelvo_Corona_Handler() = default;
	~Kelvo_Corona_Handler() { FreePool(); }
	Kelvo_Corona_Handler(const Kelvo_Corona_Handler&) = delete;
	Kelvo_Corona_Handler& operator=(const Kelvo_Corona_Handler&) = delete;

	// A new corona at its defaults (no flag set, the module list unknown); -1 when no memory.
	int CreateCorona();
	// A new corona with the source's position, direction, flags, radius, texture and colour and its
	// module list worked out again; a source not in use gives a corona as CreateCorona makes it.
	int CopyCorona(int iSourceHandle);
	// Frees the corona and sets the caller's handle to -1; -1 does nothing.
	void DestroyCorona(int& riHandle);
	// The corona of a handle in use; null for -1 or any other handle.
	Kelvo_Corona* GetCorona(int iHandle);
	u32 GetNumberOfCoronas() const;
	// Frees every block: the next handle is 0 again.
	void Reset();
	// The pool and the handler cleared.
	void FreePool();
	// Calls fn(corona) for every corona in use in drawing order: blocks from the newest, within a block
	// from the last local in use to the first.
	template <typename Fn> void ForEachInUse(Fn fn)
	{
		if (m_pxCoronaPool)
			m_pxCoronaPool->ForEachInUse([&](int, Kelvo_Corona& rxCorona) { fn(rxCorona); });
	}

	Kelvo_TrackingHandlePool<Kelvo_Corona>* m_pxCoronaPool = nullptr;

private:
	Kelvo_TrackingHandlePool<Kelvo_Corona>* Pool();
};

class Kelvo_Corona_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
	// With "Render.Enable.Coronas" on: every corona in use, for the cameras that see it.
	static void Render();

	static Kelvo_Corona_Handler s_xHandler;

	// Whether a sphere may be seen by the current camera: not wholly behind it, nor outside its four
	// sides (the shard effects use the same test).
	static bool InFrustum(const Kelvo_Vector_3& xCentre, f32 fRadius);
	// The visibility tests of one corona; the cameras that see it in a bit mask.
	static u8 VisibleCameras(Kelvo_Corona& rxCorona);
	static void RenderCorona(Kelvo_Corona& rxCorona);

	static void Platform_Initialise();
	static void Platform_Shutdown();
	static void Platform_RenderStart();
	static void Platform_RenderCorona(const Kelvo_Corona& rxCorona, u8 ucCameraMask);
	static void Platform_RenderEnd();
};
