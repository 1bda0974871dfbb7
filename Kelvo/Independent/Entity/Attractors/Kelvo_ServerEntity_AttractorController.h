#pragma once
// A logic entity that switches a group of the level's compiled attractors: message 3 sets bit 0 of
// each listed attractor's flags, message 4 clears it, through one message 140 to every client, whose
// attractor system applies it. Its record is a version word (any value), the server-entity head, the
// tools' identifier, a count n and n compiled attractor identifiers.
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

class Kelvo_ServerEntity_AttractorController : public Kelvo_Entity_Server
{
public:
	static constexpr u16 CLASSIFICATION = 73;

	static Kelvo_ServerEntity_AttractorController* Create(u32 uGuid, Kelvo_Chunk_Stream& rxStream);
	~Kelvo_ServerEntity_AttractorController() override;

	// A count whose identifiers run past the record fails the stream.
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	bool CanBeSavedToChunk() const override { return true; }
	// Once marked destroyed every message is swallowed; otherwise 3 and 4 are handled, nothing else.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// Message 140 with the mask, the values and the identifiers to every client; nothing for n = 0.
	void SendAttractorFlagMessage(u32 uFlagsToSet, u32 uFlags) const;

	u32 m_uToolsAttractorID = 0;
	u32 m_uNumCompiledAttractorIDs = 0;
	u32* m_puCompiledAttractorIDs = nullptr; // owned

private:
	explicit Kelvo_ServerEntity_AttractorController(u32 uGuid);
};
