#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfileLoadAndSave.h"

Kelvo_StaticSaveBlock* Vand_LoadAndSave::s_pxMainSaveBlock = nullptr;
Kelvo_StaticSaveBlock* Vand_LoadAndSave::s_pxMidLevelSaveBlock = nullptr;
bool Vand_LoadAndSave::s_bHasMidLevelSave = false;
bool Vand_LoadAndSave::s_bSaveReturnsToCheckpoint = false;
bool Vand_LoadAndSave::s_bIsLoadingSavedCheckpoint = false;

namespace
{
// An empty save: the engine header, then the terminator.
void CreateBlock(Kelvo_StaticSaveBlock*& rpxBlock)
{
	if (rpxBlock)
		return;
	rpxBlock = new Kelvo_StaticSaveBlock(Vand_LoadAndSave::kuSaveBlockSize);
	rpxBlock->Clear(true);
	rpxBlock->AddKelvoTerminator();
}
} // namespace

void Vand_LoadAndSave::Initialise()
{
	CreateBlock(s_pxMainSaveBlock);
	CreateBlock(s_pxMidLevelSaveBlock);
	s_bHasMidLevelSave = false;
}

void Vand_LoadAndSave::Shutdown()
{
	delete s_pxMainSaveBlock;
	s_pxMainSaveBlock = nullptr;
	delete s_pxMidLevelSaveBlock;
	s_pxMidLevelSaveBlock = nullptr;
	s_bHasMidLevelSave = false;
}

void Vand_LoadAndSave::DoSave(bool, bool) {}
void Vand_LoadAndSave::DoLoad(bool) {}
void Vand_LoadAndSave::DoRestoreCheckpoint() {}

bool Vand_LoadAndSave::IsBusy() { return Vand_PlayerProfileLoadAndSave::s_eResult == VAND_LOADSAVE_IN_PROGRESS; }
