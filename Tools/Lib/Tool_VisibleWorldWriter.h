#pragma once
// Writes a level's visible world from its faces and rooms: a module per room (its box the module's
// collision mesh and tree leaf, its links, flags and regions), and the environment-mesh resource with
// one mesh per room holding the faces whose anchor lies in the room's box (the first such room). Each
// face becomes one strip of four vertices; its texture coordinates repeat every 2 m along its edges
// and its vertex colour is a fixed light from above (faces turned up brightest), the grey 128 being
// the texture's own brightness; a face with a tag (the game's outline tag) carries it as its colour's
// green, with blue 4 (the game look's code of a surface neither glowing nor masked) and red keeping
// the light. The materials and texture names are the caller's chunks.
//
// Faces run as the collision world's: a quad's front is the side (c1 - c0) x (c2 - c0) points to,
// which is the side that sees its corners run anticlockwise on screen, as the engine draws it.
#include <array>
#include <string>
#include <vector>

#include "Tools/Lib/Tool_EnvironmentMeshWriter.h"

class Tool_VisibleWorldWriter
{
public:
	struct Room
	{
		std::string m_xName = "room";
		Kelvo_Bounding_Box m_xBox{0, 0, 0, 0, 0, 0};
		u32 m_uFlags = 0; // 2 scenery, 4 exterior
		u32 m_uRegion = 0;
		u32 m_uReqdRegions = 0;
		std::vector<u32> m_auLinks;
	};
	struct Face
	{
		std::array<Kelvo_Vector_3, 4> m_axCorners;
		Kelvo_Vector_3 m_xAnchor; // the point that places it in a room
		u32 m_uMaterial = 0;
		s32 m_iTag = -1; // 0 to 255: the vertex colours' green; -1 none
		u32 m_uStripFlags = 0; // its strip's flags (bit 0: the game draws it darkened)
	};

	std::vector<Room> m_axRooms;
	std::vector<Face> m_axFaces;

	void AddQuad(const Kelvo_Vector_3& c0, const Kelvo_Vector_3& c1, const Kelvo_Vector_3& c2, const Kelvo_Vector_3& c3,
				 u32 uMaterial, s32 iTag = -1);
	// A block standing on its greater y with its top at its smaller y: the top and four sides facing
	// out, placed by the block's centre; with a tag, the five faces take the tags iTag to iTag + 4.
	void AddBox(const Kelvo_Vector_3& xMin, const Kelvo_Vector_3& xMax, u32 uMaterial, s32 iTag = -1);

	// The room of a face, or -1 when no room's box holds its anchor.
	int RoomOf(const Face& rxFace) const;
	// The meshes (one per room).
	Tool_EnvironmentMeshWriter::Environment Meshes() const;
	// EMOD (environment szEnvironment), LBAB, MLIN and the mesh resource of the given version and flags.
	void Write(Tool_ChunkWriter& rxOut, const char* szEnvironment, u32 uVersion, u32 uFlags) const;
};
