#pragma once
// The static table of the level's materials: 500 slots, material ID = 1000 + slot (-1 none). A level
// file's MTRL chunk creates its materials in order and records, in the conversion array, the ID of
// each file-local index; the file's meshes and faces refer to materials by those local indices. A
// material remembers the texture registry's reset group current when it was made, and a slot whose
// group is 0 is free. Reset drops every material. Materials are made by the loading thread and read
// by the main thread after the load; the table has no lock.
//
// A material's texture indices are the file's, converted through the texture registry's conversion
// list for the file being read (-1 stays -1). A material with an animation hash asks the texture
// animation store for its texture offset and its flags of the moment.
#include "Kelvo/Independent/Rendering/Kelvo_Material.h"

class Kelvo_BE_Cursor;
class Kelvo_Handle_List;
class Kelvo_TextureAnimationController;
class Kelvo_TextureAnimationOutput;

class Kelvo_Material_System
{
public:
	static constexpr s32 kiNumberOfMaterials = 500;
	static constexpr s32 kiFirstMaterialID = 1000;

	static void Initialise();
	static void Reset();
	static void Shutdown();

	// Takes the next free slot for file-local index iLocalIndex: a blank material under the current
	// reset group, its ID returned and stored in the conversion array. -1 when the table is full.
	static s32 CreateMaterial(s32 iLocalIndex);
	// Null for -1, an ID outside 1000..1499, or a free slot.
	static Kelvo_Material* GetMaterial(s32 iID);
	static s32 GetTextureID(s32 iID, s32 iLayer);
	static void NewConversionList(s32 iSize);
	// The material ID of a file-local index; -1 for -1, a negative index or one beyond the array.
	static s32 ConvertIndex(s32 iLocalIndex);
	// Non-zero when the material has a texture animation with a state for the controller (its own
	// when null); the offset goes to pxOutput, which is untouched otherwise.
	static int GetTextureAnimationState(s32 iID, const Kelvo_TextureAnimationController* pxController,
										Kelvo_TextureAnimationOutput* pxOutput);
	// The material's flags as its texture animation changes them.
	static u32 GetAnimatedMaterialFlags(const Kelvo_Material* pxMaterial);
	// The flags a material draws with now: its texture animation's when it has one, else its own; 0
	// for no material.
	static u32 GetCurrentMaterialFlags(s32 iID);

	// The MTRL chunk: iNumberOfMaterials records of the chunk's version from the body. False (after a
	// line in the load log) when the records do not fit the body, and false when the table fills up;
	// the materials made before stay.
	static bool ReadMaterialChunk(s32 iVersion, s32 iNumberOfMaterials, Kelvo_BE_Cursor& xBody);

	static Kelvo_Material* s_pxMaterials;
	static Kelvo_Handle_List* s_pxHandleList;
	static s32* s_piLoadGroups;
	static s32* s_piConversionArray;
	static s32 s_iConversionArraySize;

private:
	static u32 RecordWords(s32 iVersion);
	static void ReadRecord(s32 iVersion, Kelvo_Material& rxMaterial, Kelvo_BE_Cursor& xBody);
};
