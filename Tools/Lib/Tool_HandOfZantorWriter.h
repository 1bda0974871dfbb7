#pragma once
// Writes the chunk data of the hand power's level entities as the game reads them, as chunk buffers
// for Tool_EntityChunkWriter::WriteEntity:
// - the hand (classification 0x8014): the activatable head (version 3: the common head and the active
//   word), the place (an unused word, the position and the orientation row by row), then the hand's
//   record in versions 0 to 3: the version word, the hover height (from 1), the fixed-camera byte
//   (2 only) or the save-flag word (from 3);
// - the snap-to point (classification 0x8019) in versions 0 to 6: the version word, the position and
//   orientation, the object GUIDs with their count (from 1), the snap distance (2), the common head
//   (3), the flag word (4) and the volumes with their count (5), each a box (min x, max x, min y,
//   max y, min z, max z) and its turn (x, y, z, w);
// - a loose object the hand may take (classification 7): the version word (3), the physics block and
//   the game's physical-object record (Tool_PhysicalObjectWriter), the opacity and the object's flag
//   word.
#include <vector>

#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"

class Tool_HandOfZantorWriter
{
public:
	typedef std::vector<u8> Bytes;

	static constexpr u16 kusHandClassification = 0x8014;
	static constexpr u16 kusSnapPointClassification = 0x8019;
	static constexpr u16 kusPhysicsObjectClassification = 7;
	// The game's physical-object flag that lets a hand take the object.
	static constexpr u32 kuCanBePickedUpByHand = 0x40000000u;

	struct Hand
	{
		s32 m_iVersion = 3;
		bool m_bActive = true;
		std::vector<Tool_EntityChunkWriter::Event> m_axEvents;
		f32 m_afPosition[3] = {0.0f, 0.0f, 0.0f};
		f32 m_afOrientation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
		f32 m_fHoverHeight = 10.0f;
		u32 m_uSaveFlags = 0; // bit 31: fixed camera rotation; bit 30: no object rotation
	};

	struct Volume
	{
		f32 m_afMin[3];
		f32 m_afMax[3];
		f32 m_afTurn[4] = {0.0f, 0.0f, 0.0f, 1.0f};
	};

	struct SnapPoint
	{
		s32 m_iVersion = 6;
		f32 m_afPosition[3] = {0.0f, 0.0f, 0.0f};
		f32 m_afOrientation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
		std::vector<u32> m_auGuids;
		f32 m_fSnapDistance = 1.0f;
		std::vector<Tool_EntityChunkWriter::Event> m_axEvents;
		u32 m_uFlags = 0x90000000u; // free and active; 0x40000000 permanent, 0x20000000 by volumes
		std::vector<Volume> m_axVolumes;
	};

	struct LooseObject
	{
		Tool_PhysicalObjectWriter::PhysicsBlock m_xBlock;
		Tool_PhysicalObjectWriter::GameRecord m_xGame;
		Tool_PhysicalObjectWriter::Record m_xRecord;
		f32 m_fAlpha = 1.0f;
		u32 m_uObjectFlags = 0;
	};

	static Bytes HandRecord(const Hand& rxHand);
	static Bytes SnapPointRecord(const SnapPoint& rxPoint);
	// The game record's version 17 around the engine record's version 16.
	static Bytes LooseObjectRecord(const LooseObject& rxObject);
};
