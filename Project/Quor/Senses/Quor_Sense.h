#pragma once
// The base of a brain's senses: vision, hearing and touch each keep knowledge records of what they
// perceive from where the sense is (m_xPosition) and the way it faces (m_xDirection), which the game's
// knowledge system sets from the character before each update. The framework senses draw nothing and
// handle no message. Each one's record is a version word, 0, and one float (its modifier); a record of
// another version carries no float.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Blueprint;
class Kelvo_Chunk_Stream;
class Kelvo_Message;
class Quor_Knowledge_System_Standard;

class Quor_Sense
{
public:
	explicit Quor_Sense(Quor_Knowledge_System_Standard* pxKnowledgeSystem) : m_pxKnowledgeSystem(pxKnowledgeSystem) {}
	virtual ~Quor_Sense() = default;
	Quor_Sense(const Quor_Sense&) = delete;
	Quor_Sense& operator=(const Quor_Sense&) = delete;

	virtual void InitialiseFromBlueprint(const Kelvo_Blueprint&) {}
	virtual void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) = 0;
	virtual void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const = 0;
	virtual void Update(float) {}
	virtual bool HandleMessage(const Kelvo_Message*) { return false; }
	virtual void RenderDebugInfo() {}

	// The framework record: the modifier only after a version word of 0, and only when the stream
	// held it (a record cut short leaves the modifier and fails the stream).
	static void ReadFrameworkRecord(Kelvo_Chunk_Stream& rxStream, f32& rfModifier);
	static void WriteFrameworkRecord(Kelvo_Chunk_Stream& rxStream, f32 fModifier);
	// A game sense's record: its own version word, whatever its value, then the framework's.
	static void ReadGameRecord(Kelvo_Chunk_Stream& rxStream, f32& rfModifier);
	static void WriteGameRecord(Kelvo_Chunk_Stream& rxStream, f32 fModifier);

	Quor_Knowledge_System_Standard* m_pxKnowledgeSystem; // not owned
	Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
	Kelvo_Vector_3 m_xDirection{0.0f, 0.0f, 0.0f};
};
