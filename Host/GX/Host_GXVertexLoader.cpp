#include "Host/GX/Host_GXVertexLoader.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Host/GX/Host_GXColour.h"
#include "Host/GX/Host_GXPixelStage.h"
#include "Host/OS/Host_BE.h"

// Each vertex format compiles, on first use after a change of the vertex state, into a list of steps:
// one per present attribute, in stream order, each with its column reader chosen once (a change of
// the arrays alone keeps the steps and takes the arrays' new index limits). A draw's
// vertices are read a block at a time, step by step: each step reads its element for every vertex of
// the block in a loop made for its type, count and index size, so that no vertex runs a type dispatch.
// The formats meshes use most are known when this is compiled (KnownFormat): theirs are read a vertex
// at a time, every element in one pass, the same elements as the steps read.
namespace
{
struct Step;
// Reads the step's element of the uCount vertices whose stream bytes start at papucStream[v] into
// pxOut[v]; returns the indexed reads that fell outside the array's memory bank (read as zeros).
typedef u32 (*ColumnReader)(const Step& rxStep, const u8* const* papucStream, u32 uCount, Host_GXVertex* pxOut);

struct Step
{
	ColumnReader m_pfnRead;
	const ColumnReader* m_apfnReaders; // by index bytes: direct, 8-bit, 16-bit
	const Host_GXArray* m_pxArray;	   // null: the element follows in the stream
	u32 m_uIndexLimit;				   // indices below it read inside the array's memory bank
	u32 m_uDestOffset;				   // byte offset of the destination in Host_GXVertex
	u32 m_uElementSize;				   // bytes of one element
	u32 m_uStreamOffset;			   // where the step's bytes start in the vertex's stream bytes
	u32 m_uStreamSize;				   // bytes the step takes from the stream
	u8 m_ucIndexBytes;				   // 1 or 2 for indexed steps
	u8 m_ucCount;					   // components
	f32 m_fScale;					   // 2^-fraction for fixed-point components
};

constexpr int MAX_STEPS = 32;
// The bytes of Host_GXVertex the loader writes: attributes and matrix indices.
constexpr size_t LOADED_BYTES = offsetof(Host_GXVertex, m_afClip);

struct Loader;
// Reads the uCount vertices whose stream bytes start at papucStream[v] into pxOut; returns their
// indexed reads that fell outside their arrays.
typedef u32 (*BlockLoader)(Loader& rxLoader, const u8* const* papucStream, u32 uCount, Host_GXVertex* pxOut);
// As a BlockLoader, for uCount vertices whose stream bytes follow one another from pucData.
typedef u32 (*RunLoader)(Loader& rxLoader, const u8* pucData, u32 uCount, Host_GXVertex* pxOut);

struct Loader
{
	BlockLoader m_pfnLoad; // the format's loader, chosen when it is built
	RunLoader m_pfnLoadRun; // null: runs of vertices are listed for m_pfnLoad
	bool m_bBuilt;
	bool m_bIndexed; // the position comes from an array: meshes whose vertices repeat
	// What it was built from besides the arrays: the descriptor and its format's attribute formats.
	u8 m_aucDesc[GX_VA_MAX_ATTR];
	Host_GXAttrFmt m_axFmt[GX_VA_MAX_ATTR];
	u32 m_uNumSteps;
	u32 m_uVertexSize;
	Step m_axSteps[MAX_STEPS];
	// What a vertex holds for the attributes its format leaves out (the position matrix is the
	// current one, set at each draw).
	alignas(16) u8 m_aucDefaults[LOADED_BYTES];
};

Loader s_axLoaders[GX_MAX_VTXFMT];
const u8 s_aucZeros[64] = {};

// The element readers: each stores the element at puc into the vertex's bytes at pucDest.
// Components of type T, N of them (the counts the formats allow: 1, 2, 3 and 9).
template <typename T, u32 N> struct ReadNumeric
{
	f32 m_fScale;
	explicit ReadNumeric(const Step& rxStep) : m_fScale(rxStep.m_fScale) {}
	// Each component is stored on its own: gathering them on the stack and copying them on as one
	// wider load stalls on the stores it reads from.
	void operator()(const u8* puc, u8* pucDest) const
	{
#pragma GCC unroll 9
		for (u32 i = 0; i < N; ++i)
		{
			const T xValue = Host_Endian::Load<T>(puc + i * sizeof(T));
			f32 f;
			if constexpr (std::is_same_v<T, f32>)
				f = xValue;
			else
				f = static_cast<f32>(xValue) * m_fScale;
			std::memcpy(pucDest + i * sizeof(f32), &f, sizeof(f));
		}
	}
};

// Up to three components in lanes: the element's bytes are loaded whole (no byte past it), each
// component's big-endian bytes moved to the top of its lane (a float's in reverse), an integer shifted
// down to its value (arithmetically where signed), converted and scaled, and the lanes stored whole.
// Each lane computes what ReadNumeric computes for its component.
typedef u8 ByteLanes __attribute__((vector_size(16)));
typedef s32 WordLanes __attribute__((vector_size(16)));
typedef u32 UWordLanes __attribute__((vector_size(16)));
typedef f32 FloatLanes __attribute__((vector_size(16)));
typedef u64 QuadLanes __attribute__((vector_size(16)));

// Where byte b of the lanes comes from: byte j of lane i (j = 3 its top) is byte 3 - j of component
// i, counted from its big-endian start; the lane's bytes past the component are the last byte, which
// no element reaches (twelve bytes at most).
template <typename T, u32 N> constexpr int LaneByte(int b)
{
	const int i = b / 4, k = 3 - b % 4;
	return i < static_cast<int>(N) && k < static_cast<int>(sizeof(T)) ? i * static_cast<int>(sizeof(T)) + k : 15;
}

template <typename T, u32 N, int... B> __attribute__((always_inline)) inline ByteLanes ToLanes(ByteLanes xBytes, std::integer_sequence<int, B...>)
{
	return __builtin_shufflevector(xBytes, xBytes, LaneByte<T, N>(B)...);
}

template <typename T, u32 N> struct ReadLanes
{
	static_assert(N <= 3);
	FloatLanes m_xScale;
	explicit ReadLanes(const Step& rxStep) : m_xScale(FloatLanes{} + rxStep.m_fScale) {}
	__attribute__((always_inline)) void operator()(const u8* puc, u8* pucDest) const
	{
		constexpr u32 BYTES = N * sizeof(T);
		// The element's bytes in at most two loads, the bytes past them zero.
		static_assert(BYTES <= 12);
		u64 uLow = 0, uHigh = 0;
		if constexpr (BYTES <= 4)
		{
			u32 uWord = 0;
			std::memcpy(&uWord, puc, BYTES);
			uLow = uWord;
		}
		else if constexpr (BYTES >= 8)
		{
			std::memcpy(&uLow, puc, 8);
			std::memcpy(&uHigh, puc + 8, BYTES - 8);
		}
		else if constexpr (BYTES > 4)
		{
			u32 uFirst;
			u16 usNext;
			std::memcpy(&uFirst, puc, 4);
			std::memcpy(&usNext, puc + 4, 2);
			uLow = uFirst | u64(usNext) << 32;
		}
		const ByteLanes xBytes = reinterpret_cast<ByteLanes>(QuadLanes{uLow, uHigh});
		const ByteLanes xLanes = ToLanes<T, N>(xBytes, std::make_integer_sequence<int, 16>{});
		FloatLanes xOut;
		if constexpr (std::is_same_v<T, f32>)
			xOut = reinterpret_cast<FloatLanes>(xLanes);
		else
		{
			constexpr int SHIFT = 32 - 8 * static_cast<int>(sizeof(T));
			const WordLanes xValues = std::is_signed_v<T> ? reinterpret_cast<WordLanes>(xLanes) >> SHIFT
														   : reinterpret_cast<WordLanes>(reinterpret_cast<UWordLanes>(xLanes) >> SHIFT);
			xOut = __builtin_convertvector(xValues, FloatLanes) * m_xScale;
		}
		// Stored as the lanes hold them: a pair in one store, a third component apart.
		if constexpr (N >= 2)
		{
			const u64 uPair = reinterpret_cast<QuadLanes>(xOut)[0];
			std::memcpy(pucDest, &uPair, 8);
		}
		if constexpr (N != 2)
		{
			const f32 fLast = xOut[N - 1];
			std::memcpy(pucDest + (N - 1) * sizeof(f32), &fLast, sizeof(f32));
		}
	}
};

struct ReadMatrixIndex
{
	explicit ReadMatrixIndex(const Step&) {}
	void operator()(const u8* puc, u8* pucDest) const { pucDest[0] = puc[0]; }
};

u8 Expand4(u32 u) { return static_cast<u8>(Host_GXExpand4(u)); }
u8 Expand5(u32 u) { return static_cast<u8>(Host_GXExpand5(u)); }
u8 Expand6(u32 u) { return static_cast<u8>(Host_GXExpand6(u)); }

void StoreColour(u8* pucDest, u8 r, u8 g, u8 b, u8 a)
{
	pucDest[0] = r, pucDest[1] = g, pucDest[2] = b, pucDest[3] = a;
}

struct ReadRGB565
{
	explicit ReadRGB565(const Step&) {}
	void operator()(const u8* puc, u8* pucDest) const
	{
		const u32 u = Host_Endian::Load<u16>(puc);
		StoreColour(pucDest, Expand5(u >> 11), Expand6((u >> 5) & 63), Expand5(u & 31), 255);
	}
};

struct ReadRGB8
{
	explicit ReadRGB8(const Step&) {}
	void operator()(const u8* puc, u8* pucDest) const { StoreColour(pucDest, puc[0], puc[1], puc[2], 255); }
};

struct ReadRGBA4
{
	explicit ReadRGBA4(const Step&) {}
	void operator()(const u8* puc, u8* pucDest) const
	{
		const u32 u = Host_Endian::Load<u16>(puc);
		StoreColour(pucDest, Expand4(u >> 12), Expand4((u >> 8) & 15), Expand4((u >> 4) & 15), Expand4(u & 15));
	}
};

struct ReadRGBA6
{
	explicit ReadRGBA6(const Step&) {}
	void operator()(const u8* puc, u8* pucDest) const
	{
		const u32 u = (u32(puc[0]) << 16) | (u32(puc[1]) << 8) | puc[2];
		StoreColour(pucDest, Expand6(u >> 18), Expand6((u >> 12) & 63), Expand6((u >> 6) & 63), Expand6(u & 63));
	}
};

struct ReadRGBA8
{
	explicit ReadRGBA8(const Step&) {}
	void operator()(const u8* puc, u8* pucDest) const { std::memcpy(pucDest, puc, 4); }
};

// One step's element of a vertex, in the stream (INDEX_BYTES 0) or in its array by an index of
// INDEX_BYTES bytes; an index past the array's memory bank reads zeros (the array is as it was when
// the loader was built: setting an array rebuilds the loaders). The array's fields are taken once, for
// a loop over many vertices. Where the memory bank holds every index's element (it mostly does, the
// limit being found from the bank's end) no index is checked: CHECKED false.
template <u32 INDEX_BYTES, typename Read, bool CHECKED = true> struct Element
{
	const Read m_fnRead;
	const u8* m_pucBase;
	size_t m_uStride;
	u32 m_uLimit;

	explicit Element(const Step& rxStep)
		: m_fnRead(rxStep), m_pucBase(INDEX_BYTES ? rxStep.m_pxArray->m_pucBase : nullptr),
		  m_uStride(INDEX_BYTES ? rxStep.m_pxArray->m_uStride : 0), m_uLimit(rxStep.m_uIndexLimit)
	{
	}
	// Whether every index of the step reads inside the array's memory bank.
	static bool AllInside(const Step& rxStep) { return rxStep.m_uIndexLimit >= 1u << (8 * INDEX_BYTES); }
	// Reads the element whose stream bytes (the element or its index) start at puc into the vertex's
	// bytes at pucDest; returns 1 where the read fell outside the array.
	__attribute__((always_inline)) u32 operator()(const u8* puc, u8* pucDest) const
	{
		if constexpr (INDEX_BYTES == 0)
		{
			m_fnRead(puc, pucDest);
			return 0;
		}
		else
		{
			const u32 uIndex = INDEX_BYTES == 1 ? puc[0] : Host_Endian::Load<u16>(puc);
			const bool bInside = !CHECKED || uIndex < m_uLimit;
			m_fnRead(bInside ? m_pucBase + uIndex * m_uStride : s_aucZeros, pucDest);
			return !bInside;
		}
	}
};

// One step over a block of vertices.
template <u32 INDEX_BYTES, typename Read, bool CHECKED>
__attribute__((always_inline)) inline u32 ReadColumnOf(const Step& rxStep, const u8* const* papucStream, u32 uCount, Host_GXVertex* pxOut)
{
	const Element<INDEX_BYTES, Read, CHECKED> xElement(rxStep);
	const u32 uStreamOffset = rxStep.m_uStreamOffset;
	const size_t uDestOffset = rxStep.m_uDestOffset;
	u32 uBadReads = 0;
	for (u32 v = 0; v < uCount; ++v)
		uBadReads += xElement(papucStream[v] + uStreamOffset, reinterpret_cast<u8*>(pxOut + v) + uDestOffset);
	return uBadReads;
}

template <u32 INDEX_BYTES, typename Read>
HOST_GX_SPAN_LOOP u32 ReadColumn(const Step& rxStep, const u8* const* papucStream, u32 uCount, Host_GXVertex* pxOut)
{
	if (INDEX_BYTES == 0 || Element<INDEX_BYTES, Read>::AllInside(rxStep))
		return ReadColumnOf<INDEX_BYTES, Read, false>(rxStep, papucStream, uCount, pxOut);
	return ReadColumnOf<INDEX_BYTES, Read, true>(rxStep, papucStream, uCount, pxOut);
}

template <typename Read> constexpr ColumnReader s_apfnColumns[3] = {ReadColumn<0, Read>, ReadColumn<1, Read>, ReadColumn<2, Read>};

// A numeric component type beyond F32 is not defined by the hardware; it is read as U8.
template <typename T> const ColumnReader* NumericReaders(u32 uCount)
{
	switch (uCount)
	{
	case 1: return s_apfnColumns<ReadLanes<T, 1>>;
	case 2: return s_apfnColumns<ReadLanes<T, 2>>;
	case 3: return s_apfnColumns<ReadLanes<T, 3>>;
	default: return s_apfnColumns<ReadNumeric<T, 9>>;
	}
}

void ChooseNumeric(Step& rxStep, u32 uType)
{
	static const ColumnReader* (*const s_apfn[5])(u32) = {NumericReaders<u8>, NumericReaders<s8>, NumericReaders<u16>,
															NumericReaders<s16>, NumericReaders<f32>};
	static const u32 s_auBytes[5] = {1, 1, 2, 2, 4};
	if (uType > GX_F32)
		uType = GX_U8;
	rxStep.m_apfnReaders = s_apfn[uType](rxStep.m_ucCount);
	rxStep.m_uElementSize = s_auBytes[uType] * rxStep.m_ucCount;
}

// A colour type beyond RGBA8 is read as RGBA8.
void ChooseColour(Step& rxStep, u32 uType)
{
	static const ColumnReader* const s_apfn[6] = {s_apfnColumns<ReadRGB565>, s_apfnColumns<ReadRGB8>, s_apfnColumns<ReadRGB8>,
												  s_apfnColumns<ReadRGBA4>,	 s_apfnColumns<ReadRGBA6>, s_apfnColumns<ReadRGBA8>};
	static const u32 s_auBytes[6] = {2, 3, 4, 2, 3, 4};
	if (uType > GX_RGBA8)
		uType = GX_RGBA8;
	rxStep.m_apfnReaders = s_apfn[uType];
	rxStep.m_uElementSize = s_auBytes[uType];
}

// The indices (of 16 bits at most) whose element of uElementSize bytes lies inside the array's memory
// bank: none without an array, all where the bank's end is not known.
u32 IndexLimit(const Host_GXArray& rxArray, u32 uElementSize)
{
	constexpr u32 ALL = 0x10000;
	if (!rxArray.m_pucBase)
		return 0;
	if (!rxArray.m_pucEnd)
		return ALL;
	const size_t uSize = static_cast<size_t>(rxArray.m_pucEnd - rxArray.m_pucBase);
	if (uSize < uElementSize)
		return 0;
	if (rxArray.m_uStride == 0)
		return ALL;
	return static_cast<u32>(std::min<size_t>(ALL, (uSize - uElementSize) / rxArray.m_uStride + 1));
}

void SetStreamSize(Step& rxStep, u32 uDesc, const Host_GXArray* pxArray)
{
	if (uDesc == GX_DIRECT)
	{
		rxStep.m_pxArray = nullptr;
		rxStep.m_ucIndexBytes = 0;
		rxStep.m_uStreamSize = rxStep.m_uElementSize;
		return;
	}
	rxStep.m_pxArray = pxArray;
	rxStep.m_ucIndexBytes = uDesc == GX_INDEX8 ? 1 : 2;
	rxStep.m_uStreamSize = rxStep.m_ucIndexBytes;
	rxStep.m_uIndexLimit = IndexLimit(*pxArray, rxStep.m_uElementSize);
}

void AddStep(Loader& rxLoader, Step xStep)
{
	xStep.m_pfnRead = xStep.m_apfnReaders[xStep.m_ucIndexBytes];
	xStep.m_uStreamOffset = rxLoader.m_uVertexSize;
	rxLoader.m_axSteps[rxLoader.m_uNumSteps++] = xStep;
	rxLoader.m_uVertexSize += xStep.m_uStreamSize;
}

void AddMatrixIndexSteps(Loader& rxLoader, const Host_GXVertexRegs& rxRegs)
{
	for (u32 uAttr = GX_VA_PNMTXIDX; uAttr <= GX_VA_TEX7MTXIDX; ++uAttr)
	{
		if (rxRegs.m_aucDesc[uAttr] == GX_NONE)
			continue;
		Step xStep{};
		xStep.m_apfnReaders = s_apfnColumns<ReadMatrixIndex>;
		xStep.m_uDestOffset = uAttr == GX_VA_PNMTXIDX ? offsetof(Host_GXVertex, m_ucPosMtx)
													  : offsetof(Host_GXVertex, m_aucTexMtx) + (uAttr - GX_VA_TEX0MTXIDX);
		xStep.m_uElementSize = xStep.m_uStreamSize = 1;
		AddStep(rxLoader, xStep);
	}
}

// Normals have fixed fractions: 6 bits for 8-bit components, 14 for 16-bit.
void AddNormalSteps(Loader& rxLoader, const Host_GXVertexRegs& rxRegs, const Host_GXAttrFmt& rxFmt)
{
	const u32 uDesc = rxRegs.m_aucDesc[GX_VA_NRM];
	const bool bNBT = rxFmt.m_ucCount != GX_NRM_XYZ;
	const bool bThreeIndices = rxFmt.m_ucCount == GX_NRM_NBT3 && uDesc != GX_DIRECT;
	Step xStep{};
	xStep.m_ucCount = static_cast<u8>(bNBT && !bThreeIndices ? 9 : 3);
	const u32 uType = rxFmt.m_ucType;
	xStep.m_fScale = (uType == GX_U8 || uType == GX_S8) ? 1.0f / 64.0f : 1.0f / 16384.0f;
	ChooseNumeric(xStep, uType);
	SetStreamSize(xStep, uDesc, &rxRegs.m_axArray[GX_VA_NRM]);
	for (u32 i = 0; i < (bThreeIndices ? 3u : 1u); ++i)
	{
		xStep.m_uDestOffset = static_cast<u32>(offsetof(Host_GXVertex, m_afNrm) + i * 3 * sizeof(f32));
		AddStep(rxLoader, xStep);
	}
}

void AddNumericStep(Loader& rxLoader, const Host_GXVertexRegs& rxRegs, const Host_GXAttrFmt& rxFmt, u32 uAttr)
{
	Step xStep{};
	if (uAttr == GX_VA_POS)
	{
		xStep.m_ucCount = static_cast<u8>(rxFmt.m_ucCount == GX_POS_XY ? 2 : 3);
		xStep.m_uDestOffset = offsetof(Host_GXVertex, m_afPos);
	}
	else
	{
		xStep.m_ucCount = static_cast<u8>(rxFmt.m_ucCount == GX_TEX_S ? 1 : 2);
		xStep.m_uDestOffset = static_cast<u32>(offsetof(Host_GXVertex, m_aafTex) + (uAttr - GX_VA_TEX0) * 2 * sizeof(f32));
	}
	xStep.m_fScale = 1.0f / static_cast<f32>(1u << rxFmt.m_ucFrac);
	ChooseNumeric(xStep, rxFmt.m_ucType);
	SetStreamSize(xStep, rxRegs.m_aucDesc[uAttr], &rxRegs.m_axArray[uAttr]);
	AddStep(rxLoader, xStep);
	if (uAttr == GX_VA_POS)
		rxLoader.m_bIndexed = xStep.m_pxArray != nullptr;
}

void AddColourStep(Loader& rxLoader, const Host_GXVertexRegs& rxRegs, const Host_GXAttrFmt& rxFmt, u32 uAttr)
{
	Step xStep{};
	xStep.m_uDestOffset = static_cast<u32>(offsetof(Host_GXVertex, m_aaucColour) + (uAttr - GX_VA_CLR0) * 4);
	ChooseColour(xStep, rxFmt.m_ucType);
	SetStreamSize(xStep, rxRegs.m_aucDesc[uAttr], &rxRegs.m_axArray[uAttr]);
	AddStep(rxLoader, xStep);
}

// Attributes left out are zero, colours white, and no texture matrix is named.
void SetDefaults(Loader& rxLoader)
{
	Host_GXVertex xVertex;
	std::memset(&xVertex, 0, sizeof(xVertex));
	std::memset(xVertex.m_aaucColour, 255, sizeof(xVertex.m_aaucColour));
	std::memset(xVertex.m_aucTexMtx, HOST_GX_TEXMTX_GEN, sizeof(xVertex.m_aucTexMtx));
	std::memcpy(rxLoader.m_aucDefaults, &xVertex, LOADED_BYTES);
}

void ChooseLoader(Loader& rxLoader);

void Build(Loader& rxLoader, u32 uFmt)
{
	const Host_GXVertexRegs& rxRegs = g_xHostGX.m_xVertex;
	rxLoader = Loader{};
	SetDefaults(rxLoader);
	AddMatrixIndexSteps(rxLoader, rxRegs);
	for (u32 uAttr = GX_VA_POS; uAttr <= GX_VA_TEX7; ++uAttr)
	{
		if (rxRegs.m_aucDesc[uAttr] == GX_NONE)
			continue;
		const Host_GXAttrFmt& rxFmt = rxRegs.m_aaxFmt[uFmt][uAttr];
		if (uAttr == GX_VA_NRM)
			AddNormalSteps(rxLoader, rxRegs, rxFmt);
		else if (uAttr == GX_VA_CLR0 || uAttr == GX_VA_CLR1)
			AddColourStep(rxLoader, rxRegs, rxFmt, uAttr);
		else
			AddNumericStep(rxLoader, rxRegs, rxFmt, uAttr);
	}
	ChooseLoader(rxLoader);
	std::memcpy(rxLoader.m_aucDesc, rxRegs.m_aucDesc, sizeof(rxLoader.m_aucDesc));
	std::memcpy(rxLoader.m_axFmt, rxRegs.m_aaxFmt[uFmt], sizeof(rxLoader.m_axFmt));
	rxLoader.m_bBuilt = true;
}

// A loader built before from the descriptor and formats as they stand differs from a new build
// only in the arrays' index limits: a draw that changes its arrays alone (a mesh's after another's)
// takes those anew.
bool BuiltFromTheFormat(const Loader& rxLoader, u32 uFmt)
{
	const Host_GXVertexRegs& rxRegs = g_xHostGX.m_xVertex;
	return rxLoader.m_uNumSteps != 0 && !std::memcmp(rxLoader.m_aucDesc, rxRegs.m_aucDesc, sizeof(rxLoader.m_aucDesc)) &&
		   !std::memcmp(rxLoader.m_axFmt, rxRegs.m_aaxFmt[uFmt], sizeof(rxLoader.m_axFmt));
}

void TakeIndexLimits(Loader& rxLoader)
{
	for (u32 s = 0; s < rxLoader.m_uNumSteps; ++s)
	{
		Step& rxStep = rxLoader.m_axSteps[s];
		if (rxStep.m_pxArray)
			rxStep.m_uIndexLimit = IndexLimit(*rxStep.m_pxArray, rxStep.m_uElementSize);
	}
	rxLoader.m_bBuilt = true;
}

Loader& GetLoader(u32 uFmt)
{
	if (g_xHostGX.m_uDirty & HOST_GX_DIRTY_VERTEX)
	{
		for (Loader& rxLoader : s_axLoaders)
			rxLoader.m_bBuilt = false;
		g_xHostGX.m_uDirty &= ~HOST_GX_DIRTY_VERTEX;
	}
	Loader& rxLoader = s_axLoaders[uFmt & 7];
	if (!rxLoader.m_bBuilt)
	{
		if (BuiltFromTheFormat(rxLoader, uFmt & 7))
			TakeIndexLimits(rxLoader);
		else
			Build(rxLoader, uFmt & 7);
	}
	return rxLoader;
}

constexpr u32 LOAD_BLOCK = 64; // vertices a step reads at a time: their records stay in the cache

// The defaults are held in registers, so that each vertex takes them in a few wide stores (AVX2's
// where the host has it).
typedef u8 DefaultLanes __attribute__((vector_size(32)));
// The records are first written here, a few cache lines each: the lines of the record some vertices
// ahead are fetched for writing while this one is filled (the stores waited on them).
constexpr u32 PREFETCH_VERTICES = 4;
constexpr u32 DEFAULT_LANES = LOADED_BYTES / sizeof(DefaultLanes), DEFAULT_TAIL = LOADED_BYTES % sizeof(DefaultLanes);

struct Defaults
{
	DefaultLanes m_axLanes[DEFAULT_LANES];
	u8 m_aucTail[DEFAULT_TAIL ? DEFAULT_TAIL : 1];

	// The format's defaults with the draw's position matrix.
	explicit Defaults(Loader& rxLoader)
	{
		rxLoader.m_aucDefaults[offsetof(Host_GXVertex, m_ucPosMtx)] = static_cast<u8>(g_xHostGX.m_xTransform.m_uCurrentMtx);
		std::memcpy(m_axLanes, rxLoader.m_aucDefaults, sizeof(m_axLanes));
		std::memcpy(m_aucTail, rxLoader.m_aucDefaults + sizeof(m_axLanes), DEFAULT_TAIL);
	}
	// Fills vertex v of the uCount at pxOut with the defaults.
	__attribute__((always_inline)) void Store(Host_GXVertex* pxOut, u32 v, u32 uCount) const
	{
		u8* puc = reinterpret_cast<u8*>(pxOut + v);
		if (v + PREFETCH_VERTICES < uCount)
		{
#pragma GCC unroll 4
			for (u32 k = 0; k < sizeof(Host_GXVertex); k += 64)
				__builtin_prefetch(puc + PREFETCH_VERTICES * sizeof(Host_GXVertex) + k, 1);
		}
#pragma GCC unroll 8
		for (u32 l = 0; l < DEFAULT_LANES; ++l)
			std::memcpy(puc + l * sizeof(DefaultLanes), &m_axLanes[l], sizeof(DefaultLanes));
		std::memcpy(puc + sizeof(m_axLanes), m_aucTail, DEFAULT_TAIL);
	}
};

// Any format: a block of vertices takes its defaults, then each step reads its column of the block.
HOST_GX_SPAN_LOOP u32 LoadBlocks(Loader& rxLoader, const u8* const* papucStream, u32 uCount, Host_GXVertex* pxOut)
{
	const Defaults xDefaults(rxLoader);
	u32 uBadReads = 0;
	for (u32 uFirst = 0; uFirst < uCount; uFirst += LOAD_BLOCK)
	{
		const u32 n = std::min(LOAD_BLOCK, uCount - uFirst);
		for (u32 v = uFirst; v < uFirst + n; ++v)
			xDefaults.Store(pxOut, v, uCount);
		for (u32 s = 0; s < rxLoader.m_uNumSteps; ++s)
			uBadReads += rxLoader.m_axSteps[s].m_pfnRead(rxLoader.m_axSteps[s], papucStream + uFirst, n, pxOut + uFirst);
	}
	return uBadReads;
}

// A step of a known format: its element's index bytes and reader, where its bytes start in the
// vertex's stream bytes and where it goes in the record.
template <u32 INDEX_BYTES, typename Read, u32 STREAM_OFFSET, size_t DEST_OFFSET> struct Known
{
	template <bool CHECKED> using Reader = Element<INDEX_BYTES, Read, CHECKED>;
	static bool AllInside(const Step& rxStep) { return Reader<true>::AllInside(rxStep); }
	static bool Matches(const Step& rxStep)
	{
		return rxStep.m_apfnReaders == s_apfnColumns<Read> && rxStep.m_ucIndexBytes == INDEX_BYTES &&
			   rxStep.m_uStreamOffset == STREAM_OFFSET && rxStep.m_uDestOffset == DEST_OFFSET;
	}
	template <bool CHECKED> __attribute__((always_inline)) static u32 ReadInto(const Reader<CHECKED>& rxReader, const u8* pucStream, Host_GXVertex* pxVertex)
	{
		return rxReader(pucStream + STREAM_OFFSET, reinterpret_cast<u8*>(pxVertex) + DEST_OFFSET);
	}
};

// Where each vertex's stream bytes start: listed, or one after another.
struct ListedStream
{
	const u8* const* m_papucStream;
	const u8* operator[](u32 v) const { return m_papucStream[v]; }
};

struct RunStream
{
	const u8* m_pucData;
	size_t m_uVertexSize;
	const u8* operator[](u32 v) const { return m_pucData + v * m_uVertexSize; }
};

// The formats meshes use most, their steps known when this is compiled, are read a vertex at a time:
// its defaults and then each element in turn, with no call per step and the record's lines at hand.
// Each element is read as its step's column reader reads it.
template <typename... Steps> struct KnownFormat
{
	static bool Matches(const Loader& rxLoader)
	{
		u32 s = 0;
		return rxLoader.m_uNumSteps == sizeof...(Steps) && (Steps::Matches(rxLoader.m_axSteps[s++]) && ...);
	}

	template <bool CHECKED, typename Stream, size_t... S>
	__attribute__((always_inline)) static u32 Read(const Loader& rxLoader, const Stream& rxStream, u32 uCount, Host_GXVertex* pxOut,
												   const Defaults& rxDefaults, std::index_sequence<S...>)
	{
		const std::tuple<typename Steps::template Reader<CHECKED>...> xReaders(typename Steps::template Reader<CHECKED>(rxLoader.m_axSteps[S])...);
		u32 uBadReads = 0;
		for (u32 v = 0; v < uCount; ++v)
		{
			rxDefaults.Store(pxOut, v, uCount);
			const u8* pucStream = rxStream[v];
			uBadReads += (Steps::ReadInto(std::get<S>(xReaders), pucStream, pxOut + v) + ...);
		}
		return uBadReads;
	}

	template <typename Stream> __attribute__((always_inline)) static u32 LoadFrom(Loader& rxLoader, const Stream& rxStream, u32 uCount, Host_GXVertex* pxOut)
	{
		const Defaults xDefaults(rxLoader);
		u32 s = 0;
		if ((Steps::AllInside(rxLoader.m_axSteps[s++]) && ...))
			return Read<false>(rxLoader, rxStream, uCount, pxOut, xDefaults, std::index_sequence_for<Steps...>{});
		return Read<true>(rxLoader, rxStream, uCount, pxOut, xDefaults, std::index_sequence_for<Steps...>{});
	}

	HOST_GX_SPAN_LOOP static u32 Load(Loader& rxLoader, const u8* const* papucStream, u32 uCount, Host_GXVertex* pxOut)
	{
		return LoadFrom(rxLoader, ListedStream{papucStream}, uCount, pxOut);
	}

	HOST_GX_SPAN_LOOP static u32 LoadRun(Loader& rxLoader, const u8* pucData, u32 uCount, Host_GXVertex* pxOut)
	{
		return LoadFrom(rxLoader, RunStream{pucData, rxLoader.m_uVertexSize}, uCount, pxOut);
	}
};

constexpr size_t TEX_OFFSET = offsetof(Host_GXVertex, m_aafTex), TEX_SIZE = sizeof(Host_GXVertex::m_aafTex[0]);

// Positions of three floats through a 16-bit index, then normals of three floats through an 8-bit
// one, then the first two texture attributes (16-bit signed and 8-bit unsigned components) through
// 16-bit ones.
typedef KnownFormat<Known<2, ReadLanes<f32, 3>, 0, offsetof(Host_GXVertex, m_afPos)>, Known<1, ReadLanes<f32, 3>, 2, offsetof(Host_GXVertex, m_afNrm)>,
					Known<2, ReadLanes<s16, 2>, 3, TEX_OFFSET>, Known<2, ReadLanes<u8, 2>, 5, TEX_OFFSET + TEX_SIZE>>
	NormalTwoTexturesMesh;

void ChooseLoader(Loader& rxLoader)
{
	rxLoader.m_pfnLoad = LoadBlocks;
	rxLoader.m_pfnLoadRun = nullptr;
	if (NormalTwoTexturesMesh::Matches(rxLoader))
	{
		rxLoader.m_pfnLoad = NormalTwoTexturesMesh::Load;
		rxLoader.m_pfnLoadRun = NormalTwoTexturesMesh::LoadRun;
	}
}

// The format's loader; the reference path reads every format by columns.
u32 Load(Loader& rxLoader, const u8* const* papucStream, u32 uCount, Host_GXVertex* pxOut)
{
	return (Host_GXReferencePath() ? LoadBlocks : rxLoader.m_pfnLoad)(rxLoader, papucStream, uCount, pxOut);
}

// The indexed reads of one vertex that fall outside their arrays.
u32 BadReads(const Loader& rxLoader, const u8* pucData)
{
	u32 uBadReads = 0;
	for (u32 s = 0; s < rxLoader.m_uNumSteps; ++s)
	{
		const Step& rxStep = rxLoader.m_axSteps[s];
		const u8* puc = pucData + rxStep.m_uStreamOffset;
		if (rxStep.m_pxArray)
			uBadReads += (rxStep.m_ucIndexBytes == 1 ? puc[0] : Host_Endian::Load<u16>(puc)) >= rxStep.m_uIndexLimit;
	}
	return uBadReads;
}

// Where each vertex read in a draw starts in the stream.
const u8* s_apucStream[HOST_GX_MAX_VERTICES];

// Vertices already read in this draw, by a hash of their stream bytes: direct-mapped, so a mesh
// sending each shared vertex again within a few triangles finds it. An entry is valid for the draw
// whose stamp it carries. Vertices of up to 8 bytes (index pairs and the like) are their own key;
// longer ones are compared with their earlier bytes (the draw's bytes stay in place while it loads).
constexpr u32 SHARE_SLOTS = 256;
constexpr u32 SHORT_KEY_BYTES = 8;

struct ShareSlot
{
	u32 m_uStamp;
	u16 m_usVertex; // where the vertex was loaded
	u64 m_uKey;
	const u8* m_pucBytes;
};

ShareSlot s_axShareSlots[SHARE_SLOTS];
u32 s_uShareStamp;

u64 ShortKey(const u8* puc, u32 uSize)
{
	u64 uKey = 0;
	for (u32 i = 0; i < uSize; ++i)
		uKey = (uKey << 8) | puc[i];
	return uKey;
}

// The short key of a vertex with at least eight bytes from its start to the stream's end: one load.
u64 ShortKeyWithin(const u8* puc, u32 uSize) { return Host_Endian::Load<u64>(puc) >> (64 - 8 * uSize); }

// A hash of longer vertices, eight bytes at a time (the last word takes what is left).
u64 LongKey(const u8* puc, u32 uSize)
{
	u64 uHash = 14695981039346656037ull;
	auto Mix = [&uHash](u64 uWord) {
		uHash = (uHash ^ uWord) * 1099511628211ull;
		uHash ^= uHash >> 29;
	};
	u32 i = 0;
	for (; i + 8 <= uSize; i += 8)
	{
		u64 uWord;
		std::memcpy(&uWord, puc + i, 8);
		Mix(uWord);
	}
	if (i < uSize)
		Mix(ShortKey(puc + i, uSize - i));
	return uHash;
}

u32 SlotOf(u64 uKey) { return static_cast<u32>((uKey * 0x9E3779B97F4A7C15ull) >> 56) % SHARE_SLOTS; }

bool SameVertex(const ShareSlot& rxSlot, u32 uStamp, u64 uKey, const u8* puc, u32 uSize)
{
	if (rxSlot.m_uStamp != uStamp || rxSlot.m_uKey != uKey)
		return false;
	return uSize <= SHORT_KEY_BYTES || std::memcmp(rxSlot.m_pucBytes, puc, uSize) == 0;
}

// A new stamp invalidates every slot; on its wrap the slots are cleared once.
u32 NextShareStamp()
{
	if (++s_uShareStamp == 0)
	{
		std::memset(s_axShareSlots, 0, sizeof(s_axShareSlots));
		s_uShareStamp = 1;
	}
	return s_uShareStamp;
}
} // namespace

u32 Host_GXVertexSize(u32 uFmt) { return GetLoader(uFmt).m_uVertexSize; }

u32 Host_GXLoadVertices(u32 uFmt, const u8* pucData, u32 uCount, Host_GXVertex* pxOut)
{
	Loader& rxLoader = GetLoader(uFmt);
	uCount = std::min(uCount, HOST_GX_MAX_VERTICES);
	if (rxLoader.m_pfnLoadRun && !Host_GXReferencePath())
		return rxLoader.m_pfnLoadRun(rxLoader, pucData, uCount, pxOut);
	for (u32 v = 0; v < uCount; ++v)
		s_apucStream[v] = pucData + static_cast<size_t>(v) * rxLoader.m_uVertexSize;
	return Load(rxLoader, s_apucStream, uCount, pxOut);
}

// A vertex is a function of its stream bytes and the state, which stays put during a draw: vertices
// with the same bytes are read, transformed and lit once. Meshes repeat vertices through arrays:
// a draw that sends its positions in the stream (skinned or made on the fly) seldom does, and is read
// vertex by vertex, as the reference path reads every draw.
u32 Host_GXLoadSharedVertices(u32 uFmt, const u8* pucData, u32 uCount, Host_GXVertex* pxOut, u16* pusIndices, u32& ruUnique)
{
	Loader& rxLoader = GetLoader(uFmt);
	const u32 uSize = rxLoader.m_uVertexSize;
	uCount = std::min(uCount, HOST_GX_MAX_VERTICES);
	if (!rxLoader.m_bIndexed || uSize == 0 || Host_GXReferencePath())
	{
		for (u32 v = 0; v < uCount; ++v)
			pusIndices[v] = static_cast<u16>(v);
		ruUnique = uCount;
		return Host_GXLoadVertices(uFmt, pucData, uCount, pxOut);
	}
	const u32 uStamp = NextShareStamp();
	// Vertices with eight bytes or more before the stream's end read their short key in one load.
	const u32 uWithin = uSize > SHORT_KEY_BYTES ? 0 : uCount - std::min(uCount, (SHORT_KEY_BYTES - 1) / uSize);
	u32 uUnique = 0;
	for (u32 v = 0; v < uCount; ++v, pucData += uSize)
	{
		const u64 uKey = uSize > SHORT_KEY_BYTES ? LongKey(pucData, uSize) : v < uWithin ? ShortKeyWithin(pucData, uSize) : ShortKey(pucData, uSize);
		ShareSlot& rxSlot = s_axShareSlots[SlotOf(uKey)];
		if (!SameVertex(rxSlot, uStamp, uKey, pucData, uSize))
		{
			s_apucStream[uUnique] = pucData;
			rxSlot = ShareSlot{uStamp, static_cast<u16>(uUnique++), uKey, pucData};
		}
		pusIndices[v] = rxSlot.m_usVertex;
	}
	ruUnique = uUnique;
	if (Load(rxLoader, s_apucStream, uUnique, pxOut) == 0)
		return 0;
	// A repeated vertex's bad reads count again.
	static u8 s_aucBadReads[HOST_GX_MAX_VERTICES];
	for (u32 u = 0; u < uUnique; ++u)
		s_aucBadReads[u] = static_cast<u8>(BadReads(rxLoader, s_apucStream[u]));
	u32 uBadReads = 0;
	for (u32 v = 0; v < uCount; ++v)
		uBadReads += s_aucBadReads[pusIndices[v]];
	return uBadReads;
}

u32 Host_GXCountBadReads(u32 uFmt, const u8* pucData, u32 uCount)
{
	const Loader& rxLoader = GetLoader(uFmt);
	uCount = std::min(uCount, HOST_GX_MAX_VERTICES);
	u32 uBadReads = 0;
	for (u32 v = 0; v < uCount; ++v)
		uBadReads += BadReads(rxLoader, pucData + static_cast<size_t>(v) * rxLoader.m_uVertexSize);
	return uBadReads;
}
