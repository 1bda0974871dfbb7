#pragma once
// Writes the "SKYB" chunk as the engine reads it: the 16-byte header (ID stored "BYKS") and the sky
// colour, then by version: nothing for version 1; from version 2 the orientation and the face names
// (6 for version 2, 7 for 3 and 4, 8 for 5 to 10, none for others; missing names written empty); from
// version 4 the cloud flags; from version 7 the objects (the animation flags only with an animation,
// the object flags from version 9); from version 8 the object colour; from version 10 the name.
#include <string>
#include <vector>

#include "Tools/Lib/Tool_ChunkWriter.h"

struct Tool_SkyBoxObject
{
	f32 m_afPosition[3] = {0.0f, 0.0f, 0.0f};
	f32 m_afOrientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // row by row
	u32 m_uShapeOrSkin = 0;
	u32 m_uAnimation = 0;
	s32 m_iAnimFlags = 0;
	u32 m_uFlags = 0; // bit 31 full bright
};

struct Tool_SkyBox
{
	f32 m_afColour[3] = {40.0f, 40.0f, 40.0f};
	f32 m_fOrientation = 0.0f;
	std::vector<std::string> m_axNames;
	u32 m_uCloudFlags = 1; // bit 0 clouds, bit 1 back is front, bit 2 right is left
	std::vector<Tool_SkyBoxObject> m_axObjects;
	f32 m_afObjectColour[3] = {255.0f, 255.0f, 255.0f};
	std::string m_xName = "sky";
};

class Tool_SkyBoxChunkWriter
{
public:
	static constexpr u32 kuClouds = 1u << 0, kuBackIsFront = 1u << 1, kuRightIsLeft = 1u << 2;
	static constexpr u32 kuFullBright = 1u << 31;

	static u32 NumberOfNames(s32 iVersion);
	static void Write(Tool_ChunkWriter& rxOut, s32 iVersion, const Tool_SkyBox& rxSky);
};
