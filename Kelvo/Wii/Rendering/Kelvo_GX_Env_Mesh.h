#pragma once
// The environment geometry of one module: its positions (world coordinates), per-vertex texture
// coordinates, colours, normal indices and position map (each vertex's position), all windows into
// the environment's shared arrays, and its strips. The arrays the graphics processor reads stay
// big-endian, as the resource holds them.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Env_Tristrip.h"

class Kelvo_GX_Env_Mesh
{
public:
	u32 m_uNumberOfPositions = 0;
	u32 m_uNumberOfVertices = 0;
	u32 m_uNumberOfStrips = 0;
	Kelvo_Bounding_Box m_xBB = Kelvo_Bounding_Box(1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f);
	const u8* m_pxPositions = nullptr; // 12 bytes each: x, y, z
	const u8* m_psTexCoords = nullptr; // 4 bytes each: s, t with 10 fraction bits
	const u8* m_pcColours = nullptr;   // 3 bytes each (8-bit R, G, B; RGB565 in the file widened)
	const u8* m_pucNormalIndices = nullptr;
	const u16* m_pusIndexMap = nullptr;
	Kelvo_GX_Env_Tristrip* m_pxStrips = nullptr;
	bool m_ucMeshHasTransparentStrips = false;
	bool m_bUsesCollisionMesh = false;

	Kelvo_GX_Env_Mesh() = default;
	~Kelvo_GX_Env_Mesh() { delete[] m_pxStrips; }
	Kelvo_GX_Env_Mesh(const Kelvo_GX_Env_Mesh&) = delete;
	Kelvo_GX_Env_Mesh& operator=(const Kelvo_GX_Env_Mesh&) = delete;

	// Up to three dynamic lights near the mesh through lights 1-3, colour channel 1 and combiner
	// stages; returns how many.
	u32 SetupLighting() const;
	// The mesh's vertex arrays.
	void SetupArrays(unsigned int uModule) const;
};
