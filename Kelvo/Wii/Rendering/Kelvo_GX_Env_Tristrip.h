#pragma once
// One triangle strip of an environment mesh, with one material: its vertices as a compressed index
// stream (an entry below 0x8000 is a vertex; an entry with bit 15 set and the next one are a run of
// vertices, the second also with bit 15 adding the three vertices that join the next run) and as the
// display list built from it or read ready-made.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_GX_Env_Tristrip;
typedef void (*Kelvo_GX_Env_RenderStripCB)(const Kelvo_GX_Env_Tristrip* pxStrip, bool bAddToStats);

class Kelvo_GX_Env_Tristrip
{
public:
	static constexpr u16 kusRunFlag = 0x8000;
	static constexpr u16 kusIndexMask = 0x7FFF;

	u32 m_uNumberOfIndices = 0;
	u32 m_uCompressedIndices = 0;
	u32 m_iMaterialID = u32(-1);
	const u16* m_pusVtxIndices = nullptr; // null for a strip that came with its finished list alone
	u32 m_uStripFlags = 0;
	const u8* m_pDisplayList = nullptr;
	u32 m_uDisplayListSize = 0;

	// The strip's list (when it has one and lists are on), else its vertices sent one by one, else the
	// game's strip draw; with bAddToStats its n - 2 triangles counted.
	void Render(bool bAddToStats) const;

	// Walks the index stream: fnVertex(v) for each of the n vertices. False when the stream ends short
	// of n, a run goes backwards or a vertex reaches uVertexLimit or more than n would be emitted.
	template <class Fn> static bool Decode(const u16* pusEntries, u32 uEntries, u32 n, u32 uVertexLimit, Fn&& fnVertex);

	static Kelvo_GX_Env_RenderStripCB s_pfnRenderStripCB;

private:
	void SendVertices() const;
};

template <class Fn>
bool Kelvo_GX_Env_Tristrip::Decode(const u16* pusEntries, u32 uEntries, u32 n, u32 uVertexLimit, Fn&& fnVertex)
{
	u32 uEmitted = 0;
	const auto Emit = [&](u32 v) {
		if (v >= uVertexLimit || uEmitted >= n)
			return false;
		++uEmitted;
		fnVertex(v);
		return true;
	};
	for (u32 e = 0; uEmitted < n; ++e)
	{
		if (e >= uEntries)
			return false;
		const u16 v = pusEntries[e];
		if (!(v & kusRunFlag))
		{
			if (!Emit(v))
				return false;
			continue;
		}
		if (++e >= uEntries)
			return false;
		const u16 w = pusEntries[e];
		const u32 uFirst = v & kusIndexMask, uLast = w & kusIndexMask;
		if (uLast < uFirst)
			return false;
		for (u32 u = uFirst; u <= uLast; ++u)
			if (!Emit(u))
				return false;
		if ((w & kusRunFlag) && !(Emit(uLast) && Emit(uLast + 1) && Emit(uLast + 1)))
			return false;
	}
	return true;
}
