/*
 * Loads a skinned character mesh, bends it on the CPU to the current pose and sends it to the
 * graphics processor. LoadFromChunk proves the counts, bone indices, weight runs and strip indices
 * that the skinning and drawing loops later use without checking. Render turns the pose into bone
 * matrices, skins the vertices once into a static workspace and sends the strip for each camera.
 * That workspace and the matrices are shared by the skins, so each draw overwrites the last.
 * BeginRender sets the lights, texture and combiner that Render relies on and has to come first.
 */
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkin.h"

#include <cstddef>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

// Holds the skin processed last: a strip may be sent only after its own skin has been converted.
Kelvo_GX_SmoothSkin_Output_Vertex Kelvo_GX_SmoothSkin::s_axRenderVertices[kuMaxVertices];
Kelvo_GX_SmoothSkin_BoneMatrix Kelvo_GX_SmoothSkin::g_xBones[kuMaxBones];

namespace
{
// GXBegin takes its vertex count in 16 bits.
constexpr u32 kuMaxIndices = 0xFFFF;
// Version 0 stores bone indices multiplied by three: a byte of 6 means bone 2.
constexpr u32 kuVersion0BoneStep = 3;

// A bone's matrix by columns, x, y and z in the first three lanes, so that M p + T takes the rows'
// products and sums of each component in its own lane: (m0 x + m1 y) + m2 z + t.
typedef f32 Lanes __attribute__((vector_size(16)));
typedef s32 IntLanes __attribute__((vector_size(16)));
typedef s16 ShortLanes __attribute__((vector_size(16)));
typedef s8 ByteLanes __attribute__((vector_size(16)));
typedef s64 LongLanes __attribute__((vector_size(16)));
struct BoneColumns
{
	// Columns 0 to 2 are the rotation and column 3 the translation.
	Lanes m_axColumn[4];
};

// The matrices of g_xBones laid out anew for the vector code; rebuilt at each conversion, so a
// change to g_xBones has no effect until then.
BoneColumns s_axBoneColumns[Kelvo_GX_SmoothSkin::kuMaxBones];

// Each weight byte's factor, f32(w) x the weight scale as the loop would multiply it, in every lane.
struct WeightFactors
{
	// An entry for each value a byte can take, so a weight needs no range check. A weight of 128
	// gives about 0.502.
	Lanes m_axFactor[256];
	constexpr WeightFactors() : m_axFactor()
	{
		for (u32 w = 0; w < 256; ++w)
		{
			const f32 f = f32(w) * Kelvo_GX_SmoothSkin::kfWeightScale;
			m_axFactor[w] = Lanes{f, f, f, f};
		}
	}
};
constexpr WeightFactors s_xWeights;

void MakeColumns(const Kelvo_GX_SmoothSkin_BoneMatrix& m, BoneColumns& rxOut)
{
	for (u32 c = 0; c < 4; ++c)
		rxOut.m_axColumn[c] = Lanes{m.m_aafRows[0][c], m.m_aafRows[1][c], m.m_aafRows[2][c], 0.0f};
}

// A vector's x, y and z each in every lane.
struct Splat
{
	Lanes x, y, z;
	explicit Splat(Lanes v) : x(Lanes{v[0], v[0], v[0], v[0]}), y(Lanes{v[1], v[1], v[1], v[1]}), z(Lanes{v[2], v[2], v[2], v[2]}) {}
};
inline Lanes Transform(const BoneColumns& m, const Splat& p) { return m.m_axColumn[0] * p.x + m.m_axColumn[1] * p.y + m.m_axColumn[2] * p.z + m.m_axColumn[3]; }
// Leaves out the translation, since a normal is a direction. The result is not brought back to
// unit length.
inline Lanes Rotate(const BoneColumns& m, const Splat& n) { return m.m_axColumn[0] * n.x + m.m_axColumn[1] * n.y + m.m_axColumn[2] * n.z; }
inline Kelvo_Vector_3 Vector(Lanes x) { return Kelvo_Vector_3(x[0], x[1], x[2]); }

// A rest vertex's position and normal as floats, each component widened with its sign (each value
// into the top of a 32-bit lane, then shifted down) and scaled exactly (a power of two): the fourth
// lanes hold the normal's first bytes and its pad, unused.
static_assert(offsetof(Kelvo_GX_SmoothSkin_Vertex, m_sX) == 0 && offsetof(Kelvo_GX_SmoothSkin_Vertex, m_cNX) == 6 &&
				  sizeof(Kelvo_GX_SmoothSkin_Vertex) == 10,
			  "the rest position's 8 bytes and the normal's 4 lie within the vertex");
inline Lanes RestPosition(const Kelvo_GX_SmoothSkin_Vertex& rxIn)
{
	s64 lBits;
	// Copied through memcpy because a vertex is only 2-byte aligned. The 8 bytes take in the three
	// position values and the first two normal bytes.
	__builtin_memcpy(&lBits, &rxIn.m_sX, sizeof(lBits));
	const ShortLanes xShorts = reinterpret_cast<ShortLanes>(LongLanes{lBits, 0});
	// Both inputs are the same vector, so each 16-bit value fills both halves of its lane, and the
	// arithmetic shift leaves it with its sign. For -512 the lane is 0xFE00FE00, the shift gives
	// -512 and the scale -0.5.
	const ShortLanes xPairs = __builtin_shufflevector(xShorts, xShorts, 0, 8, 1, 9, 2, 10, 3, 11);
	return __builtin_convertvector(reinterpret_cast<IntLanes>(xPairs) >> 16, Lanes) * (1.0f / 1024.0f);
}
inline Lanes RestNormal(const Kelvo_GX_SmoothSkin_Vertex& rxIn)
{
	s32 iBits;
	__builtin_memcpy(&iBits, &rxIn.m_cNX, sizeof(iBits));
	const ByteLanes xBytes = reinterpret_cast<ByteLanes>(IntLanes{iBits, 0, 0, 0});
	const ShortLanes xPairs =
		reinterpret_cast<ShortLanes>(__builtin_shufflevector(xBytes, xBytes, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
	// The second doubling leaves each byte four times in its lane, so a shift by 24 brings it down
	// with its sign: 0xC0 becomes -64 and then -1.0.
	const ShortLanes xFours = __builtin_shufflevector(xPairs, xPairs, 0, 8, 1, 9, 2, 10, 3, 11);
	return __builtin_convertvector(reinterpret_cast<IntLanes>(xFours) >> 24, Lanes) * (1.0f / 64.0f);
}

// The skinning of the vertices, each by its run of bone records (by its first bone alone on the simple
// path: the run is only stepped over).
template <bool bSimple>
void SkinVertices(const Kelvo_GX_SmoothSkin_Vertex* pxVertices, const Kelvo_GX_SmoothSkin_BoneInfo* pxRecord, u32 uVertices,
				  Kelvo_GX_SmoothSkin_Output_Vertex* pxOut)
{
	for (u32 v = 0; v < uVertices; ++v)
	{
		const Splat xRest(RestPosition(pxVertices[v]));
		const BoneColumns& rxFirst = s_axBoneColumns[pxRecord->m_ucBoneIndex];
		// On both paths the normal follows the first bone alone and unweighted, so the order of a
		// run's records affects the lighting.
		pxOut[v].m_xNormal = Vector(Rotate(rxFirst, Splat(RestNormal(pxVertices[v]))));
		Lanes xPosition = Transform(rxFirst, xRest);
		u8 ucSum = pxRecord->m_ucBoneWeight;
		// A single bone of full weight skips the multiply, whose factor, 255 times kfWeightScale,
		// is not exactly 1.
		if (!bSimple && ucSum != Kelvo_GX_SmoothSkin::kucFullWeight)
			xPosition *= s_xWeights.m_axFactor[ucSum];
		++pxRecord;
		// Weights of 128 and 127 close the run at its second record. Nothing here bounds pxRecord:
		// the loop relies on CheckBoneRuns having walked the same records with the same byte sum.
		while (ucSum != Kelvo_GX_SmoothSkin::kucFullWeight)
		{
			ucSum = u8(ucSum + pxRecord->m_ucBoneWeight);
			// Each bone moves the same rest position, and the results are blended by weight. The
			// sum starts from the first bone's share above.
			if (!bSimple)
				xPosition += Transform(s_axBoneColumns[pxRecord->m_ucBoneIndex], xRest) * s_xWeights.m_axFactor[pxRecord->m_ucBoneWeight];
			++pxRecord;
		}
		pxOut[v].m_xPosition = Vector(xPosition);
	}
}
} // namespace

Kelvo_GX_SmoothSkin::~Kelvo_GX_SmoothSkin()
{
	// The pointers start as null, so a skin whose loading stopped halfway can be destroyed too.
	delete[] m_pxVertices;
	delete[] m_pxTexInfo;
	delete[] m_pxBoneInfo;
	delete[] m_pusIndices;
	delete[] m_pxElements;
	delete[] m_pucColours;
}

bool Kelvo_GX_SmoothSkin::LoadFromChunk(Kelvo_BE_Cursor& rxCursor, s32 iVersion, const char* szSource, u32 uOffset)
{
	const auto Refuse = [&](const char* szWhy) {
		Kelvo_LogLoadFault(szSource, uOffset + u32(rxCursor.Offset()), "smooth skin refused: %s", szWhy);
		rxCursor.Fail();
		return false;
	};
	const s32 iMaterial = rxCursor.ReadS32();
	m_uNumberOfIndices = rxCursor.ReadU32();
	m_uNumberOfVertices = rxCursor.ReadU32();
	m_uNumberOfBoneInfos = rxCursor.ReadU32();
	// The element count exists from version 1 and the colour depth from version 2. Older data gets
	// one element and no colours.
	m_uNumberOfElements = iVersion >= 1 ? rxCursor.ReadU32() : 1;
	m_uColourDepth = iVersion >= 2 ? rxCursor.ReadU32() : 0;
	if (rxCursor.Failed())
		return Refuse("its header runs past the data");
	const u64 V = m_uNumberOfVertices;
	// A vertex takes 10 bytes of rest pose and 4 of texture coordinates. A version 1 skin with 100
	// vertices, 1 element, 150 bone records and 120 indices needs 8 + 1400 + 300 + 240 = 1948
	// bytes. Version 0 has no element table to count.
	const u64 uBytes = u64(m_uColourDepth) * V + (iVersion >= 1 ? u64(m_uNumberOfElements) * 8 : 0) +
					   V * (10 + 4) + u64(m_uNumberOfBoneInfos) * 2 + u64(m_uNumberOfIndices) * 2;
	if (uBytes > rxCursor.Remaining())
		return Refuse("a count is beyond the bytes left");
	// The limit is the size of the static output workspace.
	if (m_uNumberOfVertices > kuMaxVertices)
		return Refuse("it has more than 10,000 vertices");
	if (m_uNumberOfIndices > kuMaxIndices)
		return Refuse("its strip has more than 65,535 indices");
	m_iMaterialID = Kelvo_Material_System::ConvertIndex(iMaterial);

	// The blocks have to be read in the order they are stored: colours, elements, vertices,
	// texture coordinates, bone records, indices.
	if (m_uColourDepth != 0)
	{
		m_pucColours = new u8[m_uColourDepth * m_uNumberOfVertices + 1];
		rxCursor.ReadBytes(m_pucColours, size_t(m_uColourDepth) * m_uNumberOfVertices);
	}
	m_pxElements = new Kelvo_GX_SmoothSkin_Element[m_uNumberOfElements ? m_uNumberOfElements : 1];
	// One element over the whole strip lets the drawing loop treat version 0 like the others.
	if (iVersion < 1)
		m_pxElements[0] = {m_uNumberOfIndices, 0};
	for (u32 e = 0; iVersion >= 1 && e < m_uNumberOfElements; ++e)
	{
		m_pxElements[e].m_uMaxIndex = rxCursor.ReadU32();
		m_pxElements[e].m_iElementID = rxCursor.ReadS32();
		// An element starts where the one before it ends: ends of 40 and 100 cover indices 0 to 39
		// and 40 to 99. Equal ends make an empty element, which is accepted.
		const u32 uStart = e ? m_pxElements[e - 1].m_uMaxIndex : 0;
		if (m_pxElements[e].m_uMaxIndex < uStart || m_pxElements[e].m_uMaxIndex > m_uNumberOfIndices)
			return Refuse("an element's end falls back or lies past the indices");
	}
	// The strip is sent element by element: the elements must cover every index it declares.
	if (iVersion >= 1 && (m_uNumberOfElements ? m_pxElements[m_uNumberOfElements - 1].m_uMaxIndex : 0) != m_uNumberOfIndices)
		return Refuse("its elements end before its indices do");
	m_pxVertices = new Kelvo_GX_SmoothSkin_Vertex[m_uNumberOfVertices + 1];
	for (u32 v = 0; v < m_uNumberOfVertices; ++v)
	{
		// Read value by value into the CPU's byte order because the skinning uses them. The
		// texture coordinates below are copied raw, as the graphics processor fetches those
		// itself.
		Kelvo_GX_SmoothSkin_Vertex& rx = m_pxVertices[v];
		rx.m_sX = rxCursor.ReadS16();
		rx.m_sY = rxCursor.ReadS16();
		rx.m_sZ = rxCursor.ReadS16();
		rx.m_cNX = rxCursor.ReadS8();
		rx.m_cNY = rxCursor.ReadS8();
		rx.m_cNZ = rxCursor.ReadS8();
		rx.m_cNPad = rxCursor.ReadS8();
	}
	m_pxTexInfo = new Kelvo_GX_SmoothSkin_TexInfo[m_uNumberOfVertices + 1];
	rxCursor.ReadBytes(m_pxTexInfo, size_t(m_uNumberOfVertices) * sizeof(Kelvo_GX_SmoothSkin_TexInfo));
	m_pxBoneInfo = new Kelvo_GX_SmoothSkin_BoneInfo[m_uNumberOfBoneInfos + 1];
	for (u32 b = 0; b < m_uNumberOfBoneInfos; ++b)
	{
		const u8 ucBone = rxCursor.ReadU8();
		// Divided before the limit is tested: a version 0 byte of 134 gives bone 44, the last one
		// allowed, and 135 gives 45 and is refused.
		m_pxBoneInfo[b].m_ucBoneIndex = iVersion < 1 ? u8(ucBone / kuVersion0BoneStep) : ucBone;
		m_pxBoneInfo[b].m_ucBoneWeight = rxCursor.ReadU8();
		if (m_pxBoneInfo[b].m_ucBoneIndex >= kuMaxBones)
			return Refuse("a bone index is beyond the 45 bones of the workspace");
	}
	if (!CheckBoneRuns())
		return Refuse("a vertex's run of bone weights does not close before the records end");
	m_pusIndices = new u16[m_uNumberOfIndices + 1];
	for (u32 i = 0; i < m_uNumberOfIndices; ++i)
	{
		m_pusIndices[i] = rxCursor.ReadU16();
		if (m_pusIndices[i] >= m_uNumberOfVertices)
			return Refuse("an index names no vertex");
	}
	return true;
}

// Steps through the records exactly as SkinVertices does, so the two must change together. Each
// vertex needs at least one record, and records left over after the last run are accepted.
bool Kelvo_GX_SmoothSkin::CheckBoneRuns() const
{
	u32 r = 0;
	for (u32 v = 0; v < m_uNumberOfVertices; ++v)
	{
		u8 ucSum = 0;
		do
		{
			if (r >= m_uNumberOfBoneInfos)
				return false;
			// The sum wraps at 256: weights of 200 and 100 give 44, and the run goes on until it
			// lands on 255 exactly.
			ucSum = u8(ucSum + m_pxBoneInfo[r++].m_ucBoneWeight);
		} while (ucSum != kucFullWeight);
	}
	return true;
}

void Kelvo_GX_SmoothSkin::CalculateBoneOffsets()
{
	const Kelvo_Hierarchy_Skin* pxSkin = Kelvo_Hierarchy_System::s_pxSkin;
	// Without a skin or its rest pose the matrices keep what the last call left in them.
	if (!pxSkin || !pxSkin->BoneRestOrientation || !pxSkin->BoneRestPosition)
		return;
	const u32 uBones = pxSkin->NumberOfBones > 0 ? u32(pxSkin->NumberOfBones) : 0;
	// A negative bone count is taken as none, and bones past the 45 of the workspace are left out.
	for (u32 b = 0; b < uBones && b < kuMaxBones; ++b)
	{
		const Kelvo_Matrix_3x3 M = Kelvo_Hierarchy_System::GetWorldspaceBoneOri(b) * pxSkin->BoneRestOrientation[b];
		// Takes the rotated rest position from the bone's world position, so that turning a rest
		// vertex by M and adding T carries it along with the bone.
		const Kelvo_Vector_3 T = Kelvo_Hierarchy_System::GetWorldspaceBonePos(b) - pxSkin->BoneRestPosition[b] * M;
		Kelvo_GX_SmoothSkin_BoneMatrix& rxOut = g_xBones[b];
		for (int i = 0; i < 3; ++i)
			for (int j = 0; j < 3; ++j)
				rxOut.m_aafRows[i][j] = M.Element[i][j];
		rxOut.m_aafRows[0][3] = T.x;
		rxOut.m_aafRows[1][3] = T.y;
		rxOut.m_aafRows[2][3] = T.z;
		Kelvo_Hierarchy_System::s_axBoneOri[b] = M;
		Kelvo_Hierarchy_System::s_axBonePos[b] = T;
	}
}

void Kelvo_GX_SmoothSkin::CalculateAndConvertVertexPositions(bool bRenderSimple) const
{
	// Converts the whole workspace and not just the current skin's bones, since the loader lets a
	// vertex name any index below 45.
	for (u32 b = 0; b < kuMaxBones; ++b)
		MakeColumns(g_xBones[b], s_axBoneColumns[b]);
	const u32 uVertices = m_uNumberOfVertices < kuMaxVertices ? m_uNumberOfVertices : kuMaxVertices;
	// The path is a template argument, so the choice is made once here and not for each vertex.
	if (bRenderSimple)
		SkinVertices<true>(m_pxVertices, m_pxBoneInfo, uVertices, s_axRenderVertices);
	else
		SkinVertices<false>(m_pxVertices, m_pxBoneInfo, uVertices, s_axRenderVertices);
}

bool Kelvo_GX_SmoothSkin::ShouldRenderSimple(u32 uCamVisFlags)
{
	const Kelvo_Vector_3 xModel = Kelvo_Hierarchy_System::s_pxPos ? *Kelvo_Hierarchy_System::s_pxPos : Kelvo_Vector_3(0, 0, 0);
	// One skinning serves every camera, so a single close one is enough to ask for the full path.
	// With no active camera in the mask the answer is true. The current camera is left at the last
	// one examined.
	for (s32 c = Kelvo_Camera::GetNumberOfCameras() - 1; c >= 0; --c)
	{
		// Bit c of the mask stands for camera c: a mask of 5 selects cameras 0 and 2.
		if (!Kelvo_Camera::IsCameraActive(u32(c)) || !(uCamVisFlags & (1u << c)))
			continue;
		Kelvo_Camera::SetCameraIndex(u32(c));
		const f32 fDistance = (Kelvo_Camera::GetPosition() - xModel).Magnitude();
		// With a metric of 1.5, a distance of 6 gives 9 and needs the full path, while 8 gives 12
		// and does not.
		if (fDistance * Kelvo_Camera::GetCurrentCamera().m_fLODMetric < kfSimpleDistance)
			return false;
	}
	return true;
}

void Kelvo_GX_SmoothSkin::BeginRender(s32 iTexIDOverride) const
{
	Kelvo_GX::Set3DProjection(true, false);
	Kelvo_Vector_3 xCentre = Kelvo_Hierarchy_System::s_pxPos ? *Kelvo_Hierarchy_System::s_pxPos : Kelvo_Vector_3(0, 0, 0);
	if (const Kelvo_Hierarchy_Skin* pxSkin = Kelvo_Hierarchy_System::s_pxSkin)
	{
		const Kelvo_Bounding_Box& b = pxSkin->m_xBB;
		xCentre += Kelvo_Vector_3((b.MinX + b.MaxX) * 0.5f, (b.MinY + b.MaxY) * 0.5f, (b.MinZ + b.MaxZ) * 0.5f);
	}
	// A box of no size: the lights are chosen for the centre point alone.
	const Kelvo_Bounding_Box xLightBox(xCentre.x, xCentre.x, xCentre.y, xCentre.y, xCentre.z, xCentre.z);
	Kelvo_GX::SetUpEntityLights(xLightBox, nullptr, nullptr);
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	rxStates.RequestZBufferEnabled(true);
	rxStates.RequestZBufferWriteEnabled(true);
	rxStates.RequestZBufferCompareMode(KELVO_ZBUFFERCMP_LESSEQUAL);
	rxStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_OFF);
	rxStates.RequestCullMode(KELVO_CULLMODE_CCW);
	rxStates.RequestAlphaTest(false, Kelvo_GX::kiModelAlphaReference);
	rxStates.RequestTextureIndex(0, iTexIDOverride == -1 ? Kelvo_Material_System::GetTextureID(m_iMaterialID, 0) : iTexIDOverride);

	GXSetNumChans(1);
	GXSetNumTexGens(1);
	GXSetNumTevStages(1);
	GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
	GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
	// Multiplies texture by lit colour, and the scale of 2 below doubles the product: a light of
	// 0.5 leaves the texture as it is, and brighter light raises it up to the clamp.
	GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO);
	GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, GX_TRUE, GX_TEVPREV);
	// The stage puts out zero alpha, which fits the opaque draw requested above with translucency
	// and alpha test off.
	GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
	GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
}

void Kelvo_GX_SmoothSkin::SetupArrays() const
{
	GXSetArray(GX_VA_TEX0, m_pxTexInfo, sizeof(Kelvo_GX_SmoothSkin_TexInfo));
}

void Kelvo_GX_SmoothSkin::Render(u32 uCamVisFlags) const
{
	// The order matters: the skinning reads the matrices made here, and the strip reads the
	// skinned vertices.
	CalculateBoneOffsets();
	CalculateAndConvertVertexPositions(ShouldRenderSimple(uCamVisFlags));
	GXInvalidateVtxCache();
	GXClearVtxDesc();
	// Positions and normals go inline from the workspace, so only the texture coordinates need an
	// array.
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
	GXSetVtxDesc(GX_VA_TEX0, GX_INDEX16);
	SetupArrays();
	for (s32 c = Kelvo_Camera::GetNumberOfCameras() - 1; c >= 0; --c)
	{
		if (!Kelvo_Camera::IsCameraActive(u32(c)) || !(uCamVisFlags & (1u << c)))
			continue;
		// Set again here because ShouldRenderSimple has moved the current camera.
		Kelvo_Camera::SetCameraIndex(u32(c));
		Kelvo_Render::Platform_ApplyCameraSettings();
		RenderProcessedStrip();
	}
	Kelvo_Render::CurrentStates.RequestZBufferCompareMode(KELVO_ZBUFFERCMP_LESSEQUAL);
}

void Kelvo_GX_SmoothSkin::RenderProcessedStrip() const
{
	// The elements cover the whole strip (the loader refuses others).
	const u32 uSent = m_uNumberOfElements ? m_pxElements[m_uNumberOfElements - 1].m_uMaxIndex : 0;
	GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT4, u16(uSent));
	// k runs on across the elements, so each index is sent once and the number of vertices matches
	// the count given to GXBegin.
	u32 k = 0;
	for (u32 e = 0; e < m_uNumberOfElements; ++e)
		for (; k < m_pxElements[e].m_uMaxIndex; ++k)
		{
			const u16 usIndex = m_pusIndices[k];
			const Kelvo_GX_SmoothSkin_Output_Vertex& rxVertex = s_axRenderVertices[usIndex];
			GXPosition3f32(rxVertex.m_xPosition.x, rxVertex.m_xPosition.y, rxVertex.m_xPosition.z);
			GXNormal3f32(rxVertex.m_xNormal.x, rxVertex.m_xNormal.y, rxVertex.m_xNormal.z);
			// The same index picks the skinned vertex and its texture coordinates, as both arrays
			// have one entry per vertex.
			GXTexCoord1x16(usIndex);
		}
	GXEnd();
	// A strip of n indices makes n - 2 triangles, counted again for each camera it is sent to.
	const int iTriangles = int(m_uNumberOfIndices) - 2;
	Kelvo_Render::s_iNumTriPassesRendered += iTriangles;
	Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_SKIN] += iTriangles;
}
