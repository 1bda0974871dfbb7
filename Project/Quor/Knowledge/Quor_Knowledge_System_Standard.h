#pragma once
// The framework's knowledge system: owns a brain's three senses, made by Initialise (vision, hearing,
// touch) through the create slots, which a game's system overrides to make its own senses, and
// destroyed by Shutdown. Updates, messages, blueprints and the record reach the senses in that order.
//
// Its record: version 1, then each sense's own record (vision, hearing, touch); version 0 holds the
// framework records alone.
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Quor/Knowledge/Quor_Knowledge_System.h"

class Kelvo_Blueprint;
class Kelvo_Chunk_Stream;
class Kelvo_Message;
class Quor_Sense;
class Quor_Sense_Hearing;
class Quor_Sense_Touch;
class Quor_Sense_Vision;

class Quor_Knowledge_System_Standard : public Quor_Knowledge_System<Quor_Knowledge>
{
public:
	static constexpr s32 kiRecordVersion = 1;

	Quor_Knowledge_System_Standard() = default;
	// The owner shuts the system down first.
	~Quor_Knowledge_System_Standard() override = default;
	Quor_Knowledge_System_Standard(const Quor_Knowledge_System_Standard&) = delete;
	Quor_Knowledge_System_Standard& operator=(const Quor_Knowledge_System_Standard&) = delete;

	virtual void InitialiseFromBlueprint(const Kelvo_Blueprint& rxBlueprint);
	// A sense not made yet (before Initialise) reads its record into nothing and writes the record of
	// a new sense, so that a record keeps its length either way.
	virtual void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	virtual void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const;
	virtual void Initialise();
	virtual void Update(float fTimeslice);
	virtual void Shutdown();
	// Offered to vision, hearing and touch in turn; whether any of them handled it.
	virtual bool HandleMessage(const Kelvo_Message* pxMessage);
	virtual void RenderDebugInfo();
	virtual Quor_Sense_Vision* CreateVisionSense();
	virtual void DestroyVisionSense(Quor_Sense_Vision*& rpxSense);
	virtual Quor_Sense_Hearing* CreateHearingSense();
	virtual void DestroyHearingSense(Quor_Sense_Hearing*& rpxSense);
	virtual Quor_Sense_Touch* CreateTouchSense();
	virtual void DestroyTouchSense(Quor_Sense_Touch*& rpxSense);

	Quor_Sense_Vision* m_pxVision = nullptr;
	Quor_Sense_Hearing* m_pxHearing = nullptr;
	Quor_Sense_Touch* m_pxTouch = nullptr;

protected:
	// The senses in their order: vision, hearing, touch (null where none is made).
	void GetSenses(Quor_Sense* apxSenses[3]) const;
	// A sense's record through its own reader, or into nothing without a sense.
	static void ReadSenseRecord(Quor_Sense* pxSense, Kelvo_Chunk_Stream& rxStream);
	// A framework record read straight into the sense's modifier (older records).
	void ReadFrameworkRecords(Kelvo_Chunk_Stream& rxStream);
};
