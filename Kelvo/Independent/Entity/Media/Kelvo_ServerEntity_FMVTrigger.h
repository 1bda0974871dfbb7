#pragma once
// The video trigger (classification 28): a trigger that, fired by message 5 while active, plays a
// full-screen movie ("FMV/" + its name + ".bik", on this platform through the movie player, whose
// frame loop holds the game until the movie ends or is skipped) and then fires its trigger block. It
// never fires by itself. A trigger without a name plays nothing and still fires its block.
//
// Its data, after the activatable head and the trigger part: the version (0, not read), the platform
// flags (kept, not tested) and the name as a padded string (0x00FFFF00 for none). The name comes from
// level data and is joined into a path, so a name that is not a plain file name (a separator, "..", a
// control character) is kept as no name, with a line in the load log.
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Trigger.h"

class Kelvo_ServerEntity_FMVTrigger : public Kelvo_ServerEntity_Trigger
{
public:
	static constexpr u16 CLASSIFICATION = 28;
	// The platform bits of the flags, from bit 31.
	static constexpr u32 kuFlagPC = 0x80000000u, kuFlagPS2 = 0x40000000u, kuFlagXBox = 0x20000000u, kuFlagGC = 0x10000000u,
						 kuFlagPSP = 0x08000000u, kuFlagPS3 = 0x04000000u, kuFlagXBox360 = 0x02000000u, kuFlagWii = 0x01000000u;

	Kelvo_ServerEntity_FMVTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor);

	// The movie, then the trigger block, so that the block fires after the movie has ended.
	void OnTrigger() override;
	bool IsTriggered() override { return false; }
	// A name without storage is given the empty string first; the name's bytes and zero are counted
	// rounded up to 4.
	u32 GetChunkBufferSize() override;
	void FillInChunkBuffer(char*& rpcCursor) override;

	// Plays the movie the platform's way; returns when it has ended.
	void PlatformProject_PlayFMV() const;
	// Whether the text can name a movie file: not empty, no separator, no "..", no control character.
	static bool IsPlainFileName(const char* szName);

	Kelvo_String m_xFMVName;
	u32 m_uFlags = 0;
};
