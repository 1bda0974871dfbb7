// The resource-file chunk's graphics resources on this platform.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ResourceFile.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Environment.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_HierarchyRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_ShapeRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"

// SubType alone picks the renderer or manager that reads the chunk from the open file, and that
// loader's success becomes the result. The chunk's name is not used. A subtype outside the five
// returns false with the file untouched here.
bool Kelvo_Chunk_ResourceFile::Platform_Process(int iFileHandle, const char*)
{
	if (SubType == GRAPHICS_ENVIRONMENT_MESHES)
		return Kelvo_GX_Environment::Initialise(iFileHandle, FileSize) != 0;
	if (SubType == GRAPHICS_SHAPE_MESHES)
		return Kelvo_GX_ShapeRenderer::AddShape(iFileHandle, FileSize);
	if (SubType == GRAPHICS_ALPHA_MAPPING)
		return Kelvo_GX_Texture_Management::InitialiseAlphaMapping(iFileHandle, FileSize) != 0;
	// Hierarchies and smooth skins also get the chunk's Version; the other three loaders are given
	// the size only.
	if (SubType == GRAPHICS_HIERARCHY_MESHES)
		return Kelvo_GX_HierarchyRenderer::AddHierarchy(iFileHandle, Version, FileSize);
	if (SubType == GRAPHICS_SMOOTH_SKINS)
		return Kelvo_GX_SmoothSkinRenderer::AddSmoothSkin(iFileHandle, Version, FileSize);
	return false;
}
