#pragma once
// The registry of every texture the game can bind: at most 250, each in a numbered slot (its texture
// index, which materials, overlay quads, fonts and the render-state cache carry), found by the hash of
// its name without the extension, so "\fx\spark.bmp" and "FX/Spark.tpl" are one texture.
//
// Textures are registered by name first and loaded later in batches (LoadTextures, or a change of
// reset group). Each loaded texture remembers the reset group current when it was loaded: Reset frees
// every texture but those of the persistent group 1 (fonts, beams, the white pixel, the gradient);
// a level loads in group 3. A texture registered in another group than the current one is loaded
// before its registration returns. Freed indices are handed out again, the last freed first.
//
// Level files name textures by file-local index; the texture-names chunk (TEXT) fills a conversion
// list from those indices to global ones for the file being read.
//
// One recursive lock guards the registry: the loading thread registers and loads textures while the
// main thread draws with them. The Platform_ functions (Kelvo/Wii/Rendering) read the texture files
// and hold the graphics processor's objects.
#include "Kelvo/Independent/Core/Kelvo_Mutex.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"

class Kelvo_Handle_List;

// The data of one registered texture in the name tree.
struct Kelvo_TextureTreeData
{
	int m_iTextureID;
	unsigned int m_uInternalHash;
	Kelvo_String m_xFilename; // as registered
};

class Kelvo_Texture_Management
{
public:
	static constexpr int kiMaxTextures = 250;
	static constexpr unsigned int kuPersistentResetGroup = 1;
	static constexpr unsigned int kuLevelResetGroup = 3;
	// Loaded[] of a free slot; 0 is registered but not loaded, a group above 0 loaded in that group.
	static constexpr int kiFree = -1;

	static void Initialise();
	// Frees every texture not of group 1 and the conversion list; the current group stays.
	static void Reset();
	static void Shutdown();

	// The index of the name (registered now when new), or -1: a null or empty name, a full registry.
	// When uResetGroup is not the current group, pending textures are loaded in the current group
	// first and this one (with any other pending) in uResetGroup before the call returns.
	// pbNew, when given, says whether the name was new.
	static int AddTextureWithResetGroup(const char* szName, unsigned int uResetGroup, bool* pbNew);
	// Registers in the current group and records the index at iLocalIndex of the conversion list.
	static int AddTexture(const char* szName, int iLocalIndex);
	// Loads every registered texture not loaded yet, in the current group.
	static void LoadTextures();
	// Reads a whole chunk file with its textures in uResetGroup; the chunk loader's answer.
	static bool LoadKelvoFileUsingResetGroup(const char* szFile, unsigned int uResetGroup);

	// A conversion list of iSize entries, each -1 until the texture-names chunk fills it.
	static void NewConversionList(int iSize);
	// The global index of a file-local one; 0 for an index outside the list.
	static int ConvertIndex(int iLocalIndex);
	// The index registered under the hash; -1 for 0 or a hash not registered.
	static int GetIndexFromHashID(unsigned int uHash);
	static int GetLastAddedTexID();
	// ORs flags into the flag word of file-local index iLocalIndex's texture, converted as ConvertIndex.
	static void AddTextureFlags(int iLocalIndex, unsigned int uFlags);
	// Frees one texture; nothing for an index that names none.
	static void DestroyTexture(int iIndex);

	// The platform half.
	static void Platform_Initialise();
	// Loads the texture file of a name into slot iIndex unless the slot is loaded already.
	static void Platform_LoadTexture(const Kelvo_String& xName, int iIndex);
	// Reads iSize bytes of a texture file from an open file into slot iIndex (uFlags is not used).
	static void Platform_LoadTextureFromResource(int iFile, int iSize, int iIndex, unsigned int uFlags);
	static void Platform_DestroyTexture(int iIndex);
	static void Platform_Reset();
	static void Platform_Shutdown();
	static void PlatformProject_Initialise();

	static Kelvo_TemplateHashTree<Kelvo_TextureTreeData>* s_pxTextureTree;
	static Kelvo_Handle_List* s_pxTextureHandleList;
	static int NumberOfTextures;
	static int Loaded[kiMaxTextures];
	static unsigned int TextureFlags[kiMaxTextures];
	static unsigned int s_uCurResetGroup;
	static bool s_bTexturesAddedSinceLastLoad;
	static int s_iLastAddedTextureID;
	static int* ConversionList;
	static int ConversionListSize;
	static Kelvo_Mutex s_xMutex;

private:
	static int Register(const char* szName, bool* pbNew);
	static void LoadPending();
	static bool LoadTexturesCallback(unsigned int uHash, Kelvo_TextureTreeData* pxData, void* pUser);
	static bool GetTextureTreeDataCallback(unsigned int uHash, Kelvo_TextureTreeData* pxData, void* pvIndex);
	static void Destroy(int iIndex);
};
