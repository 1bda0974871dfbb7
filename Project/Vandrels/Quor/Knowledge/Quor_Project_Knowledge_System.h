#pragma once
// What a game brain's character knows of the world. The senses that fill it (vision, hearing, touch)
// come with the AI's senses; until then it knows nothing, handles no message and keeps only what its
// record carries, the three senses' range modifiers (1.0 each), so that a saved brain reads back the
// same. Its record: version 1, the standard system's version 1, then per sense (vision, hearing,
// touch) a game version 0, a framework version 0 and the modifier.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Blueprint;
class Kelvo_Chunk_Stream;
class Kelvo_Message;
class Kelvo_Vector_3;
class Quor_Project_Brain;

class Quor_Project_Knowledge_System
{
public:
	static constexpr s32 kiRecordVersion = 1;
	static constexpr s32 kiStandardRecordVersion = 1;
	enum
	{
		SENSE_VISION,
		SENSE_HEARING,
		SENSE_TOUCH,
		NUM_SENSES
	};

	explicit Quor_Project_Knowledge_System(Quor_Project_Brain* pxBrain) : m_pxBrain(pxBrain) {}

	void Initialise() {}
	void Shutdown() {}
	void InitialiseFromBlueprint(const Kelvo_Blueprint&) {}
	void Update(float) {}
	bool HandleMessage(const Kelvo_Message*) { return false; }
	void CreateTouchKnowledge(u32, u32, f32, const Kelvo_Vector_3&, const Kelvo_Vector_3&, u32) {}

	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const;

	Quor_Project_Brain* m_pxBrain;
	f32 m_afModifiers[NUM_SENSES] = {1.0f, 1.0f, 1.0f};
};
