#pragma once
// The bodies whose world boxes meet an axis-aligned box, as the broadphase lists them for movement
// queries, the conveyor and the character controller. The query owns its list until the next
// MakeQuery or its end; sleeping bodies are listed too.
//
//     Kelvo_Physics_Broadphase_Query xQuery;
//     xQuery.MakeQuery(xBox, true, true, true, true);
//     for (const Kelvo_Physics_Broadphase_Entry* px = xQuery.GetFirstEntry(); px; px = px->GetNextEntry())
//         ... px->GetInstance() ...
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Broadphase_Entry.h"

class Kelvo_Bounding_Box;
class Kelvo_Physics_SpatialHash;

class Kelvo_Physics_Broadphase_Query
{
public:
	Kelvo_Physics_Broadphase_Entry* m_pxFirstEntry = nullptr;

	Kelvo_Physics_Broadphase_Query() = default;
	~Kelvo_Physics_Broadphase_Query() { FreeEntries(); }
	Kelvo_Physics_Broadphase_Query(const Kelvo_Physics_Broadphase_Query&) = delete;
	Kelvo_Physics_Broadphase_Query& operator=(const Kelvo_Physics_Broadphase_Query&) = delete;

	// Replaces the list with the bodies of the chosen kinds whose boxes meet xBroadphaseAABB (faces
	// included), each once, newest first: externally controlled ones and statics from the hashes, free
	// dynamic bodies and actors from the dynamic list. Ignored bodies are left out.
	void MakeQuery(const Kelvo_Bounding_Box& xBroadphaseAABB, bool bTestAgainstStatics, bool bTestAgainstExternalControl,
				   bool bTestAgainstActors, bool bTestAgainstDynamics);

	Kelvo_Physics_Broadphase_Entry* GetFirstEntry() const { return m_pxFirstEntry; }
	u32 GetNumberOfEntries() const;

private:
	void FreeEntries();
	// Lists the body unless it is listed already or its box misses the query's.
	void Consider(Kelvo_Physics_RigidBodyInstance* pxInstance, const Kelvo_Bounding_Box& xBox);
	void AddDynamicListBodies(const Kelvo_Bounding_Box& xBox, bool bActors);
	void AddHashedBodies(Kelvo_Physics_SpatialHash& rxHash, const Kelvo_Bounding_Box& xBox, bool bExternallyControlledOnly);
};
