/*
 * A singly linked node naming a found body; the query allocates and frees the nodes, never the
 * bodies.
 */
#pragma once
// One body found by a broadphase query.
class Kelvo_Physics_RigidBodyInstance;

class Kelvo_Physics_Broadphase_Entry
{
public:
	Kelvo_Physics_RigidBodyInstance* m_pxInstance;
	Kelvo_Physics_Broadphase_Entry* m_pxNextEntry;

	Kelvo_Physics_RigidBodyInstance* GetInstance() const { return m_pxInstance; }
	Kelvo_Physics_Broadphase_Entry* GetNextEntry() const { return m_pxNextEntry; }
};
