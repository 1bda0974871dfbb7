#pragma once
// Writes a level's light as the engine reads it: "LITE" (light count and world ambient in its 32-byte
// header; the entity and ground ambient colours, the hemisphere switch and the 108-byte light records,
// of which the engine keeps the first 84) and "GISN" (the global-illumination samples).
//
// GISN is made from a point cloud: the writer lays the points out as the engine's implicit k-d tree
// (node i from 1 with children 2i and 2i + 1, entry 0 outside the tree), each node splitting its
// points at the median of their widest axis with the lower ones under 2i, and sets each sample's split
// axis in the y word's two low bits. Coefficients are compressed to bytes with per-coefficient minima
// and scales. The engine visits children only when both exist, so an even number of points leaves
// the last one unvisited: give an odd number to have every point found.
#include <array>
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"

class Tool_ChunkWriter;

class Tool_LightingChunkWriter
{
public:
	struct Light
	{
		Kelvo_Vector_3 m_xPosition;
		Kelvo_Vector_3 m_xDirection{0, -1, 0};
		f32 m_afColour[3] = {1, 1, 1};
		f32 m_fBrightness = 255.0f;
		f32 m_fRange = 10.0f;
		f32 m_fInnerRange = 0.0f;
		f32 m_fAngle = 0.0f;
		f32 m_fShadowStrength = 0.0f;
		Kelvo_Bounding_Box m_xBox{0, 0, 0, 0, 0, 0};
		u32 m_uFlags = 0x20000000; // affects entities
	};
	struct Lights
	{
		f32 m_afAmbient[3] = {20, 20, 20};
		f32 m_afEntityAmbient[3] = {0, 0, 0};
		f32 m_afGroundAmbient[3] = {0, 0, 0};
		bool m_bHemisphere = false;
		std::vector<Light> m_axLights;
	};
	struct Sample
	{
		Kelvo_Vector_3 m_xPosition;
		std::array<f32, 12> m_afCoefficients{}; // red, green, blue; constant then x, y, z each
	};
	// The stored form: entry 0 then the tree's nodes, with the decompression.
	struct Solution
	{
		std::array<f32, 12> m_afMinimum{};
		std::array<f32, 12> m_afScale{};
		std::vector<Sample> m_axSamples;  // as stored, positions with their split bits
		std::vector<std::array<u8, 12>> m_aaucBytes;
	};

	static void WriteLights(Tool_ChunkWriter& rxOut, const Lights& rxLights);
	// The cloud as the engine's tree (entry 0 a copy of the first point).
	static Solution BuildSolution(const std::vector<Sample>& axPoints);
	static void WriteSolution(Tool_ChunkWriter& rxOut, const Solution& rxSolution, s32 iVersion = 2);
};
