#pragma once
// One body of an island.
class Kelvo_Physics_RigidBodyInstance;

class Kelvo_Physics_Island_ObjectNode
{
public:
	Kelvo_Physics_RigidBodyInstance* m_pxObject;
	Kelvo_Physics_Island_ObjectNode* m_pxNextObjectNode;
};
