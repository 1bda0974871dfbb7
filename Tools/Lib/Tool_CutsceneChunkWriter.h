#pragma once
// Writes the five cutscene chunks (CUTS, CTAC, CTTR, CTAT, CTEV) field by field at any version the
// engine reads, without the engine's own writers, so that fixtures can hold old layouts and the
// engine's writers can be held to it byte for byte at the newest versions. Every field that a
// record's version carries is written from the structure; fields the version lacks are left out.
// A string given as std::nullopt is written as the null marker 00 FF FF 00.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_ChunkWriter;

class Tool_CutsceneChunkWriter
{
public:
	typedef std::optional<std::string> Text;

	struct NameList
	{
		std::vector<std::pair<u32, std::string>> m_axPairs; // index and name, in index order
		s64 m_iCount = -1;	 // -1: the number of pairs
		s64 m_iHighest = -2; // -2: the highest pair index, or -1 without pairs
	};

	struct Cutscene
	{
		s32 m_iVersion = 16;
		s32 m_iNumberOfActors = 0;
		s32 m_iNumberOfEvents = 0;
		f32 m_afPosition[3] = {0.0f, 0.0f, 0.0f};
		Text m_xName = std::string("Scene");
		s32 m_iType = 0;		// version 5 and above
		s32 m_iServerWord = 0;	// version 6 and above
		Text m_xDirectory = std::string("");
		Text m_xSoundTrack = std::string("");
		f32 m_fEndTime = 0.0f;
		NameList m_axLists[4]; // skins, skin files, animations, animation files
		s32 m_iFlags = 0;
		u32 m_uEndMessageBlock = 0xFFFF;
		u32 m_uOldWord = 0; // versions 10 to 15
		std::vector<u32> m_auExtraWords;
		f32 m_fVolume = 1.0f;
		f32 m_fStartTime = 0.0f; // version 15 and above
	};

	struct Actor
	{
		s32 m_iVersion = 15;
		s32 m_iType = 1; // 0 camera, 1 camera target, 2 hierarchy, 3 shape
		s32 m_iNumberOfTracks = 0;
		Text m_xName = std::string("Actor");
		u32 m_uGuid = 999;			// 5 and above
		u32 m_uGuidToReplace = 999; // 14 and above
		u32 m_uActorFlags = 0;		// 12 and above
		// Hierarchy.
		s32 m_iSkin = -1, m_iAnimation = -1, m_iAnimationFlags = 0;
		f32 m_fAnimationDelay = 0.0f;
		s32 m_iAttachments = 0;
		u32 m_uHierarchyFlags = 1;
		u32 m_uTextureHash = 0; // 11 and above
		// Shape.
		u32 m_uShape = 0;
		u32 m_uShapeFlags = 1; // 10 and above
		// Camera.
		Text m_xTarget = std::string(""); // 12 and above
		f32 m_fFOV = 1.3089969f;		  // 13 and above
		u32 m_uHandheld = 0;			  // this and the rest 15 and above
		f32 m_afHandheld[6] = {4.0f, 0.1f, 0.05f, 0.1f, 1.0f, 0.2f}; // frequency, pitch, roll, yaw, speed, minimum
	};

	struct Track
	{
		s32 m_iVersion = 7; // the header's
		u32 m_uFlags = 0;	// the header's; bit 0 carries holds before version 7
		s64 m_iHeaderPoints = -1; // -1: the number of points
		u32 m_uBodyVersion = 7;	  // header version 7 and above
		s64 m_iBodyPoints = -1;	  // header version 7 and above; -1: the number of points
		Text m_xName = std::string("Track");
		std::vector<std::vector<f32>> m_axPoints; // x, y, z
		std::vector<f32> m_afTimes;				  // one per point (missing: 0)
		std::vector<s32> m_aiPointFlags;		  // one per point (missing: 0)
		std::vector<f32> m_afDurations;			  // as many as given (old layout: one per point)
		u32 m_uTrackFlags = 0;
		std::vector<std::vector<f32>> m_axOrientations; // x, y, z, w per point (missing: identity)
	};

	struct Attachment
	{
		s32 m_iVersion = 1;
		s32 m_iType = 0;
		Text m_xMarker = std::string("");
		Text m_xName = std::string(""); // this, the ID and the flags version 1 and above
		u32 m_uID = 0;
		u32 m_uFlags = 1;
		// The kind's part: hierarchy skin and animation, shape, entity or effect word, the attached actor,
		// the corona's colour, size, flags and texture.
		s32 m_iSkin = -1, m_iAnimation = -1;
		u32 m_uWord = 0;
		Text m_xAttachedActor = std::string("");
		f32 m_afCorona[4] = {0.5f, 0.5f, 0.5f, 0.25f};
		u32 m_uCoronaFlags = 1;
		s32 m_iTexture = -1;
	};

	// An event payload field: a word, a float or a string.
	struct Field
	{
		enum Kind { WORD, FLOAT, STRING, HALF } m_eKind;
		u32 m_uWord = 0;
		f32 m_fFloat = 0.0f;
		Text m_xText;
		static Field U32(u32 u) { return {WORD, u, 0.0f, std::nullopt}; }
		static Field S32(s32 i) { return {WORD, u32(i), 0.0f, std::nullopt}; }
		static Field F32(f32 f) { return {FLOAT, 0, f, std::nullopt}; }
		static Field U16(u16 us) { return {HALF, us, 0.0f, std::nullopt}; }
		static Field String(Text xText) { return {STRING, 0, 0.0f, std::move(xText)}; }
	};

	struct Event
	{
		s32 m_iVersion = 11;
		s32 m_iType = 8;
		f32 m_fTriggerTime = 0.0f;
		Text m_xTarget = std::string("");
		s32 m_iParent = -1;					 // 4 and above
		Text m_xFlagActor = std::string(""); // this and the flag 8 and above
		s32 m_iAnimationFlag = 1;
		u32 m_uEventFlags = 0; // 10 and above
		s32 m_iEnableID = 0;   // 11 and above
		std::vector<u8> m_aucExtra; // 9 and above, after its byte count
		std::vector<Field> m_axPayload;
	};

	static void WriteCutscene(Tool_ChunkWriter& rxOut, const Cutscene& rxCutscene);
	static void WriteActor(Tool_ChunkWriter& rxOut, const Actor& rxActor);
	static void WriteTrack(Tool_ChunkWriter& rxOut, const Track& rxTrack);
	static void WriteAttachment(Tool_ChunkWriter& rxOut, const Attachment& rxAttachment);
	static void WriteEvent(Tool_ChunkWriter& rxOut, const Event& rxEvent);

	// Payloads of the animation-change kinds at a record version: from 5 flags, tween and index (from 7
	// the start and end timers); before 5 flags, the name, from 2 the tween, from 3 the file name.
	static std::vector<Field> AnimationChange(s32 iVersion, s32 iFlags, f32 fTween, s32 iIndex, f32 fStart, f32 fEnd,
											  const char* szOldName = "", const char* szOldFile = "");
};
