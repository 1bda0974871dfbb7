#pragma once
// The server twin of a level's console variable (classification 74). It keeps the tracking settings,
// forwards change messages (88) to its client twin, which owns the variable, and writes the record.
// Each frame it can mirror a tracked counted trigger's count, or a tracked time trigger's remaining
// time (flag bit 0: the elapsed time), into the variable, sending a change only when the value differs:
// guaranteed for the count, and for the time at most ten a second while the external network is
// active.
//
// Its record (a stream record): the version (1 written), the server entity's stream part, the type,
// the name's length counting its zero (the server skips the name, taking it from its client twin when
// it writes: length 0 without one), the name and padding to a multiple of 4 of the stream position,
// and from version 1 the tracked GUID and the flags.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ClientEntity_ConsoleVar.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

class Kelvo_ServerEntity_ConsoleVar : public Kelvo_Entity_Server
{
public:
	static constexpr u16 CLASSIFICATION = Kelvo_ClientEntity_ConsoleVar::CLASSIFICATION;
	static constexpr u32 kuHashSize = 16;
	static constexpr s32 kiVersion = 1;
	static constexpr u32 kuFlagTrackElapsedTime = 0x1;
	// Unguaranteed changes closer together than this are not sent while the external network runs.
	static constexpr f32 kfMinChangeInterval = 0.1f;
	typedef Kelvo_ClientEntity_ConsoleVar::TYPE TYPE;

	explicit Kelvo_ServerEntity_ConsoleVar(u32 uGuid);
	~Kelvo_ServerEntity_ConsoleVar() override;

	// 88 is forwarded to the client twin; others go to the server entity.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Update() override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	bool CanBeSavedToChunk() const override { return true; }
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// Mirrors the tracked entity's value: a counted trigger's count, a time trigger's time.
	void UpdateFromTrackedEntity();
	// Sends the value to the client twin when it differs from the variable's.
	void SetData(int iData);
	void SetData(float fData, bool bChangesEveryFrame);
	void SendChangeMessage(float fData, bool bGuarantee);

	TYPE m_eType = Kelvo_ClientEntity_ConsoleVar::TYPE_INVALID;
	u32 m_uEntityToTrackGuid = NO_GUID;
	u32 m_uFlags = 0;
	f32 m_fTimeOfLastChangeMessage = 0.0f;

	static Kelvo_Hashed_List<Kelvo_ServerEntity_ConsoleVar> s_xList;

private:
	// The repository's variable of the client twin's name, or null (no twin, no name, no variable).
	static Kelvo_CommandConsole_VarRepository::Var* FindTwinsVar(u32 uGuid);
};
