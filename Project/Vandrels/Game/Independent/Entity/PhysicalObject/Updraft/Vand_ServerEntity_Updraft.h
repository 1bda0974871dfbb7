#pragma once
// The server half of an updraft (classification 0x8010): a column of rising air placed in the level,
// its foot at the object's position and its top its height above (up is a smaller Y). It does nothing
// by itself; the riders of air (the second character's server half while it glides, the first
// character's helium balloon) ask GetTotalInfluence for the sum of every active column holding their
// place: the column's speed at its foot, falling linearly to 0 at its top. Activation (3) and
// deactivation (4) switch it, showing or hiding it, and fire events 0 and 1 when they change it. Its
// body is a static placeholder for its place that the physics step ignores; it has no client twin.
//
// Record, version 0: the version word, the game physical object's record, then (version 0 only) the
// flag word, the height, the radius and the speed. Other versions keep the defaults (active, 10 m
// high, 2 m wide, speed 10).
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"

class Kelvo_Entity_ChunkData;

class Vand_ServerEntity_Updraft : public Vand_ServerEntity_PhysicalObject
{
public:
	static constexpr u16 CLASSIFICATION = 0x8010;
	static constexpr u32 kuHashSize = 4;
	static constexpr u32 kuChunkVersion = 0;
	// m_uUpdraftFlags, from the top bit; the 31 spare bits are kept as read.
	static constexpr u32 kuIsActive = 0x80000000u;
	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;
	static constexpr int kiEventActivated = 0;
	static constexpr int kiEventDeactivated = 1;

	// Active, with its static placeholder body and no client updates. A GUID of 999 takes a new
	// run-time GUID.
	explicit Vand_ServerEntity_Updraft(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_Updraft() override;

	// The factory's row for 0x8010: read, its body then left out of the physics step.
	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);
	// The summed upward influence of every active updraft at the point (bounds included). A column of
	// no height adds nothing.
	static f32 GetTotalInfluence(const Kelvo_Vector_3& xSample);

	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// A record cut short fails the cursor (the factory then refuses the object).
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	virtual bool IsActive() const { return (m_uUpdraftFlags & kuIsActive) != 0; }
	// This updraft's influence at the point.
	f32 GetInfluence(const Kelvo_Vector_3& xSample) const;

	u32 m_uUpdraftFlags = kuIsActive;
	f32 m_fHeight = 10.0f;
	f32 m_fRadius = 2.0f;
	f32 m_fSpeed = 10.0f;

	static Kelvo_Hashed_List<Vand_ServerEntity_Updraft> s_xList;
};
