#pragma once
// One smooth skin on the graphics processor: the mesh of a character whose vertices bend with several
// bones. Its compressed rest pose (16-bit positions with 10 fraction bits, 8-bit normals with 6) is
// transformed on the CPU into a static world-space workspace once per draw, each vertex by the bones
// of its run of weight records, and sent as one triangle strip with positions and normals inline and
// texture coordinates indexed.
//
// A vertex's run of bone records starts behind the previous run and ends at the record where the sum
// of its weights, kept in a byte, reaches 255 (255 = 1.0). The first-bone path, for a skin that every
// camera sees from far enough, moves each vertex by its first bone alone.
//
// The resource is outside input: it is read whole through the bounded cursor and checked (counts
// within the bytes, at most 10,000 vertices, bone indices below the workspace's 45, every run closed
// before the records end, indices below the vertex count, element ends not falling and within the
// index count, the last ending at the index count) before anything is kept. The statics make the
// skinning main-thread only.
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_BE_Cursor;

struct Kelvo_GX_SmoothSkin_Vertex
{
	s16 m_sX, m_sY, m_sZ;
	s8 m_cNX, m_cNY, m_cNZ, m_cNPad;
};
// Read by the graphics processor through its array: kept big-endian.
struct Kelvo_GX_SmoothSkin_TexInfo
{
	Kelvo_BE<s16> m_sU, m_sV;
};
static_assert(sizeof(Kelvo_GX_SmoothSkin_TexInfo) == 4, "texture coordinates are 4 bytes a vertex");
struct Kelvo_GX_SmoothSkin_BoneInfo
{
	u8 m_ucBoneIndex;
	u8 m_ucBoneWeight;
};
struct Kelvo_GX_SmoothSkin_Element
{
	u32 m_uMaxIndex; // end of the element's range in the index array, exclusive
	s32 m_iElementID;
};
struct Kelvo_GX_SmoothSkin_Output_Vertex
{
	Kelvo_Vector_3 m_xPosition;
	Kelvo_Vector_3 m_xNormal;
};
// A bone's skinning matrix: rotation rows and translation column.
struct Kelvo_GX_SmoothSkin_BoneMatrix
{
	f32 m_aafRows[3][4];
};

class Kelvo_GX_SmoothSkin
{
public:
	static constexpr u32 kuMaxVertices = 10000;
	static constexpr u32 kuMaxBones = 45;
	static constexpr u8 kucFullWeight = 255;
	static constexpr f32 kfWeightScale = 0.0039215698f;
	// Closer than this (distance x the camera's level-of-detail metric) a camera needs the full path.
	static constexpr f32 kfSimpleDistance = 10.0f;

	Kelvo_GX_SmoothSkin() = default;
	~Kelvo_GX_SmoothSkin();
	Kelvo_GX_SmoothSkin(const Kelvo_GX_SmoothSkin&) = delete;
	Kelvo_GX_SmoothSkin& operator=(const Kelvo_GX_SmoothSkin&) = delete;

	// Reads the resource after its hash (iVersion from the resource header). False, with a load-log
	// line naming szSource and the offset (uOffset + the cursor's), for a resource refused.
	bool LoadFromChunk(Kelvo_BE_Cursor& rxCursor, s32 iVersion, const char* szSource, u32 uOffset);

	// The bone matrices of the hierarchy system's current skin and bones: each bone's world pose times
	// the inverse of its rest pose, also written back into the hierarchy system's bone workspace.
	static void CalculateBoneOffsets();
	// The skinned vertices into the output workspace; with bRenderSimple each by its first bone only.
	void CalculateAndConvertVertexPositions(bool bRenderSimple) const;
	// Per-model state: lights at the model's box centre, depth, cull, texture (iTexIDOverride, or the
	// material's when -1) and the one combiner stage.
	void BeginRender(s32 iTexIDOverride) const;
	// True unless an active camera of the mask is close enough to need the full path.
	static bool ShouldRenderSimple(u32 uCamVisFlags);
	void SetupArrays() const;
	// The engine's draw: bones, skinning, then the strip for each active camera of the mask.
	void Render(u32 uCamVisFlags) const;
	// The strip from the output workspace, element by element.
	void RenderProcessedStrip() const;

	s32 m_iMaterialID = -1;
	u32 m_uNumberOfIndices = 0;
	u32 m_uNumberOfVertices = 0;
	u32 m_uNumberOfBoneInfos = 0;
	u32 m_uNumberOfElements = 0;
	u32 m_uColourDepth = 0;
	Kelvo_GX_SmoothSkin_Vertex* m_pxVertices = nullptr;
	Kelvo_GX_SmoothSkin_TexInfo* m_pxTexInfo = nullptr;
	Kelvo_GX_SmoothSkin_BoneInfo* m_pxBoneInfo = nullptr;
	u16* m_pusIndices = nullptr;
	Kelvo_GX_SmoothSkin_Element* m_pxElements = nullptr;
	u8* m_pucColours = nullptr;

	static Kelvo_GX_SmoothSkin_Output_Vertex s_axRenderVertices[kuMaxVertices];
	static Kelvo_GX_SmoothSkin_BoneMatrix g_xBones[kuMaxBones];

private:
	bool CheckBoneRuns() const;
};
