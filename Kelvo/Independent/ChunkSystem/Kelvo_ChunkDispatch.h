#pragma once
// The loader's chunk-type dispatch: the IDs it hands to readers, each with the header length it reads
// before calling the reader. A reader is a class named after its chunk whose object is the chunk's
// header record (Kelvo_Chunk_Header and the type's further header words, exactly the header length)
// with an operation Process(fileHandle) -> bool that reads the body through file access. Readers
// register beside their definition:
//
//     KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_FileInfo, KELVO_CHUNK_FILEINFO);
//
// which also checks at compile time that the record is as long as the table's header length. A table
// ID whose subsystem has registered no reader yet is read past (its header, then skipped by its size)
// and the load goes on.
//
// The loader takes each chunk, after its ID, through its row's step: the header, the reader and the
// end of the chunk. A registered reader's step is made for its class (the header length a constant,
// the reader called directly), so that in a level whose chunk types come in any order the branches
// of one type's step are not mixed with another's: one call through the step table per chunk.
#include <array>
#include <cstring>
#include <type_traits>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Header.h"

enum KELVO_CHUNK_DISPATCH : u8
{
	KELVO_CHUNK_DISPATCH_READER,  // the registered reader
	KELVO_CHUNK_DISPATCH_PADDING, // "PADD": the body is skipped directly
	KELVO_CHUNK_DISPATCH_SKIP,	  // "ENGU": read past like an unknown ID
};

struct Kelvo_ChunkDispatch_Row
{
	u32 m_uChunkID;
	u32 m_uHeaderLength;
	KELVO_CHUNK_DISPATCH m_eKind;
};

// A reader as the loader calls it: the header as read (the row's header length) and the file handle.
typedef bool (*Kelvo_ChunkReader)(const u8* pucHeader, int iFileHandle);
// A chunk's step after its ID: reads its header into rxHeader (a record as long as the longest
// header), hands it on and finishes the chunk.
typedef void (*Kelvo_ChunkStep)(Kelvo_Chunk_File_Stream& rxStream, Kelvo_Chunk_Header& rxHeader);

class Kelvo_ChunkDispatch
{
public:
	static constexpr u32 NUM_ROWS = 73;
	static constexpr u32 MAX_HEADER_LENGTH = 116;

	static constexpr Kelvo_ChunkDispatch_Row s_axRows[NUM_ROWS] = {
		{KELVO_CHUNK_ANIMATIONTABLE, 24, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_EXPORTEDANIMATIONTABLE, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_ATTRACTORS, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_BLUEPRINTS, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_CORONA, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_CUTSCENEACTOR, 24, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_CUTSCENEATTACHMENT, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_CUTSCENEEVENT, 24, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_CUTSCENETRACK, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_CUTSCENE, 36, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_DIALOGUE_EVENT, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_DIALOGUE_LINE, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_DIALOGUE_LINE_TEMPLATE, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_ENVIRONMENT_MODULELIST, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_ENTITY_NEXTGUID, 16, KELVO_CHUNK_DISPATCH_SKIP},
		{KELVO_CHUNK_ENTITY, 24, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_ENTITY_TOOLSDATA, 32, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_FILEINFO, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_FONT_KERNING, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_FOG, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_FONT, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_FRAGMENT, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_PFX_EFFECT_TEMP, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_PFX_PCLE_TEMP, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_PFX_SOURCE_TEMP, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_GI_SOLUTION, 116, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_HIERARCHY_ANIM, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_HIERARCHY_COMPRESSEDANIM, 44, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_HIERARCHY_MARKERPOINTS, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_HIERARCHY_SECTIONBBS, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_HIERARCHY_SKINLOD, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_HIERARCHY_SKIN, 24, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_HIERARCHY_SOUNDS, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_HASHEDLOCALISEDTEXT, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_ENVIRONMENT_LBAABBTREES, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_LIGHTS, 32, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_LOCALTEXT, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_LIGHTVISIBILITIES, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_MODULELINKING, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_METAMUSIC, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_MODULEREVERB, 24, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_MATERIALNAMES, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_MATERIAL, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_NAVIGATION, 24, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_PADDING, 16, KELVO_CHUNK_DISPATCH_PADDING},
		{KELVO_CHUNK_PHYSICSENVIRONMENT, 40, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_PHONONS, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_LOCALTEXT_PAGE, 24, KELVO_CHUNK_DISPATCH_READER},
		{QUOR_CHUNK_ANIMTEMPLATES, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_RENDERSETTINGS, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_RESOURCEFILE, 28, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_RESOURCEFILELIST, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_STREAMINGBACKGROUNDSOUND, 24, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_SOUNDEVENT_EVENT, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_SOUNDEVENT_MAPPING, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_SOUNDEVENT_MIXER, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_SOUNDEVENT_PHONON, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_SOUNDEVENT_SAMPLE, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_SHAPE, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_SHAPEDATA, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_SHAPESOUND, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_SKYBOX, 28, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_STATICMESSAGES, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_STARTPOSITION, 64, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_FMVSUBTITLES, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_TEXTURENAMES, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_TILEDTEXTURE, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_TEXTUREANIMATION, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_TEXTUREFLAGS, 20, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_GUIMENU_ANIMSEQUENCE, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_GUIMENU_AUDIO, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_GUIMENU_MENUPAGE, 16, KELVO_CHUNK_DISPATCH_READER},
		{KELVO_CHUNK_WEATHERSYSTEM, 16, KELVO_CHUNK_DISPATCH_READER},
	};

	// The row of an ID, or -1 for an ID outside the table.
	static constexpr int FindRow(u32 uChunkID)
	{
		for (u32 i = 0; i < NUM_ROWS; ++i)
		{
			if (s_axRows[i].m_uChunkID == uChunkID)
				return int(i);
		}
		return -1;
	}
	// The header length of a table ID, 0 for any other.
	static constexpr u32 HeaderLength(u32 uChunkID)
	{
		const int iRow = FindRow(uChunkID);
		return iRow < 0 ? 0 : s_axRows[iRow].m_uHeaderLength;
	}

	// Installs the reader of a table ID with a reader row; false for any other ID. Without a step of its
	// own the row takes the general step, which calls the reader through its pointer.
	static bool Register(u32 uChunkID, Kelvo_ChunkReader pfnReader, Kelvo_ChunkStep pfnStep = nullptr);
	// The row of an ID (null outside the table) and its reader (null until registered): inline, as
	// the loader asks it for every chunk.
	static const Kelvo_ChunkDispatch_Row* Find(u32 uChunkID, Kelvo_ChunkReader& rpfnReader)
	{
		const int iRow = FindRowFast(uChunkID);
		rpfnReader = iRow < 0 ? nullptr : s_apfnReaders[iRow];
		return iRow < 0 ? nullptr : &s_axRows[iRow];
	}

	// The rows by ID in a table of 1,024 slots indexed by a multiplicative hash of the ID whose
	// multiplier is chosen (at compile time, where the table is defined) so that no two table IDs share
	// a slot: one load and one compare find a row.
	static constexpr u32 HASH_BITS = 10;
	static constexpr u8 EMPTY_SLOT = NUM_ROWS;
	struct HashIndex
	{
		u32 m_uMultiplier;
		u8 m_aucRows[1u << HASH_BITS];
		// The rows' IDs, then 0 for the empty slot: no chunk that is dispatched has the ID 0.
		u32 m_auRowIDs[NUM_ROWS + 1];
	};
	static constexpr u32 Slot(u32 uChunkID, u32 uMultiplier) { return (uChunkID * uMultiplier) >> (32 - HASH_BITS); }
	// The row of an ID, or -1; the empty slot's stand-in ID (0) keeps the compare unconditional.
	static int FindRowFast(u32 uChunkID)
	{
		const u32 uRow = s_xHashIndex.m_aucRows[Slot(uChunkID, s_xHashIndex.m_uMultiplier)];
		return uRow != EMPTY_SLOT && s_xHashIndex.m_auRowIDs[uRow] == uChunkID ? int(uRow) : -1;
	}
	static const HashIndex s_xHashIndex;
	// Filled by the readers' registrations while static objects are built.
	static Kelvo_ChunkReader s_apfnReaders[NUM_ROWS];

	// The step of a (non-zero) chunk ID: its row's, or for an ID outside the table the loader's
	// (StepOutsideTable). The steps lie in the hash index's slots beside their IDs, so that the call's
	// target is one load and one compare after the ID. Choosing it with a mask instead of a branch was
	// measured on a level of table and other IDs in any order, and loaded it no faster.
	static Kelvo_ChunkStep FindStep(u32 uChunkID)
	{
		const StepSlot& rxSlot = s_axStepSlots[Slot(uChunkID, s_xHashIndex.m_uMultiplier)];
		return rxSlot.m_uChunkID == uChunkID ? rxSlot.m_pfnStep : &StepOutsideTable;
	}
	// By hash slot: the row's ID and step, or for an empty slot the ID 0 (which no dispatched chunk
	// has) and StepOutsideTable. Beside them, how the loader takes a chunk that the file's buffer
	// holds whole, without the stream: its header length and the reader called on the header where it
	// lies in the buffer (PassOver for a row without a reader: its body is skipped). A row that must
	// go through its step (a reader installed without a step of its own) and the empty slots have the
	// header length NOT_IN_WINDOW, which no chunk's size reaches.
	static constexpr u32 NOT_IN_WINDOW = 0xFFFFFFFFu;
	struct StepSlot
	{
		u32 m_uChunkID;
		u32 m_uInWindowHeaderLength;
		Kelvo_ChunkStep m_pfnStep;
		Kelvo_ChunkReader m_pfnInWindowReader;
	};
	static std::array<StepSlot, 1u << HASH_BITS> s_axStepSlots;
	// How the loader takes a chunk outside the table that the file's buffer holds whole: by the game
	// parser's in-place form, or passed over when no parser is installed; a parser that reads only
	// through the stream makes it NOT_IN_WINDOW (SetProjectSpecificChunkParser keeps it up to date).
	// Its ID is not used.
	static StepSlot s_xOutsideTable;
	// The general steps: a reader row through its reader pointer (a row without a reader reads its
	// header and skips its body), a padding row, a row read past, an ID outside the table (defined by
	// the loader, which holds the game's parser).
	static void StepReaderRow(Kelvo_Chunk_File_Stream& rxStream, Kelvo_Chunk_Header& rxHeader);
	static void StepPadding(Kelvo_Chunk_File_Stream& rxStream, Kelvo_Chunk_Header& rxHeader);
	static void StepPast(Kelvo_Chunk_File_Stream& rxStream, Kelvo_Chunk_Header& rxHeader);
	static void StepOutsideTable(Kelvo_Chunk_File_Stream& rxStream, Kelvo_Chunk_Header& rxHeader);
	// The reader of a row without one: reads nothing.
	static bool PassOver(const u8*, int) { return true; }
	// A registered reader's own step.
	template <class ChunkClass> static void Step(Kelvo_Chunk_File_Stream& rxStream, Kelvo_Chunk_Header& rxHeader)
	{
		if (rxStream.ReadChunk_GetNextHeader(rxHeader, sizeof(ChunkClass)))
			Call<ChunkClass>(reinterpret_cast<const u8*>(&rxHeader), rxStream.GetFileHandle());
		rxStream.ReadChunk_End();
	}

	// Calls ChunkClass::Process on a copy of the header bytes.
	template <class ChunkClass> static bool Call(const u8* pucHeader, int iFileHandle)
	{
		static_assert(std::is_trivially_copyable_v<ChunkClass> && std::is_base_of_v<Kelvo_Chunk_Header, ChunkClass>);
		ChunkClass xChunk;
		std::memcpy(static_cast<void*>(&xChunk), pucHeader, sizeof(ChunkClass));
		return xChunk.Process(iFileHandle);
	}
};

#define KELVO_REGISTER_CHUNK_READER(ChunkClass, eChunkID)                                                              \
	static_assert(sizeof(ChunkClass) == Kelvo_ChunkDispatch::HeaderLength(eChunkID),                                   \
				  #ChunkClass " must be exactly its chunk's header");                                                 \
	[[maybe_unused]] static const bool s_b##ChunkClass##Registered =                                                   \
		Kelvo_ChunkDispatch::Register(eChunkID, &Kelvo_ChunkDispatch::Call<ChunkClass>,                             \
									  &Kelvo_ChunkDispatch::Step<ChunkClass>)

// The same for a reader that reads nothing of its chunk (its Process only answers): the loader passes
// such chunks over where the file's buffer holds them, without calling it, and calls it only through
// its step.
#define KELVO_REGISTER_CHUNK_READING_NOTHING(ChunkClass, eChunkID)                                                     \
	static_assert(sizeof(ChunkClass) == Kelvo_ChunkDispatch::HeaderLength(eChunkID),                                   \
				  #ChunkClass " must be exactly its chunk's header");                                                 \
	[[maybe_unused]] static const bool s_b##ChunkClass##Registered =                                                   \
		Kelvo_ChunkDispatch::Register(eChunkID, nullptr, &Kelvo_ChunkDispatch::Step<ChunkClass>)
